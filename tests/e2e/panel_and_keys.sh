#!/bin/sh
# The real editor under Xvfb, driven with xdotool: a click in the "Messages:" pane leaves the
# control panel where it is (the Forward button's pixels are the same on screenshots before and
# after), and the growth preview's keys work: on the Sierpinski L drawn with three clicks, Ctrl+F
# shows stage 2 and Ctrl+R brings back the drawing.
# The pixel positions come from the GUI test EndToEndLayout, which measures the same window.
# Usage: sh tests/e2e/panel_and_keys.sh BUILD_DIR
set -u
BUILD=$(cd "${1:-build}" && pwd)
SOURCE=$(cd "$(dirname "$0")/../.." && pwd)
. "$SOURCE/tests/e2e/common.inc"

probe_layout 'EndToEndLayout.*'

start_editor '^Vantrel$'

# The Forward button with some room around it, cut from the current screenshot.
forward_area() {
    convert "$WORK/shot.png" -crop "120x44+$((WX + FORWARD_X - 60))+$((WY + FORWARD_Y - 22))" +repage "$1"
}

shot
forward_area "$WORK/before.png"
[ "$(convert "$WORK/before.png" -format '%k' info:)" -gt 2 ] || fail "no button where the layout says"
xdotool mousemove $((WX + MESSAGES_X)) $((WY + MESSAGES_Y)) click 1
sleep 0.5
shot
forward_area "$WORK/after.png"
MOVED=$(compare -metric AE "$WORK/before.png" "$WORK/after.png" null: 2>&1)
[ "$MOVED" = 0 ] || fail "a click in the message pane changed $MOVED pixels around the Forward button"
echo "a click in the message pane left the Forward button where it was"

# Screen column of the centre of the cells with x = $1, and screen row of those with y = $1.
cell_x() { echo $((WX + CELL_X + $1 * CELL_SIZE)); }
cell_y() { echo $((WY + CELL_Y - $1 * CELL_SIZE)); }
colour() { pixel "$(cell_x "$1")" "$(cell_y "$2")"; }

xdotool windowfocus --sync "$WIN"
for c in "0 0" "1 0" "0 1"; do
    set -- $c
    xdotool mousemove "$(cell_x "$1")" "$(cell_y "$2")" click 1
    sleep 0.2
done
# Stage 2 of the L adds (2, 0) among others; (1, 1) stays clear.
xdotool key ctrl+f
sleep 0.5
shot
[ "$(colour 2 0)" = 'srgb(0,0,0)' ] || fail "after Ctrl+F cell (2, 0) is $(colour 2 0), not black"
[ "$(colour 1 1)" != 'srgb(0,0,0)' ] || fail "after Ctrl+F cell (1, 1) is black"
xdotool key ctrl+r
sleep 0.5
shot
[ "$(colour 2 0)" != 'srgb(0,0,0)' ] || fail "after Ctrl+R cell (2, 0) is still black"
[ "$(colour 1 0)" = 'srgb(0,0,0)' ] || fail "after Ctrl+R the drawing is gone"
echo "Ctrl+F showed stage 2 and Ctrl+R the drawing again"
echo PASS
