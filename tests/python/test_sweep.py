"""The side-3 sweep of examples/python/sweep.py: every subset of the 3 x 3 square in all four
quadrants, checked in one process, agrees with vantrel-cli validate on validity and tile count.

Running vantrel-cli on all 2044 drawings takes some 15 s, so the comparison runs on every
drawing that could be legal (the subsets of the 2 x 2 square and the drawings holding both axes
of the 3 x 3 square: a legal generator is one or the other) and a regular sample of the rest.
scripts/time-python-sweep.py times the whole sweep both ways."""

import concurrent.futures
import re
import sys

import vantrel
from conftest import SOURCE_DIR, write_points

sys.path.insert(0, str(SOURCE_DIR / "examples" / "python"))
import sweep  # noqa: E402

AXES = {(0, 0), (1, 0), (2, 0), (0, 1), (0, 2)}


def could_be_legal(points):
    return set(points) >= AXES or all(x < 2 and y < 2 for x, y in points)


def test_side_3_sweep_agrees_with_the_command_line(tmp_path, cli):
    with concurrent.futures.ProcessPoolExecutor(max_workers=2) as executor:
        results = sweep.sweep(executor)
    assert len(results) == 511 * 4
    assert results == [sweep.check(task) for task in [(p, q) for p in sweep.generators() for q in sweep.SIGNS]]

    legal = {(tuple(p), q): count for p, q, count in results if count is not None}
    # 14 generators of side 3 (the axes and any of the four inner cells, (2,2) only when
    # connected) and 2 of side 2, in each quadrant; the count does not depend on the quadrant.
    assert len(legal) == 16 * 4
    for (points, quadrant), count in legal.items():
        assert count == legal[(points, 1)]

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
