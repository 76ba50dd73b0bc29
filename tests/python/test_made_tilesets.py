"""Tilesets made and changed in Python: they simulate in memory, write to every format and read
back as they were."""

import pickle
import warnings

import pytest
import yaml

import vantrel

T = vantrel.TileType


def square_tileset(temperature=2):
    """A 3 x 3 square grown from its south-west corner: the arms bind with strength 2, the
    inner tiles cooperatively with two strength-1 glues."""
    return vantrel.Tileset([
        T("S", north=("n0", 2), east=("e0", 2), color=(255, 0, 0)),
        T("E1", west=("e0", 2), east=("e1", 2), north=("c", 1)),
        T("E2", west=("e1", 2), north=("c", 1)),
        T("N1", south=("n0", 2), north=("n1", 2), east=("r", 1)),
        T("N2", south=("n1", 2), east=("r", 1)),
        T("M", south=("c", 1), west=("r", 1), north=("c", 1), east=("r", 1), label="inner"),
    ], seeds=[("S", 0, 0)], temperature=temperature)


def relative_assembly(run):
    """The placed tiles as (x, y, name) from the south-west corner of their box, sorted."""
    xs, ys, tiles = run.positions()
    names = run.tile_names
    return sorted((int(x - xs.min()), int(y - ys.min()), names[t]) for x, y, t in zip(xs, ys, tiles))


def canonical(tileset, keep_names):
    """The tile types with each glue label replaced by its number in order of first use, and the
    seeds by name: what an export to another simulator keeps."""
    numbers = {}
    types = []
    for t in tileset:
        glues = tuple(None if label is None else (numbers.setdefault(label, len(numbers)), s) for label, s in t.glues)
        types.append((t.name if keep_names else None, t.color, glues))
    return types, [name if keep_names else None for name, _, _ in tileset.seeds]


def changed_generated():
    """The L's tileset with one tile type removed and the strengths of one glue lowered."""
    generated = vantrel.generate(vantrel.Shape([(0, 0), (0, 1), (1, 0)]))
    label = generated[1].north[0]
    return generated.without(len(generated) - 1).change_glue(label, strength=1), generated


@pytest.mark.parametrize("which", ["scratch", "changed"])
def test_made_tilesets_simulate_and_read_back_from_every_format(tmp_path, which):
    tileset = square_tileset() if which == "scratch" else changed_generated()[0]
    run = vantrel.simulate(tileset, box=40)
    assembly = relative_assembly(run)
    if which == "scratch":
        assert run.report["tiles_placed"] == 9 and run.report["terminal"]
        grid = run.grid()
        assert grid.shape == (3, 3) and (grid >= 0).all()
    else:  # a lowered glue and a missing tile type stop the L's growth early
        assert run.report["tiles_placed"] < vantrel.simulate(changed_generated()[1], box=40).report["tiles_placed"]

    tileset.write(tmp_path / "t.tds")
    assert vantrel.Tileset.read(tmp_path / "t.tds") == tileset
    for form, name, keep_names in (("xgrow", "t.tiles", True), ("stxg", "t.yaml", which == "scratch")):
        vantrel.export(tileset, form, tmp_path / name)
        back = vantrel.Tileset.read(tmp_path / name)
        assert canonical(back, keep_names) == canonical(tileset, keep_names), form
        again = vantrel.simulate(back, box=40)
        assert again.report["tiles_placed"] == run.report["tiles_placed"], form
        if keep_names:
            assert relative_assembly(again) == assembly, form


def test_changes_return_new_tilesets():
    tileset = square_tileset()
    weaker = tileset.change_glue("c", strength=0)
    assert [t.north for t in weaker][1] == ("c", 0) and tileset[1].north == ("c", 1)
    assert vantrel.simulate(weaker).report["tiles_placed"] == 5  # M needs c and r: only row and column grow
    renamed = tileset.change_glue("r", new_label="q")
    assert renamed[5].west == ("q", 1) and vantrel.simulate(renamed).report["tiles_placed"] == 9
    assert len(tileset.without("M")) == 5 and vantrel.simulate(tileset.without("M")).report["tiles_placed"] == 5
    seed = tileset[0].replace(name="S2", color="RGB(0,0,255)")
    swapped = tileset.replace("S", seed)
    assert swapped.seeds == [("S2", 0, 0)] and swapped[0].color == "RGB(0,0,255)"
    assert vantrel.simulate(square_tileset(temperature=1)).report["temperature"] == 1
    assert vantrel.simulate(square_tileset(temperature=1), temperature=2).report["temperature"] == 2


def test_fractional_strengths_are_held_exactly_and_travel(tmp_path):
    """Strength 0.5 glues at temperature 1: two of them together hold a tile, one does not."""
    tileset = vantrel.Tileset([
        T("S", north=("n", 1), east=("e", 1)),
        T("N", south=("n", 1), east=("r", 0.5)),
        T("E", west=("e", 1), north=("c", 0.5)),
        T("M", south=("c", 0.5), west=("r", 0.5)),
    ], seeds=[("S", 0, 0)], temperature=1)
    assert tileset[1].east == ("r", 0.5) and tileset[0].north == ("n", 1)
    assert vantrel.simulate(tileset).report["tiles_placed"] == 4
    assert vantrel.simulate(tileset.change_glue("c", strength=0.4)).report["tiles_placed"] == 3
    with pytest.warns(UserWarning, match="temperature 1 is not kept"):
        tileset.write(tmp_path / "half.tds")
    assert vantrel.Tileset.read(tmp_path / "half.tds") == tileset
    assert pickle.loads(pickle.dumps(tileset)) == tileset
    assert vantrel.Tileset.from_dict(tileset.to_dict()) == tileset
    assert T("A", north=("g", 0.1)).north == ("g", 0.1)  # 0.1 as written, not its binary neighbour


