"""generate and validate against vantrel-cli: the golden tilesets byte for byte, the messages
line for line, and the tile types as the .tds records show them."""

import pathlib

import pytest

import vantrel
from conftest import write_points

# The golden tilesets of tests/golden with their shapes and quadrants (as golden_test.cpp).
GOLDEN = [
    ("square2_q1", [(0, 0), (1, 0), (0, 1), (1, 1)], 1),
    ("sierpinski_q1", [(0, 0), (1, 0), (0, 1)], 1),
    ("sierpinski_q2", [(0, 0), (0, -1), (1, 0)], 2),
    ("lshape_q3", [(0, 0), (-1, 0), (-2, 0), (0, -1), (0, -2)], 3),
    ("backward_q4", [(0, 0), (0, 1), (0, 2), (0, 3), (-1, 0), (-1, 3), (-2, 0), (-2, 2), (-2, 3), (-3, 0)], 4),
]


def read_records(path):
    """The records of a .tds file as dicts of their keys, in file order."""
    records, record = [], {}
    for line in pathlib.Path(path).read_text().splitlines():
        if line == "CREATE":
            records.append(record)
            record = {}
        elif line:
            key, _, value = line.partition(" ")
            record[key] = value
    return records


@pytest.mark.parametrize("name,points,quadrant", GOLDEN, ids=[g[0] for g in GOLDEN])
def test_golden_tilesets_are_written_as_the_command_line_writes_them(tmp_path, cli, source_dir, name, points, quadrant):
    shape_file = write_points(tmp_path / "shape.pts", points)
    result = cli("generate", shape_file, "--quadrant", quadrant, "--tileset", tmp_path / "cli.tds", "--seed",
                 tmp_path / "cli.tdp")
    assert result.returncode == 0, result.stderr

    tileset = vantrel.generate(vantrel.Shape(points), quadrant)
    tileset.write(tmp_path / "py.tds", str(tmp_path / "py.tdp"))
    written = (tmp_path / "py.tds").read_bytes()
    assert written == (tmp_path / "cli.tds").read_bytes()
    assert written == (source_dir / "tests" / "golden" / f"{name}.tds").read_bytes()
    assert (tmp_path / "py.tdp").read_bytes() == (tmp_path / "cli.tdp").read_bytes() == b"SEED 7 7\n"
    assert tileset.quadrant == quadrant and tileset.seeds == [("SEED", 7, 7)]

    # The tile types are the records of the file, field for field.
    records = read_records(tmp_path / "py.tds")
    assert len(tileset) == len(records)
    for tile, record in zip(tileset, records):
        assert tile.name == record["TILENAME"]
        assert tile.label == record["LABEL"]
        assert tile.color == record.get("TILECOLOR", "")
        for (label, strength), side in zip(tile.glues, ("NORTH", "EAST", "SOUTH", "WEST")):
            assert strength == int(record[side + "BIND"])
            assert (label if label is not None else "-99") == record[side + "LABEL"]
    assert tileset[-1] == tileset[len(tileset) - 1] and tileset[0] != tileset[1]
    with pytest.raises(IndexError):
        tileset[len(tileset)]


@pytest.mark.parametrize("example", ["sierpinski", "carpet", "backward", "lshape-q3"])
def test_messages_and_counts_equal_the_command_line(cli, source_dir, example):
    path = source_dir / "examples" / f"{example}.pts"
    result = cli("validate", path)
    assert result.returncode == 0
    validation = vantrel.validate(path)
    assert "\n".join(validation.messages) + "\n" == result.stdout
    assert f"Tileset created with {validation.tile_count} tiletypes\n" in result.stdout
    assert validation.quadrant == vantrel.Shape.read(path).quadrant

    tileset = vantrel.generate(vantrel.Shape.read(path))
    assert len(tileset) == validation.tile_count
    assert tileset.messages == validation.messages


