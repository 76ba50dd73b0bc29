// Objects that travel: pickling and copying of vantrel's classes, so that they can be sent to
// another process (a process pool, a cluster's workers) or cached on disk, and value equality and
// hashing of the immutable ones.
//
// A pickle is code by nature (loading one from an untrusted source can run anything), but the
// state handed to __setstate__ is still checked field by field: a damaged or foreign state raises
// ValueError or TypeError naming what is wrong, and never leaves an object that could read out of
// bounds later (tile indices, seed types and the order of saved positions are all checked).
// Strings travel as bytes, so that labels and names that are not UTF-8 come back unchanged.

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <array>
#include <climits>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "commands/SimulateCommand.h"
#include "python/Bindings.h"
#include "python/StateChecks.h"

using namespace vantrel::model;
using namespace vantrel::tiles;
using namespace vantrel::assembly;

namespace vantrel::python {

namespace py = pybind11;

namespace {

// Raises ValueError in Python with text such as "bad state of a vantrel.Tileset: the tiles must be
// a list". It never returns, and the readers below depend on that: a line after a failed test
// would otherwise go on to read a value of the wrong type.
[[noreturn]] void BadState(const char* type, const std::string& what) {
    throw py::value_error(std::string("bad state of a vantrel.") + type + ": " + what);
}

// Raises the problem a check of StateChecks.h found, if any.
void Refuse(const char* type, const std::string& problem) {
    // An empty string means that the check found nothing. The checks return text instead of
    // throwing, so several can be tried in turn and the first problem raised here.
    if (!problem.empty()) BadState(type, problem);
}

// An int of the state from least to most, refused (naming what) outside.
long long IntIn(py::handle value, const char* type, const std::string& what, long long least, long long most);

// The items of a tuple state of exactly n items.
py::tuple StateTuple(py::handle state, std::size_t n, const char* type) {
    // The type is tested before the length, because py::len raises its own TypeError on an object
    // without a length. The order gives a None or an int the same message as a tuple of the wrong
    // size.
    if (!py::isinstance<py::tuple>(state) || py::len(state) != n)
        BadState(type, "expected a tuple of " + std::to_string(n) + " items");
    return py::reinterpret_borrow<py::tuple>(state);
}

// The explicit test is needed because pybind11 would also cast a str to std::string, as UTF-8. The
// cast copies the bytes with their length, so zero bytes inside survive.
std::string BytesOf(py::handle value, const char* type, const char* what) {
    if (!PyBytes_Check(value.ptr())) BadState(type, std::string(what) + " must be bytes");
    return value.cast<std::string>();
}

// Python's bool is a subclass of int, so True would pass PyLong_Check alone and be read as 1. That
// is why bools are refused separately.
long long IntOf(py::handle value, const char* type, const char* what) {
    if (!PyLong_Check(value.ptr()) || PyBool_Check(value.ptr()))
        BadState(type, std::string(what) + " must be an int");
    int overflow = 0;
    // A number too big for long long is reported through the flag, with no Python exception set,
    // and the result is then -1. The flag must therefore be tested, not the result: -1 with
    // overflow 0 is a real -1.
    const long long n = PyLong_AsLongLongAndOverflow(value.ptr(), &overflow);
    if (overflow != 0) BadState(type, std::string(what) + " is out of range");
    return n;
}

// The range check for numbers already in C++, such as the elements of an array. IntIn does the
// same for a Python object after IntOf has converted it.
long long IntInRange(long long n, const char* type, const std::string& what, long long least,
                     long long most) {
    Refuse(type, RangeProblem(what, n, least, most));
    return n;
}

long long IntIn(py::handle value, const char* type, const std::string& what, long long least,
                long long most) {
    return IntInRange(IntOf(value, type, what.c_str()), type, what, least, most);
}

}  // namespace

// A whole strength travels as an int and a fractional one as its decimal text, so no binary float
// comes between and nothing is rounded on the way. StrengthOfState must accept both forms.
py::object StrengthState(Strength strength) {
    if (strength.IsWhole()) return py::int_(strength.WholeValue());
    return py::str(strength.ToString());
}

Strength StrengthOfState(py::handle value, const char* type, const char* what) {
    // The text form is tried first, since IntIn would refuse a str as not being an int. Both
    // branches take kMaxStrength as the upper limit, so neither form can carry a larger strength
    // than the other.
    if (py::isinstance<py::str>(value)) {
        Strength strength;
        const std::string why =
            ParseStrength(value.cast<std::string>(), 0, Strength::Whole(kMaxStrength), strength);
        if (!why.empty()) BadState(type, std::string(what) + " " + why);
        return strength;
    }
    return static_cast<int>(IntIn(value, type, what, 0, kMaxStrength));
}

namespace {

// A tileset's temperature: 0 (none), a whole number or the decimal text of a fractional one.
Strength TemperatureOfState(py::handle value, const char* type) {
    if (py::isinstance<py::str>(value)) {
        Strength temperature;
        const std::string why =
            ParseStrength(value.cast<std::string>(), 1, Strength::Whole(kMaxTemperature), temperature);
        if (!why.empty()) BadState(type, "temperature " + why);
        return temperature;
    }
    // StrengthState writes whole values as ints, so a tileset without a temperature arrives here
    // as 0 and not as text.
    return Strength::Whole(IntIn(value, type, "temperature", 0, kMaxTemperature));
}

// Only a real bool passes; 0, 1 and None are refused. Python has just one True object, so
// comparing pointers is enough to read the value.
bool BoolOf(py::handle value, const char* type, const char* what) {
    if (!PyBool_Check(value.ptr())) BadState(type, std::string(what) + " must be a bool");
    return value.ptr() == Py_True;
}

// Returns a new reference to the same list, not a copy. A loop written directly over the result
// keeps that reference until it ends, so the items stay alive while they are read.
py::list ListOf(py::handle value, const char* type, const char* what) {
    if (!py::isinstance<py::list>(value)) BadState(type, std::string(what) + " must be a list");
    return py::reinterpret_borrow<py::list>(value);
}

py::list BytesList(const std::vector<std::string>& lines) {
    py::list list;
    for (const std::string& line : lines) list.append(py::bytes(line));
    return list;
}

std::vector<std::string> LinesOf(py::handle value, const char* type, const char* what) {
    std::vector<std::string> lines;
    for (py::handle line : ListOf(value, type, what)) lines.push_back(BytesOf(line, type, what));
    return lines;
}

// Mixes the hash of one more part into seed.
void Mix(std::size_t& seed, std::size_t part) {
    // The right side is computed from the old seed before the exclusive or, so the result depends
    // on the order of the parts: mixing a then b generally differs from b then a. No pickled state
    // contains a hash, so this formula can change without affecting stored pickles.
    seed ^= part + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
}

// Python's hash of a C++ hash value: never -1, which Python reserves for errors.
py::ssize_t PythonHash(std::size_t seed) {
    // The unsigned value is reinterpreted as signed, so about half of all hashes are negative. A
    // seed with every bit set becomes -1 and is returned as -2; other values pass unchanged.
    const auto hash = static_cast<py::ssize_t>(seed);
    return hash == -1 ? -2 : hash;
}

// ---- TileType

py::tuple TileTypeState(const PyTileType& t) {
    py::list glues;
    // A side without a label travels as None and an empty label as b"", so the two remain distinct
    // after loading.
    for (const auto& glue : t.glues)
        glues.append(py::make_tuple(glue.first ? py::object(py::bytes(*glue.first)) : py::object(py::none()),
                                    StrengthState(glue.second)));
    // TileTypeFromState reads these four items by position, so a change of order or number must be
    // made in both. The glues are turned from a list into a tuple because StateTuple accepts
    // nothing else.
    return py::make_tuple(py::bytes(t.name), py::bytes(t.label), py::bytes(t.color), py::tuple(glues));
}

PyTileType TileTypeFromState(py::handle stateArg) {
    const char* type = "TileType";
    const py::tuple state = StateTuple(stateArg, 4, type);
    PyTileType t;
    t.name = BytesOf(state[0], type, "name");
    t.label = BytesOf(state[1], type, "label");
    t.color = BytesOf(state[2], type, "color");
    const py::tuple glues = StateTuple(state[3], 4, type);
    for (std::size_t s = 0; s < 4; ++s) {
        const py::tuple glue = StateTuple(glues[s], 2, type);
        // None leaves the optional label unset, the counterpart of what TileTypeState writes. The
        // strength is read in either case.
        if (!glue[0].is_none()) t.glues[s].first = BytesOf(glue[0], type, "a glue label");
        t.glues[s].second = StrengthOfState(glue[1], type, "a glue strength");
    }
    // The steps above settle types, item counts and strength ranges; the content is checked once
    // the whole tile type is filled in, before any caller can see it.
    Refuse(type, TileTypeProblem("tile type", t));
    return t;
}

// Uses name, label, color and glues, the same parts that SameTiles compares, so tile types that
// compare equal there get equal hashes. A field added here but not to the comparison would break
// that rule.
std::size_t TileTypeHash(const PyTileType& t) {
    std::size_t seed = std::hash<std::string>()(t.name);
    Mix(seed, std::hash<std::string>()(t.label));
    Mix(seed, std::hash<std::string>()(t.color));
    for (const auto& glue : t.glues) {
        // A missing label contributes a fixed number instead of the hash of an empty string, so
        // that no label and an empty label usually lead to different hashes.
        Mix(seed, glue.first ? std::hash<std::string>()(*glue.first) : 0x51);
        Mix(seed, std::hash<int64_t>()(glue.second.Units()));
    }
    return seed;
}

// ---- Tileset

py::tuple TilesetState(const PyTileset& t) {
    // Builds the nine items that TilesetFromState reads by position. Each tile is a tuple of six
    // with its sides as a nested tuple, while collections of variable length stay lists, matching
    // the StateTuple and ListOf calls on the reading side.
    py::list tiles;
    for (const Tile& tile : t.tiles) {
        py::list sides;
        for (const TileSide& side : tile.sides)
            sides.append(py::make_tuple(py::bytes(side.label), StrengthState(side.strength), side.prefixed));
        tiles.append(py::make_tuple(py::bytes(tile.label), py::bytes(tile.prefix), py::bytes(tile.suffix),
                                    py::bytes(tile.color.Text()), py::bytes(tile.name), py::tuple(sides)));
    }
    py::list seeds;
    for (const SeedTile& seed : t.seeds)
        seeds.append(py::make_tuple(py::bytes(seed.name), seed.x, seed.y, seed.type));
    // The rules: the glue interactions as (first, second, strength), the double tiles as
    // (first, second, shape) with shape 0 for east-west and 1 for north-south.
    py::list interactions, doubles;
    for (const GlueInteraction& g : t.rules.interactions)
        interactions.append(
            py::make_tuple(py::bytes(g.first), py::bytes(g.second), StrengthState(g.strength)));
    for (const DoubleTile& d : t.rules.doubles)
        doubles.append(py::make_tuple(d.first, d.second, d.shape == DoubleShape::NorthSouth ? 1 : 0));
    py::list concentrations;
    for (double c : t.concentrations) concentrations.append(c);
    // Temperature, rules and concentrations come last, at indices 6, 7 and 8, so the shorter
    // states of older pickles are a prefix of this one. A new item belongs at the end, with the
    // accepted lengths in TilesetFromState extended to match.
    return py::make_tuple(tiles, seeds, BytesList(t.messages), t.quadrant, t.base, BytesList(t.files),
                          StrengthState(t.temperature), py::make_tuple(interactions, doubles),
                          concentrations);
}

// The rules of a Tileset's state, each value checked as the readers check a file's.
TilesetRules RulesOfState(py::handle value, const char* type, long long tileCount) {
    const py::tuple rules = StateTuple(value, 2, type);
    TilesetRules result;
    for (py::handle item : ListOf(rules[0], type, "the glue interactions")) {
        const py::tuple fields = StateTuple(item, 3, type);
        GlueInteraction g;
        g.first = BytesOf(fields[0], type, "an interaction's first glue");
        g.second = BytesOf(fields[1], type, "an interaction's second glue");
        // An interaction is appended only after its checks, so the current size of the result is
        // the index of the item being read: the first is reported as interactions[0].
        const std::string field = "interactions[" + std::to_string(result.interactions.size()) + "]";
        // Each later test runs only while problem is still empty, so the message names the first
        // thing wrong and is not overwritten.
        std::string problem = TextProblem(field + " first", g.first);
        if (problem.empty()) problem = TextProblem(field + " second", g.second);
        if (problem.empty() && (g.first.empty() || g.second.empty()))
            problem = field + ": a glue label is empty";
        Refuse(type, problem);
        g.strength = StrengthOfState(fields[2], type, (field + " strength").c_str());
        result.interactions.push_back(std::move(g));
    }
    for (py::handle item : ListOf(rules[1], type, "the double tiles")) {
        const py::tuple fields = StateTuple(item, 3, type);
        DoubleTile d;
        // Indices run from 0 to tileCount - 1: with 3 tiles, 0 to 2 are accepted and 3 is refused.
        // With no tiles the upper limit is -1, which leaves no valid index, so a double tile is
        // then refused.
        d.first = static_cast<int>(IntIn(fields[0], type, "a double tile's first half", 0, tileCount - 1));
        d.second = static_cast<int>(IntIn(fields[1], type, "a double tile's second half", 0, tileCount - 1));
        // The range check comes before the comparison; without it, a shape of 2 would silently be
        // read as east-west.
        d.shape = IntIn(fields[2], type, "a double tile's shape", 0, 1) == 1 ? DoubleShape::NorthSouth
                                                                             : DoubleShape::EastWest;
        result.doubles.push_back(d);
    }
    return result;
}

PyTileset TilesetFromState(py::handle stateArg) {
    const char* type = "Tileset";
    // Six items before tilesets had a temperature, seven before they had rules, eight before
    // they had concentrations.
    const std::size_t items =
        py::isinstance<py::tuple>(stateArg) && py::len(stateArg) >= 7 && py::len(stateArg) <= 9
            ? py::len(stateArg)
            : 6;
    const bool withTemperature = items >= 7;
    // The item count is the tuple's own length when that is 7, 8 or 9, and 6 in every other case.
    // A tuple of 5 or 10 items, or an object that is no tuple, thus fails here with "expected a
    // tuple of 6 items".
    const py::tuple state = StateTuple(stateArg, items, type);
    PyTileset t;
    for (py::handle item : ListOf(state[0], type, "the tiles")) {
        const py::tuple fields = StateTuple(item, 6, type);
        Tile tile;
        tile.label = BytesOf(fields[0], type, "a tile's label");
        tile.prefix = BytesOf(fields[1], type, "a tile's prefix");
        tile.suffix = BytesOf(fields[2], type, "a tile's suffix");
        tile.color = TileColor::FromText(BytesOf(fields[3], type, "a tile's color"));
        tile.name = BytesOf(fields[4], type, "a tile's name");
        const py::tuple sides = StateTuple(fields[5], 4, type);
        for (std::size_t s = 0; s < 4; ++s) {
            const py::tuple side = StateTuple(sides[s], 3, type);
            tile.sides[s].label = BytesOf(side[0], type, "a glue label");
            // The tile is appended after its sides are read, so the size of t.tiles is its own
            // index in the message. The text built here lives until the end of the statement,
            // which is long enough for the pointer passed on.
            tile.sides[s].strength = StrengthOfState(
                side[1], type, ("tiles[" + std::to_string(t.tiles.size()) + "] glue strength").c_str());
            tile.sides[s].prefixed = BoolOf(side[2], type, "a glue's prefixed flag");
        }
        t.tiles.push_back(std::move(tile));
    }
    // Taken once all tiles are read, because it bounds the tile indices of the seeds just below
    // and of the double tiles in RulesOfState. The tiles must therefore be read before both.
    const long long count = static_cast<long long>(t.tiles.size());
    for (py::handle item : ListOf(state[1], type, "the seeds")) {
        const py::tuple fields = StateTuple(item, 4, type);
        SeedTile seed;
        seed.name = BytesOf(fields[0], type, "a seed's name");
        // The coordinates need only fit a long long at this point, whereas the tile type below is
        // an index and is held to the tiles just read.
        seed.x = IntOf(fields[1], type, "a seed's x");
        seed.y = IntOf(fields[2], type, "a seed's y");
        seed.type = static_cast<int>(IntIn(fields[3], type, "a seed's tile type", 0, count - 1));
        t.seeds.push_back(std::move(seed));
    }
    t.messages = LinesOf(state[2], type, "the messages");
    t.quadrant = static_cast<int>(IntIn(state[3], type, "quadrant", -1, 3));
    t.base = static_cast<int>(IntIn(state[4], type, "base", 0, kMaxCoordinate));
    t.files = LinesOf(state[5], type, "the files");
    // The list is either empty or a pair; a single name or three are refused.
    if (!t.files.empty() && t.files.size() != 2)
        BadState(type, "the files must be none or a tileset and a seed file");
    // A state of six items has no index 6, so t.temperature keeps its default value.
    if (withTemperature) t.temperature = TemperatureOfState(state[6], type);
    if (items == 9) {
        // Floats (or ints), none or one per tile type, each checked as the readers check one.
        for (py::handle item : ListOf(state[8], type, "the concentrations")) {
            // Ints are accepted next to floats, but bools need their own exclusion because they
            // pass PyLong_Check.
            if (!PyFloat_Check(item.ptr()) && !(PyLong_Check(item.ptr()) && !PyBool_Check(item.ptr())))
                BadState(type, "a concentration must be a float");
            const double c = PyFloat_AsDouble(item.ptr());
            // PyFloat_AsDouble returns -1.0 on failure, which is also a possible value, so only a
            // pending exception tells them apart. An int such as 10**400 is too big for a double
            // and ends here. The pending OverflowError is cleared first, so that the ValueError
            // raised next is the only one.
            if (c == -1.0 && PyErr_Occurred()) {
                PyErr_Clear();
                BadState(type, "a concentration is out of range");
            }
            t.concentrations.push_back(c);
        }
    }
    // Runs while t.rules is still empty, so it covers everything but the rules. Those are read
    // next and checked against the tiles, with their indices already known to be in range.
    Refuse(type, TilesetProblem(t));
    if (items >= 8) {
        t.rules = RulesOfState(state[7], type, count);
        Refuse(type, CheckTilesetRules(t.tiles, t.rules));
    }
    return t;
}

// Order counts: the same seeds listed in another order are different. The sizes are compared
// first, which keeps b[i] within bounds.
bool SameSeeds(const std::vector<SeedTile>& a, const std::vector<SeedTile>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].name != b[i].name || a[i].x != b[i].x || a[i].y != b[i].y || a[i].type != b[i].type)
            return false;
    }
    return true;
}

