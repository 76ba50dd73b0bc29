#!/bin/sh
# Generate on a late growth stage never locks the editor up. The real editor under Xvfb, driven
# with xdotool: draw the carpet's ring of 8 cells, type a tileset path, press "Forward" until
# stage 8 (2,097,152 black cells), press "Generate Tileset" and answer OK to the stage question.
# The "Tileset Too Large" box must appear within two seconds, no file may be written, and after
# it is closed the editor must answer the next click (a Forward, refused by its own box).
# The pixel positions come from the GUI test EndToEndLayout, which measures the same window.
# Usage: sh tests/e2e/generate_refusal.sh BUILD_DIR
set -u
BUILD=$(cd "${1:-build}" && pwd)
SOURCE=$(cd "$(dirname "$0")/../.." && pwd)
. "$SOURCE/tests/e2e/common.inc"

probe_layout 'EndToEndLayout.*'

start_editor '^Vantrel$'
# Waits up to $2 seconds for a visible window whose name matches $1, looking every 0.05 s;
# prints its id.
await() {
    for i in $(seq 1 $(($2 * 20))); do
        found=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1)
        [ -n "$found" ] && { echo "$found"; return; }
        sleep 0.05
    done
}
shown() { xdotool search --onlyvisible --name "$1" > /dev/null 2>&1; }
now() { date +%s%N; }

xdotool windowfocus --sync "$WIN"
for c in "0 0" "1 0" "2 0" "0 1" "2 1" "0 2" "1 2" "2 2"; do
    set -- $c
    click "$(cell_x "$1")" "$(cell_y "$2")"
done
click $((WX + TILESET_X)) $((WY + TILESET_Y))
xdotool type --delay 5 "$WORK/carpet.tds"
for stage in 2 3 4 5 6 7 8; do
    click $((WX + FORWARD_X)) $((WY + FORWARD_Y))
done

click $((WX + GENERATE_X)) $((WY + GENERATE_Y))
QUESTION=$(await '^Confirm tileset generation$' 120)
[ -n "$QUESTION" ] || fail "no stage question after Generate at stage 8"
# Return presses OK; a Return the box did not take yet (it is still shown) is given again.
for try in 1 2 3; do
    xdotool windowfocus --sync "$QUESTION"
    START=$(now)
    xdotool key Return
    REFUSAL=$(await '^Tileset Too Large$' 2)
    [ -n "$REFUSAL" ] && break
    shown '^Confirm tileset generation$' || break
done
[ -n "$REFUSAL" ] || REFUSAL=$(await '^Tileset Too Large$' 10)
MS=$(( ($(now) - START) / 1000000 ))
[ -n "$REFUSAL" ] || fail "no refusal box within 10 s of the OK"
[ "$MS" -le 2000 ] || fail "the refusal box took $MS ms"
echo "the refusal box appeared $MS ms after the OK"
[ -e "$WORK/carpet.tds" ] && fail "a tileset file was written"

xdotool windowfocus --sync "$REFUSAL"
xdotool key Return
for i in $(seq 1 50); do
    shown '^Tileset Too Large$' || break
    sleep 0.1
done
shown '^Tileset Too Large$' && fail "the refusal box did not close"

START=$(now)
click $((WX + FORWARD_X)) $((WY + FORWARD_Y))
ANSWER=$(await '^(Stage Too Large|Invalid Fractal)$' 10)
MS=$(( ($(now) - START) / 1000000 ))
[ -n "$ANSWER" ] || fail "the editor did not answer a click on Forward"
[ "$MS" -le 2000 ] || fail "the editor took $MS ms to answer a click"
echo "the editor answered the next click in $MS ms"
xdotool windowfocus --sync "$ANSWER"
xdotool key Return
echo PASS
