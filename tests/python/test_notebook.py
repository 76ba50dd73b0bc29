"""examples/notebooks/sweep.ipynb runs: executed by Jupyter when Jupyter and matplotlib are
installed, and its code always run in order with a stand-in for matplotlib that records what
would be drawn, so that a change of the module that breaks the notebook fails here too."""

import importlib.util
import json
import os
import shutil
import subprocess
import sys
import textwrap

import pytest

from conftest import SOURCE_DIR

NOTEBOOK = SOURCE_DIR / "examples" / "notebooks" / "sweep.ipynb"

STAND_IN = '''
import numpy as np

drawn = []


class Axes:
    def __getattr__(self, name):
        def record(*args, **kwargs):
            drawn.append((name, args, kwargs))
        return record


def subplots(nrows=1, ncols=1, **kwargs):
    if nrows == ncols == 1:
        return Axes(), Axes()
    axes = np.empty((nrows, ncols), dtype=object)
    for index in np.ndindex(axes.shape):
        axes[index] = Axes()
    return Axes(), axes


def show():
    pass
'''


def test_notebook_code_runs_and_draws(tmp_path):
    (tmp_path / "matplotlib").mkdir()
    (tmp_path / "matplotlib" / "__init__.py").write_text("")
    (tmp_path / "matplotlib" / "pyplot.py").write_text(STAND_IN)
    cells = ["".join(cell["source"]) for cell in json.loads(NOTEBOOK.read_text())["cells"]
             if cell["cell_type"] == "code"]
    script = "\n\n".join(cells) + textwrap.dedent("""

        from matplotlib.pyplot import drawn
        for name, args, kwargs in drawn:
            if name in ("scatter", "imshow"):
                print(name, *(np.shape(a) for a in args))
        """)
    result = subprocess.run([sys.executable, "-c", script], cwd=tmp_path, capture_output=True, text=True,
                            env={**os.environ, "PYTHONPATH": f"{tmp_path}:{os.environ.get('PYTHONPATH', '')}"})
    assert result.returncode == 0, result.stderr
    lines = result.stdout.splitlines()
    assert "2044 drawings checked, 64 legal" in lines
    draws = [line for line in lines if line.startswith(("scatter", "imshow"))]
    assert draws[0] == "scatter (16,) (16,)"  # the 16 legal generators of side 2 and 3
    assert len(draws) == 7 and all(d.startswith("imshow (") for d in draws[1:])
    assert sum(d.endswith(", 3)") for d in draws) == 3  # the three assembly pictures, RGB
    assert sum(line.startswith("Assembly matches stage 3 of the fractal") for line in lines) == 3


def test_notebook_executes_in_jupyter(tmp_path):
    if shutil.which("jupyter") is None or importlib.util.find_spec("matplotlib") is None:
        pytest.skip("Jupyter (nbconvert) and matplotlib are not installed")
    result = subprocess.run(["jupyter", "nbconvert", "--to", "notebook", "--execute", "--output-dir", str(tmp_path),
                             str(NOTEBOOK)], capture_output=True, text=True)
    assert result.returncode == 0, result.stderr
