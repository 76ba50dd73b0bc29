"""vantrel.render against vantrel-cli render, and vantrel.count_tile_types against validate."""

import pytest

import vantrel
from conftest import SOURCE_DIR, write_points

EXAMPLES = SOURCE_DIR / "examples"


@pytest.mark.parametrize("ext", ["png", "svg"])
@pytest.mark.parametrize(
    "name,stage,cell_size,grid_lines,as_shape",
    [("sierpinski.pts", 3, 1, False, False), ("carpet.pts", 2, 3, True, True)],
)
def test_render_writes_the_bytes_of_the_command_line(tmp_path, cli, ext, name, stage, cell_size, grid_lines,
                                                     as_shape):
    expected, ours = tmp_path / f"cli.{ext}", tmp_path / f"ours.{ext}"
    args = ["render", EXAMPLES / name, "--stage", stage, "--cell-size", cell_size, "-o", expected]
    assert cli(*args, *(["--grid"] if grid_lines else [])).returncode == 0
    shape = vantrel.Shape.read(EXAMPLES / name) if as_shape else EXAMPLES / name
    assert vantrel.render(shape, stage, ours, cell_size=cell_size, grid_lines=grid_lines) is None
    assert ours.read_bytes() == expected.read_bytes()


def test_render_in_a_chosen_quadrant_matches_the_mirrored_drawing(tmp_path, cli):
    # The L drawn on the axes of quadrant 3, and the same L rendered with quadrant=3.
    mirrored = write_points(tmp_path / "m.pts", [(0, 0), (0, -1), (-1, 0)])
    assert cli("render", mirrored, "--stage", 4, "-o", tmp_path / "cli.png").returncode == 0
    vantrel.render(vantrel.Shape([(0, 0), (0, -1), (-1, 0)]), 4, tmp_path / "ours.png", quadrant=3)
    assert (tmp_path / "ours.png").read_bytes() == (tmp_path / "cli.png").read_bytes()


def test_render_refusals_leave_no_file(tmp_path):
    L = vantrel.Shape([(0, 0), (0, 1), (1, 0)])
    out = tmp_path / "out.png"
    cases = [
        (lambda: vantrel.render(vantrel.Shape([(1, 1), (1, 2)]), 2, out), vantrel.InvalidFractal, "origin point"),
        (lambda: vantrel.render(EXAMPLES / "carpet.pts", 10, out), ValueError, "too large to render: it needs 19733"),
        (lambda: vantrel.render(L, 0, out), ValueError, "stage"),
        (lambda: vantrel.render(L, 2, tmp_path / "out.bmp"), ValueError, r"\.png or \.svg"),
        (lambda: vantrel.render(L, 2, out, cell_size=0), ValueError, "for cell_size: expected a number of pixels from 1"),
        (lambda: vantrel.render(L, 2, tmp_path / "no" / "dir.png"), OSError, ""),
        (lambda: vantrel.render(L, "2", out), TypeError, ""),
    ]
    for call, error, match in cases:
        with pytest.raises(error, match=match):
            call()
    assert list(tmp_path.iterdir()) == []


def test_count_tile_types_agrees_with_validate(tmp_path):
    for path in sorted(EXAMPLES.glob("*.pts")):
        try:
            expected = vantrel.validate(path).tile_count
        except vantrel.InvalidFractal as invalid:
            with pytest.raises(vantrel.InvalidFractal) as counted:
                vantrel.count_tile_types(path)
            assert str(counted.value) == str(invalid) and counted.value.messages == invalid.messages
            continue
        assert vantrel.count_tile_types(path) == expected, path
    for quadrant, (sx, sy) in zip((1, 2, 3, 4), ((1, 1), (1, -1), (-1, -1), (-1, 1))):
        L = vantrel.Shape([(0, 0), (0, sy), (sx, 0)])
        assert vantrel.count_tile_types(L, quadrant) == vantrel.validate(L, quadrant).tile_count == 333
    with pytest.raises(vantrel.InvalidFractal, match="No points"):
        vantrel.count_tile_types(vantrel.Shape())


@pytest.mark.parametrize("ext", ["svg", "png"])
def test_tile_sheet_writes_the_bytes_of_the_command_line(tmp_path, cli, ext):
    expected = tmp_path / f"cli.{ext}"
    names = ["SEED", "{(0,0)V}M1L|-99|M0L|-99"]
    args = ["sheet", EXAMPLES / "sierpinski.pts", "--columns", 2, "-o", expected]
    for name in names:
        args += ["--type", name]
    assert cli(*args).returncode == 0
    # From the shape's file, the Shape and its generated Tileset: the same drawing.
    for what in (EXAMPLES / "sierpinski.pts", vantrel.Shape.read(EXAMPLES / "sierpinski.pts"),
                 vantrel.generate(vantrel.Shape.read(EXAMPLES / "sierpinski.pts"))):
        ours = tmp_path / f"ours.{ext}"
        assert vantrel.tile_sheet(what, ours, types=names, columns=2) is None
        assert ours.read_bytes() == expected.read_bytes()


def test_tile_sheet_refusals(tmp_path):
    L = vantrel.Shape([(0, 0), (0, 1), (1, 0)])
    cases = [
        (lambda: vantrel.tile_sheet(L, tmp_path / "x.svg", types=["nope"]), ValueError, "No tile type is named 'nope'"),
        (lambda: vantrel.tile_sheet(L, tmp_path / "x.pdf"), ValueError, "extension .svg or .png"),
        (lambda: vantrel.tile_sheet(L, tmp_path / "no" / "x.svg"), OSError, "Cannot write tile type sheet"),
        (lambda: vantrel.tile_sheet(L, tmp_path / "x.svg", types="SEED"), TypeError, "list of tile type names"),
        (lambda: vantrel.tile_sheet(L, tmp_path / "x.svg", columns=-1), ValueError, "columns"),
        (lambda: vantrel.tile_sheet(vantrel.Shape([(1, 1)]), tmp_path / "x.svg"), vantrel.InvalidFractal, ""),
    ]
    for call, error, text in cases:
        with pytest.raises(error, match=text.replace("(", r"\(").replace(".", r"\.")):
            call()
    assert list(tmp_path.iterdir()) == []
