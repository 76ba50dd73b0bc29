#!/bin/sh
# Installs a Vantrel package on a fresh Debian 12 made with debootstrap and runs it there: apt
# installs the .deb with the dependencies it declares, then the installed vantrel-cli shows its
# version and generates the Sierpinski L (compared with the golden tileset), Debian's python3
# imports the vantrel module and validates the L with it, ldd finds every
# library of both programs, and the editor starts under Xvfb and opens its installed help book
# with F1. Needs root, debootstrap and Debian's package registry; not run by the tests.
# Usage: sh scripts/try-deb-on-fresh-debian.sh build/vantrel_VERSION_ARCH.deb [ROOT]
set -eu
DEB=$(realpath "$1")
ROOT=${2:-$(mktemp -d /tmp/vantrel-debian.XXXXXX)}
SOURCE=$(cd "$(dirname "$0")/.." && pwd)
[ -f "$ROOT/etc/debian_version" ] ||
    debootstrap --variant=minbase bookworm "$ROOT" http://deb.debian.org/debian > "$ROOT.debootstrap.log"
cp /etc/resolv.conf "$ROOT/etc/resolv.conf"
mount --bind /proc "$ROOT/proc"
mount --bind /dev "$ROOT/dev"
# A process of the chroot that is still ending may keep /dev busy for a moment: detach it then.
trap 'for m in proc dev; do umount "$ROOT/$m" 2> /dev/null || umount -l "$ROOT/$m"; done' EXIT
mkdir -p "$ROOT/tmp/vantrel"
cp "$DEB" "$SOURCE/examples/sierpinski.pts" "$SOURCE/tests/golden/sierpinski_q1.tds" "$ROOT/tmp/vantrel/"
chroot "$ROOT" sh -eu -c '
    export DEBIAN_FRONTEND=noninteractive GSETTINGS_BACKEND=memory NO_AT_BRIDGE=1 GDK_BACKEND=x11
    cd /tmp/vantrel
    apt-get update -qq
    apt-get install -y ./'"$(basename "$DEB")"' > apt.log 2>&1 || { tail apt.log; exit 1; }
    grep "newly installed" apt.log || true
    dpkg -s vantrel | grep -E "^(Status|Version):"
    vantrel-cli --version
    vantrel-cli generate sierpinski.pts > /dev/null
    cmp sierpinski.tds sierpinski_q1.tds && echo "generated tileset equals the golden one"
    test "$(cat sierpinski.tdp)" = "SEED 7 7"
    /usr/bin/python3 -c "import vantrel; print(\"import vantrel:\", vantrel.__version__, vantrel.validate(\"sierpinski.pts\").tile_count, \"tile types\")"
    for program in /usr/bin/vantrel /usr/bin/vantrel-cli; do
        ! ldd "$program" | grep "not found"
        echo "$program: $(ldd "$program" | wc -l) libraries, all found"
    done
    apt-get install -y -qq --no-install-recommends xvfb xauth xdotool > /dev/null
    cat > editor.sh <<"SCRIPT"
vantrel > editor.log 2>&1 &
PID=$!
W=$(timeout 20 xdotool search --sync --onlyvisible --name "^Vantrel\$" | head -n 1)
test -n "$W" && echo "editor window shown"
xdotool windowfocus --sync "$W" key F1
H=$(timeout 10 xdotool search --sync --onlyvisible --name "^Help: What Vantrel is\$" | head -n 1)
kill "$PID"
test -n "$H" && echo "F1 opened the installed help book"
SCRIPT
    xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" sh -eu editor.sh
'
echo "PASS: $(basename "$DEB") installs and runs on the Debian 12 in $ROOT"