// Compares position by position, so reordered rules are unequal, as is an interaction with its
// first and second glue swapped.
bool SameRules(const TilesetRules& a, const TilesetRules& b) {
    if (a.interactions.size() != b.interactions.size() || a.doubles.size() != b.doubles.size()) return false;
    for (std::size_t i = 0; i < a.interactions.size(); ++i) {
        const GlueInteraction &x = a.interactions[i], &y = b.interactions[i];
        if (x.first != y.first || x.second != y.second || x.strength != y.strength) return false;
    }
    for (std::size_t i = 0; i < a.doubles.size(); ++i) {
        const DoubleTile &x = a.doubles[i], &y = b.doubles[i];
        if (x.first != y.first || x.second != y.second || x.shape != y.shape) return false;
    }
    return true;
}

// The same relative concentration for every tile type, none given counting as 1 each.
bool SameConcentrations(const PyTileset& a, const PyTileset& b) {
    // Checking the tile counts first means the loop covers the tiles of both. For two tiles, an
    // empty list and {1.0, 1.0} compare equal, since each missing entry is read as 1.0; an empty
    // list and {1.0, 2.0} differ at the second tile.
    if (a.tiles.size() != b.tiles.size()) return false;
    for (std::size_t i = 0; i < a.tiles.size(); ++i) {
        const double x = i < a.concentrations.size() ? a.concentrations[i] : 1.0;
        const double y = i < b.concentrations.size() ? b.concentrations[i] : 1.0;
        if (x != y) return false;
    }
    return true;
}

