"""Tilesets with fractional strengths, a glue interaction and a double tile, read from an xgrow
file: simulated in memory as from the file, exported to the formats that hold them, and refused
where a format or a pickle cannot keep them."""

import copy
import pickle

import pytest

import vantrel

# SEED with C above it; the north-south double tile T over B binds SEED's glue 2 (1.5) and C's
# glue 3 through the interaction g(3,5) (1): exactly the temperature, 2.5. X follows B.
RULES = """tile edges matches {{N E S W}*}
num tile types=5
num binding types=7
tile edges={
{1 2 0 0} % SEED
{0 3 1 0} % C
{0 0 4 5} % T
{4 7 0 2} % B
{0 0 0 7} % X
}
binding strengths={2.5 1.5 1 1 0.75 1 2.5}
g(3,5)=1
vdoubletile=3,4
size=64
seed=55,8,1
T=2.5
"""


@pytest.fixture
def rules_file(tmp_path):
    path = tmp_path / "rules.tiles"
    path.write_text(RULES)
    return path


def test_a_read_tileset_keeps_its_interactions_and_double_tiles(rules_file, tmp_path):
    tileset = vantrel.Tileset.read(rules_file)
    assert tileset[0].east == ("2", 1.5)
    # At the file's own temperature, 2.5, the unit binds with 2.5 only through the interaction
    # (1.5 without it, and C alone would follow SEED): five tiles, from the file or the Tileset.
    assert tileset.temperature == 2.5
    for what in (rules_file, tileset):
        run = vantrel.simulate(what)
        assert run.report["temperature"] == 2.5
        assert run.report["tiles_placed"] == 5
        xs, ys, _ = run.positions()
        assert set(zip(xs.tolist(), ys.tolist())) == {(8, 8), (8, 9), (9, 9), (9, 8), (10, 8)}
    assert vantrel.simulate(tileset, temperature=3).report["tiles_placed"] == 1
    vantrel.export(tileset, "stxg", tmp_path / "rules.yaml")
    assert "shape: V" in (tmp_path / "rules.yaml").read_text()


def test_the_kinetic_model_grows_the_double_tile(rules_file):
    # Near the irreversible limit of temperature 2.5 (Gmc 33 < 2.5 Gse = 35), stopped at the
    # aTAM assembly's five tiles: the same positions, the unit whole, no mismatch.
    for what in (rules_file, vantrel.Tileset.read(rules_file)):
        run = vantrel.simulate(what, model="ktam", gmc=33, gse=14, max_tiles=5, random_seed=2)
        assert run.report["tiles"] == 5
        assert run.report["mismatches"] == 0
        assert run.report["atam_comparison"]["differences"] == 0
        xs, ys, _ = run.positions()
        assert set(zip(xs.tolist(), ys.tolist())) == {(8, 8), (8, 9), (9, 9), (9, 8), (10, 8)}


def test_an_exact_decimal_temperature_is_taken_and_others_refused(rules_file):
    # Just above the file's 2.5 neither C (2.5) nor the unit (2.5) binds; just below, both do.
    for given, placed in ((2.500001, 1), (2.499999, 5), (3, 1), (2, 5)):
        run = vantrel.simulate(rules_file, temperature=given)
        assert (run.report["temperature"], run.report["tiles_placed"]) == (given, placed)
    made = vantrel.Tileset(list(vantrel.Tileset.read(rules_file)), seeds=[("SEED", 0, 0)], temperature=2.500001)
    assert made.temperature == 2.500001
    assert vantrel.simulate(made).report["tiles_placed"] == 1
    for bad, error, text in ((2.0000001, ValueError, "temperature: 2.0000001 has more decimal places"),
                             (float("nan"), ValueError, "temperature: nan is not a number"),
                             (0.5, ValueError, r"temperature: 0.5 is out of range \(1 to 2147483647\)"),
                             ("2.5", TypeError, "temperature must be an integer")):
        with pytest.raises(error, match=text):
            vantrel.simulate(rules_file, temperature=bad)
    with pytest.raises(ValueError, match="temperature: 2.0000001 has more decimal places"):
        vantrel.Tileset(list(made), temperature=2.0000001)


def test_formats_and_pickles_that_cannot_keep_them_refuse(rules_file, tmp_path):
    tileset = vantrel.Tileset.read(rules_file)
    with pytest.raises(ValueError, match="which a .tds file cannot hold"):
        tileset.write(tmp_path / "rules.tds")
    assert not (tmp_path / "rules.tds").exists()


def test_pickles_and_copies_keep_the_rules_and_check_them(rules_file):
    tileset = vantrel.Tileset.read(rules_file)
    plain = vantrel.Tileset(list(tileset), seeds=tileset.seeds)  # the same tiles without rules
    assert plain != tileset
    for again in (pickle.loads(pickle.dumps(tileset)), copy.copy(tileset), copy.deepcopy(tileset)):
        assert again == tileset
        assert vantrel.simulate(again, temperature=2.5).report["tiles_placed"] == 5
    assert vantrel.simulate(plain, temperature=2.5).report["tiles_placed"] == 2  # SEED and C only
    state = tileset.__getstate__()
    # A state of seven items, from before tilesets had rules, loads without any.
    old = vantrel.Tileset.__new__(vantrel.Tileset)
    old.__setstate__(state[:7])
    assert old == plain and old.temperature == 2.5
    interactions, doubles = state[7]
    (first, second, strength), = interactions
    for rules, text in [
        (([(first, second, -1)], doubles), r"interactions\[0\] strength: -1 is out of range"),
        (([(first, second, 2 ** 40)], doubles), "1099511627776 is out of range"),
        (([(first, second, 1.5)], doubles), "strength must be an int"),
        (([(first, b"x\nCREATE", strength)], doubles), r"interactions\[0\] second: holds a line end"),
        (([(first, first, strength)], doubles), "itself"),
        ((interactions * 2, doubles), "pair"),
        ((interactions, [(2, 5, 1)]), "double tile's second half: 5 is out of range"),
        ((interactions, [(2, 3, 2)]), "double tile's shape: 2 is out of range"),
        ((interactions, doubles + [(3, 4, 0)]), "already half of double tile 1"),
        ((interactions,), "expected a tuple of 2 items"),
    ]:
        bad = vantrel.Tileset.__new__(vantrel.Tileset)
        with pytest.raises(ValueError, match=text):
            bad.__setstate__(state[:7] + (rules,))
