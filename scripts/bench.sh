#!/bin/sh
# Runs every benchmark program of the build and prints its figures. The editor's benchmarks need
# a display: without one they run under xvfb-run. The Python module's thread benchmark runs when
# the build has the module.
BUILD=${1:-build-bench}
for b in "$BUILD"/bench/bench_*; do
    [ -x "$b" ] || continue
    echo "== $(basename "$b")"
    if [ -z "${DISPLAY:-}" ] && command -v xvfb-run > /dev/null; then
        GDK_BACKEND=x11 NO_AT_BRIDGE=1 GSETTINGS_BACKEND=memory \
            xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" "$b" 2>&1 || exit $?
    else
        "$b" 2>&1 || exit $?
    fi
done
# Python: two threads simulating at once against the same runs one after the other.
if ls "$BUILD"/python/vantrel*.so > /dev/null 2>&1; then
    echo "== bench_python_threads"
    PYTHONPATH="$BUILD/python" /usr/bin/python3 "$(dirname "$0")/../bench/bench_python_threads.py" || exit $?
fi
