"""Builds the vantrel Python module with the project's CMake, for pip and python3 -m build.

Only the module's target and the core libraries it links are built (no editor, no
command-line tool, no tests), in a CMake build folder of its own: build-python/cmake beside
this file, or the folder named by VANTREL_CMAKE_BUILD_DIR, which is kept between installs so
that a second install compiles only what changed. CMAKE_BUILD_PARALLEL_LEVEL sets the number
of compile jobs (default: the processors). The module is built for the interpreter that runs
this file, and its type stubs vantrel.pyi go beside it.
"""

import os
import pathlib
import re
import shutil
import subprocess
import sys

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

SOURCE = pathlib.Path(__file__).resolve().parent


def project_version():
    text = (SOURCE / "CMakeLists.txt").read_text()
    match = re.search(r"project\(\s*Vantrel\s+VERSION\s+([0-9.]+)", text)
    if not match:
        sys.exit("setup.py: no project(Vantrel VERSION ...) in CMakeLists.txt")
    return match.group(1)


class CMakeBuild(build_ext):
    """Runs CMake for the one extension, vantrel, and copies the module and its stubs out."""

    def build_extension(self, ext):
        build_dir = pathlib.Path(os.environ.get("VANTREL_CMAKE_BUILD_DIR") or SOURCE / "build-python" / "cmake")
        build_dir = build_dir.resolve()
        configure = [
            "cmake", "-S", str(SOURCE), "-B", str(build_dir), "-DCMAKE_BUILD_TYPE=Release",
            "-DVANTREL_PYTHON=ON", "-DVANTREL_GUI=OFF", "-DVANTREL_TESTS=OFF",
            f"-DPython3_EXECUTABLE={sys.executable}",
        ]
        build = ["cmake", "--build", str(build_dir), "--target", "vantrel_python"]
        if "CMAKE_BUILD_PARALLEL_LEVEL" not in os.environ:
            build += ["-j", str(os.cpu_count() or 1)]
        for command in (configure, build):
            self.announce(" ".join(command), level=2)
            subprocess.run(command, check=True)
        built = build_dir / "python"
        modules = sorted(built.glob("vantrel*.so"))
        if len(modules) != 1:
            raise RuntimeError(f"expected one built module in {built}, found {[m.name for m in modules]}")
        target = pathlib.Path(self.get_ext_fullpath(ext.name))
        target.parent.mkdir(parents=True, exist_ok=True)
        shutil.copyfile(modules[0], target)
        shutil.copyfile(SOURCE / "python" / "vantrel.pyi", target.parent / "vantrel.pyi")


setup(
    version=project_version(),
    # The module is the one extension; the folders of the tree are not Python packages.
    packages=[],
    py_modules=[],
    ext_modules=[Extension("vantrel", sources=[])],
    cmdclass={"build_ext": CMakeBuild},
    # Not build/: that is where the project's own CMake build usually lives.
    options={"build": {"build_base": "build-python"}, "egg_info": {"egg_base": "build-python"}},
    zip_safe=False,
)
