"""The relative concentrations of a Tileset: read from xgrow and stxg files, grown with by the
kinetic model as vantrel-cli grows them, kept by every copy and change, written by the exports,
and refused when they are not numbers of at least 0."""

import concurrent.futures
import copy
import json
import pickle
import warnings

import numpy
import pytest

import vantrel

# Two tile types, A and B, carry the seed's glue eastward and compete for every position: with
# B's concentration 0 the line holds A alone. The seed's own concentration is 0 too, so that it
# never attaches west of a tile.
LINE = """tile edges matches {{N E S W}*}
num tile types=3
num binding types=1
tile edges={
{0 1 0 0}[0] % SEED
{0 1 0 1}[1.5] % A
{0 1 0 1}[0] % B
}
binding strengths={2}
size=64
seed=32,8,1
T=2
"""

KTAM = {"model": "ktam", "gmc": 15, "gse": 8, "max_tiles": 40, "random_seed": 5}
TIMING = ("seconds", "events_per_second", "memory_bytes")  # the wall clock's figures differ


@pytest.fixture
def line_file(tmp_path):
    path = tmp_path / "line.tiles"
    path.write_text(LINE)
    return path


def untimed(report):
    return {key: value for key, value in report.items() if key not in TIMING}


def tile_names(run):
    return {run.tile_names[t] for t in run.positions()[2].tolist()}


def test_a_kinetic_run_from_python_is_the_command_lines_run_of_the_file(line_file, tmp_path, cli):
    assert cli("simulate", line_file, "--model", "ktam", "--gmc", "15", "--gse", "8", "--max-tiles", "40",
               "--random-seed", "5", "--json", tmp_path / "r.json").returncode in (0, 1)
    expected = untimed(json.loads((tmp_path / "r.json").read_text()))
    assert expected["concentrations_from_file"]
    tileset = vantrel.Tileset.read(line_file)
    assert tileset.concentrations == [0.0, 1.5, 0.0]
    for what in (line_file, tileset, pickle.loads(pickle.dumps(tileset)), copy.deepcopy(tileset)):
        run = vantrel.simulate(what, **KTAM)
        # A Tileset held in memory names no input file.
        assert untimed(run.report) == dict(expected, input=expected["input"] if what == line_file else "")
        assert tile_names(run) == {"SEED", "A"}
    # They matter: with all 1, B competes and the run is another.
    even = vantrel.simulate(tileset.with_concentrations([1, 1, 1]), **KTAM)
    assert "B" in tile_names(even) and even.report["events"] != expected["events"]


def test_ktam_sweep_grows_with_the_concentrations_on_every_executor(line_file):
    tileset = vantrel.Tileset.read(line_file)
    sweep = dict(gmc=15, gse=8, runs=2, max_tiles=40, random_seed=5, per_run=True)
    table = vantrel.ktam_sweep(tileset, **sweep)
    single = vantrel.simulate(tileset, **KTAM).report
    assert table["events"][0] == single["events"] and table["mismatches"][0] == single["mismatches"]
    # A process pool gets the tileset by pickle.
    with concurrent.futures.ProcessPoolExecutor(2) as processes:
        assert vantrel.ktam_sweep(tileset, executor=processes, **sweep).equals(table)
    even = vantrel.ktam_sweep(tileset.with_concentrations([1, 1, 1]), **sweep)
    assert list(even["events"]) != list(table["events"])


