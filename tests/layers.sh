#!/bin/sh
# Checks the direction of the layers: a source file may include headers of its own folder and of
# the folders before it, never of a later one.
#   model -> tiles -> generator -> assembly -> app -> editor -> gui;  editor -> cli (the wx-free
#   editor layer: vantrel-cli render draws growth stages with the editor's preview arithmetic);
#   editor -> python (the Python module)
# Usage: sh tests/layers.sh SOURCE_DIR
cd "${1:-.}" || exit 2
allowed() {
    case "$1" in
        model) echo "model" ;;
        tiles) echo "model tiles" ;;
        generator) echo "model tiles generator" ;;
        assembly) echo "model tiles generator assembly" ;;
        app) echo "model tiles generator assembly app" ;;
        editor) echo "model tiles generator assembly app editor" ;;
        cli) echo "model tiles generator assembly app editor cli" ;;
        gui) echo "model tiles generator assembly app editor gui resources" ;;
        python) echo "model tiles generator assembly app editor python" ;;
    esac
}
status=0
for layer in model tiles generator assembly app editor cli gui python; do
    [ -d "$layer" ] || continue
    ok=$(allowed "$layer")
    for file in "$layer"/*.h "$layer"/*.cpp; do
        [ -f "$file" ] || continue
        for used in $(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([a-z]*\)\/.*/\1/p' "$file" | sort -u); do
            case " $ok " in
                *" $used "*) ;;
                *) echo "$file includes a header of $used/, a later layer than $layer/"; status=1 ;;
            esac
        done
        if [ "$layer" != gui ] && grep -q '^[[:space:]]*#[[:space:]]*include[[:space:]]*<wx/' "$file"; then
            echo "$file includes wx, which only gui/ may use"; status=1
        fi
    done
done
[ $status = 0 ] && echo "layers: every include points to the same or an earlier layer"
exit $status
