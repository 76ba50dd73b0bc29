"""cmake --install puts the module and its stubs where Debian's interpreter imports them."""

import os
import subprocess
import sys

import pytest


@pytest.mark.parametrize("prefix,directory", [
    ("/usr", "usr/lib/python3/dist-packages"),
    ("/usr/local", f"usr/local/lib/python{sys.version_info.major}.{sys.version_info.minor}/dist-packages"),
])
def test_installed_module_imports(tmp_path, prefix, directory):
    build = os.environ.get("VANTREL_BUILD_DIR")
    if not build:
        pytest.skip("VANTREL_BUILD_DIR is not set (CTest sets it)")
    root = tmp_path / "root"
    subprocess.run(["cmake", "--install", build, "--prefix", prefix], env={**os.environ, "DESTDIR": str(root)},
                   check=True, capture_output=True)
    installed = root / directory
    assert (installed / "vantrel.pyi").is_file()
    # A clean interpreter: no build tree on the path, the installed directory in its place.
    env = {k: v for k, v in os.environ.items() if k != "PYTHONPATH"}
    env["PYTHONPATH"] = str(installed)
    script = "import vantrel; print(vantrel.__file__); print(vantrel.validate(vantrel.Shape([(0,0),(0,1),(1,0)])).tile_count)"
    result = subprocess.run([sys.executable, "-c", script], env=env, capture_output=True, text=True, check=True)
    assert result.stdout.splitlines() == [str(next(installed.glob("vantrel*.so"))), "333"]


def test_user_base_install_is_found_by_the_user_site(tmp_path):
    """--prefix ~/.local installs into the user site (site-packages), which python3 reads by itself."""
    build = os.environ.get("VANTREL_BUILD_DIR")
    if not build:
        pytest.skip("VANTREL_BUILD_DIR is not set (CTest sets it)")
    home = tmp_path / "home"
    env = {k: v for k, v in os.environ.items() if k not in ("PYTHONPATH", "PYTHONUSERBASE", "PYTHONNOUSERSITE")}
    env["HOME"] = str(home)
    subprocess.run(["cmake", "--install", build, "--prefix", str(home / ".local")], env=env, check=True,
                   capture_output=True)
    site = home / ".local" / "lib" / f"python{sys.version_info.major}.{sys.version_info.minor}" / "site-packages"
    assert (site / "vantrel.pyi").is_file()
    script = "import vantrel; print(vantrel.__file__); print(len(vantrel.generate(vantrel.drawing(2, 7))))"
    result = subprocess.run(["/usr/bin/python3", "-c", script], env=env, cwd=tmp_path, capture_output=True,
                            text=True, check=True)
    assert result.stdout.splitlines() == [str(next(site.glob("vantrel*.so"))), "333"]
