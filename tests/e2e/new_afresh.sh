#!/bin/sh
# New starts the growth preview afresh, in the real editor under Xvfb driven with xdotool: the
# Sierpinski L drawn with three clicks, Ctrl+F twice (stage 3), Ctrl+N, a new drawing (the five
# cells (0,0) (1,0) (2,0) (0,1) (0,2)), then Ctrl+R must leave the new drawing on the screen
# rather than bring back the L, and Ctrl+F must grow the new drawing: its stage 2 has (3, 0)
# and leaves (1, 1) clear.
# The pixel positions come from the GUI test EndToEndLayout, which measures the same window.
# Usage: sh tests/e2e/new_afresh.sh BUILD_DIR
set -u
BUILD=$(cd "${1:-build}" && pwd)
SOURCE=$(cd "$(dirname "$0")/../.." && pwd)
. "$SOURCE/tests/e2e/common.inc"

probe_layout 'EndToEndLayout.*'
start_editor '^Vantrel$'
colour() { pixel "$(cell_x "$1")" "$(cell_y "$2")"; }
black() { [ "$(colour "$1" "$2")" = 'srgb(0,0,0)' ]; }

xdotool windowfocus --sync "$WIN"
for c in "0 0" "1 0" "0 1"; do
    set -- $c
    click "$(cell_x "$1")" "$(cell_y "$2")"
done
xdotool key ctrl+f
sleep 0.5
xdotool key ctrl+f
sleep 0.5
shot
black 4 0 || fail "stage 3 of the L was not shown: cell (4, 0) is $(colour 4 0)"
xdotool key ctrl+n
sleep 0.5
shot
black 0 0 && fail "New left the cells on the grid"
for c in "0 0" "1 0" "2 0" "0 1" "0 2"; do
    set -- $c
    click "$(cell_x "$1")" "$(cell_y "$2")"
done
xdotool key ctrl+r
sleep 0.5
shot
for c in "0 0" "1 0" "2 0" "0 1" "0 2"; do
    set -- $c
    black "$1" "$2" || fail "after New and Ctrl+R cell ($1, $2) of the new drawing is $(colour "$1" "$2"), not black"
done
black 1 1 && fail "after New and Ctrl+R cell (1, 1) is black"
echo "Ctrl+R after New kept the new drawing"
xdotool key ctrl+f
sleep 0.5
shot
black 3 0 || fail "Ctrl+F after New did not grow the new drawing: cell (3, 0) is $(colour 3 0)"
black 1 1 && fail "Ctrl+F after New grew something else: cell (1, 1) is black"
echo "Ctrl+F after New grew the new drawing"
echo PASS
