#!/bin/sh
# The real editor under Xvfb, driven with xdotool: a click in the "Messages:" pane leaves the
# control panel where it is (the Forward button's pixels are the same on screenshots before and
# after), and the growth preview's keys work: on the Sierpinski L drawn with three clicks, Ctrl+F
# shows stage 2 and Ctrl+R brings back the drawing.
# The pixel positions come from the GUI test EndToEndLayout, which measures the same window.
# Usage: sh tests/e2e/panel_and_keys.sh BUILD_DIR
set -u
. "$(dirname "$0")/common.inc"

probe_layout 'EndToEndLayout.*'

start_editor '^Vantrel$'

# The Forward button with some room around it, cut from the current screenshot.
forward_area() {
    convert "$WORK/shot.png" -crop "120x44+$((WX + FORWARD_X - 60))+$((WY + FORWARD_Y - 22))" +repage "$1"
}
# Whether the Forward button's area on a new screenshot is the one before the click.
forward_unmoved() {
    shot
    forward_area "$WORK/after.png"
    [ "$(compare -metric AE "$WORK/before.png" "$WORK/after.png" null: 2>&1)" = 0 ]
}

shot
forward_area "$WORK/before.png"
[ "$(convert "$WORK/before.png" -format '%k' info:)" -gt 2 ] || fail "no button where the layout says"
xdotool mousemove $((WX + MESSAGES_X)) $((WY + MESSAGES_Y)) click 1
# Ctrl+F on the empty grid answers with the "Invalid Fractal" box once the editor has handled
# every event before it, the click in the pane included; after the box, the panel must stand
# where it stood.
xdotool key ctrl+f
BOX=$(await_window '^Invalid Fractal$')
[ -n "$BOX" ] || fail "Ctrl+F on the empty grid showed no box"
xdotool windowfocus --sync "$BOX"
xdotool key Return
await_gone '^Invalid Fractal$' "the Invalid Fractal box did not close"
wait_until forward_unmoved ||
    fail "a click in the message pane changed $(compare -metric AE "$WORK/before.png" "$WORK/after.png" null: 2>&1) pixels around the Forward button"
echo "a click in the message pane left the Forward button where it was"

draw "0 0" "1 0" "0 1"
await_cell 0 1 "$BLACK" "the L was not drawn"
# Stage 2 of the L adds (2, 0) among others; (1, 1) stays clear.
xdotool key ctrl+f
await_cell 2 0 "$BLACK" "after Ctrl+F"
black 1 1 && fail "after Ctrl+F cell (1, 1) is black"
xdotool key ctrl+r
await_cell_not 2 0 "$BLACK" "after Ctrl+R"
black 1 0 || fail "after Ctrl+R the drawing is gone"
echo "Ctrl+F showed stage 2 and Ctrl+R the drawing again"
echo PASS