bool SameTiles(const Tileset& a, const Tileset& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Tiles are compared in the form TileTypeOf gives them, as the hash does, and not field by
        // field as stored. Equality and hash must keep using the same form.
        const PyTileType x = TileTypeOf(a[i]), y = TileTypeOf(b[i]);
        if (x.name != y.name || x.label != y.label || x.color != y.color || x.glues != y.glues) return false;
    }
    return true;
}

// Leaves out seed types, rules and concentrations, which equality does compare. That is allowed:
// equal tilesets still hash alike, and tilesets differing only there merely collide. Hashing the
// stored concentrations would break the rule, since an empty list equals a list of ones.
std::size_t TilesetHash(const PyTileset& t) {
    std::size_t seed = t.tiles.size();
    for (const Tile& tile : t.tiles) Mix(seed, TileTypeHash(TileTypeOf(tile)));
    for (const SeedTile& s : t.seeds) {
        Mix(seed, std::hash<std::string>()(s.name));
        Mix(seed, std::hash<long long>()(s.x));
        Mix(seed, std::hash<long long>()(s.y));
    }
    return seed;
}

// ---- Validation

PyValidation ValidationFromState(py::handle stateArg) {
    const char* type = "Validation";
    const py::tuple state = StateTuple(stateArg, 3, type);
    PyValidation v;
    v.tileCount = IntOf(state[0], type, "tile_count");
    // The range here is 1 to 4, unlike the quadrant of a Tileset, which is read as -1 to 3. The
    // two fields cannot share one reader with fixed limits.
    v.quadrant = static_cast<int>(IntIn(state[1], type, "quadrant", 1, 4));
    v.messages = LinesOf(state[2], type, "the messages");
    Refuse(type, ValidationProblem(v));
    return v;
}

