/*
 * Checks tilesets, tile types, validation results and assemblies before they are used, and
 * converts between the internal tile record and its plain form with optional glues. Each check
 * returns an empty string when it finds nothing, or the text of the first fault, led by the field
 * path the caller passed in or the check built. Larger checks chain the small ones, going on only
 * while the text is still empty, so later steps can rely on what earlier ones established. Nothing
 * is shared between calls, and the objects checked are not changed.
 */
#include "python/StateChecks.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <unordered_map>
#include <utility>

#include "generator/GenerateTileset.h"
#include "tiles/SimulatorExport.h"
#include "tiles/TilesetWriter.h"

using namespace vantrel::tiles;

namespace vantrel::python {

namespace {

// Indexed by the same side number, 0 to 3, as the sides of a tile and the glues of a tile type, so
// the order here has to match theirs.
const char* const kSideNames[] = {"north", "east", "south", "west"};

// Stops at the first bad entry and names it by index, as in "messages[2]: holds a line end". An
// empty list passes.
std::string LinesProblem(const std::string& field, const std::vector<std::string>& lines) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string problem = LineProblem(field + "[" + std::to_string(i) + "]", lines[i]);
        if (!problem.empty()) return problem;
    }
    return "";
}

// Line ends are left out because TextProblem has already refused them through LineProblem.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\f' || c == '\v'; }

}  // namespace

// The view carries its own length, so a NUL inside the text is found instead of ending the search
// early. Empty text passes.
std::string LineProblem(const std::string& field, std::string_view text) {
    if (text.find_first_of("\r\n") != std::string_view::npos) return field + ": holds a line end";
    if (text.find('\0') != std::string_view::npos) return field + ": holds a NUL byte";
    return "";
}

// Looks only at the two ends, so blanks inside the text pass. The test for empty text has to come
// first, since front() and back() are undefined on an empty view.
std::string TextProblem(const std::string& field, std::string_view text) {
    std::string problem = LineProblem(field, text);
    if (!problem.empty()) return problem;
    if (!text.empty() && (IsBlank(text.front()) || IsBlank(text.back())))
        return field + ": begins or ends with a blank, which a tileset file cannot keep";
    return "";
}

// Both bounds are allowed values. When most is below least every value is refused, which callers
// use: with no tile types an index is checked against 0 to -1 and cannot pass.
std::string RangeProblem(const std::string& field, long long value, long long least, long long most) {
    if (value >= least && value <= most) return "";
    return field + ": " + std::to_string(value) + " is out of range (" + std::to_string(least) + " to " +
           std::to_string(most) + ")";
}

// Gives the tile as it would be written: prefix, label and suffix are joined into one label, and a
// name comes from WrittenName even if the record has none.
PyTileType TileTypeOf(const Tile& tile) {
    PyTileType type;
    type.name = WrittenName(tile);
    type.label = tile.prefix + tile.label + tile.suffix;
    type.color = tile.color.Text();
    for (int s = 0; s < 4; ++s) {
        const TileSide& side = tile.sides[s];
        std::string label = WrittenSideLabel(tile, s);
        // No glue becomes an empty optional, but the strength is carried over even then.
        if (IsNoGlueLabel(label))
            type.glues[s] = {std::nullopt, side.strength};
        else
            type.glues[s] = {std::move(label), side.strength};
    }
    return type;
}

// Turns a plain tile type back into a record. The split made by prefix and suffix is not restored:
// a tile with prefix "a", label "b" and suffix "c" goes out as "abc" and comes back with "abc" as
// its whole label. The glue labels are likewise complete already, so each side is marked as not
// prefixed.
Tile TileOf(const PyTileType& type) {
    Tile tile(type.name);
    tile.label = type.label;
    tile.color = TileColor::FromText(type.color);
    for (int s = 0; s < 4; ++s) {
        tile.sides[s].label = type.glues[s].first ? *type.glues[s].first : kNoGlueLabel;
        tile.sides[s].strength = type.glues[s].second;
        tile.sides[s].prefixed = false;
    }
    return tile;
}

