"""Shared fixtures of the vantrel module's tests.

CTest runs them with the built module on PYTHONPATH and the paths of vantrel-cli and the source
tree in VANTREL_CLI and VANTREL_SOURCE_DIR.
"""

import os
import pathlib
import subprocess

import pytest

SOURCE_DIR = pathlib.Path(os.environ.get("VANTREL_SOURCE_DIR", pathlib.Path(__file__).resolve().parents[2]))


def pytest_configure(config):
    config.addinivalue_line("markers", "package: builds and installs the module as pip does (CTest's python_package)")


@pytest.fixture(scope="session")
def source_dir():
    return SOURCE_DIR


@pytest.fixture(scope="session")
def cli():
    """Runs vantrel-cli with the arguments; gives the CompletedProcess (text mode)."""
    path = os.environ.get("VANTREL_CLI")
    if not path:
        pytest.skip("VANTREL_CLI is not set (CTest sets it to the built vantrel-cli)")

    def run(*args):
        return subprocess.run([path, *map(str, args)], capture_output=True, text=True, check=False)

    run.path = path
    return run


def write_points(path, points):
    """Writes a .pts file of the (x, y) pairs."""
    pathlib.Path(path).write_text("".join(f"({x},{y}) " for x, y in points))
    return path


def child_env(**extra):
    """The environment for a child Python that runs in another folder: PYTHONPATH made absolute,
    so that it still finds the built module."""
    path = os.pathsep.join(os.path.abspath(p) for p in os.environ.get("PYTHONPATH", "").split(os.pathsep) if p)
    return {**os.environ, "PYTHONPATH": path, **extra}


def interrupting_progress(calls):
    """A progress callback that records its calls and, at the first, makes Ctrl+C (SIGINT)
    pending from a helper thread and waits until it is: the call it watches meets the signal at
    its next check (in this callback, or between two batches of its own work), whatever the
    machine's speed."""
    import signal
    import threading

    main = threading.get_ident()

    def progress(done, total):
        calls.append((done, total))
        if len(calls) == 1:
            helper = threading.Thread(target=signal.pthread_kill, args=(main, signal.SIGINT))
            helper.start()
            helper.join()

    return progress
