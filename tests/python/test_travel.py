"""Objects that travel: every class pickles and copies (to a process pool, a cluster, a cache on
disk), damaged pickled state is refused with a clear error, the immutable classes compare and
hash by value, and a Tileset slices and tells its base."""

import concurrent.futures
import copy
import json
import pickle

import numpy as np
import pytest

import vantrel
from conftest import SOURCE_DIR

L = [(0, 0), (0, 1), (1, 0)]


@pytest.fixture(scope="module")
def tileset():
    return vantrel.generate(vantrel.Shape(L))


@pytest.fixture(scope="module")
def run():
    return vantrel.simulate(vantrel.Shape(L), stages=4)


def round_trips(value):
    return [pickle.loads(pickle.dumps(value, protocol)) for protocol in (2, pickle.HIGHEST_PROTOCOL)] + \
        [copy.copy(value), copy.deepcopy(value)]


def test_values_pickle_and_copy_equal(tileset, tmp_path):
    shape = vantrel.Shape([(0, 0), (0, -1), (-1, 0), (-1, -1)])
    validation = vantrel.validate(shape)
    tileset.write(tmp_path / "L.tds", tmp_path / "L.tdp")
    read = vantrel.Tileset.read(tmp_path / "L.tds", tmp_path / "L.tdp")
    for value in (shape, tileset, tileset[5], validation, read):
        for other in round_trips(value):
            assert other is not value and type(other) is type(value)
            assert other == value and hash(other) == hash(value)
    for other in round_trips(tileset):
        assert (other.quadrant, other.base, other.seeds, other.messages) == \
            (tileset.quadrant, tileset.base, tileset.seeds, tileset.messages)
        other.write(tmp_path / "a.tds", tmp_path / "a.tdp")
        tileset.write(tmp_path / "b.tds", tmp_path / "b.tdp")
        assert (tmp_path / "a.tds").read_bytes() == (tmp_path / "b.tds").read_bytes()
    for other in round_trips(read):
        assert other.quadrant is None and other.base is None and other.seeds == read.seeds


def test_tilesets_compare_by_what_their_files_hold(tileset, tmp_path):
    tileset.write(tmp_path / "L.tds")
    read = vantrel.Tileset.read(tmp_path / "L.tds")
    assert read == tileset and hash(read) == hash(tileset)  # generated and read back: equal
    assert vantrel.generate(vantrel.Shape([(0, 0), (0, -1), (-1, 0)])) != tileset  # turned tiles differ
    assert vantrel.generate(vantrel.Shape(L)) == tileset
    assert len({tileset, read, vantrel.generate(vantrel.Shape(L))}) == 1
    assert tileset != "L" and tileset[0] != tileset[1] and tileset[0] == read[0]
    assert vantrel.Shape(L) == vantrel.Shape(reversed(L)) and hash(vantrel.Shape(L)) == hash(vantrel.Shape(L[::-1]))
    assert {vantrel.Shape(L): 1}[vantrel.Shape([(1, 0), (0, 0), (0, 1)])] == 1
    assert vantrel.Shape(L) != vantrel.Shape(L[:2])


def test_tileset_slices_and_base(tileset):
    items = list(tileset)
    assert tileset[1:3] == items[1:3]
    assert tileset[::-50] == items[::-50] and tileset[-2:] == items[-2:] and tileset[5:2] == []
    assert tileset[-1] == items[-1]
    assert (tileset.base, tileset.quadrant) == (2, 1)
    carpet = vantrel.generate(SOURCE_DIR / "examples" / "carpet.pts")
    assert carpet.base == 3
    with pytest.raises(TypeError):
        tileset["a"]
    with pytest.raises(ValueError):
        tileset[::0]


def test_simulation_pickles_its_report_and_on_request_its_assembly(run):
    plain = pickle.loads(pickle.dumps(run))
    assert (plain.report, plain.text, plain.exit_status, plain.tile_names) == \
        (run.report, run.text, run.exit_status, run.tile_names)
    assert repr(plain) == repr(run)
    with pytest.raises(ValueError, match="pickle_positions"):
        plain.positions()

    run.pickle_positions = True
    try:
        kept = pickle.loads(pickle.dumps(run))
    finally:
        run.pickle_positions = False
    for other in (kept, copy.deepcopy(run), copy.copy(run)):
        assert other.report == run.report
        for a, b in zip(other.positions(), run.positions()):
            assert np.array_equal(a, b) and a.dtype == b.dtype
        assert np.array_equal(other.grid(), run.grid())
        assert np.array_equal(other.picture(), run.picture()) and np.array_equal(other.picture(40), run.picture(40))
    assert kept.pickle_positions  # pickled again, it keeps them again
    assert np.array_equal(pickle.loads(pickle.dumps(kept)).grid(), run.grid())


