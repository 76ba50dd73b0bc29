#!/bin/sh
# New starts the growth preview afresh, in the real editor under Xvfb driven with xdotool: the
# Sierpinski L drawn with three clicks, Ctrl+F twice (stage 3), Ctrl+N, a new drawing (the five
# cells (0,0) (1,0) (2,0) (0,1) (0,2)), then Ctrl+R must leave the new drawing on the screen
# rather than bring back the L, and Ctrl+F must grow the new drawing: its stage 2 has (3, 0)
# and leaves (1, 1) clear.
# The pixel positions come from the GUI test EndToEndLayout, which measures the same window.
# Usage: sh tests/e2e/new_afresh.sh BUILD_DIR
set -u
. "$(dirname "$0")/common.inc"

probe_layout 'EndToEndLayout.*'
start_editor '^Vantrel$'

draw "0 0" "1 0" "0 1"
xdotool key ctrl+f
xdotool key ctrl+f
await_cell 4 0 "$BLACK" "stage 3 of the L was not shown"
xdotool key ctrl+n
await_cell_not 0 0 "$BLACK" "New left the cells on the grid"
draw "0 0" "1 0" "2 0" "0 1" "0 2"
await_cell 0 2 "$BLACK" "the new drawing was not drawn"
# Ctrl+R, then Ctrl+A: once the About box shows, the editor has handled the Ctrl+R before it.
xdotool key ctrl+r
xdotool key ctrl+a
ABOUT=$(await_window '^About Vantrel$')
[ -n "$ABOUT" ] || fail "Ctrl+A showed no About box"
xdotool windowfocus --sync "$ABOUT"
xdotool key Return
await_gone '^About Vantrel$' "the About box did not close"
# The new drawing's cells, all black, on one screenshot.
new_drawing_shown() {
    shot
    for c in "0 0" "1 0" "2 0" "0 1" "0 2"; do
        set -- $c
        black "$1" "$2" || return 1
    done
}
wait_until new_drawing_shown || fail "after New and Ctrl+R the cells of the new drawing are not all black"
black 1 1 && fail "after New and Ctrl+R cell (1, 1) is black"
echo "Ctrl+R after New kept the new drawing"
xdotool key ctrl+f
await_cell 3 0 "$BLACK" "Ctrl+F after New did not grow the new drawing"
black 1 1 && fail "Ctrl+F after New grew something else: cell (1, 1) is black"
echo "Ctrl+F after New grew the new drawing"
echo PASS
