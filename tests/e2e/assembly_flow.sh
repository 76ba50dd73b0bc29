#!/bin/sh
# The assembly window of the real editor under Xvfb, driven with xdotool: draw the Sierpinski L
# (0,0), (1,0), (0,1) with three clicks, press F5 (Simulate Assembly), type 10000 into the window's
# "Stop at tiles:" field, press F5 there (Play), and export the view with Ctrl+E through the real
# dialogs: the whole assembly at one pixel a tile. The picture must show the fractal at the
# coarsest scale the run completes, stage 5: the stage-4 copies of the generator points (0,0),
# (1,0) and (0,1), squares of 43 positions at 47 positions from each other with the seed tile
# (red) in the lower left corner, hold tiles, dark red coloured ones among them; the square of
# the missing point (1,1) is empty (white) throughout.
# The pixel positions come from the GUI tests EndToEndLayout and AssemblyTest.EndToEndLayout.
# Usage: sh tests/e2e/assembly_flow.sh BUILD_DIR
set -u
BUILD=$(cd "${1:-build}" && pwd)
SOURCE=$(cd "$(dirname "$0")/../.." && pwd)
. "$SOURCE/tests/e2e/common.inc"

probe_layout 'EndToEndLayout.*'
probe_layout 'AssemblyTest.EndToEndLayout'

start_editor '^Vantrel$'

xdotool windowfocus --sync "$WIN"
for c in "0 0" "1 0" "0 1"; do
    set -- $c
    click $((WX + CELL_X + $1 * CELL_SIZE)) $((WY + CELL_Y - $2 * CELL_SIZE))
done
xdotool key F5
AWIN=$(timeout 20 xdotool search --sync --onlyvisible --name '^the drawing - Assembly - Vantrel$' | head -n 1)
[ -n "$AWIN" ] || fail "F5 opened no assembly window"
sleep 1
eval "$(xdotool getwindowgeometry --shell "$AWIN")"
xdotool windowfocus --sync "$AWIN"
click $((X + TILES_X)) $((Y + TILES_Y))
xdotool key ctrl+a
xdotool type --delay 5 10000
xdotool key Return
xdotool key F5
sleep 2

# Export View as PNG: the settings dialog (Enter takes the whole assembly at one pixel a tile),
# then the file dialog, where the name is typed.
xdotool key ctrl+e
DIALOG=$(timeout 10 xdotool search --sync --onlyvisible --name '^Export View as PNG$' | head -n 1)
[ -n "$DIALOG" ] || fail "Ctrl+E showed no export dialog"
xdotool windowfocus --sync "$DIALOG"
xdotool key Return
CHOOSER=$(timeout 10 xdotool search --sync --onlyvisible --name '^Export view as PNG$' | head -n 1)
[ -n "$CHOOSER" ] || fail "no file dialog for the picture"
sleep 0.5
xdotool windowfocus --sync "$CHOOSER"
# The dialog suggests a name ("drawing-assembly.png"): it is replaced by the one typed.
xdotool key ctrl+a
xdotool type --delay 5 "$WORK/view.png"
sleep 0.5
# The first Return may only close the name field's completion popup.
for i in $(seq 1 50); do
    [ $((i % 10)) = 1 ] && xdotool key Return
    [ -s "$WORK/view.png" ] && break
    sleep 0.1
done
[ -s "$WORK/view.png" ] || fail "no picture was written"
sleep 0.5

SIZE=$(identify -format '%wx%h' "$WORK/view.png")
echo "picture: $SIZE"
# The seed: the only pure red pixel.
SEED=$(convert "$WORK/view.png" -fill black +opaque 'rgb(255,0,0)' -format '%@' info:)
case $SEED in 1x1+*) ;; *) fail "the picture has no single red seed pixel: $SEED" ;; esac
SEED=${SEED#1x1+}
SX=${SEED%+*}
SY=${SEED#*+}

# The square of side 43 whose lower left position lies (dx, dy) from the seed, cropped.
square() { echo "43x43+$((SX + $1))+$((SY - $2 - 42))"; }
# 1 when every pixel of the square is white.
all_white() { convert "$WORK/view.png" -crop "$(square "$1" "$2")" +repage -format '%[fx:minima==1]' info:; }
# The number of pixels of the square in colour $3.
count() {
    convert "$WORK/view.png" -crop "$(square "$1" "$2")" +repage -fill white +opaque "$3" -fill black -opaque "$3" \
        -format '%[fx:round(w*h*(1-mean))]' info:
}
for block in "0 0" "47 0" "0 47"; do
    set -- $block
    [ "$(all_white "$1" "$2")" = 0 ] || fail "the copy at ($1, $2) from the seed holds no tile"
    coloured=$(count "$1" "$2" 'rgb(127,0,0)')
    [ "$coloured" -gt 0 ] || fail "the copy at ($1, $2) from the seed has no coloured tile"
    echo "copy at ($1, $2): $coloured coloured pixels"
done
[ "$(all_white 47 47)" = 1 ] || fail "the square of the missing point (1,1) holds tiles"
echo "the picture shows stage 5 of the Sierpinski L: three copies with tiles, the fourth square empty"
echo PASS
