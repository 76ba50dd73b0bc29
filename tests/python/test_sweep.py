"""Sweeps: validate_many and sweep give validate's answers in batches; sweep gives the same table
serially, on a process pool, on threads and on a Dask cluster of two worker processes (the
README's recipe, on the loopback address); and the side-3 sweep of examples/python/sweep.py
agrees with vantrel-cli validate.

Running vantrel-cli on all 2044 drawings of side 3 takes some 15 s, so the comparison runs on
every drawing that could be legal (the subsets of the 2 x 2 square and the drawings holding both
axes of the 3 x 3 square: a legal generator is one or the other) and a regular sample of the
rest. scripts/time-python-sweep.py times the whole sweep both ways."""

import concurrent.futures
import os
import pickle
import re
import subprocess
import sys
import textwrap

import pandas
import pytest

import vantrel
from conftest import SOURCE_DIR, child_env, write_points

sys.path.insert(0, str(SOURCE_DIR / "examples" / "python"))
import sweep  # noqa: E402

AXES = {(0, 0), (1, 0), (2, 0), (0, 1), (0, 2)}
L = [(0, 0), (0, 1), (1, 0)]


def could_be_legal(points):
    return set(points) >= AXES or all(x < 2 and y < 2 for x, y in points)


def expected_row(shape, quadrant=None):
    """validate()'s answer as a row of validate_many's table."""
    shape = shape if isinstance(shape, (vantrel.Shape, str, os.PathLike)) else vantrel.Shape(shape)
    try:
        v = vantrel.validate(shape, quadrant)
        return {"quadrant": v.quadrant, "legal": True, "tile_count": v.tile_count, "failure": None,
                "failure_code": None}
    except vantrel.InvalidFractal as error:
        q = quadrant or (shape if isinstance(shape, vantrel.Shape) else vantrel.Shape.read(shape)).quadrant
        return {"quadrant": q, "legal": False, "tile_count": None, "failure": str(error), "failure_code": error.code}


def rows(table):
    """The rows of a table as dicts of plain values (None for pandas' missing values)."""
    return [{k: (None if pandas.isna(v) else v) for k, v in row.items()} for row in table.to_dict("records")]


def test_validate_many_gives_validates_answers(tmp_path):
    path = write_points(tmp_path / "carpet.pts", [(x, y) for x in range(3) for y in range(3) if (x, y) != (1, 1)])
    shapes = [vantrel.Shape(L), L, [(0, 0), (2, 0)], [(0, 0), (0, -1), (-1, 0)], str(path), [], [(1, 1)]]
    table = vantrel.validate_many(shapes)
    assert list(table.columns) == ["quadrant", "legal", "tile_count", "failure", "failure_code"]
    assert table.failure_code.tolist() == [None, None, "not_square", None, None, "no_points", "no_origin"]
    assert rows(table) == [expected_row(s) for s in shapes]
    assert table.tile_count.dtype == "Int64" and table.legal.dtype == bool

    # One quadrant for all, or one (or None) per shape.
    assert rows(vantrel.validate_many([L, L], quadrants=3)) == [expected_row(L, 3)] * 2
    assert rows(vantrel.validate_many([L, L], quadrants=[None, 2])) == [expected_row(L), expected_row(L, 2)]
    assert len(vantrel.validate_many([])) == 0
    with pytest.raises(ValueError, match="one for each of the 2 shapes"):
        vantrel.validate_many([L, L], quadrants=[1])
    with pytest.raises(ValueError, match="quadrant"):
        vantrel.validate_many([L], quadrants=5)
    with pytest.raises(TypeError):
        vantrel.validate_many([L, [(0, "a")]])
    with pytest.raises(TypeError, match="not one path"):
        vantrel.validate_many(str(path))


def test_tables_are_lists_of_dicts_without_pandas():
    script = textwrap.dedent("""
        import sys
        sys.modules["pandas"] = None  # import pandas now fails
        import vantrel
        print(vantrel.validate_many([[(0, 0), (0, 1), (1, 0)]]))
        print(len(vantrel.sweep(2)), vantrel.sweep(2)[-1])
        print(vantrel.simulate(vantrel.Shape([(0, 0), (0, 1), (1, 0)]), stages=3).findings()[0]["kind"])
        """)
    result = subprocess.run([sys.executable, "-c", script], capture_output=True, text=True, check=False)
    assert result.returncode == 0, result.stderr
    assert result.stdout.splitlines() == [
        "[{'quadrant': 1, 'legal': True, 'tile_count': 333, 'failure': None, 'failure_code': None}]",
        "60 {'mask': 15, 'quadrant': 4, 'cells': 4, 'legal': True, 'tile_count': 496, 'failure': None, "
        "'failure_code': None}",
        "stuck_site",
    ]