def damaged(value, change):
    """The pickle of value with its state changed by change(state)."""
    function, args, state = value.__reduce_ex__(2)[:3]
    return function, args, change(state)


@pytest.mark.parametrize("make,change,message", [
    (lambda t, r: t, lambda s: s[:5], "tuple of 6"),
    (lambda t, r: t, lambda s: (s[0], [(b"SEED", 7, 7, 10 ** 6)]) + s[2:], "seed's tile type"),
    (lambda t, r: t, lambda s: (s[0][:1] + [("x",) + s[0][1][1:]],) + s[1:], "label must be bytes"),
    (lambda t, r: t, lambda s: s[:3] + (9,) + s[4:], "quadrant"),
    (lambda t, r: t[0], lambda s: s[:3] + ((None, None, None),), "tuple of 4"),
    (lambda t, r: vantrel.validate(vantrel.Shape(L)), lambda s: (s[0], 0, s[2]), "quadrant"),
    (lambda t, r: r, lambda s: (b"not json",) + s[1:], "report"),
    (lambda t, r: r, lambda s: s[:4] + ((np.array([0, 1]), np.array([0, 0]), np.array([0, 10 ** 6]), s[3], []),),
     r"positions\[1\] tile type: 1000000 is out of range"),
    (lambda t, r: r, lambda s: s[:4] + ((np.array([1, 0]), np.array([0, 0]), np.array([0, 0]), s[3], []),),
     "by rows"),
    (lambda t, r: r, lambda s: s[:4] + ((np.array([0]), np.array([0, 0]), np.array([0]), s[3], []),), "different lengths"),
])
def test_damaged_state_is_refused(tileset, run, make, change, message):
    run.pickle_positions = True
    try:
        value = make(tileset, run)
        function, args, state = damaged(value, change)
    finally:
        run.pickle_positions = False
    other = function(*args)
    with pytest.raises((ValueError, TypeError), match=message):
        other.__setstate__(state)


def with_side(state, tile=1, side=0, label=None, strength=None):
    """A Tileset state whose tile's side has another label or strength."""
    tiles = list(state[0])
    fields = list(tiles[tile])
    sides = list(fields[5])
    old = sides[side]
    sides[side] = (old[0] if label is None else label, old[1] if strength is None else strength, old[2])
    fields[5] = tuple(sides)
    tiles[tile] = tuple(fields)
    return (tiles,) + state[1:]


def with_name(state, tile, name):
    tiles = list(state[0])
    tiles[tile] = tiles[tile][:4] + (name,) + tiles[tile][5:]
    return (tiles,) + state[1:]


def with_report(state, **fields):
    report = json.loads(state[0])
    report.update(fields)
    return (json.dumps(report).encode(),) + state[1:]


def assembly(state, xs, ys, types=None, report=None):
    """A Simulation state with the saved assembly at xs, ys (tile type 0 unless types) and its
    report's count and box made to agree (or given as report)."""
    xs, ys = np.asarray(xs), np.asarray(ys)
    types = np.zeros(len(xs), np.int32) if types is None else np.asarray(types)
    box = {"min_x": int(xs.min()), "min_y": int(ys.min()), "max_x": int(xs.max()), "max_y": int(ys.max())}
    state = with_report(state, **(report or {"tiles_placed": len(xs), "bounding_box": box}))
    return state[:4] + ((xs, ys, types, state[3][:0] + [b""] * len(state[3]), []),)


