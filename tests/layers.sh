#!/bin/sh
# Checks the layers of the source tree:
#   model -> tiles -> generator -> assembly -> pictures -> commands -> editor -> gui
#                                                            \-> cli
#                                                            \-> python
# - a source file includes headers of its own folder and of the folders before it, never of a
#   later one (in quotes or angle brackets, relative paths included), and a folder's
#   CMakeLists.txt links only the libraries of those folders: the command line and the Python
#   module never include or link the editor's code;
# - no layer below the front ends (gui/, cli/, python/) writes to the process's standard
#   streams (std::cout, std::cerr, std::clog and their wide forms, printf, puts, putchar,
#   stdout, stderr, descriptors 1 and 2): the core reports through the message sink its caller
#   passes in;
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
layers="model tiles generator assembly pictures commands editor cli gui python"
status=0
for layer in $layers; do
    [ -d "$layer" ] || continue
    ok=$(allowed "$layer")
    # The libraries of other layers that the folder's build links.
    if [ -f "$layer/CMakeLists.txt" ]; then
        for used in $(grep -v '^[[:space:]]*#' "$layer/CMakeLists.txt" | grep -o 'vantrel_[a-z]*' | sed 's/^vantrel_//' | sort -u); do
            case " $layers " in *" $used "*) ;; *) continue ;; esac
            case " $ok " in
                *" $used "*) ;;
                *) echo "$layer/CMakeLists.txt links vantrel_$used, which $layer/ may not use"; status=1 ;;
            esac
        done
        if [ "$layer" != gui ] && grep -v '^[[:space:]]*#' "$layer/CMakeLists.txt" | grep -q 'wxWidgets'; then
            echo "$layer/CMakeLists.txt uses wx, which only gui/ may use"; status=1
        fi
    fi
    for file in $(find "$layer" -type f \( -name '*.h' -o -name '*.cpp' -o -name '*.h.in' -o -name '*.cpp.in' \) | sort); do
        for used in $(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*["<]\(\.\.\/\)*\([a-z]*\)\/.*/\2/p' "$file" | sort -u); do
            # Angle brackets also name system headers (<sys/stat.h>, <wx/...>): only layer names count.
            case " $layers resources " in *" $used "*) ;; *) continue ;; esac
            case " $ok " in
                *" $used "*) ;;
                *) echo "$file includes a header of $used/, which $layer/ may not use"; status=1 ;;
            esac
        done
        case "$layer" in
            gui | cli | python) ;;
            *)
                if code_lines "$file" | grep -q 'std::w\?c\(out\|err\|log\)\|\(^\|[^a-zA-Z_:]\|std::\)\(printf\|puts\|putchar\)[[:space:]]*(\|\(stdout\|stderr\)\b\|STD\(OUT\|ERR\)_FILENO\|\bwrite[[:space:]]*([[:space:]]*[12][[:space:]]*,'; then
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
[ $status = 0 ] && echo "layers: every include and link points to the same or an allowed earlier layer, the core writes to no standard stream, wx stays in gui/"
exit $status
