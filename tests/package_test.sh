#!/bin/bash
# Builds the Debian package with CPack, unpacks it into a throwaway root (dpkg -x) and checks what
# a user gets from it: the installed vantrel-cli answers --help and --version and generates the
# Sierpinski L exactly as the golden tileset; every file of the desktop integration is there and
# passes its validator; the man page and the bash completion know every command and option that
# --help lists; lintian finds no error. With the editor built, the installed vantrel, started in a
# folder without a help book, opens its installed help book with F1 (run under an X server).
# Usage: bash tests/package_test.sh BUILD_DIR SOURCE_DIR VERSION GUI(ON|OFF)
set -u
BUILD=$(cd "$1" && pwd)
SOURCE=$(cd "$2" && pwd)
VERSION=$3
GUI=$4
WORK=$(mktemp -d)
PID=""
cleanup() {
    [ -n "$PID" ] && kill "$PID" 2>/dev/null
    rm -rf "$WORK"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*"
    exit 1
}

# --- The package ---
(cd "$BUILD" && cpack -G DEB -B "$WORK/cpack") > "$WORK/cpack.log" 2>&1 || {
    cat "$WORK/cpack.log"
    fail "cpack failed"
}
DEB=$(ls "$WORK"/cpack/vantrel_"$VERSION"_*.deb 2> /dev/null | head -n 1)
[ -f "$DEB" ] || fail "no vantrel_${VERSION}_*.deb in $WORK/cpack"
echo "package: $(basename "$DEB"), $(wc -c < "$DEB") bytes"
[ "$(dpkg-deb -f "$DEB" Package)" = vantrel ] || fail "package name: $(dpkg-deb -f "$DEB" Package)"
[ "$(dpkg-deb -f "$DEB" Version)" = "$VERSION" ] || fail "package version: $(dpkg-deb -f "$DEB" Version)"
DEPENDS=$(dpkg-deb -f "$DEB" Depends)
echo "Depends: $DEPENDS"
case "$DEPENDS" in *libc6*libstdc++6*) ;; *) fail "the dependencies do not come from dpkg-shlibdeps" ;; esac
if [ "$GUI" = ON ]; then
    case "$DEPENDS" in *libwxgtk3.2*) ;; *) fail "the editor's wxWidgets library is not a dependency" ;; esac
fi

echo "lintian (errors fail the test):"
lintian --fail-on error --display-info "$DEB" > "$WORK/lintian.txt" 2>&1
STATUS=$?
grep -v 'running with root privileges' "$WORK/lintian.txt"
[ $STATUS = 0 ] || fail "lintian exited with $STATUS"

ROOT=$WORK/root
dpkg -x "$DEB" "$ROOT" || fail "dpkg -x failed"
USR=$ROOT/usr
FILES="bin/vantrel-cli share/man/man1/vantrel-cli.1.gz share/bash-completion/completions/vantrel-cli
       share/doc/vantrel/copyright share/doc/vantrel/changelog.gz"
if [ "$GUI" = ON ]; then
    FILES="$FILES bin/vantrel share/vantrel/VantrelHelp.zip share/man/man1/vantrel.1.gz
           share/applications/vantrel.desktop share/mime/packages/vantrel.xml
           share/metainfo/org.vantrel.vantrel.metainfo.xml share/icons/hicolor/scalable/apps/vantrel.svg"
    for size in 16 32 48 64 128 256; do FILES="$FILES share/icons/hicolor/${size}x$size/apps/vantrel.png"; done
fi
for file in $FILES; do [ -f "$USR/$file" ] || fail "the package lacks /usr/$file"; done
# The licence, MIT (Expat in the names of Debian's copyright format), and the maintainer.
grep -q '^License: Expat$' "$USR/share/doc/vantrel/copyright" || fail "the copyright file names no Expat (MIT) licence"
case "$(dpkg-deb -f "$DEB" Maintainer)" in
    "Vantrel developers <"*@*">") ;;
    *) fail "maintainer: $(dpkg-deb -f "$DEB" Maintainer)" ;;
esac
zcat "$USR/share/doc/vantrel/changelog.gz" | head -n 1 | grep -q "^vantrel ($VERSION) " ||
    fail "the changelog's latest entry is not version $VERSION"

