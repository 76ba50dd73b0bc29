"""pip install from a clone and from a wheel, into virtual environments of Debian's python3.

Both build the module with the project's CMake through setup.py, offline (no build isolation,
no package index). The copy of the tree and the CMake build folder are kept in the build tree
between runs, the copy with the files' times, so that only the first run compiles the core.
"""

import os
import pathlib
import shutil
import subprocess

import pytest

pytestmark = pytest.mark.package

CHECK = """
import os, vantrel
table = vantrel.sweep(3)
print(os.path.dirname(vantrel.__file__))
print(int(table["legal"].sum()), len(table))
"""


def _clone(source, target):
    if target.exists():
        shutil.rmtree(target)
    shutil.copytree(source, target, ignore=shutil.ignore_patterns(
        ".git", "build", "build-*", "dist", "*.egg-info", "__pycache__", "*.new.tds"))


def _venv(path):
    subprocess.run(["/usr/bin/python3", "-m", "venv", "--system-site-packages", str(path)], check=True)
    return path / "bin" / "python"


def _env(cmake_dir):
    env = {k: v for k, v in os.environ.items() if k not in ("PYTHONPATH", "PIP_INDEX_URL", "PIP_FIND_LINKS")}
    env.update(VANTREL_CMAKE_BUILD_DIR=str(cmake_dir), CMAKE_BUILD_PARALLEL_LEVEL="4", PIP_NO_INDEX="1",
               PIP_DISABLE_PIP_VERSION_CHECK="1")
    return env


def _check_installed(python, tmp_path, env):
    """Imports the module in python from a folder away from the source and the build, and sweeps side 3."""
    site = subprocess.run([str(python), "-c", "import sysconfig; print(sysconfig.get_paths()['platlib'])"],
                          env=env, capture_output=True, text=True, check=True).stdout.strip()
    result = subprocess.run([str(python), "-c", CHECK], env=env, cwd=tmp_path, capture_output=True, text=True)
    assert result.returncode == 0, result.stderr
    where, counts = result.stdout.splitlines()
    assert where == site
    assert (pathlib.Path(site) / "vantrel.pyi").is_file()
    assert counts == "64 2044"


@pytest.fixture(scope="module")
def clone(source_dir):
    build = os.environ.get("VANTREL_BUILD_DIR")
    if not build:
        pytest.skip("VANTREL_BUILD_DIR is not set (CTest sets it)")
    work = pathlib.Path(build) / "pip-test"
    _clone(source_dir, work / "clone")
    return work / "clone", work / "cmake"


def test_pip_install_from_a_clone(clone, tmp_path):
    tree, cmake_dir = clone
    env = _env(cmake_dir)
    python = _venv(tmp_path / "venv")
    result = subprocess.run([str(python), "-m", "pip", "install", "--no-build-isolation", str(tree)], env=env,
                            capture_output=True, text=True)
    assert result.returncode == 0, result.stdout + result.stderr
    _check_installed(python, tmp_path, env)


def test_wheel_installs_into_a_venv(clone, tmp_path):
    tree, cmake_dir = clone
    env = _env(cmake_dir)
    dist = tmp_path / "dist"
    result = subprocess.run(["/usr/bin/python3", "-m", "build", "--wheel", "--no-isolation", "--outdir", str(dist),
                             str(tree)], env=env, capture_output=True, text=True)
    assert result.returncode == 0, result.stdout + result.stderr
    wheels = list(dist.glob("vantrel-*.whl"))
    assert len(wheels) == 1
    python = _venv(tmp_path / "venv")
    result = subprocess.run([str(python), "-m", "pip", "install", str(wheels[0])], env=env, capture_output=True,
                            text=True)
    assert result.returncode == 0, result.stdout + result.stderr
    _check_installed(python, tmp_path, env)
