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
. "$(dirname "$0")/common.inc"

probe_layout 'EndToEndLayout.*'
probe_layout 'AssemblyTest.EndToEndLayout'

start_editor '^Vantrel$'

draw "0 0" "1 0" "0 1"
await_cell 0 1 "$BLACK" "the L was not drawn"
xdotool key F5
AWIN=$(await_window '^the drawing - Assembly - Vantrel$')
[ -n "$AWIN" ] || fail "F5 opened no assembly window"
eval "$(xdotool getwindowgeometry --shell "$AWIN")"
AX=$X
AY=$Y
# Laid out and painted: the "Stop at tiles:" field's white background shows beside its text,
# where the probe found the field.
field_shown() {
    shot || return 1
    white=$(convert "$WORK/shot.png" -crop "49x1+$((AX + TILES_X - 24))+$((AY + TILES_Y))" +repage \
        -fill black +opaque white -format '%[fx:maxima]' info:)
    [ "$white" = 1 ]
}
wait_until field_shown || fail "the assembly window's stop field is not where the layout says"
xdotool windowfocus --sync "$AWIN"
click $((AX + TILES_X)) $((AY + TILES_Y))
xdotool key ctrl+a
xdotool type --delay 5 10000
xdotool key Return
xdotool key F5

# Export View as PNG into $1: the settings dialog (Enter takes the whole assembly at one pixel a
# tile), then the file dialog, where the name is typed.
export_view() {
    xdotool windowfocus --sync "$AWIN"
    xdotool key ctrl+e
    DIALOG=$(await_window '^Export View as PNG$')
    [ -n "$DIALOG" ] || fail "Ctrl+E showed no export dialog"
    xdotool windowfocus --sync "$DIALOG"
    xdotool key Return
    CHOOSER=$(await_window '^Export view as PNG$')
    [ -n "$CHOOSER" ] || fail "no file dialog for the picture"
    xdotool windowfocus --sync "$CHOOSER"
    # The dialog suggests a name ("drawing-assembly.png"): it is replaced by the one typed.
    xdotool key ctrl+a
    xdotool type --delay 5 "$1"
    # The first Return may only close the name field's completion popup: Return once a second
    # until the file is there.
    deadline=$(($(date +%s) + WAIT_SECONDS))
    while [ ! -s "$1" ] && [ "$(date +%s)" -lt "$deadline" ]; do
        xdotool key Return
        timeout 1 sh -c "until [ -s '$1' ]; do sleep 0.1; done"
    done
    [ -s "$1" ] || fail "no picture was written"
    await_gone '^Export view as PNG$' "the file dialog did not close"
}

# Whether the picture $1 shows stage 5 of the L; REASON says why not.
stage_5_shown() {
    PICTURE=$1
    SIZE=$(identify -format '%wx%h' "$PICTURE")
    # The seed: the only pure red pixel.
    SEED=$(convert "$PICTURE" -fill black +opaque 'rgb(255,0,0)' -format '%@' info:)
    case $SEED in 1x1+*) ;; *) REASON="the picture has no single red seed pixel: $SEED"; return 1 ;; esac
    SEED=${SEED#1x1+}
    SX=${SEED%+*}
    SY=${SEED#*+}
    for block in "0 0" "47 0" "0 47"; do
        set -- $block
        [ "$(all_white "$1" "$2")" = 0 ] || { REASON="the copy at ($1, $2) from the seed holds no tile"; return 1; }
        coloured=$(count "$1" "$2" 'rgb(127,0,0)')
        [ "$coloured" -gt 0 ] || { REASON="the copy at ($1, $2) from the seed has no coloured tile"; return 1; }
        echo "copy at ($1, $2): $coloured coloured pixels"
    done
    [ "$(all_white 47 47)" = 1 ] || { REASON="the square of the missing point (1,1) holds tiles"; return 1; }
}
# The square of side 43 whose lower left position lies (dx, dy) from the seed, cropped.
square() { echo "43x43+$((SX + $1))+$((SY - $2 - 42))"; }
# 1 when every pixel of the square is white.
all_white() { convert "$PICTURE" -crop "$(square "$1" "$2")" +repage -format '%[fx:minima==1]' info:; }
# The number of pixels of the square in colour $3.
count() {
    convert "$PICTURE" -crop "$(square "$1" "$2")" +repage -fill white +opaque "$3" -fill black -opaque "$3" \
        -format '%[fx:round(w*h*(1-mean))]' info:
}

# The run stops at 10,000 tiles; a view exported before it got there is exported again, until
# the picture shows the stage or the wait is over.
deadline=$(($(date +%s) + WAIT_SECONDS))
n=1
export_view "$WORK/view$n.png"
until stage_5_shown "$WORK/view$n.png"; do
    [ "$(date +%s)" -lt "$deadline" ] || fail "$REASON"
    echo "picture $n: $REASON; exported again"
    n=$((n + 1))
    export_view "$WORK/view$n.png"
done
echo "picture: $SIZE"
echo "the picture shows stage 5 of the Sierpinski L: three copies with tiles, the fourth square empty"
echo PASS
