"""examples/notebooks/sweep.ipynb runs in Jupyter (jupyter nbconvert --execute, a real kernel and
the real matplotlib) with the built module, and ships with its outputs so that it reads on a web
page before it is run."""

import json
import shutil
import subprocess

import pytest

from conftest import SOURCE_DIR, child_env

NOTEBOOK = SOURCE_DIR / "examples" / "notebooks" / "sweep.ipynb"


def outputs(notebook):
    """The text printed by the notebook's cells and the number of pictures they show."""
    text, pictures = [], 0
    for cell in notebook["cells"]:
        for output in cell.get("outputs", []):
            if output.get("name") == "stdout":
                text.extend("".join(output["text"]).splitlines())
            pictures += "image/png" in output.get("data", {})
    return text, pictures


def check_outputs(notebook):
    text, pictures = outputs(notebook)
    assert "2044 drawings checked, 64 legal" in text
    assert sum(line.startswith("Assembly matches stage 4 of the fractal") for line in text) == 3
    assert "The 2 x 2 transform makes fewer mismatches per original tile at every Gse" in text
    assert pictures == 3  # the scatter plot, the stages above the assemblies, the proofreading gain
    assert all(cell.get("execution_count") for cell in notebook["cells"] if cell["cell_type"] == "code")


def test_notebook_ships_with_its_outputs():
    check_outputs(json.loads(NOTEBOOK.read_text()))


def test_notebook_executes_in_jupyter(tmp_path):
    if shutil.which("jupyter") is None:
        pytest.skip("jupyter-nbconvert is not installed (scripts/install-deps.sh installs it)")
    # The kernel runs in the notebook's folder, which saves its figure into ../../docs: run a copy
    # in a tree of the same shape so that the repository's figure stays as it is.
    folder = tmp_path / "examples" / "notebooks"
    folder.mkdir(parents=True)
    (tmp_path / "docs").mkdir()
    copy = folder / NOTEBOOK.name
    shutil.copyfile(NOTEBOOK, copy)
    env = child_env(PYDEVD_DISABLE_FILE_VALIDATION="1")
    result = subprocess.run(["jupyter", "nbconvert", "--to", "notebook", "--execute", "--inplace",
                             "--ExecutePreprocessor.timeout=120", str(copy)],
                            capture_output=True, text=True, env=env, timeout=300)
    assert result.returncode == 0, result.stderr
    check_outputs(json.loads(copy.read_text()))
    assert (tmp_path / "docs" / "proofreading-gain.png").read_bytes().startswith(b"\x89PNG")
