#!/bin/sh
# Runs every libFuzzer harness of a fuzz build (make fuzz) for SECONDS each, then prints one line
# of figures per harness: executions, executions per second, coverage (edges), corpus size and
# crashes. A harness's corpus grows in BUILD/fuzz-corpus/NAME from run to run, starting from the
# seeds its "// fuzz-seeds:" line names; an input that breaks it (a crash, a broken invariant, a
# leak, a run of more than 20 s or of too much memory) is saved in BUILD/fuzz-artifacts/NAME/ and
# its log in BUILD/fuzz-logs/NAME.log. Fails when any harness found one. An input that merely took
# over 10 s (slow-unit-*, most often a busy machine) is kept there too but fails nothing.
# Usage: sh scripts/fuzz.sh BUILD [SECONDS]
set -u
BUILD=$(cd "${1:-build-fuzz}" && pwd)
SECONDS_EACH=${2:-60}
SOURCE=$(cd "$(dirname "$0")/.." && pwd)

failed=0
lines=""
for harness in "$BUILD"/tests/fuzz/fuzz_*; do
    [ -x "$harness" ] || continue
    name=$(basename "$harness")
    source="$SOURCE/tests/fuzz/$name.cpp"
    corpus="$BUILD/fuzz-corpus/$name"
    artifacts="$BUILD/fuzz-artifacts/$name/"
    log="$BUILD/fuzz-logs/$name.log"
    mkdir -p "$corpus" "$artifacts" "$(dirname "$log")"
    seeds=""
    for dir in $(sed -n 's|^// fuzz-seeds: *||p' "$source"); do seeds="$seeds $SOURCE/$dir"; done
    dict=""
    for file in $(sed -n 's|^// fuzz-dict: *||p' "$source"); do dict="-dict=$SOURCE/tests/fuzz/$file"; done
    marker="$artifacts/.started"
    touch "$marker"
    echo "fuzzing $name for $SECONDS_EACH s"
    # shellcheck disable=SC2086
    "$harness" -max_total_time="$SECONDS_EACH" -timeout=20 -print_final_stats=1 \
        -artifact_prefix="$artifacts" $dict "$corpus" $seeds > "$log" 2>&1
    status=$?
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
    speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -n 1)
    coverage=$(grep -o 'cov: [0-9]*' "$log" | tail -n 1 | cut -d' ' -f2)
    corpusSize=$(grep -o 'corp: [0-9]*' "$log" | tail -n 1 | cut -d' ' -f2)
    crashes=$(find "$artifacts" -type f -newer "$marker" \( -name 'crash-*' -o -name 'leak-*' \
        -o -name 'timeout-*' -o -name 'oom-*' \) | wc -l)
    if [ "$status" -ne 0 ] || [ "$crashes" -ne 0 ]; then
        failed=1
        echo "FAILED: $name (exit $status); its log:"
        tail -n 40 "$log"
    fi
    lines="$lines$(printf '%-20s %12s %8s %9s %7s %8s' "$name" "${runs:-?}" "${speed:-?}" \
        "${coverage:-?}" "${corpusSize:-?}" "$crashes")
"
done
printf '\n%-20s %12s %8s %9s %7s %8s\n' harness executions exec/s coverage corpus crashes
printf '%s' "$lines"
exit $failed