# --- The installed command-line tool ---
for program in "$USR"/bin/*; do
    ldd "$program" > "$WORK/ldd.txt" || fail "ldd $program failed"
    grep -q 'not found' "$WORK/ldd.txt" && fail "$program lacks libraries: $(grep 'not found' "$WORK/ldd.txt")"
done
CLI=$USR/bin/vantrel-cli
"$CLI" --help > "$WORK/help.txt" || fail "vantrel-cli --help exited with $?"
head -n 1 "$WORK/help.txt" | grep -q '^Usage: vantrel-cli ' || fail "vantrel-cli --help: $(head -n 1 "$WORK/help.txt")"
[ "$("$CLI" --version)" = "vantrel-cli $VERSION" ] || fail "vantrel-cli --version: $("$CLI" --version)"
mkdir "$WORK/gen"
cp "$SOURCE/examples/sierpinski.pts" "$WORK/gen/l.pts"
(cd "$WORK/gen" && "$CLI" generate l.pts > out.txt) || fail "vantrel-cli generate exited with $?"
cmp -s "$WORK/gen/l.tds" "$SOURCE/tests/golden/sierpinski_q1.tds" ||
    fail "the installed vantrel-cli's tileset differs from tests/golden/sierpinski_q1.tds"
[ "$(cat "$WORK/gen/l.tdp")" = "SEED 7 7" ] || fail "the seed file reads '$(cat "$WORK/gen/l.tdp")'"
echo "installed vantrel-cli: --help, --version $VERSION, generate matches the golden tileset"

# --- The installed Python module, when the build has it ---
MODULE=$(ls "$USR"/lib/python3/dist-packages/vantrel.*.so 2> /dev/null | head -n 1)
if [ -n "$MODULE" ]; then
    [ -f "$USR/lib/python3/dist-packages/vantrel.pyi" ] || fail "the package lacks the module's stubs vantrel.pyi"
    mkdir "$WORK/py"
    cp "$SOURCE/examples/sierpinski.pts" "$WORK/py/l.pts"
    (cd "$WORK/py" && env -u PYTHONPATH PYTHONPATH="$USR/lib/python3/dist-packages" /usr/bin/python3 -c "
import vantrel
assert vantrel.__file__ == '$MODULE', vantrel.__file__
vantrel.generate(vantrel.Shape.read('l.pts')).write('py.tds', 'py.tdp')
print(vantrel.__version__)") > "$WORK/python.txt" 2>&1 || fail "import vantrel from the package: $(cat "$WORK/python.txt")"
    [ "$(cat "$WORK/python.txt")" = "$VERSION" ] || fail "vantrel.__version__: $(cat "$WORK/python.txt")"
    cmp -s "$WORK/py/py.tds" "$SOURCE/tests/golden/sierpinski_q1.tds" ||
        fail "the installed Python module's tileset differs from tests/golden/sierpinski_q1.tds"
    echo "installed Python module: imported by /usr/bin/python3, generate matches the golden tileset"
fi

# --- The man page and the completion know every command and option of --help ---
COMMANDS=$(sed -n '/^Commands:/,/^$/s/^  \([a-z][a-z-]*\) .*/\1/p' "$WORK/help.txt")
[ -n "$COMMANDS" ] || fail "no commands found in vantrel-cli --help"
PAGE=$(zcat "$USR/share/man/man1/vantrel-cli.1.gz" | sed 's/\\-/-/g')
. "$USR/share/bash-completion/completions/vantrel-cli"
# Prints the completions of the words given, the last being the one completed.
complete_words() {
    COMP_WORDS=(vantrel-cli "$@")
    COMP_CWORD=$#
    _vantrel_cli
    printf '%s\n' "${COMPREPLY[@]}"
}
for command in $COMMANDS; do
    grep -q "^\.B.* $command\b\|^\.BI $command\b" <<< "$PAGE" || fail "the man page lacks the command $command"
    complete_words "${command:0:3}" | grep -qx "$command" || fail "the completion does not offer $command"
    OPTIONS=$("$CLI" "$command" --help | grep -o -- '--[a-z][a-z-]*' | sort -u)
    for option in $OPTIONS; do
        grep -q -- "$option\b" <<< "$PAGE" || fail "the man page lacks $command's option $option"
        complete_words "$command" x.pts -- | grep -qx -- "$option" ||
            fail "the completion does not offer $command's option $option"
    done
    echo "$command: $(echo $OPTIONS) in the man page and the completion"
done
for option in --help --version; do
    grep -q -- "$option" <<< "$PAGE" || fail "the man page lacks $option"
    complete_words -- | grep -qx -- "$option" || fail "the completion does not offer $option"
done
# Every format export's --help lists (from the table of tileset formats) is in the man page and
# offered by the completion.
FORMATS=$("$CLI" export --help | sed -n 's/^                     \([a-z][a-z]*\)  .*/\1/p')
[ -n "$FORMATS" ] || fail "no formats found in vantrel-cli export --help"
for format in $FORMATS; do
    grep -q "^\.BR $format\b" <<< "$PAGE" || fail "the man page lacks the format $format"
    complete_words export x.pts --format "" | grep -qx "$format" || fail "the completion does not offer $format"
