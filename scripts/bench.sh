#!/bin/sh
# Runs every benchmark program of the build and prints its figures.
BUILD=${1:-build-bench}
for b in "$BUILD"/bench/bench_*; do
    [ -x "$b" ] || continue
    echo "== $(basename "$b")"
    "$b" || exit $?
done
