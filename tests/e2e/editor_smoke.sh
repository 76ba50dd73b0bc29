#!/bin/sh
# Starts the real editor on the X display given by the environment (ctest runs this under
# xvfb-run) and drives it like a user with xdotool: a click on a cell paints it black, Ctrl+A
# opens the About box and Return closes it, File > Quit ends the process.
# Usage: sh tests/e2e/editor_smoke.sh BUILD_DIR
set -u
. "$(dirname "$0")/common.inc"

# Started in the build's gui folder, where it finds its help book; the window's layout is found
# on the screen, not from a probe.
cd "$BUILD/gui" || fail "no $BUILD/gui"
./vantrel > "$WORK/out.txt" 2>&1 &
PID=$!
WIN=$(await_window '^Vantrel$')
[ -n "$WIN" ] || fail "the Vantrel window did not appear"

# Locate cell (0, 0): the pale green axis column 0 and row 0 meet at the canvas's bottom-left.
# The last green pixel of screen column 8 is the bottom of cell (0, 0); the first green pixel of
# the row through cell (0, 1) is the left edge of column 0. Sets X, Y to the centre of (3, 3).
found_cell_3_3() {
    shot
    BOTTOM=$(convert "$WORK/shot.png" -crop 1x1024+8+0 +repage txt:- |
             awk -v g="$AXIS" 'index($0, g) { split($1, a, /[,:]/); y = a[2] } END { print y }')
    [ -n "$BOTTOM" ] || return 1
    ROW1=$((BOTTOM - 7 - 16))
    LEFT=$(convert "$WORK/shot.png" -crop 1280x1+0+$ROW1 +repage txt:- |
           awk -v g="$AXIS" 'index($0, g) { split($1, a, /[,:]/); print a[1]; exit }')
    [ -n "$LEFT" ] || return 1
    X=$((LEFT + 7 + 3 * 16))
    Y=$((BOTTOM - 7 - 3 * 16))
}
wait_until found_cell_3_3 || fail "no axis cells on screen"
[ "$(pixel $X $Y)" = "$WHITE" ] || fail "cell (3, 3) is not white before the click: $(pixel $X $Y)"

xdotool mousemove "$X" "$Y" click 1
pixel_shows() { shot && [ "$(pixel "$1" "$2")" = "$3" ]; }
wait_until pixel_shows "$X" "$Y" "$BLACK" || fail "cell (3, 3) is not black after the click: $(pixel $X $Y)"
echo "cell (3, 3) at screen ($X, $Y) painted black"

# Ctrl+A shows the About box; Return presses its OK button.
xdotool windowfocus --sync "$WIN"
xdotool key ctrl+a
ABOUT=$(await_window '^About Vantrel$')
[ -n "$ABOUT" ] || fail "Ctrl+A showed no About box"
echo "About box shown"
xdotool windowfocus --sync "$ABOUT"
xdotool key Return
await_gone '^About Vantrel$' "the About box did not close"
echo "About box closed"

# File > Quit through the menu's mnemonics ends the process without a question.
quit_editor
[ "$STATUS" -eq 0 ] || fail "the editor exited with status $STATUS"
echo "File > Quit ended the editor"
echo PASS
