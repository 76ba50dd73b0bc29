# The part of the vantrel module written in Python: tables (pandas when installed), plots
# (matplotlib when installed) and sweeps through any concurrent.futures-style executor. It is
# compiled into the extension and run in the module's namespace when the module is imported, so
# these functions are vantrel.validate_many, vantrel.sweep, ... and pickle by reference (a worker
# process that imports vantrel finds them). Names that are not part of the module's interface
# start with an underscore.

import functools as _functools
import numbers as _numbers
import re as _re

import numpy as _numpy  # imported once here, so that no call imports it later from a thread


def _travelling(function):
    """function wrapped in a Python function of the same name, docstring and signature. A
    function of the extension cannot be pickled (pickle finds no module to look it up in), so
    pool.map(vantrel.validate, shapes) would fail; its wrapper pickles by reference."""

    @_functools.wraps(function)
    def wrapper(*args, **kwargs):
        return function(*args, **kwargs)

    wrapper.__qualname__ = function.__name__  # the extension's says "PyCapsule.<name>"
    return wrapper


validate = _travelling(validate)
count_tile_types = _travelling(count_tile_types)
generate = _travelling(generate)
render = _travelling(render)
export = _travelling(export)
simulate = _travelling(simulate)
robustness = _travelling(robustness)


def _table(columns):
    """A table of equal-length columns: a pandas DataFrame when pandas is installed, otherwise a
    list of one dict per row. Integer columns that hold None become pandas' nullable Int64."""
    try:
        import pandas
    except ImportError:
        names = list(columns)
        return [dict(zip(names, row)) for row in zip(*columns.values())]
    frame = {}
    for name, values in columns.items():
        if name in ("tile_count", "tiles_placed"):
            frame[name] = pandas.array(values, dtype="Int64")
        elif name == "matches":
            frame[name] = pandas.array(values, dtype="boolean")
        else:
            frame[name] = values
    return pandas.DataFrame(frame, columns=list(columns))


def validate_many(shapes, quadrants=None, progress=None):
    """Checks many shapes as validate() does, in one call: the checks run in C++ with the GIL
    released, so a batch of thousands costs a fraction of as many validate() calls, and threads
    can run batches side by side.

    shapes: an iterable of Shape objects, iterables of (x, y) pairs or .pts paths.
    quadrants: None (each shape's own), one quadrant 1..4 for all, or one (or None) per shape.
    progress: None or a callable progress(done, total), called between checks at most every 0.1 s
    and once at the end; an exception it raises stops the batch.

    Returns one row per shape, in order, with the columns quadrant, legal, tile_count (None when
    not legal), failure (the failure's message line, as InvalidFractal would give it; None
    when legal) and failure_code (its short code, InvalidFractal's code: "not_connected",
    "no_origin", ...; None when legal): a pandas DataFrame when pandas is installed, otherwise a list of dicts. The tile
    counts are those of validate() and count_tile_types().

    >>> table = vantrel.validate_many([[(0, 0), (0, 1), (1, 0)], [(0, 0), (2, 0)]])
    >>> table[["legal", "tile_count", "failure_code"]].values.tolist()
    [[True, 333, None], [False, <NA>, 'not_square']]
    """
    return _table(_validate_many(shapes, quadrants, progress))