def test_the_quadrant_argument_overrides_the_points(cli, tmp_path):
    # Drawn on the x axis only: the points alone choose quadrant 1.
    points = [(0, 0), (1, 0), (0, -1), (1, -1)]
    path = write_points(tmp_path / "sq.pts", points)
    for quadrant in (2, 3):
        result = cli("validate", path, "--quadrant", quadrant)
        try:
            messages = vantrel.validate(path, quadrant=quadrant).messages
            assert result.returncode == 0
        except vantrel.InvalidFractal as error:
            messages = error.messages
            assert result.returncode == 1
        assert "\n".join(messages) + "\n" == result.stdout


def test_large_tilesets_warn_as_the_command_line_does(recwarn):
    square = vantrel.Shape([(x, y) for x in range(8) for y in range(8)])
    count = vantrel.validate(square).tile_count
    assert count > 7000
    warning = recwarn.pop(vantrel.LargeTilesetWarning)
    assert str(warning.message) == (
        f"Warning:  The tileset you have created consists of {count} unique tiletypes.\n"
        "That is a very large number and may be very difficult to load in the simulator.")
    vantrel.validate(vantrel.Shape([(0, 0), (0, 1), (1, 0)]))
    assert not recwarn.list


@pytest.mark.parametrize("name", [g[0] for g in GOLDEN])
def test_golden_tilesets_read_back_and_write_the_same_bytes(tmp_path, source_dir, name):
    golden = source_dir / "tests" / "golden" / f"{name}.tds"
    (tmp_path / "g.tdp").write_text("SEED 7 7\n")
    tileset = vantrel.Tileset.read(golden, tmp_path / "g.tdp")
    assert tileset.quadrant is None and tileset.seeds == [("SEED", 7, 7)] and tileset.messages == []
    points, quadrant = next((p, q) for n, p, q in GOLDEN if n == name)
    assert list(tileset) == list(vantrel.generate(vantrel.Shape(points), quadrant))
    tileset.write(tmp_path / "out.tds")
    assert (tmp_path / "out.tds").read_bytes() == golden.read_bytes()
    assert (tmp_path / "out.tdp").read_text() == "SEED 7 7\n"


def test_tilesets_that_cannot_be_read(tmp_path):
    good = "TILENAME A\nLABEL A\nNORTHBIND 2\nNORTHLABEL x\nCREATE\n"
    (tmp_path / "t.tds").write_text(good)
    (tmp_path / "t.tdp").write_text("A 0 0\n")
    tileset = vantrel.Tileset.read(tmp_path / "t.tds")  # the seed file is the companion .tdp
    assert tileset[0].glues == (("x", 2), (None, 0), (None, 0), (None, 0)) and tileset.seeds == [("A", 0, 0)]

    (tmp_path / "w.tds").write_text("COLOUR red\n" + good)
    assert vantrel.Tileset.read(tmp_path / "w.tds", tmp_path / "t.tdp").messages[0].startswith(str(tmp_path / "w.tds"))

    with pytest.raises(FileNotFoundError):
        vantrel.Tileset.read(tmp_path / "missing.tds", tmp_path / "t.tdp")
    with pytest.raises(FileNotFoundError):
        vantrel.Tileset.read(tmp_path / "t.tds", tmp_path / "missing.tdp")
    (tmp_path / "bad.tds").write_text("TILENAME A\nNORTHBIND two\nCREATE\n")
    with pytest.raises(ValueError, match=r"bad\.tds:2: "):
        vantrel.Tileset.read(tmp_path / "bad.tds", tmp_path / "t.tdp")
    (tmp_path / "bad.tdp").write_text("B 0 0\n")
    with pytest.raises(ValueError, match=r"bad\.tdp:1: "):
        vantrel.Tileset.read(tmp_path / "t.tds", tmp_path / "bad.tdp")


