#!/bin/sh
# Undo, redo, the recovery file, the title and `vantrel SHAPE.pts` in the real editor, driven with
# xdotool on the X display given by the environment (ctest runs this under xvfb-run):
#   1. `vantrel`: a click paints cell (3, 3); Ctrl+Z, Ctrl+Shift+Z, Ctrl+Z and Ctrl+Y take it back
#      and forth; File > Quit ends at once and leaves the drawing in ~/.vantrel/unsaved-drawing.vrec.
#   2. `vantrel` again asks "Restore the unsaved drawing from your last session?"; Return (Yes)
#      shows cell (3, 3) again. Quit.
#   3. `vantrel l.pts`: the question again, answered No with Alt+N: the file is deleted, the L
#      opened, the title "l.pts - Vantrel"; a click makes it "*l.pts - Vantrel", Ctrl+Z takes it
#      back. Quit leaves no recovery file.
# The pixel positions come from the GUI test EndToEndLayout, which measures the same window.
# Usage: sh tests/e2e/undo_recovery.sh BUILD_DIR
set -u
. "$(dirname "$0")/common.inc"

probe_layout 'EndToEndLayout.*'
RECOVERY="$HOME/.vantrel/unsaved-drawing.vrec"
cp "$SOURCE/examples/sierpinski.pts" "$WORK/l.pts"
# The window's title must be $1 (it follows the drawing's changes).
titled() { [ "$(xdotool getwindowname "$WIN")" = "$1" ]; }
title_is() { wait_until titled "$1" || fail "the title reads '$(xdotool getwindowname "$WIN")', not '$1'"; }
# Answers the restore question with key $1.
answer() {
    BOX=$(await_window '^Unsaved drawing$')
    [ -n "$BOX" ] || fail "the restore question did not appear"
    xdotool windowfocus --sync "$BOX"
    xdotool key "$1"
    await_gone '^Unsaved drawing$' "the restore question did not close"
}
# Cell (3, 3) must be black (1) or white (0); $2 says when.
cell_is() {
    want=$WHITE
    [ "$1" = 1 ] && want=$BLACK
    await_cell 3 3 "$want" "$2"
}

# 1. Draw, undo and redo with the keys, quit.
start_editor '^Vantrel$'
title_is "Vantrel"
cell_is 0 "at start"
click "$(cell_x 3)" "$(cell_y 3)"
cell_is 1 "after the click"
xdotool windowfocus --sync "$WIN"
xdotool key ctrl+z
cell_is 0 "after Ctrl+Z"
xdotool key ctrl+shift+z
cell_is 1 "after Ctrl+Shift+Z"
xdotool key ctrl+z
cell_is 0 "after the second Ctrl+Z"
xdotool key ctrl+y
cell_is 1 "after Ctrl+Y"
echo "Ctrl+Z, Ctrl+Shift+Z and Ctrl+Y undo and redo the click"
[ -f "$RECOVERY" ] && fail "a recovery file was written before the close"
quit_editor
[ -f "$RECOVERY" ] || fail "File > Quit left no recovery file at $RECOVERY"
# The grid 0..100 x 0..100 with only (3, 3) as runs: 306 clear cells (index 101 * 3 + 3), one
# selected, 9,894 clear.
grep -q '^306 1 9894$' "$RECOVERY" || fail "the recovery file does not hold cell (3, 3): $(cat "$RECOVERY")"
echo "File > Quit ended the editor and kept the drawing in the recovery file"

# 2. Start again and restore.
start_editor '^Vantrel$'
answer Return
cell_is 1 "after the restore"
title_is "Vantrel"
quit_editor
[ -f "$RECOVERY" ] || fail "the restored, still unsaved drawing's recovery file is gone"
echo "the restore question brought back cell (3, 3)"

# 3. A shape on the command line; the question answered No.
start_editor '^(Vantrel|l\.pts - Vantrel)$' l.pts
answer alt+n
title_is "l.pts - Vantrel"
[ -f "$RECOVERY" ] && fail "No did not delete the recovery file"
cell_is 0 "after opening l.pts"
black 0 0 || fail "cell (0, 0) of the L is not black"
click "$(cell_x 3)" "$(cell_y 3)"
cell_is 1 "after the click on l.pts"
title_is "*l.pts - Vantrel"
xdotool windowfocus --sync "$WIN"
xdotool key ctrl+z
title_is "l.pts - Vantrel"
quit_editor
[ -f "$RECOVERY" ] && fail "a recovery file was left without unsaved changes"
echo "vantrel l.pts opened the shape; the title follows its unsaved changes"
echo PASS
