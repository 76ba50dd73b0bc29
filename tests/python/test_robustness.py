"""vantrel.robustness: the report of vantrel-cli robustness --json, from a path, a Shape or a Tileset."""

import json

import pytest

import vantrel


def test_robustness_equals_the_command_lines_report(tmp_path, cli, source_dir):
    shape = source_dir / "examples" / "carpet.pts"
    assert cli("robustness", shape, "--gse", "9", "--box", "50", "--json", tmp_path / "r.json").returncode == 0
    expected = json.loads((tmp_path / "r.json").read_text())
    for argument in (shape, vantrel.Shape.read(shape)):
        report = vantrel.robustness(argument, gse=9, box=50)
        assert report.pop("text")[0].startswith("Abstract assembly: ")
        assert report == expected
    # A tileset in memory gives what its files give (grown in the whole box: no fractal's stage).
    tileset = vantrel.generate(vantrel.Shape.read(shape))
    tileset.write(tmp_path / "c.tds")
    from_files = vantrel.robustness(tmp_path / "c.tds", gse=9, box=50)
    assert vantrel.robustness(tileset, gse=9, box=50) == from_files
    assert from_files["tiles"] > expected["tiles"]
    assert expected["prediction"]["gmc"] == pytest.approx(17.9)


@pytest.mark.parametrize("arguments, error, match", [
    ({"error_rate": 2}, ValueError, "error_rate"),
    ({"error_rate": 0}, ValueError, "error_rate"),
    ({"gse": 1e308}, ValueError, "invalid value '1e[+]308' for gse: expected a free energy from 0.001 to 1000"),
    ({"gmc": 0}, ValueError, "invalid value '0' for gmc"),
    ({"gse": float("nan")}, ValueError, "for gse"),
    ({"gse": True}, TypeError, "gse must be a number, not bool"),
    ({"gse": "9"}, TypeError, "gse must be a number, not str"),
    ({"gse": 9, "epsilon": 101}, ValueError, "epsilon"),
])
def test_robustness_refuses_what_the_command_line_refuses(arguments, error, match):
    with pytest.raises(error, match=match):
        vantrel.robustness(vantrel.Shape([(0, 0), (0, 1), (1, 0)]), **arguments)


def test_robustness_refusals():
    with pytest.raises(vantrel.InvalidFractal):
        vantrel.robustness(vantrel.Shape([(0, 0), (2, 0)]))