@pytest.mark.parametrize("form, name", [("xgrow", "L.tiles"), ("stxg", "L.yaml"), ("xgrow", "L.txt"), ("stxg", "L")])
def test_other_simulators_tilesets_read_back_and_simulate_alike(tmp_path, form, name):
    shape = vantrel.Shape([(0, 0), (1, 0), (0, 1)])
    generated = vantrel.generate(shape)
    vantrel.export(generated, form, tmp_path / name)  # L.txt, L: told by their content
    read = vantrel.Tileset.read(tmp_path / name)
    assert len(read) == len(generated) and read.messages == []
    if form == "xgrow":  # the names come back; stxg's are made safe for its readers
        assert [t.name for t in read] == [t.name for t in generated]
    (seed_name, _, _), = read.seeds
    assert seed_name == read[[t.name for t in generated].index("SEED")].name
    ours = vantrel.simulate(generated, box=30).report
    theirs = vantrel.simulate(tmp_path / name, box=30).report
    assert theirs["seed_file"] == ""
    for key in ("tiles_placed", "tile_types", "glue_labels", "competitions", "terminal"):
        assert theirs[key] == ours[key], key
    (tmp_path / "bad.tiles").write_text("num tile types=1\nnum binding types=0\ntile edges={\n{0 0 0}\n}\n")
    with pytest.raises(ValueError, match=r"bad\.tiles:4: tile 1: expected four glues"):
        vantrel.Tileset.read(tmp_path / "bad.tiles")


@pytest.mark.parametrize("example", ["sierpinski", "backward", "lshape-q3"])
@pytest.mark.parametrize("form", ["xgrow", "stxg", "json"])
def test_exports_equal_the_command_lines(tmp_path, cli, source_dir, example, form):
    shape_file = tmp_path / f"{example}.pts"
    shape_file.write_bytes((source_dir / "examples" / f"{example}.pts").read_bytes())
    assert cli("export", shape_file, "--format", form, "-o", tmp_path / "cli.out").returncode == 0
    lines = vantrel.export(shape_file, form, tmp_path / "py.out")
    assert (tmp_path / "py.out").read_bytes() == (tmp_path / "cli.out").read_bytes()
    assert lines[-1].startswith(f"Exported {len(vantrel.generate(shape_file))} tile types")

    # From a tileset read back, the same as the command line's export of the files.
    assert cli("generate", shape_file).returncode == 0
    tileset = vantrel.Tileset.read(tmp_path / f"{example}.tds")
    vantrel.export(tileset, form, tmp_path / "py2.out", field_size=512)
    assert cli("export", tmp_path / f"{example}.tds", "--format", form, "-o", tmp_path / "cli2.out", "--size",
               512).returncode == 0
    assert (tmp_path / "py2.out").read_bytes() == (tmp_path / "cli2.out").read_bytes()


def test_export_refusals(tmp_path):
    L = vantrel.Shape([(0, 0), (0, 1), (1, 0)])
    with pytest.raises(ValueError, match="xgrow"):
        vantrel.export(L, "tiles", tmp_path / "x")
    with pytest.raises(ValueError, match="power of two"):
        vantrel.export(L, "xgrow", tmp_path / "x", field_size=100)
    with pytest.raises(vantrel.InvalidFractal, match="square"):
        vantrel.export(vantrel.Shape([(0, 0), (2, 0)]), "xgrow", tmp_path / "x")
    with pytest.raises(OSError):
        vantrel.export(L, "xgrow", tmp_path / "no" / "x")
    (tmp_path / "t.tds").write_text("TILENAME A\nNORTHBIND 2\nNORTHLABEL g\nEASTBIND 2\nEASTLABEL h\nCREATE\n")
    (tmp_path / "t.tdp").write_text("A 0 0\n")
    tileset = vantrel.Tileset.read(tmp_path / "t.tds")
    with pytest.raises(OSError):
        vantrel.export(tileset, "xgrow", tmp_path / "t.tdp")  # never over its own input
    assert (tmp_path / "t.tdp").read_text() == "A 0 0\n"
    assert not list(tmp_path.glob("x*"))
