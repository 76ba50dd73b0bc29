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

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "commands/SimulateCommand.h"
#include "python/Bindings.h"

using namespace vantrel::model;
using namespace vantrel::tiles;
using namespace vantrel::assembly;

namespace vantrel::python {

namespace py = pybind11;

namespace {

[[noreturn]] void BadState(const char* type, const std::string& what) {
    throw py::value_error(std::string("bad state of a vantrel.") + type + ": " + what);
}

// The items of a tuple state of exactly n items.
py::tuple StateTuple(py::handle state, std::size_t n, const char* type) {
    if (!py::isinstance<py::tuple>(state) || py::len(state) != n)
        BadState(type, "expected a tuple of " + std::to_string(n) + " items");
    return py::reinterpret_borrow<py::tuple>(state);
}

std::string BytesOf(py::handle value, const char* type, const char* what) {
    if (!PyBytes_Check(value.ptr())) BadState(type, std::string(what) + " must be bytes");
    return value.cast<std::string>();
}

long long IntOf(py::handle value, const char* type, const char* what) {
    if (!PyLong_Check(value.ptr()) || PyBool_Check(value.ptr()))
        BadState(type, std::string(what) + " must be an int");
    int overflow = 0;
    const long long n = PyLong_AsLongLongAndOverflow(value.ptr(), &overflow);
    if (overflow != 0) BadState(type, std::string(what) + " is out of range");
    return n;
}

}  // namespace

py::object StrengthState(Strength strength) {
    if (strength.IsWhole()) return py::int_(strength.WholeValue());
    return py::str(strength.ToString());
}

Strength StrengthOfState(py::handle value, const char* type, const char* what) {
    if (py::isinstance<py::str>(value)) {
        Strength strength;
        const std::string why =
            ParseStrength(value.cast<std::string>(), Strength::Whole(std::numeric_limits<int>::min()),
                          Strength::Whole(std::numeric_limits<int>::max()), strength);
        if (!why.empty()) BadState(type, std::string(what) + " " + why);
        return strength;
    }
    return static_cast<int>(IntOf(value, type, what));
}

namespace {

bool BoolOf(py::handle value, const char* type, const char* what) {
    if (!PyBool_Check(value.ptr())) BadState(type, std::string(what) + " must be a bool");
    return value.ptr() == Py_True;
}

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
    seed ^= part + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
}

// Python's hash of a C++ hash value: never -1, which Python reserves for errors.
py::ssize_t PythonHash(std::size_t seed) {
    const auto hash = static_cast<py::ssize_t>(seed);
    return hash == -1 ? -2 : hash;
}

// ---- TileType

py::tuple TileTypeState(const PyTileType& t) {
    py::list glues;
    for (const auto& glue : t.glues)
        glues.append(py::make_tuple(glue.first ? py::object(py::bytes(*glue.first)) : py::object(py::none()),
                                    StrengthState(glue.second)));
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
        if (!glue[0].is_none()) t.glues[s].first = BytesOf(glue[0], type, "a glue label");
        t.glues[s].second = StrengthOfState(glue[1], type, "a glue strength");
    }
    return t;
}

std::size_t TileTypeHash(const PyTileType& t) {
    std::size_t seed = std::hash<std::string>()(t.name);
    Mix(seed, std::hash<std::string>()(t.label));
    Mix(seed, std::hash<std::string>()(t.color));
    for (const auto& glue : t.glues) {
        Mix(seed, glue.first ? std::hash<std::string>()(*glue.first) : 0x51);
        Mix(seed, std::hash<int64_t>()(glue.second.Units()));
    }
    return seed;
}

// ---- Tileset

py::tuple TilesetState(const PyTileset& t) {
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
    return py::make_tuple(tiles, seeds, BytesList(t.messages), t.quadrant, t.base, BytesList(t.files));
}