// Name, label, color and then the sides are checked in that order, and the first fault wins. Only
// the name and a given glue label must be non-empty; label and color may be empty.
std::string TileTypeProblem(const std::string& field, const PyTileType& type) {
    if (type.name.empty()) return field + ".name: is empty";
    std::string problem = TextProblem(field + ".name", type.name);
    if (problem.empty()) problem = TextProblem(field + ".label", type.label);
    if (problem.empty()) problem = TextProblem(field + ".color", type.color);
    for (int s = 0; s < 4 && problem.empty(); ++s) {
        const std::string side = field + "." + kSideNames[s];
        const auto& glue = type.glues[s];
        if (glue.first) {
            if (glue.first->empty()) return side + ": the glue label is empty (None is no glue)";
            // Such a label would be taken for no glue by TileTypeOf and come back as None, so it
            // has to be given as None from the start.
            if (IsNoGlueLabel(*glue.first)) return side + ": \"-99\" is no glue; give None";
            problem = TextProblem(side + " label", *glue.first);
        }
        // The strength is checked for a side without a glue too, as it is kept there as well.
        if (problem.empty() && (glue.second < 0 || glue.second > Strength::Whole(kMaxStrength)))
            problem = side + " strength: " + glue.second.ToString() + " is out of range (0 to " +
                      std::to_string(kMaxStrength) + ")";
    }
    return problem;
}

// Compares written names, so nameless records are compared by the names the writer gives them.
// TilesetProblem does not call this, so a caller that needs unique names must ask separately.
std::string DuplicateNameProblem(const Tileset& tiles) {
    std::unordered_map<std::string, std::size_t> first;
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        // A failed emplace leaves the earlier entry in place, so the message can point to it:
        // names a, b, a report tiles[2] against tiles[0].
        const auto [at, fresh] = first.emplace(WrittenName(tiles[i]), i);
        if (!fresh)
            return "tiles[" + std::to_string(i) + "].name: '" + at->first + "' is also the name of tiles[" +
                   std::to_string(at->second) + "]";
    }
    return "";
}

// The finite test comes first because a NaN compares false with everything and would slip past the
// sign test. Zero passes, while 1e-310 is refused as subnormal.
std::string ConcentrationProblem(const std::string& field, double value) {
    if (!std::isfinite(value))
        return field + ": the concentration '" + ConcentrationText(value) + "' is not a number";
    if (value < 0) return field + ": the concentration '" + ConcentrationText(value) + "' is negative";
    // Below the smallest normal double the readers' number parsing underflows: an export of such
    // a value would write a file no reader takes.
    if (std::fpclassify(value) == FP_SUBNORMAL)
        return field + ": the concentration '" + ConcentrationText(value) +
               "' is too small to be held (0, or " + ConcentrationText(std::numeric_limits<double>::min()) +
               " at least)";
    return "";
}

