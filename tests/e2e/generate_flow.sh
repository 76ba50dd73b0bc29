#!/bin/sh
# The road of a user through the real editor, driven with xdotool on the X display given by the
# environment (ctest runs this under xvfb-run): draw the Sierpinski L (0,0), (1,0), (0,1) with three
# clicks, type the tileset and seed paths into their fields, press "Generate Tileset", compare the
# tileset with tests/golden/sierpinski_q1.tds and the seed file with "SEED 7 7"; then press
# "Forward" twice and check on a screenshot that exactly the 27 cells of stage 3 are black.
# The pixel positions come from the GUI test EndToEndLayout, which measures the same window.
# Usage: sh tests/e2e/generate_flow.sh BUILD_DIR
set -u
. "$(dirname "$0")/common.inc"

probe_layout 'EndToEndLayout.*'

start_editor '^Vantrel$'

draw "0 0" "1 0" "0 1"
click $((WX + TILESET_X)) $((WY + TILESET_Y))
xdotool type --delay 5 "$WORK/l.tds"
click $((WX + SEED_X)) $((WY + SEED_Y))
xdotool type --delay 5 "$WORK/l.tdp"
click $((WX + GENERATE_X)) $((WY + GENERATE_Y))
# The seed file is written after the tileset, and put in place whole.
await_file "$WORK/l.tdp" "no seed file was written"
[ -f "$WORK/l.tds" ] || fail "no tileset file was written"
cmp -s "$WORK/l.tds" "$SOURCE/tests/golden/sierpinski_q1.tds" ||
    fail "the tileset differs from tests/golden/sierpinski_q1.tds"
[ "$(cat "$WORK/l.tdp")" = "SEED 7 7" ] || fail "the seed file reads '$(cat "$WORK/l.tdp")'"
[ "$(wc -c < "$WORK/l.tdp")" -eq 9 ] || fail "the seed file is not one line"
echo "tileset matches the golden file, seed file is SEED 7 7"

click $((WX + FORWARD_X)) $((WY + FORWARD_Y))
click $((WX + FORWARD_X)) $((WY + FORWARD_Y))
# Stage 3 of the L: the cells x + y < 8 with x AND y = 0, 27 of them; every other cell of the
# square 0..7 stays clear (white or pale green on an axis). One convert call reads all 64 pixels.
FORMAT=""
for y in 0 1 2 3 4 5 6 7; do
    for x in 0 1 2 3 4 5 6 7; do
        FORMAT="$FORMAT$x,$y=%[pixel:p{$(cell_x $x),$(cell_y $y)}] "
    done
done
# Whether a new screenshot shows stage 3 exactly; MISMATCH says where it does not.
stage_3_shown() {
    shot
    BLACK_CELLS=0
    MISMATCH=""
    for entry in $(convert "$WORK/shot.png" -format "$FORMAT" info:); do
        xy=${entry%%=*}
        colour=${entry#*=}
        x=${xy%,*}
        y=${xy#*,}
        if [ $((x + y)) -lt 8 ] && [ $((x & y)) -eq 0 ]; then
            [ "$colour" = "$BLACK" ] || MISMATCH="cell ($x, $y) of stage 3 is $colour, not black"
            BLACK_CELLS=$((BLACK_CELLS + 1))
        else
            [ "$colour" != "$BLACK" ] || MISMATCH="cell ($x, $y) is black but not part of stage 3"
        fi
    done
    [ -z "$MISMATCH" ]
}
wait_until stage_3_shown || fail "two Forwards: $MISMATCH"
echo "two Forwards show the 27 cells of stage 3"
echo PASS