PyTileset TilesetFromState(py::handle stateArg) {
    const char* type = "Tileset";
    const py::tuple state = StateTuple(stateArg, 6, type);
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
            tile.sides[s].strength = StrengthOfState(side[1], type, "a glue strength");
            tile.sides[s].prefixed = BoolOf(side[2], type, "a glue's prefixed flag");
        }
        t.tiles.push_back(std::move(tile));
    }
    const long long count = static_cast<long long>(t.tiles.size());
    for (py::handle item : ListOf(state[1], type, "the seeds")) {
        const py::tuple fields = StateTuple(item, 4, type);
        SeedTile seed;
        seed.name = BytesOf(fields[0], type, "a seed's name");
        seed.x = IntOf(fields[1], type, "a seed's x");
        seed.y = IntOf(fields[2], type, "a seed's y");
        const long long index = IntOf(fields[3], type, "a seed's tile type");
        if (index < -1 || index >= count) BadState(type, "a seed's tile type is not a tile of the tileset");
        seed.type = static_cast<int>(index);
        t.seeds.push_back(std::move(seed));
    }
    t.messages = LinesOf(state[2], type, "the messages");
    const long long quadrant = IntOf(state[3], type, "the quadrant");
    const long long base = IntOf(state[4], type, "the base");
    if (quadrant < -1 || quadrant > 3) BadState(type, "the quadrant must be -1 to 3");
    if (base < 0 || base > INT32_MAX) BadState(type, "the base is out of range");
    t.quadrant = static_cast<int>(quadrant);
    t.base = static_cast<int>(base);
    t.files = LinesOf(state[5], type, "the files");
    if (!t.files.empty() && t.files.size() != 2)
        BadState(type, "the files must be none or a tileset and a seed file");
    return t;
}

bool SameSeeds(const std::vector<SeedTile>& a, const std::vector<SeedTile>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].name != b[i].name || a[i].x != b[i].x || a[i].y != b[i].y || a[i].type != b[i].type)
            return false;
    }
    return true;
}

bool SameTiles(const Tileset& a, const Tileset& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const PyTileType x = TileTypeOf(a[i]), y = TileTypeOf(b[i]);
        if (x.name != y.name || x.label != y.label || x.color != y.color || x.glues != y.glues) return false;
    }
    return true;
}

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
    v.tileCount = IntOf(state[0], type, "the tile count");
    const long long quadrant = IntOf(state[1], type, "the quadrant");
    if (quadrant < 1 || quadrant > 4) BadState(type, "the quadrant must be 1 to 4");
    v.quadrant = static_cast<int>(quadrant);
    v.messages = LinesOf(state[2], type, "the messages");
    return v;
}

// ---- Simulation

py::object AssemblyState(const PySimulation& s) {
    if (!s.run && !s.saved) return py::none();
    SavedAssembly saved;
    if (s.run) {
        const Simulator& simulator = s.run->simulator;
        py::gil_scoped_release release;
        simulator.ForEachTile([&saved](long long x, long long y, int type) {
            saved.xs.push_back(x);
            saved.ys.push_back(y);
            saved.types.push_back(type);
        });
        saved.colors = s.run->types.colors;
        for (const SeedPlacement& seed : s.run->seeds) saved.seeds.push_back({seed.x, seed.y, seed.type});
    }
    const SavedAssembly& a = s.run ? saved : *s.saved;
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

py::tuple SimulationState(const PySimulation& s) {
    return py::make_tuple(py::bytes(s.json), BytesList(s.text), s.exitStatus, BytesList(s.tileNames),
                          s.picklePositions ? AssemblyState(s) : py::object(py::none()));
}

template <typename T>
std::vector<T> ArrayOf(py::handle value, const char* what) {
    const char* type = "Simulation";
    py::array_t<T, py::array::c_style | py::array::forcecast> array;
    try {
        array = py::array_t<T, py::array::c_style | py::array::forcecast>::ensure(value);
    } catch (const py::error_already_set&) {
        BadState(type, std::string(what) + " must be an array of integers");
    }
    if (!array || array.ndim() != 1) BadState(type, std::string(what) + " must be a 1-D array of integers");
    return std::vector<T>(array.data(), array.data() + array.size());
}

std::shared_ptr<const SavedAssembly> AssemblyFromState(py::handle stateArg, std::size_t typeCount) {
    const char* type = "Simulation";
    const py::tuple state = StateTuple(stateArg, 5, type);
    auto saved = std::make_shared<SavedAssembly>();
    const std::vector<int64_t> xs = ArrayOf<int64_t>(state[0], "the x positions");
    const std::vector<int64_t> ys = ArrayOf<int64_t>(state[1], "the y positions");
    saved->types = ArrayOf<int32_t>(state[2], "the tile types");
    saved->xs.assign(xs.begin(), xs.end());
    saved->ys.assign(ys.begin(), ys.end());
    for (std::string& color : LinesOf(state[3], type, "the tile colours"))
        saved->colors.push_back(TileColor::FromText(std::move(color)));
    if (saved->colors.size() != typeCount) BadState(type, "there must be one colour for each tile name");
    if (saved->xs.size() != saved->ys.size() || saved->xs.size() != saved->types.size())
        BadState(type, "the positions and tile types must have one length");
    const long long count = static_cast<long long>(typeCount);
    for (std::size_t i = 0; i < saved->xs.size(); ++i) {
        if (saved->types[i] < 0 || saved->types[i] >= count) BadState(type, "a tile type is out of range");
        // Rows from the lowest y, each from the west, every position once: the order the
        // simulator visits its tiles, which the picture relies on.
        if (i > 0 && (saved->ys[i] < saved->ys[i - 1] ||
                      (saved->ys[i] == saved->ys[i - 1] && saved->xs[i] <= saved->xs[i - 1])))
            BadState(type, "the positions must come by rows from the lowest, each from the west, once each");
    }
    for (py::handle item : ListOf(state[4], type, "the seeds")) {
        const py::tuple seed = StateTuple(item, 3, type);
        const long long t = IntOf(seed[2], type, "a seed's tile type");
        if (t < 0 || t >= count) BadState(type, "a seed's tile type is out of range");
        saved->seeds.push_back({IntOf(seed[0], type, "a seed's x"), IntOf(seed[1], type, "a seed's y"), t});
    }
    return saved;
}

PySimulation SimulationFromState(py::handle stateArg) {
    const char* type = "Simulation";
    const py::tuple state = StateTuple(stateArg, 5, type);
    PySimulation s;
    s.json = BytesOf(state[0], type, "the report");
    try {
        const py::dict report = py::module_::import("json").attr("loads")(py::bytes(s.json));
        (void)report["tiles_placed"].cast<long long>();
    } catch (const std::exception&) {
        BadState(type, "the report is not a simulation report in JSON");
    }
    s.text = LinesOf(state[1], type, "the text");
    s.exitStatus = static_cast<int>(IntOf(state[2], type, "the exit status"));
    if (s.exitStatus < 0 || s.exitStatus > 2) BadState(type, "the exit status must be 0, 1 or 2");
    s.tileNames = LinesOf(state[3], type, "the tile names");
    if (!state[4].is_none()) {
        s.saved = AssemblyFromState(state[4], s.tileNames.size());
        s.picklePositions = true;
    }
    return s;
}

}  // namespace