// ---- Simulation

py::object AssemblyState(const PySimulation& s) {
    // Positions come from a live run or from an assembly loaded earlier; with neither there is
    // nothing to save, and None stands for that.
    if (!s.run && !s.saved) return py::none();
    SavedAssembly saved;
    if (s.run) {
        const Simulator& simulator = s.run->simulator;
        // The walk over the tiles touches only C++ vectors, so other Python threads may run
        // meanwhile. The lock is taken again at the end of this block, before the arrays and lists
        // below are created, which need it.
        py::gil_scoped_release release;
        simulator.ForEachTile([&saved](long long x, long long y, int type) {
            saved.xs.push_back(x);
            saved.ys.push_back(y);
            saved.types.push_back(type);
        });
        saved.colors = s.run->types.colors;
        for (const SeedPlacement& seed : s.run->seeds) saved.seeds.push_back({seed.x, seed.y, seed.type});
    }
    // A run takes precedence over a saved assembly. The reference points either to the local copy
    // or to the one owned by s, and both outlive the rest of the function.
    const SavedAssembly& a = s.run ? saved : *s.saved;
    // Three parallel arrays describe the tiles: index i in each belongs to the same tile. They are
    // allocated at full size first, then filled directly.
    py::array_t<int64_t> xs(static_cast<py::ssize_t>(a.xs.size())), ys(static_cast<py::ssize_t>(a.ys.size()));
    py::array_t<int32_t> types(static_cast<py::ssize_t>(a.types.size()));
    std::copy(a.xs.begin(), a.xs.end(), xs.mutable_data());
    std::copy(a.ys.begin(), a.ys.end(), ys.mutable_data());
    std::copy(a.types.begin(), a.types.end(), types.mutable_data());
    py::list seeds;
    for (const auto& seed : a.seeds) seeds.append(py::make_tuple(seed[0], seed[1], seed[2]));
    std::vector<std::string> colors;
    for (const TileColor& color : a.colors) colors.push_back(color.Text());
    return py::make_tuple(xs, ys, types, BytesList(colors), seeds);
}