// Tiles are checked before seeds, because the seed checks look up tiles by index and compare their
// written names.
std::string TilesetProblem(const PyTileset& tileset) {
    for (std::size_t i = 0; i < tileset.tiles.size(); ++i) {
        const Tile& tile = tileset.tiles[i];
        const std::string field = "tiles[" + std::to_string(i) + "]";
        // The parts the written form is made of first, so that the part at fault is named (a
        // record without a name is written under its side labels).
        std::string problem = LineProblem(field + ".prefix", tile.prefix);
        if (problem.empty()) problem = LineProblem(field + ".suffix", tile.suffix);
        if (problem.empty()) problem = LineProblem(field + ".name", tile.name);
        for (int s = 0; s < 4 && problem.empty(); ++s)
            problem = LineProblem(field + "." + kSideNames[s] + " label", tile.sides[s].label);
        // The joined form is checked as a tile type, so a prefix "a " before a label "b" passes:
        // its blank ends up inside "a b". The tile's own label is first looked at here, as part of
        // that joined text. The "-" goes only into the local copy, to get past the test for an
        // empty name.
        if (problem.empty()) {
            PyTileType written = TileTypeOf(tile);
            // A record may be written without a name (the writer makes one) or a label.
            if (tile.name.empty() && written.name.empty()) written.name = "-";
            problem = TileTypeProblem(field, written);
        }
        if (!problem.empty()) return problem;
    }
    std::set<std::pair<long long, long long>> places;
    const long long count = static_cast<long long>(tileset.tiles.size());
    for (std::size_t i = 0; i < tileset.seeds.size(); ++i) {
        const SeedTile& seed = tileset.seeds[i];
        const std::string field = "seeds[" + std::to_string(i) + "]";
        // This must pass before the type is used as an index below.
        std::string problem = RangeProblem(field + " tile type", seed.type, 0, count - 1);
        if (problem.empty() && seed.name != WrittenName(tileset.tiles[static_cast<std::size_t>(seed.type)]))
            problem = field + ": the name '" + seed.name + "' is not the name of its tile type";
        if (problem.empty()) problem = RangeProblem(field + " x", seed.x, -kMaxCoordinate, kMaxCoordinate);
        if (problem.empty()) problem = RangeProblem(field + " y", seed.y, -kMaxCoordinate, kMaxCoordinate);
        // The place alone counts, so two seeds of the same type at one position are refused as
        // well.
        if (problem.empty() && !places.emplace(seed.x, seed.y).second)
            problem = field + ": a second seed tile at (" + std::to_string(seed.x) + ", " +
                      std::to_string(seed.y) + ")";
        if (!problem.empty()) return problem;
    }
    std::string problem = RangeProblem("quadrant", tileset.quadrant, -1, 3);
    if (problem.empty()) problem = RangeProblem("base", tileset.base, 0, kMaxCoordinate);
    // Quadrant -1 goes with base 0, and 0 to 3 with a base above 0. Quadrant 2 with base 0 is
    // refused, as only one of the two comparisons holds.
    if (problem.empty() && (tileset.quadrant < 0) != (tileset.base == 0))
        problem = "base: a generated tileset has a quadrant and a base, any other neither";
    // Zero is let through as a tileset without a temperature; other values must lie in the range.
    if (problem.empty() && tileset.temperature != 0 &&
        (tileset.temperature < 1 || tileset.temperature > Strength::Whole(kMaxTemperature)))
        problem = "temperature: " + tileset.temperature.ToString() + " is out of range (1 to " +
                  std::to_string(kMaxTemperature) + ")";
    // Concentrations are optional as a whole: either none, or one for each tile type.
    if (problem.empty() && !tileset.concentrations.empty() &&
        tileset.concentrations.size() != tileset.tiles.size())
        problem = "concentrations: " + std::to_string(tileset.concentrations.size()) + " values for " +
                  std::to_string(tileset.tiles.size()) + " tile types";
    for (std::size_t i = 0; i < tileset.concentrations.size() && problem.empty(); ++i)
        problem =
            ConcentrationProblem("concentrations[" + std::to_string(i) + "]", tileset.concentrations[i]);
    if (problem.empty()) problem = LinesProblem("messages", tileset.messages);
    if (problem.empty()) {
        // Only a NUL is refused in file names; line ends pass here, unlike in messages.
        for (std::size_t i = 0; i < tileset.files.size() && problem.empty(); ++i) {
            const std::string& file = tileset.files[i];
            if (file.find('\0') != std::string::npos)
                problem = "files[" + std::to_string(i) + "]: holds a NUL byte";
        }
    }
    return problem;
}

// The quadrant here counts from 1 to 4, while TilesetProblem takes 0 to 3, with -1 for none.
std::string ValidationProblem(const PyValidation& validation) {
    std::string problem = RangeProblem("tile_count", validation.tileCount, 1, generator::kMaxTileTypes);
    if (problem.empty()) problem = RangeProblem("quadrant", validation.quadrant, 1, 4);
    if (problem.empty()) problem = LinesProblem("messages", validation.messages);
    return problem;
}

