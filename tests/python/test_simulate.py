"""simulate against vantrel-cli simulate: the report dict equals the command's JSON, the text its
output, the assembly its positions file and the picture its PNG; refusals and Ctrl+C."""

import json

import numpy as np
import pytest

import vantrel
from conftest import interrupting_progress

TIMING = {"seconds", "attachments_per_second"}  # the only fields that differ from run to run


def without_timing(report):
    return {k: v for k, v in report.items() if k not in TIMING}


@pytest.mark.parametrize("example,options", [
    ("sierpinski", []),
    ("carpet", ["--stages", "3"]),
    ("backward", ["--max-tiles", "5000"]),
    ("lshape-q3", ["--order", "random", "--random-seed", "5", "--compare-orders", "2"]),
])
def test_reports_equal_the_command_lines(tmp_path, cli, source_dir, example, options):
    shape = source_dir / "examples" / f"{example}.pts"
    files = ["--json", tmp_path / "r.json", "--positions", tmp_path / "p.txt", "--picture", tmp_path / "c.png",
             "--picture-size", 100]
    result = cli("simulate", shape, *options, *files)
    assert result.returncode == 0, result.stdout + result.stderr
    kwargs = {"stages": 3} if example == "carpet" else {"max_tiles": 5000} if example == "backward" else {}
    if example == "lshape-q3":
        kwargs = {"order": "random", "random_seed": 5, "compare_orders": 2}
    run = vantrel.simulate(shape, **kwargs)

    expected = without_timing(json.loads((tmp_path / "r.json").read_text()))
    # The command notes the scale of the picture it was asked for; simulate() draws none.
    expected["notes"] = [n for n in expected["notes"] if not n.startswith("The picture shows")]
    assert without_timing(run.report) == expected
    assert run.exit_status == run.report["exit_status"] == 0
    assert [l for l in run.text if not l.startswith("Time:")] == \
           [l for l in result.stdout.splitlines() if not l.startswith(("Time:", "The picture shows"))]

    names = run.tile_names
    x, y, tile = run.positions()
    assert len(x) == run.report["tiles_placed"]
    assert [f"{a} {b} {names[t]}" for a, b, t in zip(x, y, tile)] == (tmp_path / "p.txt").read_text().splitlines()
    grid = run.grid()
    box = run.report["bounding_box"]
    assert grid.shape == (box["max_y"] - box["min_y"] + 1, box["max_x"] - box["min_x"] + 1)
    assert (grid >= 0).sum() == len(x) and np.array_equal(grid[y - box["min_y"], x - box["min_x"]], tile)

    # The command only scales down, by powers of two; a smaller assembly is drawn one pixel a position.
    run.to_png(tmp_path / "py.png", 100 if max(grid.shape) > 100 else 0)
    assert (tmp_path / "py.png").read_bytes() == (tmp_path / "c.png").read_bytes()
    assert max(run.picture(100).shape[:2]) <= 100 and run.picture().shape[:2] == grid.shape


def test_tilesets_in_memory_and_in_files(tmp_path, cli, source_dir):
    tileset = vantrel.generate(source_dir / "examples" / "carpet.pts")
    tileset.write(tmp_path / "c.tds")
    assert cli("simulate", tmp_path / "c.tds", "--box", 40, "--json", tmp_path / "r.json").returncode == 0
    expected = without_timing(json.loads((tmp_path / "r.json").read_text()))
    from_file = vantrel.simulate(tmp_path / "c.tds", box=40)
    assert without_timing(from_file.report) == expected
    in_memory = without_timing(vantrel.simulate(tileset, box=40).report)
    assert in_memory == {**expected, "input": "", "seed_file": ""}
    assert expected["fractal_check"] is None and expected["tiles_placed"] > 1000


def test_a_problem_found_is_a_result_not_an_error(tmp_path):
    # Two tile types compete for the place north of the seed.
    (tmp_path / "t.tds").write_text(
        "TILENAME S\nNORTHBIND 2\nNORTHLABEL a\nCREATE\n"
        "TILENAME A\nSOUTHBIND 2\nSOUTHLABEL a\nCREATE\n"
        "TILENAME B\nSOUTHBIND 2\nSOUTHLABEL a\nCREATE\n")
    (tmp_path / "t.tdp").write_text("S 0 0\n")
    run = vantrel.simulate(tmp_path / "t.tds")
    assert run.exit_status == 1 and run.report["competitions"] == 1
    assert run.report["problems"]["competition"][0]["tile"] == "A"
    assert run.grid().tolist() == [[0], [1]] and run.tile_names == ["S", "A", "B"]