// The assembly is included only when picklePositions is set. Otherwise the last item is None, and
// the loaded object has its report, text and names but no saved positions.
py::tuple SimulationState(const PySimulation& s) {
    return py::make_tuple(py::bytes(s.json), BytesList(s.text), s.exitStatus, BytesList(s.tileNames),
                          s.picklePositions ? AssemblyState(s) : py::object(py::none()));
}

// The values of a 1-D array of integers (any integer dtype, or a list of ints); an array of
// floats, bools or objects is refused rather than cast, so that x + 0.5 is not truncated.
std::vector<long long> ArrayOf(py::handle value, const char* what) {
    const char* type = "Simulation";
    if (!py::isinstance<py::array>(value))
        BadState(type, std::string(what) + " must be a 1-D array of integers");
    const py::array array = py::reinterpret_borrow<py::array>(value);
    // The kind is tested on the original array because the forced casts below would convert nearly
    // anything: 2.5 would become 2. Only signed ('i') and unsigned ('u') integers go on.
    const char kind = array.dtype().kind();
    if ((kind != 'i' && kind != 'u') || array.ndim() != 1)
        BadState(type, std::string(what) + " must be a 1-D array of integers, not of dtype " +
                           py::str(array.dtype()).cast<std::string>());
    // Unsigned 64-bit values get their own path because casting them to int64 can wrap: 2^64 - 1
    // would turn into -1 and look like an ordinary coordinate. They are compared with the limit
    // while still unsigned and converted afterwards.
    if (kind == 'u' && array.itemsize() == 8) {
        const auto values = py::array_t<uint64_t, py::array::forcecast>::ensure(value);
        std::vector<long long> result;
        for (py::ssize_t i = 0; i < values.size(); ++i) {
            if (values.data()[i] > static_cast<uint64_t>(kMaxCoordinate))
                BadState(type, std::string(what) + " is out of range");
            result.push_back(static_cast<long long>(values.data()[i]));
        }
        return result;
    }
    // The remaining integer types all fit int64 without loss. The c_style flag yields contiguous
    // data, copying a strided view such as a[::2] if necessary, so the pointer range below covers
    // exactly its elements.
    const auto values = py::array_t<int64_t, py::array::c_style | py::array::forcecast>::ensure(value);
    return std::vector<long long>(values.data(), values.data() + values.size());
}