done
echo "export formats: $(echo $FORMATS) in the man page and the completion"
[ "$(complete_words generate x.pts --quadrant "" | tr '\n' ' ')" = "1 2 3 4 " ] ||
    fail "the completion of --quadrant: $(complete_words generate x.pts --quadrant "")"
touch "$WORK/gen/other.txt"
[ "$(cd "$WORK/gen" && complete_words validate "")" = l.pts ] ||
    fail "the completion of a shape file: $(cd "$WORK/gen" && complete_words validate "")"
[ "$(cd "$WORK/gen" && complete_words generate l.pts --seed = "")" = l.tdp ] ||
    fail "the completion of --seed=: $(cd "$WORK/gen" && complete_words generate l.pts --seed = "")"
for page in "$USR"/share/man/man1/*.1.gz; do
    LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" > /dev/null 2> "$WORK/man.txt"
    [ -s "$WORK/man.txt" ] && fail "man $(basename "$page"): $(cat "$WORK/man.txt")"
done
grep -q "Vantrel $VERSION" <<< "$PAGE" || fail "the man page does not name version $VERSION"

[ "$GUI" = ON ] || { echo PASS; exit 0; }

# --- Desktop integration ---
desktop-file-validate "$USR/share/applications/vantrel.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$USR/share/metainfo/org.vantrel.vantrel.metainfo.xml" ||
    fail "appstreamcli validate"
grep -q '<project_license>MIT</project_license>' "$USR/share/metainfo/org.vantrel.vantrel.metainfo.xml" ||
    fail "the metainfo names no MIT licence"
grep -q "<release version=\"$VERSION\"" "$USR/share/metainfo/org.vantrel.vantrel.metainfo.xml" ||
    fail "the metainfo lists no release $VERSION"
mkdir -p "$WORK/mime/packages"
cp "$USR/share/mime/packages/vantrel.xml" "$WORK/mime/packages/"
update-mime-database "$WORK/mime" > /dev/null 2>&1 || fail "update-mime-database rejects vantrel.xml"
grep -qx 'application/x-vantrel-shape' "$WORK/mime/types" || fail "no MIME type application/x-vantrel-shape"
grep -q ':application/x-vantrel-shape:\*\.pts$' "$WORK/mime/globs2" || fail "*.pts is not a shape file"
grep -q '^MimeType=application/x-vantrel-shape;$' "$USR/share/applications/vantrel.desktop" ||
    fail "the desktop entry does not open shape files"
for size in 16 32 48 64 128 256; do
    [ "$(identify -format '%w %h' "$USR/share/icons/hicolor/${size}x$size/apps/vantrel.png")" = "$size $size" ] ||
        fail "the ${size}x$size icon is not $size pixels square"
done
# The 32-pixel icon is the editor's window icon, pixel for pixel.
[ "$(compare -metric AE "$SOURCE/resources/mondrian.xpm" "$USR/share/icons/hicolor/32x32/apps/vantrel.png" \
    null: 2>&1)" = 0 ] || fail "the 32x32 icon differs from resources/mondrian.xpm"
echo "desktop entry, metainfo, MIME type and icons valid"

# --- The installed editor finds the installed help book ---
# Started in a folder without a help book; the book lies only in ROOT/usr/share/vantrel. With the
# book loaded, F1 opens the viewer on the book's first page, titled after that page.
# Its user files (recovery file, settings) lie in the work folder: a drawing the real user left
# unsaved must not stop it with the restore question.
TITLE=$(sed -n 's:.*<title>\(.*\)</title>.*:\1:p' "$SOURCE/resources/help/index.html")
mkdir -p "$WORK/home"
(cd "$WORK/gen" && HOME="$WORK/home" XDG_CONFIG_HOME="$WORK/home/.config" XDG_DATA_HOME="$WORK/home/.local/share" \
    exec "$USR/bin/vantrel") > "$WORK/editor.txt" 2>&1 &
PID=$!
WIN=$(timeout 20 xdotool search --sync --onlyvisible --name '^Vantrel$' | head -n 1)
[ -n "$WIN" ] || fail "the installed editor's window did not appear"
xdotool windowfocus --sync "$WIN"
xdotool key F1
HELP=$(timeout 10 xdotool search --sync --onlyvisible --name "^Help: $TITLE\$" | head -n 1)
[ -n "$HELP" ] || fail "F1 did not open the installed help book ('Help: $TITLE')"
echo "the installed editor opened its installed help book"
echo PASS