def test_refusals(tmp_path):
    L = vantrel.Shape([(0, 0), (0, 1), (1, 0)])
    tileset = vantrel.generate(L)
    for kwargs, error in [({"order": "lifo"}, ValueError), ({"box": -1}, ValueError), ({"max_tiles": 0}, ValueError),
                          ({"max_tiles": "10"}, TypeError), ({"temperature": 0}, ValueError),
                          ({"compare_orders": -1}, ValueError), ({"quadrant": 7}, ValueError)]:
        with pytest.raises(error):
            vantrel.simulate(L, **kwargs)
    with pytest.raises(ValueError, match="shape"):
        vantrel.simulate(tileset, stages=2)
    with pytest.raises(ValueError, match="too large"):
        vantrel.simulate(L, stages=40)
    with pytest.raises(vantrel.InvalidFractal, match="square"):
        vantrel.simulate(vantrel.Shape([(0, 0), (2, 0)]))
    with pytest.raises(FileNotFoundError):
        vantrel.simulate(tmp_path / "none.tds")
    with pytest.raises(TypeError):
        vantrel.simulate(3)
    with pytest.raises(OSError):
        vantrel.simulate(L).to_png(tmp_path / "no" / "p.png")


@pytest.mark.parametrize("kwargs, message", [
    ({"stages": 62}, "invalid value '62' for stages: expected a stage from 1 to 61"),
    ({"stages": 2**20}, "invalid value '1048576' for stages: expected a stage from 1 to 61"),
    ({"compare_orders": 1001}, "invalid value '1001' for compare_orders: expected a number of orders from 0 to 1000"),
    ({"max_tiles": 2**64 - 1},
     "invalid value '18446744073709551615' for max_tiles: expected a number of tiles from 1 to 9223372036854775807"),
    ({"temperature": 2**31}, "invalid value '2147483648' for temperature: expected a temperature from 1 to 2147483647"),
])
def test_limits_are_the_command_lines(kwargs, message):
    """The same limits and texts as vantrel-cli simulate's options, under the argument's name."""
    with pytest.raises(ValueError) as raised:
        vantrel.simulate(vantrel.Shape([(0, 0), (0, 1), (1, 0)]), **kwargs)
    assert str(raised.value) == message


def test_ctrl_c_interrupts_a_long_simulation():
    carpet = vantrel.Shape([(x, y) for x in range(3) for y in range(3) if (x, y) != (1, 1)])
    calls = []
    with pytest.raises(KeyboardInterrupt):
        vantrel.simulate(carpet, stages=8, max_tiles=30_000_000, progress=interrupting_progress(calls))
    assert len(calls) == 1  # no report after the interrupt
    done, total = calls[0]
    assert done < total  # well before its end
    assert vantrel.simulate(vantrel.Shape([(0, 0), (0, 1), (1, 0)]), stages=2).report["fractal_check"]["passed"]