@pytest.mark.parametrize("which,change,message", [
    ("tileset", lambda s: with_side(s, strength=2 ** 32 + 2), r"glue strength: 4294967298 is out of range \(0 to 1073741824\)"),
    ("tileset", lambda s: with_side(s, strength=2 ** 31), "2147483648 is out of range"),
    ("tileset", lambda s: with_side(s, strength=2 ** 40), "1099511627776 is out of range"),
    ("tileset", lambda s: with_side(s, strength=-1), "-1 is out of range"),
    ("tileset", lambda s: with_side(s, strength=2.0), "glue strength must be an int"),
    ("tileset", lambda s: with_side(s, label=b"x\nCREATE\nTILENAME EVIL"), r"tiles\[1\].north label: holds a line end"),
    ("tileset", lambda s: with_name(s, 2, b"A\0B"), r"tiles\[2\].name: holds a NUL byte"),
    ("tileset", lambda s: with_name(s, 0, b"EVIL"), r"seeds\[0\]: the name 'SEED' is not the name of its tile type"),
    ("tileset", lambda s: (s[0], [(b"SEED", 2 ** 40, 7, 0)]) + s[2:], r"seeds\[0\] x: 1099511627776 is out of range"),
    ("tileset", lambda s: s[:6] + (-2,), "temperature: -2 is out of range"),
    ("type", lambda s: s[:3] + (((b"g", 2 ** 32), (None, 0), (None, 0), (None, 0)),), "4294967296 is out of range"),
    ("type", lambda s: (b"A\nB",) + s[1:], "name: holds a line end"),
    ("shape", lambda s: ([(0.5, 0)],), r"Shape: points: .*integers"),
    ("shape", lambda s: ([(2 ** 40, 0)],), "Shape: points: .*out of range"),
    ("validation", lambda s: (-1,) + s[1:], "tile_count: -1 is out of range"),
    ("validation", lambda s: (10 ** 12,) + s[1:], "tile_count: 1000000000000 is out of range"),
    ("validation", lambda s: (True,) + s[1:], "must be an int"),
    ("run", lambda s: assembly(s, np.array([6.5, 7.5]), [6, 6]), "array of integers, not of dtype float64"),
    ("run", lambda s: assembly(s, [6, 7], [6, 6], report={"tiles_placed": 9999}), "2 positions where the report has 9999"),
    ("run", lambda s: with_report(s, tiles_placed=-5), "tiles_placed: -5 is out of range"),
    ("run", lambda s: assembly(s, [6, 2 ** 31], [6, 6]), "x: 2147483648 is out of range"),
    ("run", lambda s: s[:3] + (s[3][:-1],) + s[4:], "names where the report has"),
    ("run", lambda s: s[:2] + (7,) + s[3:], "exit_status: 7 is out of range"),
])
def test_hostile_state_is_refused_naming_the_field(tileset, run, which, change, message):
    value = {"tileset": tileset, "type": tileset[1], "validation": vantrel.validate(vantrel.Shape(L)), "run": run,
             "shape": vantrel.Shape(L)}[which]
    run.pickle_positions = True
    try:
        function, args, state = damaged(value, change)
    finally:
        run.pickle_positions = False
    with pytest.raises(ValueError, match=message):
        function(*args).__setstate__(state)


def test_a_far_spread_assembly_is_refused_by_grid_not_allocated(run):
    run.pickle_positions = True
    try:
        function, args, state = damaged(run, lambda s: assembly(s, [0, 10 ** 9], [0, 0]))
    finally:
        run.pickle_positions = False
    far = function(*args)
    far.__setstate__(state)  # a legal assembly in the simulator's reach
    assert [a.tolist() for a in far.positions()[:2]] == [[0, 10 ** 9], [0, 0]]
    with pytest.raises(ValueError, match="too many for one array; use positions()"):
        far.grid()


def test_functions_and_objects_cross_a_process_pool(tileset):
    shapes = [vantrel.Shape(L), vantrel.Shape([(0, 0), (1, 0), (0, 1), (1, 1)])]
    with concurrent.futures.ProcessPoolExecutor(max_workers=2) as pool:
        assert list(pool.map(vantrel.validate, shapes)) == [vantrel.validate(s) for s in shapes]
        assert pool.submit(vantrel.generate, shapes[0]).result() == tileset
        run = pool.submit(vantrel.simulate, tileset).result()
        assert run.report["tiles_placed"] == vantrel.simulate(tileset).report["tiles_placed"]
        assert pool.submit(len, tileset).result() == len(tileset)


def test_simulations_compare_by_report_and_assembly(run):
    again = vantrel.simulate(vantrel.Shape(L), stages=4)
    assert again == run and hash(again) == hash(run)  # their timing fields differ
    function, args, state = damaged(run, lambda s: with_report(s, seconds=123.0, attachments_per_second=1.0))
    slower = function(*args)
    slower.__setstate__(state)
    assert slower == run and slower.report["seconds"] == 123.0
    function, args, state = damaged(run, lambda s: with_report(s, competitions=1))
    other = function(*args)
    other.__setstate__(state)
    assert other != run
    assert vantrel.simulate(vantrel.Shape(L), stages=3) != run
    assert pickle.loads(pickle.dumps(run)) == run  # without its assembly: the reports agree
    run.pickle_positions = True
    try:
        function, args, state = damaged(run, lambda s: s[:4] + ((s[4][0], s[4][1], np.zeros_like(s[4][2]),
                                                                  s[4][3], s[4][4]),))
        kept = pickle.loads(pickle.dumps(run))
    finally:
        run.pickle_positions = False
    other = function(*args)
    other.__setstate__(state)  # every tile made a SEED: the report alone cannot tell
    assert kept == run and other != run and other != kept
    assert run != "run" and run != vantrel.generate(vantrel.Shape(L))
