#!/bin/sh
# File > Export Tileset As... through the toolkit's own save dialog, which the GUI tests replace
# with answers: draw the Sierpinski L with three clicks, open the dialog from the keyboard
# (Alt+F, E), type a name without extension and save with the first type of the list, then again
# with the second type picked in the list. The two files must be the golden xgrow and stxg
# exports of the L but for their first line, which names the drawing.
# The dialog opens at the screen's corner (no window manager); its controls are found from its
# size: the type list and the Save button sit at fixed distances from its lower right corner.
# Usage: sh tests/e2e/export_flow.sh BUILD_DIR
set -u
. "$(dirname "$0")/common.inc"

probe_layout 'EndToEndLayout.*'

mkdir "$WORK/out" || fail "no output directory"
start_editor '^Vantrel$'

draw "0 0" "1 0" "0 1"
await_cell 0 1 "$BLACK" "the L was not drawn"

# Opens the export dialog (File > Export Tileset As...) and types NAME into it; sets DX, DY, DW
# and DH to its geometry.
open_dialog() {
    xdotool mousemove "$(cell_x 5)" "$(cell_y 5)"
    xdotool windowfocus --sync "$WIN"
    DIALOG=$(menu_dialog f e '^Export the tileset as$')
    [ -n "$DIALOG" ] || fail "the export dialog did not open"
    eval "$(xdotool getwindowgeometry --shell "$DIALOG")"
    DX=$X DY=$Y DW=$WIDTH DH=$HEIGHT
    xdotool mousemove $((DX + DW / 2)) $((DY + 25))
    xdotool windowfocus --sync "$DIALOG"
    # The toolkit's dialog gives no sign from outside of when its name field takes keys; these
    # pauses pace the typing, and the file written says whether the name arrived.
    sleep 0.3
    xdotool type --delay 5 "$1"
    sleep 0.3
}
# Presses Save until the file $1 is there: a press while the name field's completion popup is
# open only closes the popup.
save() {
    deadline=$(($(date +%s) + WAIT_SECONDS))
    while [ ! -s "$1" ] && [ "$(date +%s)" -lt "$deadline" ] && shown '^Export the tileset as$'; do
        click $((DX + DW - 50)) $((DY + DH - 25))
        timeout 2 sh -c "until [ -s '$1' ]; do sleep 0.1; done"
    done
    await_file "$1" "no export file $1 (messages: $(cat "$WORK/out.txt"))"
    await_gone '^Export the tileset as$' "the export dialog did not close"
}
# The golden export without its first line, and a file's first line.
body() { tail -n +2 "$1"; }

open_dialog "$WORK/out/first"
save "$WORK/out/first.tiles"
[ "$(body "$WORK/out/first.tiles")" = "$(body "$SOURCE/tests/golden/sierpinski_q1.tiles")" ] ||
    fail "the xgrow export differs from tests/golden/sierpinski_q1.tiles"
[ "$(head -n 1 "$WORK/out/first.tiles")" = "% xgrow tileset written by Vantrel from a drawing in the editor, quadrant 1" ] ||
    fail "the xgrow export's first line reads '$(head -n 1 "$WORK/out/first.tiles")'"
echo "the first type of the list wrote the golden xgrow export"

open_dialog "$WORK/out/second"
# The type list: pressed and released slowly (a quick click only shows its tooltip), then the
# second item. The toolkit's list gives no sign from outside that it is open, so these steps are
# paced; the file written (its extension, its bytes) says whether the second type was taken.
xdotool mousemove $((DX + DW - 90)) $((DY + DH - 70))
sleep 0.3
xdotool mousedown 1
sleep 0.3
xdotool mouseup 1
sleep 1
xdotool key Down Return
sleep 0.5
save "$WORK/out/second.yaml"
[ "$(body "$WORK/out/second.yaml")" = "$(body "$SOURCE/tests/golden/sierpinski_q1.yaml")" ] ||
    fail "the stxg export differs from tests/golden/sierpinski_q1.yaml"
[ "$(ls "$WORK/out" | tr '\n' ' ')" = "first.tiles second.yaml " ] || fail "the outputs are $(ls "$WORK/out")"
echo "the second type of the list wrote the golden stxg export"
echo PASS