def _drawing(side, mask, quadrant):
    """The points of a sweep's drawing: bit i of mask is cell (i % side, i // side) of quadrant
    1, with the signs of the quadrant's x and y."""
    sx, sy = {1: (1, 1), 2: (1, -1), 3: (-1, -1), 4: (-1, 1)}[quadrant]
    return [(sx * (i % side), sy * (i // side)) for i in range(side * side) if mask >> i & 1]


def drawing(side, mask, quadrant=1):
    """The Shape of the sweep's drawing mask in the side x side square, turned into quadrant:
    bit i of mask is cell (i % side, i // side) of quadrant 1, and quadrants 2, 3 and 4 negate
    y, both and x. side is 1 to 7 and mask 1 to 2^(side * side) - 1 (the sweep's masks);
    anything else raises ValueError (TypeError for a non-integer).

    >>> vantrel.drawing(2, 0b0111).points
    [(0, 0), (1, 0), (0, 1)]
    >>> vantrel.drawing(2, 0b0111, quadrant=3).points
    [(0, 0), (-1, 0), (0, -1)]
    """
    for name, value in (("side", side), ("mask", mask), ("quadrant", quadrant)):
        if not isinstance(value, int) or isinstance(value, bool):
            raise TypeError(f"{name} must be an int, not {type(value).__name__}")
    if not 1 <= side <= 7:
        raise ValueError(f"side must be 1 to 7, not {side}")
    if not 1 <= mask < 1 << (side * side):
        raise ValueError(f"mask must be 1 to 2 ** {side * side} - 1 for side {side}, not {mask}")
    if quadrant not in (1, 2, 3, 4):
        raise ValueError(f"quadrant must be 1, 2, 3 or 4, not {quadrant}")
    return Shape(_drawing(side, mask, quadrant))


def _sweep_chunk(task):
    """One task of sweep(): the columns for masks [start, stop) of the side in the quadrants,
    with the fractal check of the legal ones when stage is not None."""
    side, start, stop, quadrants, stage = task
    columns = _validate_range(side, start, stop, list(quadrants))
    columns["cells"] = [bin(mask).count("1") for mask in columns["mask"]]
    if stage is not None:
        matches, placed = [], []
        for mask, quadrant, legal in zip(columns["mask"], columns["quadrant"], columns["legal"]):
            if not legal:
                matches.append(None)
                placed.append(None)
                continue
            run = simulate(Shape(_drawing(side, mask, quadrant)), quadrant=quadrant, stages=stage)
            matches.append(bool(run.report["fractal_check"]["passed"]))
            placed.append(run.report["tiles_placed"])
        columns["matches"] = matches
        columns["tiles_placed"] = placed
    return columns


def _progress_bar(progress, total):
    """An update(n) function for sweep()'s progress: a tqdm bar for True, the callable's
    progress(done, total) for a callable, nothing for None or False."""
    if progress is None or progress is False:
        return lambda n: None, lambda: None
    if progress is True:
        try:
            from tqdm.auto import tqdm  # a widget in a notebook, text in a terminal
        except ImportError as error:
            raise ImportError("progress=True draws a tqdm bar: install tqdm (Debian's python3-tqdm)") from error
        bar = tqdm(total=total, unit="drawing", unit_scale=True)
        return bar.update, bar.close
    if not callable(progress):
        raise TypeError("progress must be None, True (a tqdm bar) or a callable progress(done, total)")
    done = [0]

    def update(n):
        done[0] += n
        progress(done[0], total)

    return update, lambda: None


def sweep(side=3, quadrants=(1, 2, 3, 4), executor=None, chunksize=None, stage=None, progress=None):
    """Checks every drawing of the side x side square (every non-empty subset: 2^(side * side)
    - 1 of them) in each of quadrants, as validate() does, and gives one row per drawing and
    quadrant, ordered by mask, then by quadrant as given.

    The drawings are numbered by masks: bit i of mask is cell (i % side, i // side) of quadrant
    1, and the drawing of quadrant 2, 3 or 4 negates y, both or x (drawing(side, mask, quadrant)
    gives the Shape). The work is cut into tasks of chunksize masks (by default about 4096
    checks a task, 1024 with stage), each checked in C++ in one call, and run by executor: None
    runs them here;
    any concurrent.futures-style executor with map(fn, iterable) runs them there
    (ProcessPoolExecutor, ThreadPoolExecutor, Dask's Client.get_executor(); a Dask Client is
    taken as its executor). Every worker must be able to import vantrel.

    stage: when given, each legal drawing's tileset is also grown with simulate(stages=stage) and
    checked against the fractal (stage 1 is the drawing itself): columns matches and tiles_placed.
    progress: True for a tqdm bar, or a callable progress(done, total) called as tasks finish.

    Returns the columns mask, quadrant, legal, tile_count, failure, failure_code and cells (the
    drawing's number of points), and matches and tiles_placed with stage: a pandas DataFrame when pandas
    is installed, otherwise a list of dicts. side is 1 to 5; the table of side 5 has 134 million
    rows, which takes tens of GB while it is built: sweep fewer quadrants at a time there.

    >>> table = vantrel.sweep(3)
    >>> len(table), int(table.legal.sum())
    (2044, 64)
    >>> table[table.legal].tile_count.min()
    333
    """
    # Side 6 has 68,719,476,735 drawings: a table of them could not be held in memory.
    if not isinstance(side, int) or isinstance(side, bool) or not 1 <= side <= 5:
        raise ValueError("side must be an int from 1 to 5")
    quadrants = tuple(quadrants)
    if not quadrants or any(q not in (1, 2, 3, 4) for q in quadrants):
        raise ValueError("quadrants must be some of 1, 2, 3 and 4")
    masks = (1 << (side * side)) - 1
    if chunksize is None:
        # Simulations make a task's cost uneven (only legal drawings are grown): smaller tasks
        # then keep the workers evenly busy.
        chunksize = max(1, (4096 if stage is None else 1024) // len(quadrants))
    if not isinstance(chunksize, int) or chunksize < 1:
        raise ValueError("chunksize must be a positive int")
    tasks = [(side, start, min(start + chunksize, masks + 1), quadrants, stage)
             for start in range(1, masks + 1, chunksize)]
    if hasattr(executor, "get_executor"):  # a Dask Client
        executor = executor.get_executor()
    results = map(_sweep_chunk, tasks) if executor is None else executor.map(_sweep_chunk, tasks)
    update, close = _progress_bar(progress, masks * len(quadrants))
    columns = {}
    try:
        for part in results:
            for name, values in part.items():
                columns.setdefault(name, []).extend(values)
            update(len(part["mask"]))
    finally:
        close()
    order = ["mask", "quadrant", "cells", "legal", "tile_count", "failure", "failure_code"]
    if stage is not None:
        order += ["matches", "tiles_placed"]
    return _table({name: columns.get(name, []) for name in order})


def _ktam_run(task):
    """One run of ktam_sweep: simulate in the kinetic model, the report's figures as a row."""
    tileset, gmc, gse, run, seed, max_tiles, max_events, max_time, fission = task
    # Any real number the sweep was given (a NumPy float32 too) as simulate takes it; an int as it
    # is, so that one too large for a float is refused by simulate's own words.
    def real(value):
        return value if isinstance(value, (int, float)) else float(value)

    report = simulate(tileset, model="ktam", gmc=real(gmc), gse=real(gse), random_seed=seed, max_tiles=max_tiles,
                      max_events=max_events, max_time=max_time, fission=fission).report
    return {"gmc": gmc, "gse": gse, "run": run, "random_seed": seed, "tiles": report["tiles"],
            "events": report["events"], "simulated_seconds": report["simulated_seconds"],
            "growth_rate": report["growth_rate"], "mismatches": report["mismatches"],
            "mismatches_per_tile": report["mismatches_per_tile"],
            "differences_per_tile": report["atam_comparison"]["differences_per_tile"]}


def _number_list(value, name):
    if isinstance(value, (bool, _numpy.bool_)):
        raise TypeError(name + " must be a number or a list of numbers")
    if isinstance(value, _numbers.Real):
        return [value]
    values = list(value)
    if not values or any(isinstance(v, (bool, _numpy.bool_)) or not isinstance(v, _numbers.Real)
                         for v in values):
        raise TypeError(name + " must be a number or a non-empty list of numbers")
    return values


def ktam_sweep(tileset, gmc, gse, runs=4, max_tiles=10000, executor=None, random_seed=0, max_events=None,
               max_time=None, fission=False, per_run=False, progress=None):
    """Grows tileset in the kinetic model at every (gmc, gse) asked for, runs times each, and
    gives the figures of each point with their spread over the runs.

    tileset: what simulate() takes (a Tileset, a Shape, a tileset or shape file). gse: a number or
    a list; gmc: a number, a list (every pair of gmc and gse is grown), or a callable of gse
    (gmc=lambda gse: 2 * gse - 1 follows the line just below the irreversible limit). Run r of
    each point uses random seed random_seed + r. max_tiles, max_events, max_time and fission as
    for simulate(model="ktam"). The runs are independent tasks run by executor: None runs them
    here; any concurrent.futures-style executor with map(fn, iterable) runs them there
    (ProcessPoolExecutor, ThreadPoolExecutor; a Dask Client is taken as its executor).
    progress: True for a tqdm bar, or a callable progress(done, total).

    Returns one row per point, in the order of gse then gmc as given: gmc, gse, runs, and the
    mean and standard deviation over the runs (the column with "_std") of mismatches_per_tile,
    differences_per_tile (positions holding another tile than the aTAM assembly, per tile),
    growth_rate (tiles a simulated second), simulated_seconds and tiles; with per_run, one row a
    run instead. A pandas DataFrame when pandas is installed, otherwise a list of dicts.
    """
    gses = _number_list(gse, "gse")
    if callable(gmc):
        points = []
        for g in gses:
            m = gmc(g)
            if isinstance(m, bool) or not isinstance(m, _numbers.Real):
                raise TypeError("gmc(%r) must give a number, not %s" % (g, type(m).__name__))
            points.append((float(m), g))
    else:
        points = [(m, g) for g in gses for m in _number_list(gmc, "gmc")]
    if isinstance(runs, bool) or not isinstance(runs, _numbers.Integral):
        raise TypeError("runs must be an int, not " + type(runs).__name__)
    if runs < 1:
        raise ValueError("runs must be a positive int")
    runs = int(runs)
    if isinstance(random_seed, bool) or not isinstance(random_seed, _numbers.Integral):
        raise TypeError("random_seed must be an int, not " + type(random_seed).__name__)
    if random_seed < 0 or random_seed + runs - 1 > 2 ** 64 - 1:
        raise ValueError("random_seed must be from 0 to 2**64 - runs, so that every run's seed "
                         "(random_seed + 0 .. runs - 1) is one")
    tasks = [(tileset, m, g, r, random_seed + r, max_tiles, max_events, max_time, fission)
             for m, g in points for r in range(runs)]
    if hasattr(executor, "get_executor"):  # a Dask Client
        executor = executor.get_executor()
    results = map(_ktam_run, tasks) if executor is None else executor.map(_ktam_run, tasks)
    update, close = _progress_bar(progress, len(tasks))
    rows = []
    try:
        for row in results:
            rows.append(row)
            update(1)
    finally:
        close()
    names = ["gmc", "gse", "run", "random_seed", "tiles", "events", "simulated_seconds", "growth_rate",
             "mismatches", "mismatches_per_tile", "differences_per_tile"]
    if per_run:
        return _table({name: [row[name] for row in rows] for name in names})
    figures = ["mismatches_per_tile", "differences_per_tile", "growth_rate", "simulated_seconds", "tiles"]
    columns = {"gmc": [], "gse": [], "runs": []}
    for name in figures:
        columns[name] = []
        columns[name + "_std"] = []
    for i in range(0, len(rows), runs):
        group = rows[i:i + runs]
        columns["gmc"].append(group[0]["gmc"])
        columns["gse"].append(group[0]["gse"])
        columns["runs"].append(len(group))
        for name in figures:
            values = _numpy.array([row[name] for row in group], dtype=float)
            columns[name].append(float(values.mean()))
            columns[name + "_std"].append(float(values.std(ddof=1)) if len(values) > 1 else 0.0)
    return _table(columns)


def _pyplot():
    try:
        import matplotlib.pyplot
    except ImportError as error:
        raise ImportError("vantrel.show draws with matplotlib: install it (Debian's python3-matplotlib)") from error
    return matplotlib.pyplot


def show(what, ax=None, stage=1, quadrant=None, size=0, **imshow_options):
    """Draws with matplotlib and gives back the Axes (a new figure's when ax is None).

    what: a Simulation (its picture(size): north up, each tile in its colour, the seed red), a
    Shape (its stage of the growth preview, in the quadrant given or its own), a 2-D array (a
    stage from Shape.stage: rows go north, drawn black on white) or an RGB array (as picture()
    gives it). imshow_options go to Axes.imshow.
    """
    plt = _pyplot()
    if ax is None:
        _, ax = plt.subplots()
    if isinstance(what, Simulation):
        picture = what.picture(size)
        options = {"interpolation": "nearest"}
    else:
        if isinstance(what, Shape):
            what = what.stage(stage, quadrant)
        picture = _numpy.asarray(what)
        if picture.ndim == 3 and picture.shape[2] in (3, 4):
            options = {"interpolation": "nearest"}
        elif picture.ndim == 2:
            options = {"origin": "lower", "cmap": "Greys", "interpolation": "nearest"}
            if picture.dtype == bool:
                picture = picture.astype(_numpy.uint8)
                options.update(vmin=0, vmax=1)
        else:
            raise TypeError("show() takes a Simulation, a Shape, a 2-D stage array or an RGB array")
    options.update(imshow_options)
    ax.imshow(picture, **options)
    ax.set_xticks([])
    ax.set_yticks([])
    return ax


def _simulation_findings(self):
    """The first findings of each kind that the report keeps (report["problems"]; of a kinetic
    run its first mismatches and differences from the aTAM assembly), one row each with the
    columns kind, x, y, tile, other, side, value and text: a pandas DataFrame when pandas is
    installed, otherwise a list of dicts."""
    names = ["kind", "x", "y", "tile", "other", "side", "value", "text"]
    report = self.report
    if report.get("model") == "ktam":  # the first mismatches and differences from the aTAM assembly
        rows = [dict(error, kind="mismatch") for error in report["first_mismatches"]]
        rows += [dict(error, kind="atam_difference") for error in report["atam_comparison"]["first_differences"]]
    else:
        rows = [problem for kind in report["problems"].values() for problem in kind]
    return _table({name: [row.get(name) for row in rows] for name in names})


def _simulation_show(self, ax=None, size=0, **imshow_options):
    """Draws the assembly's picture(size) with matplotlib (see vantrel.show); gives the Axes."""
    return show(self, ax=ax, size=size, **imshow_options)


for _name, _function in (("findings", _simulation_findings), ("show", _simulation_show)):
    _function.__name__ = _name
    _function.__qualname__ = "Simulation." + _name
    setattr(Simulation, _name, _function)
del _name, _function


# ---- Tilesets made and changed in Python

_SIDES = ("north", "east", "south", "west")


def _tile_type_replace(self, **changes):
    """A copy of this tile type with the fields given changed: name, north, east, south, west
    (None or (label, strength)), color and label."""
    fields = {"name": self.name, "color": self.color, "label": self.label}
    fields.update(zip(_SIDES, (self.north, self.east, self.south, self.west)))
    unknown = set(changes) - set(fields)
    if unknown:
        raise TypeError(f"replace() got unknown fields: {', '.join(sorted(unknown))}")
    fields.update(changes)
    return TileType(**fields)


def _changed(tileset, types, seeds=None, concentrations=None):
    """A Tileset of types with tileset's seeds (or seeds), temperature and concentrations (or
    concentrations, one per type); none kept when all are 1."""
    if concentrations is None:
        concentrations = tileset.concentrations
    return Tileset(types, seeds=tileset.seeds if seeds is None else seeds, temperature=tileset.temperature or 2,
                   concentrations=None if all(c == 1 for c in concentrations) else concentrations)


def _index_of(tileset, which):
    """The index of the tile type named which (or at index which)."""
    if isinstance(which, int) and not isinstance(which, bool):
        if not -len(tileset) <= which < len(tileset):
            raise IndexError("tile type index out of range")
        return which % len(tileset)
    for index, tile_type in enumerate(tileset):
        if tile_type.name == which:
            return index
    raise KeyError(f"no tile type is named {which!r}")


def _tileset_without(self, which):
    """A new Tileset without the tile type named which (or at index which). A seed tile's type
    cannot be removed: ValueError."""
    index = _index_of(self, which)
    types = list(self)
    name = types.pop(index).name
    if any(seed[0] == name for seed in self.seeds):
        raise ValueError(f"{name!r} is a seed tile's type: replace the seeds first")
    concentrations = self.concentrations
    del concentrations[index]
    return _changed(self, types, concentrations=concentrations)


def _tileset_replace(self, which, tile_type):
    """A new Tileset with the tile type named which (or at index which) replaced by tile_type;
    seeds of the old type are seeds of the new one, and its concentration the new one's."""
    if not isinstance(tile_type, TileType):
        raise TypeError("replace() takes a TileType")
    index = _index_of(self, which)
    types = list(self)
    old = types[index].name
    types[index] = tile_type
    seeds = [(tile_type.name if name == old else name, x, y) for name, x, y in self.seeds]
    return _changed(self, types, seeds)


def _tileset_change_glue(self, label, new_label=None, strength=None):
    """A new Tileset in which every side with the glue label has new_label (when given) and the
    strength strength (when given, an int or a whole float). KeyError when no side has it."""
    found = False
    types = []
    for tile_type in self:
        sides = {}
        for side in _SIDES:
            glue = getattr(tile_type, side)
            if glue is not None and glue[0] == label:
                found = True
                sides[side] = (glue[0] if new_label is None else new_label, glue[1] if strength is None else strength)
        types.append(tile_type.replace(**sides) if sides else tile_type)
    if not found:
        raise KeyError(f"no side has the glue {label!r}")
    return _changed(self, types)


def _bond_names(tileset):
    """The stxg bonds of the tileset's glues, one per (label, strength) in order of first use:
    named by the label, or label@strength for a label's further strengths, each of those joined
    to the first by a glues entry [label, label@strength, smaller strength], as the stxg export
    writes a label used with several strengths."""
    bonds, names, first, glues = [], {}, {}, []
    for tile_type in tileset:
        for glue in tile_type.glues:
            if glue[0] is None or glue in names:
                continue
            label, strength = glue
            name = label if label not in first else f"{label}@{strength}"
            names[glue] = name
            bonds.append({"name": name, "strength": strength})
            if label in first:
                glues.append([label, name, min(first[label], strength)])
            else:
                first[label] = strength
    return bonds, names, glues


def _tileset_to_dict(self):
    """The tileset in the stxg structure, as plain lists and dicts: "tiles" (each with name,
    edges N, E, S, W as bond names or 0 for no glue, and color and label when it has them),
    "bonds" (name and strength; a label used with a second strength gets a bond
    "label@strength", joined to the label's first bond in "glues" as the stxg export joins
    them), "seeds" (Vantrel's own key: the seed tiles as [name, x, y]) and "xgrowargs"
    {"T": temperature} when the tileset has one; a tile whose relative concentration is not 1
    has it as "stoic".
    from_dict(to_dict()) gives an equal tileset.

    >>> t = vantrel.Tileset([vantrel.TileType("S", east=("a", 2)), vantrel.TileType("A", west=("a", 2))],
    ...                     seeds=[("S", 0, 0)])
    >>> t.to_dict()["tiles"]
    [{'name': 'S', 'edges': [0, 'a', 0, 0]}, {'name': 'A', 'edges': [0, 0, 0, 'a']}]
    >>> vantrel.Tileset.from_dict(t.to_dict()) == t
    True
    """
    bonds, names, glues = _bond_names(self)
    tiles = []
    for tile_type, concentration in zip(self, self.concentrations):
        tile = {"name": tile_type.name, "edges": [0 if glue[0] is None else names[glue] for glue in tile_type.glues]}
        if tile_type.color:
            tile["color"] = tile_type.color
        if tile_type.label:
            tile["label"] = tile_type.label
        if concentration != 1:
            tile["stoic"] = concentration
        tiles.append(tile)
    result = {"tiles": tiles, "bonds": bonds, "seeds": [list(seed) for seed in self.seeds]}
    if glues:
        result["glues"] = glues
    if self.temperature is not None:
        result["xgrowargs"] = {"T": self.temperature}
    return result


def _color_of(text):
    if isinstance(text, str) and len(text) == 7 and text[0] == "#":
        try:
            return tuple(int(text[i:i + 2], 16) for i in (1, 3, 5))
        except ValueError:
            pass
    return text


def _seeds_of_xgrowargs(args, count):
    """The seed of stxg's xgrowargs "seed" ("ROW,COL,TILE", [ROW, COL, TILE] or a list of them),
    as the stxg reader places it: x = COL, y = size - 1 - ROW (y = -ROW without a size)."""
    seed = args.get("seed")
    if seed is None:
        return []
    if isinstance(seed, str):
        seed = [int(part) for part in seed.split(",")]
    entries = seed if seed and isinstance(seed[0], (list, tuple, str)) else [seed]
    seeds = []
    for entry in entries:
        if isinstance(entry, str):
            entry = [int(part) for part in entry.split(",")]
        row, col, tile = entry
        if not 1 <= tile <= count:
            raise ValueError(f"xgrowargs.seed: tile {tile} is not one of the {count} tiles (numbered from 1)")
        size = args.get("size")
        seeds.append((tile - 1, col, size - 1 - row if size is not None else -row))
    return seeds


def _tileset_from_dict(data):
    """The Tileset of a dict in the stxg structure: to_dict()'s, or an stxg YAML file loaded as
    it is. Edges are bond names, bond numbers (from 1, in the order of "bonds") or 0 / None for no
    glue; a bond that "bonds" does not list has strength 1; tiles without a name are named tN;
    "#rrggbb" colours become RGB(r,g,b); a tile's "stoic" is its relative concentration (1 when
    absent). The seeds are "seeds" ([name, x, y]) or xgrowargs' "seed"; the temperature
    xgrowargs' "T" (default 2). "glues" between different bonds cannot be held: ValueError."""
    if not isinstance(data, dict) or "tiles" not in data:
        raise ValueError("from_dict() takes a dict with a \"tiles\" list")
    bonds = list(data.get("bonds") or [])
    by_name = {}
    for i, bond in enumerate(bonds):
        if not isinstance(bond, dict) or "name" not in bond:
            raise ValueError(f"bonds[{i}]: a bond needs a name")
        by_name[bond["name"]] = dict(bond, index=i)
    # Bonds joined by a glues entry share the label of the first listed, as the stxg reader
    # joins them; an entry of any strength but the smaller of the two cannot be held.
    for i, entry in enumerate(data.get("glues") or []):
        a, b, strength = entry
        if a not in by_name or b not in by_name:
            raise ValueError(f"glues[{i}]: joins a bond that bonds does not list")
        first, second = sorted((by_name[a], by_name[b]), key=lambda bond: bond["index"])
        if strength != min(first.get("strength", 1), second.get("strength", 1)):
            raise ValueError(f"glues[{i}]: only the smaller strength of the two bonds can be held")
        second["label"] = first.get("label", first["name"])
    bonds = [by_name[bond["name"]] for bond in bonds]

    def glue(edge, where):
        if edge is None or (isinstance(edge, int) and not isinstance(edge, bool) and edge == 0):
            return None
        if isinstance(edge, int) and not isinstance(edge, bool):
            if not 1 <= edge <= len(bonds):
                raise ValueError(f"{where}: bond number {edge} is not one of the {len(bonds)} bonds")
            bond = bonds[edge - 1]
        elif isinstance(edge, str):
            bond = by_name.get(edge, {"name": edge})
        else:
            raise ValueError(f"{where}: an edge is a bond name, a bond number or 0, not {edge!r}")
        return (bond.get("label", bond["name"]), bond.get("strength", 1))

    types, concentrations = [], []
    for i, tile in enumerate(data["tiles"]):
        if not isinstance(tile, dict) or "edges" not in tile:
            raise ValueError(f"tiles[{i}]: a tile needs its edges")
        edges = tile["edges"]
        if len(edges) != 4:
            raise ValueError(f"tiles[{i}].edges: four edges N, E, S, W, not {len(edges)}")
        sides = {side: glue(edge, f"tiles[{i}].edges[{k}]") for k, (side, edge) in enumerate(zip(_SIDES, edges))}
        types.append(TileType(str(tile.get("name", f"t{i + 1}")), color=_color_of(tile.get("color")),
                              label=tile.get("label", ""), **sides))
        stoic = tile.get("stoic")
        concentrations.append(1 if stoic is None else stoic)
    args = data.get("xgrowargs") or {}
    if "seeds" in data:
        seeds = [tuple(seed) for seed in data["seeds"]]
    else:
        seeds = [(types[tile].name, x, y) for tile, x, y in _seeds_of_xgrowargs(args, len(types))]
    return Tileset(types, seeds=seeds, temperature=args.get("T", 2),
                   concentrations=None if all(c == 1 for c in concentrations) else concentrations)


def _tileset_to_dataframe(self):
    """The tile types as a table, one row each in file order: name, label, color, for each side
    its glue label (None for no glue) and strength (north, north_strength, ...) and the relative
    concentration: a pandas DataFrame when pandas is installed, otherwise a list of dicts."""
    columns = {"name": [], "label": [], "color": []}
    for side in _SIDES:
        columns[side] = []
        columns[side + "_strength"] = []
    columns["concentration"] = self.concentrations
    for tile_type in self:
        columns["name"].append(tile_type.name)
        columns["label"].append(tile_type.label)
        columns["color"].append(tile_type.color)
        for side, (label, strength) in zip(_SIDES, tile_type.glues):
            columns[side].append(label)
            columns[side + "_strength"].append(strength)
    return _table(columns)


for _cls, _name, _function in ((TileType, "replace", _tile_type_replace), (Tileset, "without", _tileset_without),
                               (Tileset, "replace", _tileset_replace), (Tileset, "change_glue", _tileset_change_glue),
                               (Tileset, "to_dict", _tileset_to_dict), (Tileset, "to_dataframe", _tileset_to_dataframe)):
    _function.__name__ = _name
    _function.__qualname__ = _cls.__name__ + "." + _name
    setattr(_cls, _name, _function)
_tileset_from_dict.__name__ = "from_dict"
_tileset_from_dict.__qualname__ = "Tileset.from_dict"
Tileset.from_dict = staticmethod(_tileset_from_dict)
del _cls, _name, _function


# ---- Simulation equality

_TIMING_FIELDS = frozenset({"seconds", "attachments_per_second"})


def _untimed(value):
    """The report (or a part of it) without the fields that time the run."""
    if isinstance(value, dict):
        return {key: _untimed(item) for key, item in value.items() if key not in _TIMING_FIELDS}
    if isinstance(value, list):
        return [_untimed(item) for item in value]
    return value


def _assembly_or_none(simulation):
    try:
        return simulation.positions()
    except ValueError:  # unpickled without its assembly
        return None


def _simulation_eq(self, other):
    """Two runs are equal when their reports agree but for the fields that time them (seconds,
    attachments_per_second), with the same exit status and tile names, and, when both hold
    their assembly, the same tiles at the same positions."""
    if not isinstance(other, Simulation):
        return NotImplemented
    if self is other:
        return True
    if (self.exit_status, self.tile_names, _untimed(self.report)) != \
            (other.exit_status, other.tile_names, _untimed(other.report)):
        return False
    mine, theirs = _assembly_or_none(self), _assembly_or_none(other)
    if mine is None or theirs is None:
        return True
    return all(_numpy.array_equal(a, b) for a, b in zip(mine, theirs))


def _simulation_hash(self):
    import json
    return hash((self.exit_status, json.dumps(_untimed(self.report), sort_keys=True)))


Simulation.__eq__ = _simulation_eq
Simulation.__hash__ = _simulation_hash
_simulation_eq.__name__, _simulation_eq.__qualname__ = "__eq__", "Simulation.__eq__"
_simulation_hash.__name__, _simulation_hash.__qualname__ = "__hash__", "Simulation.__hash__"


# ---- How objects show themselves in Jupyter

def _picture_bytes(write):
    """The bytes of the PNG file write(path) makes, through a temporary file."""
    import os
    import tempfile
    handle, path = tempfile.mkstemp(suffix=".png", prefix="vantrel-")
    os.close(handle)
    try:
        write(path)
        with open(path, "rb") as picture:
            return picture.read()
    finally:
        os.remove(path)


def _shape_repr_png(self):
    """The drawing as a PNG picture, each cell a square of 256 // side pixels (at most 32; Jupyter
    shows it); None for a shape that has no picture (no points)."""
    if not len(self):
        return None
    xs = [x for x, _ in self.points]
    ys = [y for _, y in self.points]
    side = max(max(xs) - min(xs), max(ys) - min(ys)) + 1
    cell = max(1, min(32, 256 // side))
    try:
        return _picture_bytes(lambda path: render(self, 1, path, cell_size=cell))
    except (ValueError, OSError):
        return None


def _html(text):
    import html
    return html.escape(str(text), quote=True)


def _tileset_repr_html(self, rows=20):
    """The tile types as an HTML table (the first rows of them), with the seeds below."""
    head = "".join(f"<th>{name}</th>" for name in ("#", "name", "color", "north", "east", "south", "west"))
    body = []
    for index, tile_type in enumerate(self[:rows]):
        swatch = _html(tile_type.color)
        rgb = _re.fullmatch(r"RGB\((\d+),(\d+),(\d+)\)", tile_type.color)
        if rgb:
            swatch = f'<span style="background: rgb({",".join(rgb.groups())})">&nbsp;&nbsp;&nbsp;</span> ' + swatch
        glues = "".join("<td></td>" if label is None else f"<td><code>{_html(label)}</code> ({strength})</td>"
                        for label, strength in tile_type.glues)
        body.append(f"<tr><td>{index}</td><td><code>{_html(tile_type.name)}</code></td><td>{swatch}</td>{glues}</tr>")
    more = f"<p>... and {len(self) - rows} more tile types</p>" if len(self) > rows else ""
    seeds = ", ".join(f"<code>{_html(name)}</code> at ({x}, {y})" for name, x, y in self.seeds) or "none"
    return (f"<p><b>{_html(repr(self))}</b></p><table><thead><tr>{head}</tr></thead><tbody>{''.join(body)}"
            f"</tbody></table>{more}<p>Seeds: {seeds}</p>")


def _simulation_repr_html(self, size=256):
    """The run's summary, its verdict and the assembly's picture (size pixels) in HTML."""
    import base64
    report = self.report
    problems = [f"{report['competitions']} competitions" if report.get("competitions") else None,
                None if report["local_determinism"]["holds"] else "local determinism fails"]
    check = report.get("fractal_check") or {}
    if check.get("message"):
        problems.append(None if check.get("passed") else check["message"])
    problems = [p for p in problems if p]
    verdict = ("no problem found" if self.exit_status == 0 and not problems
               else "problems found: " + "; ".join(problems) if problems else f"exit status {self.exit_status}")
    lines = [f"{report['tiles_placed']:,} tiles placed of {report['tile_types']:,} tile types"
             f" at temperature {report['temperature']}", "terminal" if report["terminal"]
             else f"not terminal (cut off by {report.get('cut_off_by')})"]
    if check.get("coverage"):
        lines.append(check["coverage"])
    if check.get("message"):
        lines.append(check["message"])
    picture = ""
    try:
        data = _picture_bytes(lambda path: self.to_png(path, size))
        picture = f'<img src="data:image/png;base64,{base64.b64encode(data).decode()}" alt="the assembly">'
    except (ValueError, OSError):  # nothing placed, or the assembly did not travel with a pickle
        pass
    items = "".join(f"<li>{_html(line)}</li>" for line in lines)
    return f"<p><b>{_html(repr(self))}</b>: {_html(verdict)}</p><ul>{items}</ul>{picture}"


for _cls, _name, _function in ((Shape, "_repr_png_", _shape_repr_png), (Tileset, "_repr_html_", _tileset_repr_html),
                               (Simulation, "_repr_html_", _simulation_repr_html)):
    _function.__name__ = _name
    _function.__qualname__ = _cls.__name__ + "." + _name
    setattr(_cls, _name, _function)
del _cls, _name, _function