void BindTravel(py::module_& module) {
    auto shape = py::reinterpret_borrow<py::class_<PyShape>>(module.attr("Shape"));
    shape.def("__hash__", [](const PyShape& s) {
        py::list points;
        for (const Point& p : s.points.Points()) points.append(py::make_tuple(p.x, p.y));
        return py::hash(py::frozenset(points));
    });
    shape.def("__copy__", [](const PyShape& s) { return PyShape(s); });
    shape.def(
        "__deepcopy__", [](const PyShape& s, py::handle) { return PyShape(s); }, py::arg("memo"));

    auto tileType = py::reinterpret_borrow<py::class_<PyTileType>>(module.attr("TileType"));
    tileType.def("__hash__", [](const PyTileType& t) { return PythonHash(TileTypeHash(t)); });
    tileType.def(py::pickle([](const PyTileType& t) -> py::object { return TileTypeState(t); },
                            [](const py::object& state) { return TileTypeFromState(state); }));
    tileType.def("__copy__", [](const PyTileType& t) { return PyTileType(t); });
    tileType.def(
        "__deepcopy__", [](const PyTileType& t, py::handle) { return PyTileType(t); }, py::arg("memo"));

    auto tileset = py::reinterpret_borrow<py::class_<PyTileset>>(module.attr("Tileset"));
    tileset.def("__eq__", [](const PyTileset& a, py::handle b) {
        if (!py::isinstance<PyTileset>(b)) return false;
        const PyTileset& t = b.cast<const PyTileset&>();
        return SameTiles(a.tiles, t.tiles) && SameSeeds(a.seeds, t.seeds);
    });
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
        std::size_t seed = std::hash<long long>()(v.tileCount);
        Mix(seed, std::hash<int>()(v.quadrant));
        for (const std::string& line : v.messages) Mix(seed, std::hash<std::string>()(line));
        return PythonHash(seed);
    });
    validation.def(py::pickle(
        [](const PyValidation& v) -> py::object {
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
    simulation.def("__copy__", [](const PySimulation& s) { return PySimulation(s); });
    simulation.def(
        "__deepcopy__", [](const PySimulation& s, py::handle) { return PySimulation(s); }, py::arg("memo"));
}

}  // namespace vantrel::python
