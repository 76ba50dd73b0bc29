#!/bin/sh
# Installs the Debian packages Vantrel needs to build, run and test (Clang and its runtime for the
# Clang build and the fuzz harnesses of make test), skipping what is there.
# Usage: sh scripts/install-deps.sh [bench|tidy]
set -e
PACKAGES="g++ make cmake libgtest-dev googletest libwxgtk3.2-dev libyaml-cpp-dev xvfb xauth xdotool imagemagick fonts-dejavu-core"
# The Clang build and the fuzz harnesses: Clang with libFuzzer and the sanitizers' runtime.
PACKAGES="$PACKAGES clang libclang-rt-14-dev"
# The Python module: Debian's interpreter, its headers, pybind11, NumPy and pytest.
PACKAGES="$PACKAGES python3 python3-dev pybind11-dev python3-numpy python3-pytest"
# pip install of the module from a clone or a wheel (pyproject.toml, setup.py), into a venv, and
# its API reference (make docs).
PACKAGES="$PACKAGES python3-setuptools python3-wheel python3-build python3-venv python3-pip python3-sphinx"
# The module's tables, plots, progress bars and sweeps on a Dask cluster, and Jupyter to run the
# example notebook (the tests execute it).
PACKAGES="$PACKAGES python3-pandas python3-matplotlib python3-tqdm python3-distributed jupyter-nbconvert python3-ipykernel"
# The Debian package and its checks: icons rendered from SVG, dependencies from dpkg-shlibdeps
# (which needs file), and the validators of the desktop entry, metainfo, MIME type, man pages and
# the package itself.
PACKAGES="$PACKAGES librsvg2-bin dpkg-dev file desktop-file-utils appstream shared-mime-info man-db lintian"
# The simulator's JSON report and PNG pictures; FreeType draws the text of the tile type sheet's PNG.
PACKAGES="$PACKAGES nlohmann-json3-dev libpng-dev libfreetype-dev"
# make test's check of the C++ files' format against .clang-format.
PACKAGES="$PACKAGES clang-format"
case "${1:-}" in
    bench) PACKAGES="$PACKAGES libbenchmark-dev" ;;
    tidy) PACKAGES="$PACKAGES clang-tidy libbenchmark-dev" ;;
esac

missing=""
for p in $PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done
[ -z "$missing" ] && exit 0

SUDO=""
if [ "$(id -u)" != 0 ]; then SUDO=sudo; fi
echo "Installing:$missing"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends $missing
