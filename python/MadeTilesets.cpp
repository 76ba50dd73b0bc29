// Tile types and tilesets made in Python: TileType(name, north=("g", 2), ...) and
// Tileset(tiles, seeds=[(name, x, y)], temperature=2, concentrations=None), each argument
// checked as the readers check a file (StateChecks.h), so that a tileset made here writes to
// every format and reads back the same.

#include <pybind11/pybind11.h>

#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "python/Bindings.h"
#include "python/PythonArgs.h"
#include "python/StateChecks.h"
#include "tiles/Strength.h"
#include "tiles/TilesetWriter.h"

using namespace vantrel::tiles;

namespace vantrel::python {

namespace py = pybind11;

namespace {

// Turns the result of the checks, which return a problem's text or an empty string, into a
// ValueError, so that each check is a single line at its caller.
void Refuse(const std::string& problem) {
    if (!problem.empty()) throw py::value_error(problem);
}

// A text argument: str (or bytes, kept as they are).
std::string TextArg(py::handle value, const std::string& field) {
    if (PyUnicode_Check(value.ptr()) || PyBytes_Check(value.ptr())) return value.cast<std::string>();
    throw py::type_error(field + " must be a str, not " +
                         py::type::of(value).attr("__name__").cast<std::string>());
}

// Takes whatever has __index__, so integer types other than int pass, while a float does not. bool
// is excluded by name because it is a kind of int.
long long WholeArg(py::handle value, const std::string& field) {
    if (PyBool_Check(value.ptr()) || !PyIndex_Check(value.ptr()))
        throw py::type_error(field + " must be an int, not " +
                             py::type::of(value).attr("__name__").cast<std::string>());
    int overflow = 0;
    // PyNumber_Index returns a new reference; the temporary object owns it until the conversion is
    // done, then releases it.
    const long long n = PyLong_AsLongLongAndOverflow(
        py::reinterpret_steal<py::object>(PyNumber_Index(value.ptr())).ptr(), &overflow);
    // On overflow the conversion returns -1, which is also a valid value, so only the flag tells
    // the two apart: -1 passes, 2**63 is refused.
    if (overflow != 0)
        throw py::value_error(field + ": " + py::str(value).cast<std::string>() + " is out of range");
    return n;
}

}  // namespace

Strength FloatStrengthArg(py::handle value, const std::string& field, long long least, long long most) {
    // A float is read from its shortest decimal text (repr), as a file's "1.5" is read, so
    // that 0.1 is the exact strength 0.1 and a value of more than six places is refused.
    const std::string text = py::repr(value).cast<std::string>();
    Strength strength;
    // The bounds are whole units, 0 to kMaxStrength for a glue and 1 to kMaxTemperature for a
    // temperature. An empty answer means that strength was filled in; otherwise the answer ends
    // the error line after the field and the text.
    const std::string why = ParseStrength(text, Strength::Whole(least), Strength::Whole(most), strength);
    if (!why.empty()) throw py::value_error(field + ": " + text + " " + why);
    return strength;
}

// Only a float goes through its decimal text; an integer is checked for its range first and then
// converted directly, so 2 becomes Strength::Whole(2).
Strength StrengthArg(py::handle value, const std::string& field) {
    if (PyFloat_Check(value.ptr())) return FloatStrengthArg(value, field, 0, kMaxStrength);
    const long long whole = WholeArg(value, field);
    Refuse(RangeProblem(field, whole, 0, kMaxStrength));
    return Strength::Whole(whole);
}

// One side's glue: None (no glue) or a (label, strength) pair.
std::pair<std::optional<std::string>, Strength> GlueArg(py::handle value, const std::string& field) {
    // The missing label keeps a side without glue apart from a glue of strength 0, which has a
    // label.
    if (value.is_none()) return {std::nullopt, 0};
    // The type is tested before the length, so a str of two characters is not split into a label
    // and a strength, and an object without a length gets this message too.
    if (!(py::isinstance<py::tuple>(value) || py::isinstance<py::list>(value)) || py::len(value) != 2)
        throw py::type_error(field + " must be None or a (label, strength) pair");
    const py::sequence pair = py::reinterpret_borrow<py::sequence>(value);
    std::string label = TextArg(pair[0], field + " label");
    const Strength strength = StrengthArg(pair[1], field + " strength");
    return {std::move(label), strength};
}

PyTileType MakeTileType(py::handle name, py::handle north, py::handle east, py::handle south, py::handle west,
                        py::handle color, py::handle label) {
    PyTileType type;
    type.name = TextArg(name, "name");
    const py::handle sides[] = {north, east, south, west};
    const char* const sideNames[] = {"north", "east", "south", "west"};
    // The two arrays must keep the same order, which is also the order of glues: index 1 is east
    // both in the stored type and in the error texts.
    for (int s = 0; s < 4; ++s) type.glues[s] = GlueArg(sides[s], sideNames[s]);
    if (!color.is_none()) {
        // A tuple of three integers is rewritten as text, (255, 0, 10) becoming "RGB(255,0,10)".
        // Any other value has to be text already, so a list or a pair ends in TextArg's TypeError.
        // None leaves the color as PyTileType sets it.
        if (py::isinstance<py::tuple>(color) && py::len(color) == 3) {
            std::string text = "RGB(";
            for (int i = 0; i < 3; ++i) {
                const long long c = WholeArg(color[py::int_(i)], "color");
                Refuse(RangeProblem("color", c, 0, 255));
                text += std::to_string(c) + (i < 2 ? "," : ")");
            }
            type.color = text;
        } else {
            type.color = TextArg(color, "color");
        }
    }
    type.label = TextArg(label, "label");
    // Runs last because it judges the finished type, after each field has passed its own check.
    Refuse(TileTypeProblem("TileType", type));
    return type;
}

namespace {

// One concentration of the argument: an int or a float (NumPy's too), finite and at least 0.
double ConcentrationArg(py::handle value, const std::string& field) {
    if (PyBool_Check(value.ptr()) || !(PyFloat_Check(value.ptr()) || PyIndex_Check(value.ptr())))
        throw py::type_error(field + " must be an int or a float, not " +
                             py::type::of(value).attr("__name__").cast<std::string>());
    const double v = PyFloat_AsDouble(value.ptr());
    // -1.0 is both the error value and a possible argument, so the pending exception decides: a
    // real -1 goes on to ConcentrationProblem, while 10**400 ends here. The exception is cleared
    // before Python is called again for the digits.
    if (v == -1.0 && PyErr_Occurred()) {
        PyErr_Clear();  // an int too large for a float: its first digits are enough to say so
        const std::string digits = py::str(value).cast<std::string>();
        throw py::value_error(field + ": the concentration '" + digits.substr(0, 20) +
                              (digits.size() > 20 ? "..." : "") + "' is not a number");
    }
    Refuse(ConcentrationProblem(field, v));
    return v;
}

// The index of the tile type a key of a concentrations mapping names: a name, or an index
// counted as Python counts (-1 the last).
std::size_t ConcentrationKey(py::handle key, const Tileset& tiles) {
    // Signed, so that negative indices can be counted from the end: with 5 types, -1 becomes 4 and
    // -5 becomes 0, while -6 and 5 are refused.
    const long long n = static_cast<long long>(tiles.size());
    if (PyIndex_Check(key.ptr()) && !PyBool_Check(key.ptr())) {
        long long i = WholeArg(key, "a concentrations key");
        if (i < 0) i += n;
        if (i < 0 || i >= n)
            throw py::value_error("concentrations: " + py::str(key).cast<std::string>() +
                                  " is not a tile type's index");
        return static_cast<std::size_t>(i);
    }
    // A bool key also gets here and is refused as not being text.
    const std::string name = TextArg(key, "a concentrations key");
    for (std::size_t t = 0; t < tiles.size(); ++t)
        if (WrittenName(tiles[t]) == name) return t;
    throw py::value_error("concentrations: no tile type is named '" + name + "'");
}

}  // namespace

// tileset.tiles must be filled before the call, since names, indices and the number of values are
// checked against it. tileset itself is not changed; the caller stores the result.
std::vector<double> ConcentrationsArg(py::handle values, const PyTileset& tileset) {
    if (values.is_none()) return tileset.concentrations;
    const std::size_t n = tileset.tiles.size();
    if (py::isinstance<py::dict>(values) || py::hasattr(values, "keys")) {
        // Starts from the present values, or from 1 for each type when there are none: for types A
        // and B without concentrations, {"B": 0.5} gives 1 and 0.5. If a name and an index mean
        // the same type, the later key wins.
        std::vector<double> result = tileset.concentrations;
        if (result.empty()) result.assign(n, 1.0);
        for (py::handle key : values.attr("keys")()) {
            const std::size_t t = ConcentrationKey(key, tileset.tiles);
            result[t] =
                ConcentrationArg(values[key], "concentrations[" + py::repr(key).cast<std::string>() + "]");
        }
        return result;
    }
    // Mappings have been handled above. Text is iterable but would give characters, so it is
    // refused before the loop.
    if (PyUnicode_Check(values.ptr()) || PyBytes_Check(values.ptr()) || !py::hasattr(values, "__iter__"))
        throw py::type_error(
            "concentrations must be a list of numbers or a dict of tile type names to numbers");
    std::vector<double> result;
    // The size before the value is added is the value's index, so a bad third value is reported as
    // concentrations[2].
    for (py::handle value : values)
        result.push_back(ConcentrationArg(value, "concentrations[" + std::to_string(result.size()) + "]"));
    // Counted after the loop, so an iterable that cannot tell its length beforehand works as well.
    if (result.size() != n)
        throw py::value_error("concentrations: " + std::to_string(result.size()) + " values for " +
                              std::to_string(n) + " tile types");
    return result;
}

PyTileset MakeTileset(py::handle tiles, py::handle seeds, py::handle temperature, py::handle concentrations) {
    PyTileset tileset;
    if (py::isinstance<py::str>(tiles) || !py::hasattr(tiles, "__iter__"))
        throw py::type_error("tiles must be an iterable of TileType");
    std::size_t i = 0;
    for (py::handle item : tiles) {
        if (!py::isinstance<PyTileType>(item))
            throw py::type_error("tiles[" + std::to_string(i) + "] must be a TileType, not " +
                                 py::type::of(item).attr("__name__").cast<std::string>());
        tileset.tiles.push_back(TileOf(item.cast<const PyTileType&>()));
        ++i;
    }
    // Comes before the seeds are read: emplace below keeps the first of two equal names, so a
    // seed's name must mean one type only.
    Refuse(DuplicateNameProblem(tileset.tiles));
    if (!seeds.is_none()) {
        std::unordered_map<std::string, int> byName;
        for (std::size_t t = 0; t < tileset.tiles.size(); ++t)
            byName.emplace(tileset.tiles[t].name, static_cast<int>(t));
        std::size_t k = 0;
        for (py::handle item : seeds) {
            const std::string field = "seeds[" + std::to_string(k++) + "]";
            if (!py::isinstance<py::tuple>(item) || py::len(item) != 3)
                throw py::type_error(field + " must be a (name, x, y) tuple");
            SeedTile seed;
            seed.name = TextArg(item[py::int_(0)], field + " name");
            seed.x = WholeArg(item[py::int_(1)], field + " x");
            seed.y = WholeArg(item[py::int_(2)], field + " y");
            const auto found = byName.find(seed.name);
            if (found == byName.end())
                throw py::value_error(field + ": no tile type is named '" + seed.name + "'");
            // The seed keeps its name and also the index of its type in tileset.tiles, so the
            // order of the tiles must not change after this.
            seed.type = found->second;
            tileset.seeds.push_back(std::move(seed));
        }
    }
    // Both ways hold the temperature between 1 and kMaxTemperature; None is refused by WholeArg.
    if (PyFloat_Check(temperature.ptr())) {
        tileset.temperature = FloatStrengthArg(temperature, "temperature", 1, kMaxTemperature);
    } else {
        const long long t = WholeArg(temperature, "temperature");
        Refuse(RangeProblem("temperature", t, 1, kMaxTemperature));
        tileset.temperature = Strength::Whole(t);
    }
    // The new tileset has no concentrations yet, so None leaves the list empty and a mapping gives
    // 1 to the types it leaves out.
    tileset.concentrations = ConcentrationsArg(concentrations, tileset);
    // Needs tiles, seeds, temperature and concentrations all in place, as it checks the tileset as
    // a whole.
    Refuse(TilesetProblem(tileset));
    return tileset;
}

}  // namespace vantrel::python