def test_a_tileset_exports_at_its_own_temperature_and_the_tds_file_warns(tmp_path):
    """xgrow and stxg files carry the temperature and grow as the tileset does; a .tds file
    cannot hold it, which write() says before writing."""
    tileset = square_tileset(temperature=1)
    for fmt, name, line in (("xgrow", "t1.tiles", "\nT=1\n"), ("stxg", "t1.yaml", "\n  T: 1\n")):
        vantrel.export(tileset, fmt, tmp_path / name)
        assert line in (tmp_path / name).read_text()
        # At the file's own temperature 1 the inner tiles bind with one glue and grow on.
        run = vantrel.simulate(tmp_path / name, max_tiles=200)
        assert (run.report["temperature"], run.report["tiles_placed"]) == (1, 200)
        assert vantrel.simulate(tmp_path / name, temperature=2).report["tiles_placed"] == 9
    with pytest.warns(UserWarning, match="temperature 1 is not kept, as a .tds file holds none"):
        tileset.write(tmp_path / "t1.tds")
    assert vantrel.Tileset.read(tmp_path / "t1.tds") == tileset
    with warnings.catch_warnings():
        warnings.simplefilter("error")
        square_tileset().write(tmp_path / "t2.tds")  # the default temperature: no warning
        with pytest.raises(UserWarning):
            tileset.write(tmp_path / "t3.tds")
    assert not (tmp_path / "t3.tds").exists() and not (tmp_path / "t3.tdp").exists()


def test_dict_and_table_views():
    generated = vantrel.generate(vantrel.Shape([(0, 0), (0, 1), (1, 0)]))
    as_dict = generated.to_dict()
    assert as_dict["seeds"] == [["SEED", 7, 7]] and as_dict["glues"]  # some labels have two strengths
    assert vantrel.Tileset.from_dict(as_dict) == generated
    assert vantrel.Tileset.from_dict(yaml.safe_load(yaml.safe_dump(square_tileset().to_dict()))) == square_tileset()
    table = square_tileset().to_dataframe()
    assert list(table.columns[:5]) == ["name", "label", "color", "north", "north_strength"]
    assert table.loc[5, "label"] == "inner" and table.loc[0, "color"] == "RGB(255,0,0)"
    assert table["east"].isna().tolist() == [False, False, True, False, False, False]


def test_stxg_yaml_loaded_as_a_dict_is_the_tileset_the_reader_reads(tmp_path):
    generated = vantrel.generate(vantrel.Shape([(0, 0), (0, 1), (1, 0)]))
    vantrel.export(generated, "stxg", tmp_path / "L.yaml")
    from_yaml = vantrel.Tileset.from_dict(yaml.safe_load((tmp_path / "L.yaml").read_text()))
    assert from_yaml == vantrel.Tileset.read(tmp_path / "L.yaml")


@pytest.mark.parametrize("make, error, text", [
    (lambda: T("A", north=("x\nCREATE\nTILENAME EVIL", 1)), ValueError, "north label: holds a line end"),
    (lambda: T("A\0B"), ValueError, "name: holds a NUL byte"),
    (lambda: T(" A"), ValueError, "blank"),
    (lambda: T(""), ValueError, "name: is empty"),
    (lambda: T("A", east=("g", 2 ** 32 + 2)), ValueError, r"east strength: 4294967298 is out of range \(0 to"),
    (lambda: T("A", east=("g", -3)), ValueError, "east strength: -3 is out of range"),
    (lambda: T("A", east=("g", 1e-7)), ValueError, "east strength: 1e-07 has more decimal places than the six"),
    (lambda: T("A", east=("g", float("nan"))), ValueError, "east strength: nan is not a number"),
    (lambda: T("A", east=("g", -0.5)), ValueError, "east strength: -0.5 is out of range"),
    (lambda: T("A", east=("g", True)), TypeError, "east strength must be an int"),
    (lambda: T("A", east=("-99", 1)), ValueError, "no glue"),
    (lambda: T("A", east="g"), TypeError, "east must be None or a"),
    (lambda: T("A", color=(255, 0, 256)), ValueError, "color: 256 is out of range"),
    (lambda: vantrel.Tileset([T("A"), T("A")]), ValueError, r"tiles\[1\].name: 'A' is also the name of tiles\[0\]"),
    (lambda: vantrel.Tileset([T("A")], seeds=[("B", 0, 0)]), ValueError, "no tile type is named 'B'"),
    (lambda: vantrel.Tileset([T("A")], seeds=[("A", 2 ** 31, 0)]), ValueError, r"seeds\[0\] x: 2147483648 is out"),
    (lambda: vantrel.Tileset([T("A")], seeds=[("A", 0, 0), ("A", 0, 0)]), ValueError, "a second seed tile"),
    (lambda: vantrel.Tileset([T("A")], temperature=0), ValueError, "temperature: 0 is out of range"),
    (lambda: vantrel.Tileset(["A"]), TypeError, r"tiles\[0\] must be a TileType"),
    (lambda: square_tileset().without("S"), ValueError, "seed tile"),
    (lambda: square_tileset().change_glue("zz", strength=1), KeyError, "zz"),
    (lambda: square_tileset().change_glue("c", strength=-1), ValueError, "out of range"),
])
def test_refusals_name_the_field(make, error, text):
    with pytest.raises(error, match=text):
        make()