def test_every_change_and_view_keeps_them(line_file, tmp_path):
    tileset = vantrel.Tileset.read(line_file)
    c = tileset.concentrations
    for again in (pickle.loads(pickle.dumps(tileset)), copy.copy(tileset), tileset.with_concentrations({})):
        assert again == tileset and again.concentrations == c
    assert tileset.with_concentrations({"A": 2}) != tileset
    assert tileset.with_concentrations({"A": 2, -1: 0.25}).concentrations == [0, 2, 0.25]
    assert tileset.with_concentrations(numpy.array([1, 2, 3])).concentrations == [1, 2, 3]
    assert tileset.without("B").concentrations == [0, 1.5]
    assert tileset.replace("A", tileset[1].replace(name="A2")).concentrations == c
    assert tileset.change_glue("1", new_label="g").concentrations == c
    assert vantrel.Tileset(list(tileset), seeds=tileset.seeds).concentrations == [1, 1, 1]  # a new tile's is 1
    assert vantrel.Tileset(list(tileset), seeds=tileset.seeds, concentrations={"A": 3}).concentrations == [1, 3, 1]
    assert list(tileset.to_dataframe()["concentration"]) == c
    as_dict = tileset.to_dict()
    assert [tile.get("stoic") for tile in as_dict["tiles"]] == [0, 1.5, 0]
    assert vantrel.Tileset.from_dict(as_dict) == tileset
    # Both exports write them as the command line's export of the file does, and read back.
    for fmt, name in (("xgrow", "x.tiles"), ("stxg", "x.yaml"), ("json", "x.json")):
        vantrel.export(tileset, fmt, tmp_path / name)
        assert vantrel.Tileset.read(tmp_path / name).concentrations == c, fmt
    # A .tds file holds none: said, not lost unseen.
    with pytest.warns(UserWarning, match="concentrations other than 1 are not kept"):
        tileset.write(tmp_path / "line.tds")
    with warnings.catch_warnings():
        warnings.simplefilter("error")
        tileset.with_concentrations([1, 1, 1]).write(tmp_path / "even.tds")
    # A state of eight items, from before tilesets had concentrations, loads with all 1.
    old = vantrel.Tileset.__new__(vantrel.Tileset)
    old.__setstate__(tileset.__getstate__()[:8])
    assert old.concentrations == [1, 1, 1] and old == tileset.with_concentrations([1, 1, 1])


def test_proofread_gives_every_tile_of_a_block_its_originals(tmp_path, cli):
    generated = vantrel.generate(vantrel.Shape([(0, 0), (0, 1), (1, 0)]))
    names = [t.name for t in generated]
    tileset = generated.with_concentrations([0.5 + i / 4 for i in range(len(generated))])
    proofread = tileset.proofread(2, box=20)
    of = dict(zip(names, tileset.concentrations))
    assert proofread.concentrations == [of[t.name.rsplit("[", 1)[0]] for t in proofread]
    # The command line's proofread of the tileset's xgrow export writes the same.
    vantrel.export(tileset, "xgrow", tmp_path / "L.tiles")
    assert cli("proofread", tmp_path / "L.tiles", "--block", "2", "--box", "20", "-o",
               tmp_path / "cli.tiles").returncode == 0
    vantrel.export(proofread, "xgrow", tmp_path / "py.tiles")
    assert vantrel.Tileset.read(tmp_path / "py.tiles") == vantrel.Tileset.read(tmp_path / "cli.tiles")


@pytest.mark.parametrize("given, error, text", [
    ([1, 2], ValueError, r"concentrations: 2 values for 3 tile types"),
    ({"Q": 1}, ValueError, "concentrations: no tile type is named 'Q'"),
    ({3: 1}, ValueError, "concentrations: 3 is not a tile type's index"),
    ({"A": -1}, ValueError, r"concentrations\['A'\]: the concentration '-1' is negative"),
    ([1, float("nan"), 1], ValueError, r"concentrations\[1\]: the concentration 'nan' is not a number"),
    ({"A": float("inf")}, ValueError, "the concentration 'inf' is not a number"),
    ({"A": 10 ** 400}, ValueError, "the concentration '10000000000000000000...' is not a number"),
    ({"A": 5e-324}, ValueError, r"the concentration '5e-324' is too small to be held \(0, or 2.2250738585072014e-308 at least\)"),
    ([1, True, 1], TypeError, r"concentrations\[1\] must be an int or a float, not bool"),
    ({"A": "2"}, TypeError, "must be an int or a float, not str"),
    ("abc", TypeError, "concentrations must be a list of numbers or a dict"),
])
def test_bad_concentrations_are_refused_naming_the_entry(line_file, given, error, text):
    tileset = vantrel.Tileset.read(line_file)
    with pytest.raises(error, match=text):
        tileset.with_concentrations(given)
    with pytest.raises(error, match=text):
        vantrel.Tileset(list(tileset), concentrations=given)


def test_a_pickled_state_with_bad_concentrations_is_refused(line_file):
    state = vantrel.Tileset.read(line_file).__getstate__()
    for bad, text in [([1.0], "concentrations: 1 values for 3 tile types"),
                      ([1.0, -0.5, 1.0], r"concentrations\[1\]: the concentration '-0.5' is negative"),
                      ([1.0, float("inf"), 1.0], "'inf' is not a number"),
                      ([1.0, b"1", 1.0], "a concentration must be a float"),
                      ((1.0, 1.0, 1.0), "the concentrations must be a list")]:
        loaded = vantrel.Tileset.__new__(vantrel.Tileset)
        with pytest.raises(ValueError, match=text):
            loaded.__setstate__(state[:8] + (bad,))