// The order of steps matters: equal lengths make the shared index valid, and the row order proved
// in the first loop is what the seed search depends on. Positions (1,0), (4,0), (0,1) pass, while
// a repeated (4,0) fails because x must grow strictly within a row.
std::string AssemblyProblem(const SavedAssembly& assembly, std::size_t typeCount, long long reportedTiles,
                            const std::array<long long, 4>& reportedBox) {
    const std::size_t n = assembly.xs.size();
    if (assembly.ys.size() != n || assembly.types.size() != n)
        return "positions: x, y and tile type arrays of different lengths";
    const long long types = static_cast<long long>(typeCount);
    // Holds lowest x, lowest y, highest x and highest y, all inclusive. The starting value stands
    // for no tiles and is never compared with the report.
    std::array<long long, 4> box = {0, 0, -1, -1};
    for (std::size_t i = 0; i < n; ++i) {
        const std::string field = "positions[" + std::to_string(i) + "]";
        std::string problem = RangeProblem(field + " tile type", assembly.types[i], 0, types - 1);
        if (problem.empty())
            problem = RangeProblem(field + " x", assembly.xs[i], -kMaxCoordinate, kMaxCoordinate);
        if (problem.empty())
            problem = RangeProblem(field + " y", assembly.ys[i], -kMaxCoordinate, kMaxCoordinate);
        if (!problem.empty()) return problem;
        // Rows from the lowest y, each from the west, every position once: the order the
        // simulator visits its tiles, which the picture relies on.
        if (i > 0 && (assembly.ys[i] < assembly.ys[i - 1] ||
                      (assembly.ys[i] == assembly.ys[i - 1] && assembly.xs[i] <= assembly.xs[i - 1])))
            return field + ": the positions must come by rows from the lowest, each from the west, once each";
        // Starting from the first position keeps the initial 0 and -1 out of the result: a single
        // tile at (5,7) must give {5,7,5,7}, not a box reaching to 0.
        if (i == 0) box = {assembly.xs[0], assembly.ys[0], assembly.xs[0], assembly.ys[0]};
        box = {std::min(box[0], assembly.xs[i]), std::min(box[1], assembly.ys[i]),
               std::max(box[2], assembly.xs[i]), std::max(box[3], assembly.ys[i])};
    }
    if (static_cast<long long>(n) != reportedTiles)
        return "positions: " + std::to_string(n) + " positions where the report has " +
               std::to_string(reportedTiles) + " tiles placed";
    if (n > 0 && box != reportedBox) return "positions: their bounding box is not the report's";
    if (assembly.colors.size() != typeCount) return "colors: not one colour for each tile name";
    for (std::size_t t = 0; t < assembly.colors.size(); ++t) {
        std::string problem = LineProblem("colors[" + std::to_string(t) + "]", assembly.colors[t].Text());
        if (!problem.empty()) return problem;
    }
    for (std::size_t i = 0; i < assembly.seeds.size(); ++i) {
        // A seed is held as x, y and tile type, in that order.
        const auto& seed = assembly.seeds[i];
        const std::string field = "seeds[" + std::to_string(i) + "]";
        std::string problem = RangeProblem(field + " tile type", seed[2], 0, types - 1);
        if (problem.empty()) problem = RangeProblem(field + " x", seed[0], -kMaxCoordinate, kMaxCoordinate);
        if (problem.empty()) problem = RangeProblem(field + " y", seed[1], -kMaxCoordinate, kMaxCoordinate);
        if (!problem.empty()) return problem;
        // The positions are sorted by (y, x): find the seed's by halving.
        std::size_t lo = 0, hi = n;
        // Positions before lo sort below the seed, and those from hi on do not. With (0,0), (2,0),
        // (1,1) and a seed at (1,1), mid 1 moves lo to 2, then mid 2 sets hi to 2, and index 2 is
        // the match.
        while (lo < hi) {
            const std::size_t mid = lo + (hi - lo) / 2;
            if (assembly.ys[mid] < seed[1] || (assembly.ys[mid] == seed[1] && assembly.xs[mid] < seed[0]))
                lo = mid + 1;
            else
                hi = mid;
        }
        // The test against n comes first, as lo is past the end when every position sorts below
        // the seed or there are none.
        if (lo == n || assembly.xs[lo] != seed[0] || assembly.ys[lo] != seed[1] ||
            assembly.types[lo] != seed[2])
            return field + ": no tile of its type placed at (" + std::to_string(seed[0]) + ", " +
                   std::to_string(seed[1]) + ")";
    }
    return "";
}

}  // namespace vantrel::python
