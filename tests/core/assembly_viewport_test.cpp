// The view arithmetic of an assembly: pixels and positions at every zoom, fitting a box, the
// scrollbars.

#include <gtest/gtest.h>

#include <cstdlib>

#include "pictures/AssemblyViewport.h"

using namespace vantrel::assembly;
using namespace vantrel::pictures;

TEST(AssemblyViewport, PixelsAndPositionsAtEveryZoom) {
    for (int zoom = kMinAssemblyZoom; zoom <= kMaxAssemblyZoom; ++zoom) {
        SCOPED_TRACE(zoom);
        AssemblyViewport view;
        view.zoom = zoom;
        view.width = 301;
        view.height = 200;
        // The centred position is under the centre pixel (below zoom 0, where the corner of the
        // view keeps to whole blocks of tiles, under it or its neighbour), north up: a pixel
        // further down shows a position no further north, and one to the right one no further
        // west.
        const long long perPixel = zoom >= 0 ? 1 : 1LL << -zoom;  // tiles a pixel covers a side
        const long long slack = zoom >= 0 ? 0 : perPixel;
        CentreOn(view, -7, 12);
        long long x = 0, y = 0;
        PositionAtPixel(view, 150, 100, x, y);
        EXPECT_LE(std::llabs(x + 7), slack);
        EXPECT_LE(std::llabs(y - 12), slack);
        long long x2 = 0, y2 = 0;
        PositionAtPixel(view, 151, 101, x2, y2);
        EXPECT_GE(x2, x);
        EXPECT_LE(y2, y);
        // A tile further on at zoom 0 and above, a pixel further on below it.
        PositionAtPixel(view, 150 + (1 << std::max(0, zoom)), 100, x2, y2);
        EXPECT_EQ(x2, x + perPixel);

        // Zooming around a pixel keeps the position under it (below zoom 0, within the block of
        // tiles the pixel covered).
        AssemblyViewport zoomed = view;
        PositionAtPixel(zoomed, 40, 170, x, y);
        const bool changed = ZoomAround(zoomed, zoom + 1, 40, 170);
        EXPECT_EQ(changed, zoom < kMaxAssemblyZoom);
        PositionAtPixel(zoomed, 40, 170, x2, y2);
        EXPECT_LE(std::llabs(x2 - x), perPixel / 2);
        EXPECT_LE(std::llabs(y2 - y), perPixel / 2);
        EXPECT_EQ(zoomed.zoom, std::min(zoom + 1, kMaxAssemblyZoom));

        // The pixels of a position are those that show it: its square's corners, and nothing
        // just outside them, at zoom 0 and above.
        long long left = 0, top = 0, side = 0;
        PixelsOfPosition(view, -7, 12, left, top, side);
        EXPECT_EQ(side, zoom >= 0 ? 1LL << zoom : 1);
        for (const long long dx : {0LL, side - 1})
            for (const long long dy : {0LL, side - 1}) {
                PositionAtPixel(view, static_cast<int>(left + dx), static_cast<int>(top + dy), x, y);
                EXPECT_LE(std::llabs(x + 7), slack);
                EXPECT_LE(std::llabs(y - 12), slack);
            }
        if (zoom >= 0) {
            PositionAtPixel(view, static_cast<int>(left - 1), static_cast<int>(top + side), x, y);
            EXPECT_EQ(x, -8);
            EXPECT_EQ(y, 11);
        }
    }
}

TEST(AssemblyViewport, FitAndScrollbars) {
    struct Case {
        long long width, height;  // of the box
        int zoom;                 // that fits 400 x 300 pixels
    };
    const Case cases[] = {{1, 1, 5},    {12, 9, 5},       {13, 9, 4},         {400, 300, 0},
                          {401, 1, -1}, {4000, 4000, -4}, {1LL << 30, 3, -12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        SiteBox box;
        box.minX = -5;
        box.maxX = -5 + c.width - 1;
        box.minY = 100;
        box.maxY = 100 + c.height - 1;
        EXPECT_EQ(FitZoom(box, 400, 300), c.zoom);
        AssemblyViewport view;
        view.width = 400;
        view.height = 300;
        FitView(view, box);
        EXPECT_EQ(view.zoom, c.zoom);
        long long x = 0, y = 0;
        if (c.zoom > kMinAssemblyZoom) {
            // Both corners of the box are in view.
            PositionAtPixel(view, 0, 299, x, y);
            EXPECT_LE(x, box.minX);
            EXPECT_LE(y, box.minY);
            PositionAtPixel(view, 399, 0, x, y);
            EXPECT_GE(x, box.maxX);
            EXPECT_GE(y, box.maxY);
        }

        // The scrollbars span the box and the view; moving a bar to where it is changes nothing,
        // and its ends show the box's ends.
        for (bool across : {true, false}) {
            const ScrollbarState bar = across ? HorizontalScrollbar(view, box) : VerticalScrollbar(view, box);
            EXPECT_LE(bar.range, 1 << 30);
            EXPECT_GE(bar.position, 0);
            EXPECT_LE(bar.position + bar.thumb, bar.range);
            AssemblyViewport moved = view;
            if (across)
                ScrollHorizontallyTo(moved, bar, bar.position);
            else
                ScrollVerticallyTo(moved, bar, bar.position);
            EXPECT_LE(std::llabs(moved.left - view.left) + std::llabs(moved.top - view.top), bar.unit);
            // At the ends of a bar the box's edge is at the window's middle.
            if (across) {
                ScrollHorizontallyTo(moved, bar, 0);
                PositionAtPixel(moved, 199, 0, x, y);
                EXPECT_LT(x, box.minX);
            } else {
                ScrollVerticallyTo(moved, bar, bar.range - bar.thumb);
                PositionAtPixel(moved, 0, 150, x, y);
                EXPECT_LE(y, box.minY + FinePerPixel(view.zoom) / kFineUnits);
            }
        }
    }
    // A pixel scroll moves the view by whole pixels: one pixel east at zoom 5 is a 32nd of a tile.
    AssemblyViewport view;
    view.zoom = 5;
    const long long left = view.left;
    ScrollByPixels(view, 1, 0);
    EXPECT_EQ(view.left - left, 1);
}