std::shared_ptr<const SavedAssembly> AssemblyFromState(py::handle stateArg, std::size_t typeCount,
                                                       long long reportedTiles,
                                                       const std::array<long long, 4>& box) {
    const char* type = "Simulation";
    const py::tuple state = StateTuple(stateArg, 5, type);
    auto saved = std::make_shared<SavedAssembly>();
    saved->xs = ArrayOf(state[0], "the x positions");
    saved->ys = ArrayOf(state[1], "the y positions");
    const std::vector<long long> types = ArrayOf(state[2], "the tile types");
    // Each type is checked against 0 to typeCount - 1 before it is narrowed to int, so a large
    // value cannot wrap into a valid index. With 3 types, a 3 at index 7 is refused under the name
    // "positions[7] tile type".
    for (std::size_t i = 0; i < types.size(); ++i)
        saved->types.push_back(
            static_cast<int>(IntInRange(types[i], type, "positions[" + std::to_string(i) + "] tile type", 0,
                                        static_cast<long long>(typeCount) - 1)));
    for (std::string& color : LinesOf(state[3], type, "the tile colours"))
        saved->colors.push_back(TileColor::FromText(std::move(color)));
    const long long count = static_cast<long long>(typeCount);
    for (py::handle item : ListOf(state[4], type, "the seeds")) {
        const py::tuple seed = StateTuple(item, 3, type);
        const long long t = IntIn(seed[2], type, "a seed's tile type", 0, count - 1);
        saved->seeds.push_back({IntOf(seed[0], type, "a seed's x"), IntOf(seed[1], type, "a seed's y"), t});
    }
    // The steps above look at one value at a time. This check receives the whole assembly together
    // with the type count, the number of tiles and the box from the report, so it has to come
    // after every field is filled.
    Refuse(type, AssemblyProblem(*saved, typeCount, reportedTiles, box));
    return saved;
}

