/*
 * Turns the state of an assembly into the plain text shown beside its picture: one-line position
 * descriptions, the inspector's block of lines, status lines and per-type tile counts. The public
 * overloads for the two simulators look up the tile type at a position and hand it to a shared
 * helper, DescribeTile or InspectorLines, so both kinds of run read alike. A negative type means
 * an empty position, and the helpers return on it before they index a table. Nothing is kept
 * between calls: each text reflects the simulator or grid as it stands at that moment.
 */
#include "pictures/AssemblyTexts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <iomanip>
#include <sstream>

using namespace vantrel::assembly;

namespace vantrel::pictures {

namespace {

// type is either negative or a valid index into the names and glues of types; there is no check
// against the upper end.
std::string DescribeTile(const TileTypes& types, int type, long long x, long long y) {
    std::ostringstream text;
    if (type < 0) {
        text << "(" << x << ", " << y << "): empty";
        return text.str();
    }
    // Glue slots 0 to 3 are taken as N, E, S, W. The glue number indexes glueLabels without a test
    // for kNoGlue, so a side without glue shows whatever label the table holds for it, unlike in
    // the inspector, which words that case itself.
    const TileGlues& glues = types.glues[static_cast<std::size_t>(type)];
    text << "Tile (" << x << ", " << y << "): " << types.names[static_cast<std::size_t>(type)];
    const char* const sideNames[4] = {"N", "E", "S", "W"};
    for (int s = 0; s < 4; ++s)
        text << "   " << sideNames[s] << ": " << types.glueLabels[static_cast<std::size_t>(glues.glue[s])]
             << " (" << glues.strength[s] << ")";
    return text.str();
}

}  // namespace

std::string DescribePosition(const Simulator& simulator, long long x, long long y) {
    return DescribeTile(simulator.Types(), simulator.TileAt(x, y), x, y);
}

std::string DescribePosition(const KineticSimulator& simulator, long long x, long long y) {
    return DescribeTile(simulator.Types(), simulator.TileAt(x, y), x, y);
}

std::string ConstructionPart(const std::string& name, bool generated) {
    if (!generated) return "";
    if (name == "SEED") return "the seed";
    // "{(x,y)K}" at the start: a block's label.
    const std::string::size_type close = name.find(")");
    // For "{(3,4)V}" close is 5, so the kind is name[6] = 'V' and the closing brace is name[7].
    // The test close + 2 < size has to come before name[close + 2] is read. Text after the brace
    // is ignored.
    if (name.size() >= 7 && name.compare(0, 2, "{(") == 0 && close != std::string::npos &&
        close + 2 < name.size() && name[close + 2] == '}') {
        const std::string point = "(" + name.substr(2, close - 2) + ")";
        std::string spaced;
        // The coordinates are never parsed as numbers: "(3,4)" becomes "(3, 4)" by widening each
        // comma, and signs pass through unchanged.
        for (char c : point) spaced += c == ',' ? std::string(", ") : std::string(1, c);
        switch (name[close + 1]) {
            case 'V': return "vertical point block of point " + spaced;
            case 'H': return "horizontal point block of point " + spaced;
            case 'T': return "transition block of point " + spaced;
            // A well-formed label with another letter leaves the switch and ends up as a shape
            // tile.
            default: break;
        }
    }
    return "a shape tile";
}

// Visits each cell of each chunk, empty ones too, so the cost follows the number of chunks and not
// of tiles. A typeCount of zero or less gives an empty vector, and a null grid gives typeCount
// zeros.
std::vector<long long> CountPlacedTypes(const AssemblyCells& cells, int typeCount) {
    std::vector<long long> counts(static_cast<std::size_t>(std::max(0, typeCount)), 0);
    if (!cells.grid) return counts;
    const ChunkGrid& grid = *cells.grid;
    for (uint32_t chunk = 0; chunk < grid.ChunkCount(); ++chunk)
        for (int32_t at = 0; at < ChunkGrid::kChunkCells; ++at) {
            const int type = cells.TypeOfCell(grid.CellAt(chunk, at));
            // An empty cell has no type bits set and comes back as -1; type bits of 3 mean type 2.
            // Types at or beyond typeCount are left out of the counts.
            if (type >= 0 && type < typeCount) ++counts[static_cast<std::size_t>(type)];
        }
    return counts;
}

namespace {

// The inspector's lines of tile type type at (x, y); recorded, when given, writes the lines only
// the aTAM simulator knows (the attachment and the inputs) after the colour.
std::string InspectorLines(const TileTypes& types, int type, const std::vector<Rgb>& palette, long long x,
                           long long y, bool pinned, long long placedOfType, bool generated,
                           const std::function<void(std::ostream&)>& recorded) {
    std::ostringstream text;
    if (type < 0) {
        text << "(" << x << ", " << y << "): empty\n";
        return text.str();
    }
    const std::size_t t = static_cast<std::size_t>(type);
    text << (pinned ? "Pinned tile at (" : "Tile at (") << x << ", " << y << ")\n";
    text << "Name: " << types.names[t] << "\n";
    text << "Type: " << type << " of " << GroupThousands(types.Count()) << " tile types";
    if (placedOfType >= 0) text << ", " << GroupThousands(placedOfType) << " placed";
    text << "\n";
    // The colour table may be shorter than the list of types: a type without an entry, or with an
    // empty text, reads "none".
    const std::string colour = t < types.colors.size() ? types.colors[t].Text() : std::string();
    text << "Colour: " << (colour.empty() ? std::string("none") : colour);
    if (t < palette.size()) {
        // Room for '#', six hex digits and the terminating zero.
        char hex[8];
        std::snprintf(hex, sizeof hex, "#%02x%02x%02x", palette[t].r, palette[t].g, palette[t].b);
        text << ", drawn " << hex;
    }
    text << "\n";
    // Calling an empty std::function would throw, so the kinetic overload's {} has to be tested
    // for here.
    if (recorded) recorded(text);
    const char* const sideNames[4] = {"N", "E", "S", "W"};
    const std::string part = ConstructionPart(types.names[t], generated);
    if (!part.empty()) text << "Part: " << part << "\n";
    const TileGlues& glues = types.glues[t];
    for (int s = 0; s < 4; ++s) {
        text << sideNames[s] << ": ";
        if (glues.glue[s] == kNoGlue)
            text << "no glue";
        else
            text << types.glueLabels[static_cast<std::size_t>(glues.glue[s])] << ", strength "
                 << glues.strength[s];
        text << "\n";
    }
    return text.str();
}

}  // namespace

std::string InspectorText(const Simulator& simulator, const std::vector<Rgb>& palette, long long x,
                          long long y, bool pinned, long long placedOfType, bool generated) {
    // The lambda captures by reference, which holds because InspectorLines runs it before
    // returning. It is not run at all for an empty position.
    return InspectorLines(simulator.Types(), simulator.TileAt(x, y), palette, x, y, pinned, placedOfType,
                          generated, [&](std::ostream& text) {
                              const long long number = simulator.AttachmentNumberAt(x, y);
                              text << "Attachment: ";
                              // Numbers run from 1 with the seed tiles first, and later tiles go
                              // on from there: with 3 seed tiles among 10, number 2 reads "seed
                              // tile 2 of 3" and number 5 reads "5 of 10 tiles".
                              if (number <= 0)
                                  text << "not recorded";
                              else if (number <= simulator.SeedTiles())
                                  text << "seed tile " << GroupThousands(number) << " of "
                                       << GroupThousands(simulator.SeedTiles());
                              else
                                  text << GroupThousands(number) << " of "
                                       << GroupThousands(simulator.TilesPlaced()) << " tiles";
                              text << "\n";
                              const char* const sideNames[4] = {"N", "E", "S", "W"};
                              // A bit mask in the order of sideNames, bit 0 for N up to bit 3 for
                              // W: 9 (binary 1001) gives "N, W". shown puts the comma before every
                              // side but the first one listed.
                              const int inputs = simulator.InputSidesAt(x, y);
                              text << "Inputs: ";
                              if (inputs == 0) text << "none (a seed tile)";
                              for (int s = 0, shown = 0; s < 4; ++s)
                                  if (inputs & (1 << s)) text << (shown++ ? ", " : "") << sideNames[s];
                              text << "\n";
                          });
}

std::string InspectorText(const KineticSimulator& simulator, const std::vector<Rgb>& palette, long long x,
                          long long y, bool pinned, long long placedOfType, bool generated) {
    return InspectorLines(simulator.Types(), simulator.TileAt(x, y), palette, x, y, pinned, placedOfType,
                          generated, {});
}

std::string GroupThousands(long long n) {
    std::string digits = std::to_string(n < 0 ? -n : n);
    // Works from the right so that the positions still to come stay valid: 1234567 becomes
    // "1234,567" at i = 4, then "1,234,567" at i = 1. The minus sign is added afterwards,
    // otherwise -123456 would count it as a digit and give "-,123,456".
    for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3)
        digits.insert(static_cast<std::size_t>(i), ",");
    return n < 0 ? "-" + digits : digits;
}

