#!/bin/sh
# Starts what the build holds: the editor when there is a display, else the command-line tool.
BUILD=${1:-build}
if [ -x "$BUILD/gui/vantrel" ] && [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    cd "$BUILD/gui" && exec ./vantrel
fi
if [ -x "$BUILD/cli/vantrel-cli" ]; then
    OUT="$BUILD/examples"
    mkdir -p "$OUT"
    cp examples/carpet.pts "$OUT/carpet.pts"
    "$BUILD/cli/vantrel-cli" generate "$OUT/carpet.pts" || exit $?
    echo
    echo "No display: generated the carpet example with vantrel-cli."
    echo "Tileset: $OUT/carpet.tds   Seed: $OUT/carpet.tdp"
    exit 0
fi
echo "Built the Vantrel core. The editor (vantrel) and the command-line tool (vantrel-cli) start here once they are built."