// The fields of a report that its data must agree with: tiles placed, its bounding box, the
// number of tile types.
struct ReportFacts {
    long long tilesPlaced = 0, tileTypes = 0;
    // The default box has its maximum below its minimum, so it contains no cell. It stays in place
    // when the report has no bounding box.
    std::array<long long, 4> box = {0, 0, -1, -1};
};

ReportFacts FactsOf(const std::string& json) {
    const char* type = "Simulation";
    ReportFacts facts;
    py::dict report;
    try {
        // The conversion to a dict belongs inside the try as well: valid JSON that is no object,
        // such as a number or null, fails there and gets the same message as malformed text.
        report = py::module_::import("json").attr("loads")(py::bytes(json));
    } catch (const py::error_already_set&) {
        BadState(type, "the report is not a simulation report in JSON");
    }
    // Both keys are tested before use, since indexing a missing one would raise KeyError instead
    // of the ValueError used for a bad state.
    if (!report.contains("tiles_placed") || !report.contains("tile_types"))
        BadState(type, "the report is not a simulation report in JSON");
    facts.tilesPlaced = IntIn(report["tiles_placed"], type, "report tiles_placed", 0, LLONG_MAX);
    facts.tileTypes = IntIn(report["tile_types"], type, "report tile_types", 0, LLONG_MAX);
    const py::object box =
        report.contains("bounding_box") ? py::object(report["bounding_box"]) : py::object(py::none());
    // The bounding box may be absent or null, and the default then remains. If it is a dict, all
    // four keys are required, and they are stored in the order min_x, min_y, max_x, max_y.
    if (py::isinstance<py::dict>(box)) {
        const char* const keys[] = {"min_x", "min_y", "max_x", "max_y"};
        for (int k = 0; k < 4; ++k) {
            if (!box.contains(keys[k])) BadState(type, std::string("report bounding_box: no ") + keys[k]);
            facts.box[k] = IntIn(box[keys[k]], type, std::string("report bounding_box ") + keys[k],
                                 -kMaxCoordinate, kMaxCoordinate);
        }
    }
    return facts;
}

PySimulation SimulationFromState(py::handle stateArg) {
    const char* type = "Simulation";
    const py::tuple state = StateTuple(stateArg, 5, type);
    PySimulation s;
    s.json = BytesOf(state[0], type, "the report");
    // The report is read first because later steps depend on it: the number of tile names must
    // match its tile types, and the assembly is checked against its tile count and box.
    const ReportFacts facts = FactsOf(s.json);
    s.text = LinesOf(state[1], type, "the text");
    s.exitStatus = static_cast<int>(IntIn(state[2], type, "exit_status", 0, 2));
    s.tileNames = LinesOf(state[3], type, "the tile names");
    // Once this holds, the size of tileNames can serve as the type count for the assembly, so each
    // tile type index loaded below has a name.
    if (static_cast<long long>(s.tileNames.size()) != facts.tileTypes)
        BadState(type, "tile_names: " + std::to_string(s.tileNames.size()) + " names where the report has " +
                           std::to_string(facts.tileTypes) + " tile types");
    for (std::size_t i = 0; i < s.tileNames.size(); ++i)
        Refuse(type, LineProblem("tile_names[" + std::to_string(i) + "]", s.tileNames[i]));
    if (!state[4].is_none()) {
        s.saved = AssemblyFromState(state[4], s.tileNames.size(), facts.tilesPlaced, facts.box);
        // Set so that pickling the loaded object again carries the positions along; without it, a
        // second round trip would drop them.
        s.picklePositions = true;
    }
    return s;
}

}  // namespace

