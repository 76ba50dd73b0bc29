// What the assembly window colours tiles by: the palettes per tile type, the attachment order's
// ramp and picture, and the legend of each.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GrownL.h"
#include "pictures/AssemblyColours.h"

using namespace vantrel::assembly;
using namespace vantrel::pictures;

namespace {

// Flattens a legend to plain strings, so that one vector comparison checks the labels, their order
// and which entries are outlines: an entry with outline set gets "outline " before its label.
std::vector<std::string> Labels(const std::vector<LegendEntry>& legend) {
    std::vector<std::string> labels;
    for (const LegendEntry& e : legend) labels.push_back((e.outline ? "outline " : "") + e.label);
    return labels;
}

}  // namespace

TEST(AssemblyColours, PalettesByTypeAndTheHighlight) {
    // One tile is enough here, since the palettes are made from the tile types and not from what
    // has grown.
    GrownL l(1);
    const std::vector<Rgb> tileset = ColouringPalette(ColourBy::Tileset, l.types, true);
    EXPECT_EQ(tileset, l.palette);
    const std::vector<Rgb> parts = ColouringPalette(ColourBy::Part, l.types, true);
    ASSERT_EQ(parts.size(), l.types.names.size());
    // Each type is compared with a sample of the others (0, 37, 74 and so on) to spare the full
    // square of pairs. The check works both ways: equal colours exactly when the construction
    // kinds are equal.
    for (std::size_t t = 0; t < parts.size(); ++t) {
        SCOPED_TRACE(l.types.names[t]);
        // Types of one part share its colour, types of different parts differ.
        for (std::size_t u = 0; u < parts.size(); u += 37)
            EXPECT_EQ(parts[t] == parts[u], ConstructionKindOf(l.types.names[t], true) ==
                                                ConstructionKindOf(l.types.names[u], true));
    }
    EXPECT_EQ(parts[0], kSeedColour);  // SEED
    // Not generated here: no parts, one colour.
    for (const Rgb& c : ColouringPalette(ColourBy::Part, l.types, false)) EXPECT_EQ(c, kUncolouredTile);
    // Problems are marked by outlines, as the legend test below shows, so the tiles themselves
    // share one colour.
    for (const Rgb& c : ColouringPalette(ColourBy::Problems, l.types, true))
        EXPECT_EQ(c, kProblemsTileColour);

    // A highlighted type stands out; every other is washed out toward white.
    const std::vector<Rgb> lit = ColouringPalette(ColourBy::Tileset, l.types, true, 5);
    EXPECT_EQ(lit[5], kHighlightColour);
    for (std::size_t t = 0; t < lit.size(); ++t)
        if (t != 5) {
            EXPECT_GE(lit[t].r, tileset[t].r);
            // The channels must average at least 191, about three quarters of 255, however dark
            // the type's own colour was.
            EXPECT_GE(lit[t].r + lit[t].g + lit[t].b, 3 * 191);
        }
}

TEST(AssemblyColours, OrderRampAndItsPicture) {
    EXPECT_EQ(OrderRampColour(0), (Rgb{20, 30, 140}));
    EXPECT_EQ(OrderRampColour(1), (Rgb{210, 20, 20}));
    // Fractions outside 0 to 1 take the colour of the nearer end.
    EXPECT_EQ(OrderRampColour(-3), OrderRampColour(0));
    EXPECT_EQ(OrderRampColour(7), OrderRampColour(1));
    // The middle is a colour of its own: a straight blend of the two ends would give 115, 25, 80.
    EXPECT_EQ(OrderRampColour(0.5), (Rgb{40, 180, 60}));

    GrownL l(40, 0, true);
    AssemblyViewport view;
    view.zoom = 0;
    view.width = 60;
    view.height = 60;
    view.originX = l.simulator.OriginX();
    view.originY = l.simulator.OriginY();
    FitView(view, l.simulator.BoundingBox());
    std::vector<uint8_t> rgb(60 * 60 * 3);
    RenderOrderRows(l.simulator, view, 0, 60, rgb.data());
    // Reads the top left pixel of a position. There is no range check, so the position must lie
    // inside the 60 x 60 view.
    auto at = [&](long long x, long long y) {
        long long left = 0, top = 0, side = 0;
        PixelsOfPosition(view, x, y, left, top, side);
        const uint8_t* p = &rgb[static_cast<std::size_t>(top * 60 + left) * 3];
        return Rgb{p[0], p[1], p[2]};
    };
    long long lastX = 0, lastY = 0;
    ASSERT_TRUE(l.simulator.LastPlaced(lastX, lastY));
    EXPECT_EQ(at(7, 7), kSeedColour);
    EXPECT_EQ(at(lastX, lastY), OrderRampColour(1));
    EXPECT_EQ(at(7, 6), kEmptyColour);  // south of the seed nothing grows
    // Each tile in the colour of its number.
    l.simulator.ForEachTile([&](long long x, long long y, int) {
        // The seed is number 1 and keeps its own colour, so the ramp is checked from tile 2, at
        // 1/39, to tile 40, at 39/39 = 1.
        const long long n = l.simulator.AttachmentNumberAt(x, y);
        if (n > 1) {
            EXPECT_EQ(at(x, y), OrderRampColour((n - 1) / 39.0)) << x << "," << y;
        }
    });
}

TEST(AssemblyColours, ALegendForEachColouring) {
    GrownL l(1);
    const std::vector<std::string> marks = {"seed", "outline last tile placed", "outline picked or pinned"};
    // Takes its list by value and appends the three marks that end every legend, so marks stays
    // unchanged between calls.
    auto with = [&](std::vector<std::string> first) {
        first.insert(first.end(), marks.begin(), marks.end());
        return first;
    };
    EXPECT_EQ(Labels(AssemblyLegend(ColourBy::Tileset, l.types, true, 10)), with({"no TILECOLOR", "empty"}));
    EXPECT_EQ(Labels(AssemblyLegend(ColourBy::Part, l.types, true, 10)),
              with({"vertical point block", "horizontal point block", "transition block"}));
    EXPECT_EQ(Labels(AssemblyLegend(ColourBy::Part, l.types, false, 10)),
              with({"no construction (not generated here)"}));
    // Five entries at quarter steps of the 1,000 attachments after the first: 1 + 250 = 251, then
    // 501, 751 and 1,001.
    EXPECT_EQ(Labels(AssemblyLegend(ColourBy::Order, l.types, true, 1001)),
              with({"tile 1", "251", "501", "751", "1,001"}));
    // The final 0 picks a tile type, whose name, SEED, is listed just before the shared marks.
    EXPECT_EQ(Labels(AssemblyLegend(ColourBy::Problems, l.types, true, 10, 0)),
              with({"tile", "outline problem", "outline note", "SEED"}));
}