std::string AssemblyStatus(const Simulator& simulator, double attachmentsPerSecond) {
    std::ostringstream text;
    text << "Tiles: " << GroupThousands(simulator.TilesPlaced())
         << "   Attachments per second: " << GroupThousands(std::llround(attachmentsPerSecond)) << "   Box: ";
    const SiteBox box = simulator.BoundingBox();
    if (box.IsEmpty())
        text << "none";
    else
        text << "(" << box.minX << ", " << box.minY << ") to (" << box.maxX << ", " << box.maxY << "), "
             << GroupThousands(box.Width()) << " x " << GroupThousands(box.Height());
    text << "   Frontier: " << GroupThousands(simulator.FrontierSize());
    return text.str();
}

std::string KineticStatus(const KineticSimulator& simulator, long long mismatches, double eventsPerSecond) {
    std::ostringstream text;
    // In the stream's default format the precision counts significant digits, not decimals:
    // 1234.5678 s shows as 1234.57, and 12345678 s as 1.23457e+07. The counts are unaffected, as
    // they enter the stream as finished strings.
    text << "Events: " << GroupThousands(simulator.Events()) << "   Time: " << std::setprecision(6)
         << simulator.Time() << " s   Tiles: " << GroupThousands(simulator.Tiles())
         << "   Mismatches: " << GroupThousands(mismatches)
         << "   Events per second: " << GroupThousands(std::llround(eventsPerSecond));
    return text.str();
}

}  // namespace vantrel::pictures
