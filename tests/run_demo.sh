#!/bin/sh
# What make run shows without a display (scripts/run.sh): it succeeds, writes the tileset and both
# pictures as PNG files, and ends with the fractal check's line and the pictures' paths.
# Usage: sh tests/run_demo.sh BUILD_DIR SOURCE_DIR
set -u
BUILD=$(cd "$1" && pwd) || exit 1
cd "$2" || exit 1
fail() {
    echo "FAIL: $*"
    exit 1
}
OUTPUT=$(env -u DISPLAY -u WAYLAND_DISPLAY sh scripts/run.sh "$BUILD" 2>&1)
STATUS=$?
echo "$OUTPUT"
[ $STATUS = 0 ] || fail "scripts/run.sh exited with $STATUS"
OUT=$BUILD/examples
for file in carpet.tds carpet.tdp; do [ -s "$OUT/$file" ] || fail "no $OUT/$file"; done
for file in carpet-assembly.png carpet-stage.png; do
    [ "$(head -c 8 "$OUT/$file" | od -An -c | tr -d ' ')" = '211PNG\r\n032\n' ] || fail "$OUT/$file is not a PNG"
done
echo "$OUTPUT" | tail -n 3 | head -n 1 | grep -q '^Assembly matches stage [0-9]* of the fractal' ||
    fail "the third line from the end is not the fractal check's"
[ "$(echo "$OUTPUT" | tail -n 2 | grep -c -e "$OUT/carpet-assembly.png\$" -e "$OUT/carpet-stage.png\$")" = 2 ] ||
    fail "the last two lines do not name the pictures"
echo PASS
