#!/bin/sh
# Checks the layers of the source tree:
#   model -> tiles -> generator -> assembly -> pictures -> commands -> editor -> gui
#                                                            \-> cli
#                                                            \-> python
# - a source file includes headers of its own folder and of the folders before it, never of a
#   later one; the command line and the Python module never include the editor's code;
# - no layer below the front ends (gui/, cli/, python/) writes to the process's standard
#   streams: the core reports through the message sink its caller passes in;
# - the toolkit (wx) appears in gui/ alone.
# Usage: sh tests/layers.sh SOURCE_DIR
cd "${1:-.}" || exit 2
allowed() {
    case "$1" in
        model) echo "model" ;;
        tiles) echo "model tiles" ;;
        generator) echo "model tiles generator" ;;
        assembly) echo "model tiles generator assembly" ;;
        pictures) echo "model tiles generator assembly pictures" ;;
        commands) echo "model tiles generator assembly pictures commands" ;;
        editor) echo "model tiles generator assembly pictures commands editor" ;;
        cli) echo "model tiles generator assembly pictures commands cli" ;;
        gui) echo "model tiles generator assembly pictures commands editor gui resources" ;;
        python) echo "model tiles generator assembly pictures commands python" ;;
    esac
}
# The lines of a file that are not comments (a line whose first characters are "//" is one).
code_lines() {
    grep -v '^[[:space:]]*//' "$1"
}
status=0
for layer in model tiles generator assembly pictures commands editor cli gui python; do
    [ -d "$layer" ] || continue
    ok=$(allowed "$layer")
    for file in "$layer"/*.h "$layer"/*.cpp; do
        [ -f "$file" ] || continue
        for used in $(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([a-z]*\)\/.*/\1/p' "$file" | sort -u); do
            case " $ok " in
                *" $used "*) ;;
                *) echo "$file includes a header of $used/, which $layer/ may not use"; status=1 ;;
            esac
        done
        case "$layer" in
            gui | cli | python) ;;
            *)
                if code_lines "$file" | grep -q 'std::c\(out\|err\|log\)\|\(^\|[^a-zA-Z_:]\)\(printf\|puts\|putchar\)[[:space:]]*(\|\(stdout\|stderr\)\b'; then
                    echo "$file writes to a standard stream; below the front ends lines go to a MessageSink"
                    status=1
                fi
                ;;
        esac
        if [ "$layer" != gui ] && code_lines "$file" | grep -q '<wx/\|\bwx[A-Z_][A-Za-z_]*'; then
            echo "$file uses wx, which only gui/ may use"; status=1
        fi
    done
done
[ $status = 0 ] && echo "layers: every include points to the same or an allowed earlier layer, the core writes to no standard stream, wx stays in gui/"
exit $status
