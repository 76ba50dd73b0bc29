#!/bin/sh
# What make run starts: the editor when there is a display; without one, a short tour of
# vantrel-cli on the carpet example, in a few lines: the tileset generated, grown by the simulator
# and checked against the fractal, and a picture of the assembly and of the fractal's stage. The
# files go to BUILD/examples, each command's whole output beside them.
# Usage: sh scripts/run.sh [BUILD]   (from the top of the source tree)
set -u
BUILD=${1:-build}
if [ -x "$BUILD/gui/vantrel" ] && [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    cd "$BUILD/gui" && exec ./vantrel
fi
CLI=$BUILD/cli/vantrel-cli
if [ ! -x "$CLI" ]; then
    echo "No $CLI: build it first (make run builds it)." >&2
    exit 2
fi

OUT=$BUILD/examples
mkdir -p "$OUT" || exit 2
cp examples/carpet.pts "$OUT/carpet.pts" || exit 2
# Runs vantrel-cli with the arguments given, its output into the file LOG; on failure shows that
# output and stops with the command's status.
cli() {
    log=$1
    shift
    "$CLI" "$@" > "$log" 2>&1 && return 0
    status=$?
    cat "$log"
    echo "vantrel-cli $1 failed (exit status $status); its output is in $log" >&2
    exit "$status"
}

echo "No display, so here is vantrel-cli on examples/carpet.pts, the carpet's generator (a 3 x 3 ring)."
echo "(With a display, make run starts the editor; $BUILD/gui/vantrel examples/carpet.pts opens this example.)"
echo
echo "The temperature-2 tileset that assembles the fibered carpet from the tile SEED (vantrel-cli generate):"
cli "$OUT/generate.txt" generate "$OUT/carpet.pts"
grep -E '^(Valid fractal definition|Tileset created|Tileset successfully|Seed successfully)' "$OUT/generate.txt" |
    sed 's/^/  /'
echo "  All its messages: $OUT/generate.txt"

echo
echo "The tileset grown by the built-in aTAM simulator and checked against the fractal (vantrel-cli simulate):"
cli "$OUT/simulate.txt" simulate "$OUT/carpet.pts" --picture "$OUT/carpet-assembly.png"
grep -E '^(Tile types|Tiles placed|Growth|Competitions|Local determinism):' "$OUT/simulate.txt" | sed 's/^/  /'
echo "  The whole report: $OUT/simulate.txt"
FRACTAL=$(grep '^Assembly matches stage ' "$OUT/simulate.txt")
echo "$FRACTAL"

# The fractal check numbers stages as the growth preview and render do: the drawing is stage 1.
STAGE=$(echo "$FRACTAL" | sed -n 's/^Assembly matches stage \([0-9][0-9]*\) .*/\1/p')
echo "Picture of the assembly: $OUT/carpet-assembly.png"
if [ -n "$STAGE" ]; then
    cli "$OUT/render.txt" render "$OUT/carpet.pts" --stage "$STAGE" -o "$OUT/carpet-stage.png"
    echo "Picture of the same stage of the carpet, without fibres (vantrel-cli render): $OUT/carpet-stage.png"
fi
