"""Threads that reach the NumPy-returning calls first, in a fresh interpreter where nothing has made
an array yet: they must all finish. A call that waited, GIL in hand, on a one-time initialisation
another thread was finishing would hang them, so each case runs in a child interpreter with a
timeout."""

import subprocess
import sys

import pytest

from conftest import child_env

# The child makes its objects before the threads start, so that the threads' first array is the
# first array the interpreter makes. It does not import numpy itself.
CHILD = """
import sys, threading, vantrel
assert "vantrel" in sys.modules
L = vantrel.Shape([(0, 0), (0, 1), (1, 0)])
run = vantrel.simulate(L, stages=3)
calls = {
    "stage": lambda k: L.stage(2 + k % 3),
    "positions": lambda k: run.positions(),
    "grid": lambda k: run.grid(),
    "picture": lambda k: run.picture(16 * (k % 2)),
    "mixed": lambda k: [lambda: L.stage(3), run.positions, run.grid, run.picture][k % 4](),
}
call = calls[sys.argv[1]]
start = threading.Barrier(8)
failures = []

def work(k):
    try:
        start.wait()
        for _ in range(3):
            call(k)
    except BaseException as error:
        failures.append(repr(error))

threads = [threading.Thread(target=work, args=(k,)) for k in range(8)]
for t in threads:
    t.start()
for t in threads:
    t.join()
print("failures:", failures)
"""


@pytest.mark.parametrize("call", ["stage", "positions", "grid", "picture", "mixed"])
def test_eight_threads_on_first_use_of_numpy_results_all_finish(call):
    for _ in range(2):
        try:
            result = subprocess.run([sys.executable, "-c", CHILD, call], capture_output=True, text=True,
                                    timeout=60, env=child_env(), check=False)
        except subprocess.TimeoutExpired:
            pytest.fail(f"8 threads calling {call} first hung")
        assert result.returncode == 0, result.stderr
        assert result.stdout == "failures: []\n"