void BindTravel(py::module_& module) {
    // The class objects are looked up in the module, so the Shape, TileType, Tileset, Validation
    // and Simulation bindings must be registered before this function runs. A missing one raises
    // AttributeError here. Borrowing adds methods to the existing class instead of creating a new
    // one.
    auto shape = py::reinterpret_borrow<py::class_<PyShape>>(module.attr("Shape"));
    shape.def("__hash__", [](const PyShape& s) {
        py::list points;
        for (const Point& p : s.points.Points()) points.append(py::make_tuple(p.x, p.y));
        // A frozenset's hash does not depend on order, so shapes with the same points hash alike
        // however the points are listed.
        return py::hash(py::frozenset(points));
    });
    shape.def("__copy__", [](const PyShape& s) { return PyShape(s); });
    // Python's copy module passes a memo dictionary, so the parameter has to exist, but it is not
    // used: shallow and deep copies both call the C++ copy constructor.
    shape.def(
        "__deepcopy__", [](const PyShape& s, py::handle) { return PyShape(s); }, py::arg("memo"));

    auto tileType = py::reinterpret_borrow<py::class_<PyTileType>>(module.attr("TileType"));
    tileType.def("__hash__", [](const PyTileType& t) { return PythonHash(TileTypeHash(t)); });
    // pybind11 requires the type returned by the first function to match the parameter of the
    // second, hence py::object in both. It also lets a state of any type reach TileTypeFromState,
    // which then reports what is wrong with it.
    tileType.def(py::pickle([](const PyTileType& t) -> py::object { return TileTypeState(t); },
                            [](const py::object& state) { return TileTypeFromState(state); }));
    tileType.def("__copy__", [](const PyTileType& t) { return PyTileType(t); });
    tileType.def(
        "__deepcopy__", [](const PyTileType& t, py::handle) { return PyTileType(t); }, py::arg("memo"));

    auto tileset = py::reinterpret_borrow<py::class_<PyTileset>>(module.attr("Tileset"));
    tileset.def("__eq__", [](const PyTileset& a, py::handle b) {
        // Comparing with an unrelated object gives False; without this test the cast below would
        // throw.
        if (!py::isinstance<PyTileset>(b)) return false;
        const PyTileset& t = b.cast<const PyTileset&>();
        // Messages and files take no part, so tilesets with the same content read from different
        // files can be equal.
        return SameTiles(a.tiles, t.tiles) && SameSeeds(a.seeds, t.seeds) && SameRules(a.rules, t.rules) &&
               SameConcentrations(a, t);
    });
    // A Python class with __eq__ but no __hash__ is unhashable, so this definition is what lets
    // tilesets serve as dict keys and set members.
    tileset.def("__hash__", [](const PyTileset& t) { return PythonHash(TilesetHash(t)); });
    tileset.def(py::pickle([](const PyTileset& t) -> py::object { return TilesetState(t); },
                           [](const py::object& state) { return TilesetFromState(state); }));
    tileset.def("__copy__", [](const PyTileset& t) { return PyTileset(t); });
    tileset.def(
        "__deepcopy__", [](const PyTileset& t, py::handle) { return PyTileset(t); }, py::arg("memo"));

    auto validation = py::reinterpret_borrow<py::class_<PyValidation>>(module.attr("Validation"));
    validation.def("__eq__", [](const PyValidation& a, py::handle b) {
        if (!py::isinstance<PyValidation>(b)) return false;
        const PyValidation& v = b.cast<const PyValidation&>();
        return a.tileCount == v.tileCount && a.quadrant == v.quadrant && a.messages == v.messages;
    });
    validation.def("__hash__", [](const PyValidation& v) {
        // Built from the same three fields that equality compares, with the messages mixed in
        // order, so equal validations hash alike.
        std::size_t seed = std::hash<long long>()(v.tileCount);
        Mix(seed, std::hash<int>()(v.quadrant));
        for (const std::string& line : v.messages) Mix(seed, std::hash<std::string>()(line));
        return PythonHash(seed);
    });
    validation.def(py::pickle(
        [](const PyValidation& v) -> py::object {
            // The order must match the positions ValidationFromState reads: tile count, quadrant,
            // messages.
            return py::make_tuple(v.tileCount, v.quadrant, BytesList(v.messages));
        },
        [](const py::object& state) { return ValidationFromState(state); }));
    validation.def("__copy__", [](const PyValidation& v) { return PyValidation(v); });
    validation.def(
        "__deepcopy__", [](const PyValidation& v, py::handle) { return PyValidation(v); }, py::arg("memo"));

    // A Simulation never changes once made, so its copies share the assembly.
    auto simulation = py::reinterpret_borrow<py::class_<PySimulation>>(module.attr("Simulation"));
    simulation.def(py::pickle([](const PySimulation& s) -> py::object { return SimulationState(s); },
                              [](const py::object& state) { return SimulationFromState(state); }));
    // Copying bypasses the pickled state, so no tiles are walked and picklePositions does not
    // decide what the copy receives.
    simulation.def("__copy__", [](const PySimulation& s) { return PySimulation(s); });
    simulation.def(
        "__deepcopy__", [](const PySimulation& s, py::handle) { return PySimulation(s); }, py::arg("memo"));
}

}  // namespace vantrel::python
