/*
 * Chooses the colours of an assembly picture, builds the legend that explains them, and paints the
 * picture coloured by attachment order. Tile type names are sorted into kinds of construction
 * part, and one table gives each kind its colour and label, so palette and legend agree.
 * ColouringPalette gives one colour per tile type, while RenderOrderRows asks the simulator about
 * each position, because there the colour depends on when a tile attached. Both the order picture
 * and its legend take their colours from OrderRampColour.
 */
#include "pictures/AssemblyColours.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "pictures/AssemblyTexts.h"

using namespace vantrel::assembly;

namespace vantrel::pictures {

namespace {

struct KindColour {
    ConstructionKind kind;
    Rgb colour;
    const char* label;
};
// The legend lists the kinds in this order. ConstructionKind::None has no row, so KindColourOf
// falls through to kUncolouredTile for it.
const KindColour kKindColours[] = {
    {ConstructionKind::Seed, kSeedColour, "the seed"},
    {ConstructionKind::Vertical, {60, 110, 220}, "vertical point block"},
    {ConstructionKind::Horizontal, {40, 160, 80}, "horizontal point block"},
    {ConstructionKind::Transition, {240, 150, 30}, "transition block"},
    {ConstructionKind::Shape, {150, 150, 150}, "shape tile"},
};

Rgb KindColourOf(ConstructionKind kind) {
    for (const KindColour& k : kKindColours)
        if (k.kind == kind) return k.colour;
    return kUncolouredTile;
}

// Moves each channel three quarters of the way to white, rounding down: 0 becomes 191, 100 becomes
// 216 and 255 stays. The arithmetic is done in int, so it can't overflow a byte.
Rgb Washed(Rgb c) {
    auto wash = [](uint8_t v) { return static_cast<uint8_t>(v + (255 - v) * 3 / 4); };
    return {wash(c.r), wash(c.g), wash(c.b)};
}

void Put(uint8_t* out, const Rgb& c) {
    out[0] = c.r;
    out[1] = c.g;
    out[2] = c.b;
}

}  // namespace

const char* const kColourByNames[4] = {"Tileset colours", "Part of the construction", "Attachment order",
                                       "Problems"};

// The seed must match exactly; the other kinds match by how the part's text begins, since rfind
// with position 0 looks only at the start. A part that is not empty and matches nothing counts as
// a shape tile.
ConstructionKind ConstructionKindOf(const std::string& name, bool generated) {
    const std::string part = ConstructionPart(name, generated);
    if (part.empty()) return ConstructionKind::None;
    if (part == "the seed") return ConstructionKind::Seed;
    if (part.rfind("vertical", 0) == 0) return ConstructionKind::Vertical;
    if (part.rfind("horizontal", 0) == 0) return ConstructionKind::Horizontal;
    if (part.rfind("transition", 0) == 0) return ConstructionKind::Transition;
    return ConstructionKind::Shape;
}

// ColourBy::Order has no branch of its own and gets the tileset palette. A highlighted index that
// is negative or past the palette's end highlights nothing.
std::vector<Rgb> ColouringPalette(ColourBy by, const TileTypes& types, bool generated, int highlighted) {
    std::vector<Rgb> palette;
    if (by == ColourBy::Part) {
        palette.reserve(types.names.size());
        for (const std::string& name : types.names)
            palette.push_back(KindColourOf(ConstructionKindOf(name, generated)));
    } else if (by == ColourBy::Problems) {
        palette.assign(types.names.size(), kProblemsTileColour);
    } else {
        palette = MakePalette(types.colors);
    }
    if (highlighted >= 0 && static_cast<std::size_t>(highlighted) < palette.size()) {
        // Washing comes first, so that the highlighted type keeps its full colour.
        for (Rgb& c : palette) c = Washed(c);
        palette[static_cast<std::size_t>(highlighted)] = kHighlightColour;
    }
    return palette;
}

Rgb OrderRampColour(double f) {
    f = std::max(0.0, std::min(1.0, f));
    // Five stops, evenly spaced: dark blue, cyan, green, yellow, red.
    static const Rgb stops[5] = {{20, 30, 140}, {0, 180, 220}, {40, 180, 60}, {240, 220, 30}, {210, 20, 20}};
    const double at = f * 4;
    // The cap at 3 keeps stops[i + 1] inside the table: f = 1 gives i = 3 and t = 1, exactly the
    // last stop. For f = 0.375, at is 1.5, so the colour lies halfway between cyan and green: (20,
    // 180, 140).
    const int i = std::min(3, static_cast<int>(at));
    const double t = at - i;
    auto mix = [t](uint8_t a, uint8_t b) { return static_cast<uint8_t>(std::lround(a + (b - a) * t)); };
    return {mix(stops[i].r, stops[i + 1].r), mix(stops[i].g, stops[i + 1].g),
            mix(stops[i].b, stops[i + 1].b)};
}

std::vector<LegendEntry> AssemblyLegend(ColourBy by, const TileTypes& types, bool generated, long long placed,
                                        int highlighted) {
    std::vector<LegendEntry> legend;
    if (by == ColourBy::Tileset) {
        legend.push_back({kUncolouredTile, false, "no TILECOLOR"});
        legend.push_back({kEmptyColour, false, "empty"});
    } else if (by == ColourBy::Part) {
        for (const KindColour& k : kKindColours) {
            if (k.kind == ConstructionKind::Seed) continue;  // the seed's entry follows below
            const bool present =
                std::any_of(types.names.begin(), types.names.end(),
                            [&](const std::string& n) { return ConstructionKindOf(n, generated) == k.kind; });
            if (present) legend.push_back({k.colour, false, k.label});
        }
        if (!generated) legend.push_back({kUncolouredTile, false, "no construction (not generated here)"});
    } else if (by == ColourBy::Order) {
        const long long last = std::max(1LL, placed);
        for (int i = 0; i <= 4; ++i) {
            // Matches the scale of RenderOrderRows: with 1001 tiles placed the entries read 1,
            // 251, 501, 751 and 1001, and tile 251 is painted at 250 / 1000 = 0.25, the second
            // entry's colour.
            const long long n = 1 + (last - 1) * i / 4;
            legend.push_back({OrderRampColour(i / 4.0), false, (i == 0 ? "tile " : "") + GroupThousands(n)});
        }
    } else {
        legend.push_back({kProblemsTileColour, false, "tile"});
        legend.push_back({kProblemOutline, true, "problem"});
        legend.push_back({kNoteOutline, true, "note"});
    }
    if (highlighted >= 0 && static_cast<std::size_t>(highlighted) < types.names.size() &&
        by != ColourBy::Order)
        legend.push_back({kHighlightColour, false, types.names[static_cast<std::size_t>(highlighted)]});
    legend.push_back({kSeedColour, false, "seed"});
    legend.push_back({kLastTileColour, true, "last tile placed"});
    legend.push_back({kMarkColour, true, "picked or pinned"});
    return legend;
}

// Paints pixel rows firstRow to firstRow + rows - 1; rgb points at the first of these, not at the
// picture's top, and needs rows * width * 3 bytes.
void RenderOrderRows(const Simulator& simulator, const AssemblyViewport& view, int firstRow, int rows,
                     uint8_t* rgb) {
    const std::size_t stride = static_cast<std::size_t>(view.width) * 3;
    // The floor of 2 keeps the divisor at 1 or more when no tile or a single one is placed.
    const double last = static_cast<double>(std::max(2LL, simulator.TilesPlaced()) - 1);
    const long long seeds = simulator.SeedTiles();
    long long shownY = 0;
    bool haveRow = false;
    std::vector<uint8_t> previous(stride);
    for (int py = firstRow; py < firstRow + rows; ++py) {
        uint8_t* out = rgb + static_cast<std::size_t>(py - firstRow) * stride;
        long long x = 0, y = 0;
        PositionAtPixel(view, 0, py, x, y);
        // A row of pixels within the row of positions of the one before is the same.
        if (haveRow && y == shownY && view.zoom >= 0) {
            std::memcpy(out, previous.data(), stride);
            continue;
        }
        long long lastX = 0;
        Rgb colour = kEmptyColour;
        for (int px = 0; px < view.width; ++px) {
            PositionAtPixel(view, px, py, x, y);
            // Neighbouring pixels on the same position share one lookup. The first pixel always
            // looks up, because lastX starts at 0, which can be a real column.
            if (px == 0 || x != lastX) {
                lastX = x;
                const long long n = simulator.AttachmentNumberAt(x, y);
                if (n > 0)
                    colour = n <= seeds ? kSeedColour : OrderRampColour((n - 1) / last);
                else
                    colour = simulator.TileAt(x, y) >= 0 ? kUncolouredTile : kEmptyColour;
            }
            Put(out + static_cast<std::size_t>(px) * 3, colour);
        }
        std::memcpy(previous.data(), out, stride);
        shownY = y;
        haveRow = true;
    }
}

}  // namespace vantrel::pictures