def test_sweep_agrees_with_validate_and_runs_the_same_on_executors():
    serial = vantrel.sweep(3)
    assert list(serial.columns) == ["mask", "quadrant", "cells", "legal", "tile_count", "failure", "failure_code"]
    assert len(serial) == 511 * 4 and serial.legal.sum() == 64
    for row in rows(serial.iloc[::37]):
        shape = vantrel.drawing(3, row["mask"], row["quadrant"])
        assert len(shape) == row["cells"]
        assert {k: row[k] for k in ("quadrant", "legal", "tile_count", "failure", "failure_code")} == \
            expected_row(shape, row["quadrant"])
    # Small tasks, so that both workers get some.
    with concurrent.futures.ProcessPoolExecutor(max_workers=2) as executor:
        assert vantrel.sweep(3, executor=executor, chunksize=50).equals(serial)
    with concurrent.futures.ThreadPoolExecutor(max_workers=2) as executor:
        assert vantrel.sweep(3, executor=executor, chunksize=50).equals(serial)
    assert vantrel.sweep(3, quadrants=[2]).equals(serial[serial.quadrant == 2].reset_index(drop=True))
    for bad in ({"side": 6}, {"side": 0}, {"quadrants": [5]}, {"quadrants": []}, {"chunksize": 0}):
        with pytest.raises(ValueError):
            vantrel.sweep(**{"side": 2, **bad})


def test_sweep_checks_the_fractal_of_legal_drawings():
    table = vantrel.sweep(2, stage=3)
    legal = table[table.legal]
    assert len(legal) == 8 and legal.matches.all()  # the L and the 2 x 2 square, in every quadrant
    assert table[~table.legal].matches.isna().all()
    mask, quadrant = int(legal["mask"].iloc[0]), int(legal["quadrant"].iloc[0])
    run = vantrel.simulate(vantrel.drawing(2, mask, quadrant), quadrant=quadrant, stages=3)
    assert legal.tiles_placed.iloc[0] == run.report["tiles_placed"]


def test_progress_reports_and_stops(capsys):
    calls = []
    vantrel.sweep(3, chunksize=100, progress=lambda done, total: calls.append((done, total)))
    assert calls[-1] == (2044, 2044) and len(calls) == 6 and calls == sorted(calls)

    vantrel.sweep(2, progress=True)  # a tqdm bar on standard error
    assert re.search(r"100%.* 60(\.0)?/60", capsys.readouterr().err)

    calls = []
    vantrel.validate_many([L] * 5, progress=lambda done, total: calls.append((done, total)))
    assert calls[-1] == (5, 5)

    def stop(done, total):
        raise KeyboardInterrupt

    with pytest.raises(KeyboardInterrupt):
        vantrel.validate_many([L] * 5, progress=stop)
    with pytest.raises(TypeError, match="progress"):
        vantrel.validate_many([L], progress=3)


def readme_cluster_recipe():
    """The README's Dask recipe: the python block after the line that names it."""
    text = (SOURCE_DIR / "README.md").read_text()
    match = re.search(r"run this recipe.*?```python\n(.*?)```", text, re.S)
    assert match, "the README's cluster recipe is missing"
    return match.group(1)


def test_the_readme_cluster_recipe_on_a_local_cluster(tmp_path):
    recipe = readme_cluster_recipe()
    assert 'host="127.0.0.1"' in recipe  # loopback only
    # Saved as a script and run as one, the table pickled within its guard.
    script = recipe + textwrap.indent(textwrap.dedent(f"""
        import pickle
        with open({str(tmp_path / "table.pickle")!r}, "wb") as out:
            pickle.dump(table, out)
        """), "    ")
    (tmp_path / "recipe.py").write_text(script)
    result = subprocess.run([sys.executable, "recipe.py"], capture_output=True, text=True, check=False,
                            timeout=120, cwd=tmp_path, env=child_env())
    assert result.returncode == 0, result.stderr
    assert result.stdout.split() == ["1360"]
    with open(tmp_path / "table.pickle", "rb") as table:
        assert pickle.load(table).equals(vantrel.sweep(side=4))


def test_side_3_sweep_agrees_with_the_command_line(tmp_path, cli):
    results = [sweep.check(task) for task in [(p, q) for p in sweep.generators() for q in sweep.SIGNS]]
    legal = {(tuple(p), q): count for p, q, count in results if count is not None}
    # 14 generators of side 3 (the axes and any of the four inner cells, (2,2) only when
    # connected) and 2 of side 2, in each quadrant; the count does not depend on the quadrant.
    assert len(legal) == 16 * 4
    for (points, quadrant), count in legal.items():
        assert count == legal[(points, 1)]
    # vantrel.sweep numbers the same drawings by mask, in the same order.
    assert [count for _, _, count in results] == [None if pandas.isna(c) else c for c in vantrel.sweep(3).tile_count]

    compared = 0
    for index, (points, quadrant, count) in enumerate(results):
        if not could_be_legal(points) and index % 17:
            continue
        sx, sy = sweep.SIGNS[quadrant]
        path = write_points(tmp_path / "g.pts", [(sx * x, sy * y) for x, y in points])
        result = cli("validate", path, "--quadrant", quadrant)
        assert result.returncode == (0 if count is not None else 1), (points, quadrant, result.stdout)
        if count is not None:
            assert re.search(r"^Tileset created with (\d+) tiletypes$", result.stdout, re.M).group(1) == str(count)
        compared += 1
    assert compared > 200
