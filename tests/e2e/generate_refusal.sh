#!/bin/sh
# Generate on a late growth stage never locks the editor up. The real editor under Xvfb, driven
# with xdotool: draw the carpet's ring of 8 cells, type a tileset path, press "Forward" until
# stage 8 (2,097,152 black cells), press "Generate Tileset" and answer OK to the stage question.
# The "Tileset Too Large" box must appear (the times it and the answer to the next click took are
# printed: a figure, not a limit, since a loaded machine is slower), no file may be written, and
# after it is closed the editor must answer the next click (a Forward, refused by its own box).
# The pixel positions come from the GUI test EndToEndLayout, which measures the same window.
# Usage: sh tests/e2e/generate_refusal.sh BUILD_DIR
set -u
. "$(dirname "$0")/common.inc"

probe_layout 'EndToEndLayout.*'

start_editor '^Vantrel$'
now() { date +%s%N; }

draw "0 0" "1 0" "2 0" "0 1" "2 1" "0 2" "1 2" "2 2"
click $((WX + TILESET_X)) $((WY + TILESET_Y))
xdotool type --delay 5 "$WORK/carpet.tds"
for stage in 2 3 4 5 6 7 8; do
    click $((WX + FORWARD_X)) $((WY + FORWARD_Y))
done

click $((WX + GENERATE_X)) $((WY + GENERATE_Y))
QUESTION=$(await_window '^Confirm tileset generation$')
[ -n "$QUESTION" ] || fail "no stage question after Generate at stage 8"
# Return presses OK; a Return the box did not take yet (it is still shown) is given again.
START=$(now)
deadline=$(($(date +%s) + WAIT_SECONDS))
REFUSAL=""
while [ -z "$REFUSAL" ] && [ "$(date +%s)" -lt "$deadline" ]; do
    if shown '^Confirm tileset generation$'; then
        xdotool windowfocus --sync "$QUESTION" 2> /dev/null
        START=$(now)
        xdotool key Return
    fi
    REFUSAL=$(timeout 2 xdotool search --sync --onlyvisible --name '^Tileset Too Large$' 2> /dev/null | head -n 1)
done
MS=$((($(now) - START) / 1000000))
[ -n "$REFUSAL" ] || fail "no refusal box after the OK"
echo "the refusal box appeared $MS ms after the OK"
[ -e "$WORK/carpet.tds" ] && fail "a tileset file was written"

xdotool windowfocus --sync "$REFUSAL"
xdotool key Return
await_gone '^Tileset Too Large$' "the refusal box did not close"

START=$(now)
click $((WX + FORWARD_X)) $((WY + FORWARD_Y))
ANSWER=$(await_window '^(Stage Too Large|Invalid Fractal)$')
MS=$((($(now) - START) / 1000000))
[ -n "$ANSWER" ] || fail "the editor did not answer a click on Forward"
echo "the editor answered the next click in $MS ms"
xdotool windowfocus --sync "$ANSWER"
xdotool key Return
echo PASS