def test_pictures_are_scaled_to_their_size(tmp_path):
    run = vantrel.simulate(vantrel.Shape([(0, 0), (0, 1), (1, 0)]), stages=4)
    full = run.picture()
    height, width = full.shape[:2]
    for size in (width, 3 * width, 512, 517, width // 2):
        picture = run.picture(size)
        assert max(picture.shape[:2]) == size, size
        if size > width:  # enlarged: every pixel is the position it falls on
            rows = np.arange(picture.shape[0]) * height // picture.shape[0]
            columns = np.arange(picture.shape[1]) * width // picture.shape[1]
            assert np.array_equal(picture, full[rows][:, columns])
    run.to_png(tmp_path / "L.png", 512)
    png = (tmp_path / "L.png").read_bytes()
    assert int.from_bytes(png[16:20], "big") == 512 and int.from_bytes(png[20:24], "big") == 512 * height // width
    with pytest.raises(ValueError, match="size"):
        run.picture(-1)
    with pytest.raises(ValueError, match="pixels"):
        run.picture(900_000)  # 900,000 pixels a side is more than a picture may hold


def test_shapes_in_memory_are_named_by_their_repr():
    run = vantrel.simulate(vantrel.Shape([(0, 0), (0, 1), (1, 0)]), stages=3)
    assert run.report["input"] == "vantrel.Shape([(0, 0), (0, 1), (1, 0)])"
    assert run.text[0] == "Simulation of vantrel.Shape([(0, 0), (0, 1), (1, 0)]) (quadrant 1, stage 3)"


def test_progress_of_simulate_and_generate():
    carpet = vantrel.Shape([(x, y) for x in range(3) for y in range(3) if (x, y) != (1, 1)])
    calls = []
    run = vantrel.simulate(carpet, stages=4, progress=lambda done, total: calls.append((done, total)))
    placed = run.report["tiles_placed"]
    assert calls[-1] == (placed, placed)
    assert all(done <= total for done, total in calls)

    calls = []
    tileset = vantrel.generate(carpet, progress=lambda done, total: calls.append((done, total)))
    assert calls[-1] == (len(tileset), len(tileset)) and calls == sorted(calls)

    class Stop(Exception):
        pass

    def stop(done, total):
        raise Stop

    for call in (lambda: vantrel.simulate(carpet, stages=6, progress=stop),
                 lambda: vantrel.generate(carpet, progress=stop)):
        with pytest.raises(Stop):
            call()
    with pytest.raises(TypeError, match="progress"):
        vantrel.generate(carpet, progress="yes")


def test_show_draws_with_matplotlib():
    matplotlib = pytest.importorskip("matplotlib")
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt

    L = vantrel.Shape([(0, 0), (0, 1), (1, 0)])
    run = vantrel.simulate(L, stages=3)
    fig, axes = plt.subplots(1, 4)
    try:
        assert run.show(ax=axes[0]) is axes[0]
        assert np.array_equal(axes[0].images[0].get_array(), run.picture())
        vantrel.show(L, ax=axes[1], stage=3)
        assert np.array_equal(axes[1].images[0].get_array(), L.stage(3)) and axes[1].images[0].origin == "lower"
        vantrel.show(run.picture(64), ax=axes[2])
        assert axes[2].images[0].get_array().shape == (64, 64, 3)
        vantrel.show(L.stage(2), ax=axes[3], cmap="Blues")  # options reach imshow
        assert axes[3].images[0].get_cmap().name == "Blues"
        with pytest.raises(TypeError, match="show"):
            vantrel.show(np.zeros(5), ax=axes[3])
    finally:
        plt.close(fig)


def test_a_tileset_checked_against_a_shape(tmp_path, cli, source_dir):
    carpet = source_dir / "examples" / "carpet.pts"
    tileset = vantrel.generate(carpet)
    tileset.write(tmp_path / "c.tds", tmp_path / "c.tdp")
    assert cli("simulate", tmp_path / "c.tds", "--shape", carpet, "--stages", 3,
               "--json", tmp_path / "r.json").returncode == 0
    expected = without_timing(json.loads((tmp_path / "r.json").read_text()))
    assert expected["fractal_check"]["passed"] and expected["stage"] == 3 and expected["shape_file"] == str(carpet)
    assert without_timing(vantrel.simulate(tmp_path / "c.tds", shape=carpet, stages=3).report) == expected
    in_memory = vantrel.simulate(tileset, shape=vantrel.Shape.read(carpet), stages=3)
    assert in_memory.exit_status == 0 and in_memory.report["fractal_check"]["passed"]

    # The first strength-2 glue of the seed's east side made strength 1: growth stops early.
    text = (tmp_path / "c.tds").read_text()
    broken = text.replace("EASTBIND 2", "EASTBIND 1", 1)
    assert broken != text
    (tmp_path / "b.tds").write_text(broken)
    run = vantrel.simulate(tmp_path / "b.tds", seed=tmp_path / "c.tdp", shape=carpet, stages=3)
    assert run.exit_status == 1 and not run.report["fractal_check"]["passed"]
    assert run.report["fractal_check"]["message"].startswith("Assembly differs from stage 3 of the fractal: the ")

    # Another drawing's fractal differs too; the default stage is chosen as for the shape.
    other = vantrel.simulate(tileset, shape=source_dir / "examples" / "sierpinski.pts", max_tiles=2000)
    assert other.exit_status == 1 and other.report["stage"] == vantrel.simulate(
        source_dir / "examples" / "sierpinski.pts", max_tiles=2000).report["stage"]

    with pytest.raises(vantrel.InvalidFractal):
        vantrel.simulate(tileset, shape=vantrel.Shape([(0, 0), (2, 0)]))
    with pytest.raises(ValueError, match="shape applies to a tileset"):
        vantrel.simulate(carpet, shape=carpet)
    with pytest.raises(ValueError, match="stages and quadrant apply"):
        vantrel.simulate(tileset, stages=2)


def test_compare_two_runs_tile_for_tile(tmp_path, cli, source_dir):
    carpet = source_dir / "examples" / "carpet.pts"
    vantrel.generate(carpet).write(tmp_path / "c.tds", tmp_path / "c.tdp")
    assert cli("export", tmp_path / "c.tds", "--format", "xgrow", "-o", tmp_path / "c.tiles").returncode == 0
    run = vantrel.simulate(tmp_path / "c.tds", shape=carpet, stages=3)
    # The export places its seed elsewhere: laid on each other at the seed, the same assembly.
    same = run.compare(vantrel.simulate(tmp_path / "c.tiles", shape=carpet, stages=3))
    assert same == {"same": True, "tiles": run.report["tiles_placed"], "other_tiles": run.report["tiles_placed"],
                    "differences": 0, "first_difference": None}

    # The seed's east glue weakened: the compared run lacks tiles, the first where the command says.
    text = (tmp_path / "c.tds").read_text()
    (tmp_path / "b.tds").write_text(text.replace("EASTBIND 2", "EASTBIND 1", 1))
    broken = vantrel.simulate(tmp_path / "b.tds", seed=tmp_path / "c.tdp", shape=carpet, stages=3)
    found = run.compare(broken)
    result = cli("simulate", tmp_path / "c.tds", "--shape", carpet, "--stages", 3, "--compare", tmp_path / "b.tds",
                 "--compare-seed", tmp_path / "c.tdp", "--json", tmp_path / "r.json")
    assert result.returncode == 1
    expected = json.loads((tmp_path / "r.json").read_text())["compare"]
    assert found["same"] is False and found["first_difference"] == expected["first_difference"]
    assert found["differences"] == expected["differences"] > 0
    assert found["first_difference"]["other_tile"] is None
