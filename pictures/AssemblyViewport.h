#ifndef VANTREL_PICTURES_ASSEMBLYVIEWPORT_H
#define VANTREL_PICTURES_ASSEMBLYVIEWPORT_H

#include "assembly/Simulator.h"

namespace vantrel::pictures {

// The arithmetic of a view of an assembly: which positions a window (or a picture) shows, kept
// free of the toolkit so that it is unit-tested without a window.
//
// North up, zoom as a power of two. At zoom z >= 0 a tile is 2^z pixels a side (1 to 32). At
// z < 0 one pixel covers a block of 2^-z positions a side (2 to 4,096), and the blocks of a pixel
// start at the view's origin (the simulator's, its first seed tile), as the simulator's chunks
// do, so that a block is made of whole parts of chunks (or of whole chunks).
//
// Positions are kept in fine units, kFineUnits to a tile, counted from the view's origin along x
// and along r = -y - 1 (rows grow southward on the screen; tile y, at y' = y - originY from the
// origin, spans r from -y' - 1 to -y'), so that the view moves by whole pixels at every zoom.
// Counted from the origin, fine units stay small for an assembly anywhere in the simulator's
// plane (positions reach 10^18, which in fine units of the plane's zero would not fit 64 bits).

const int kMinAssemblyZoom = -12;
const int kMaxAssemblyZoom = 5;
const long long kFineUnits = 32;  // 2^kMaxAssemblyZoom: one pixel at the largest zoom
const int kTileLinesZoom = 3;     // lines between the tiles from 8 pixels a tile

// What the window shows: zoom, the fine position of its top-left corner and its size in pixels.
struct AssemblyViewport {
    int zoom = 3;
    long long left = 0;  // fine units along x of the window's left edge, from the origin
    long long top = 0;   // fine units along r = -y - 1 of its top edge, from the origin
    int width = 1, height = 1;
    // The position whose lower left corner starts a block of positions at every zoom: the
    // simulator's origin (OriginX, OriginY), so that blocks are made of whole summary blocks.
    long long originX = 0, originY = 0;
};

// a / b rounded toward minus infinity (b > 0).
inline long long FloorDiv(long long a, long long b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// Distances from the origin are held within this bound before they become fine units, so that
// fine units and their sums stay far inside 64 bits (2^56 positions, 2^61 fine units); an
// assembly of such a span cannot be shown at any zoom anyway.
const long long kFarthestFromOrigin = 1LL << 56;

// v - origin, held within kFarthestFromOrigin either way.
long long DistanceFromOrigin(long long v, long long origin);

// The fine units of the west edge of column x and of the north edge of row y in view.
long long FineX(const AssemblyViewport& view, long long x);
long long FineR(const AssemblyViewport& view, long long y);

// Fine units per pixel at zoom: 32 / 2^zoom.
long long FinePerPixel(int zoom);

// The position shown at window pixel (px, py).
void PositionAtPixel(const AssemblyViewport& view, int px, int py, long long& x, long long& y);

// The square of window pixels that position (x, y) covers: its left and top pixel and its side
// (2^zoom pixels; below zoom 0 the one pixel of its block). It may lie outside the window.
void PixelsOfPosition(const AssemblyViewport& view, long long x, long long y, long long& left, long long& top,
                      long long& side);

// Puts the centre of position (x, y) at the centre of the window.
void CentreOn(AssemblyViewport& view, long long x, long long y);

// Changes the zoom to zoom (clamped to the limits) keeping the point under window pixel (px, py)
// where it is. Returns false when the zoom does not change.
bool ZoomAround(AssemblyViewport& view, int zoom, int px, int py);

// The largest zoom at which box fits into width x height pixels (at least kMinAssemblyZoom), and
// the view centred on box at that zoom. An empty box leaves the view alone.
int FitZoom(const assembly::SiteBox& box, int width, int height);
void FitView(AssemblyViewport& view, const assembly::SiteBox& box);

// The view of the whole of box at zoom (clamped to the limits), blocks starting at (originX,
// originY): its top-left corner at the box's, moved back to whole blocks below zoom 0, and the
// pixels that reach the box's other corner (at most 2^30 a side). Made from the box alone, so
// that the size of a picture is known before it is drawn. False for an empty box.
bool WholeBoxView(const assembly::SiteBox& box, long long originX, long long originY, int zoom,
                  AssemblyViewport& view);

// Moves the view by (dx, dy) pixels: positive dx shows what lies east, positive dy south.
void ScrollByPixels(AssemblyViewport& view, long long dx, long long dy);

// A scrollbar for one axis: the scroll range spans the assembly's box widened by half a window on
// either side, and the view itself. One scroll unit is unit fine units (a pixel, or several when
// the range would exceed 2^30 units).
struct ScrollbarState {
    int position = 0, thumb = 1, range = 1;
    long long start = 0;  // fine units at position 0
    long long unit = 1;   // fine units per scroll unit
};
ScrollbarState HorizontalScrollbar(const AssemblyViewport& view, const assembly::SiteBox& box);
ScrollbarState VerticalScrollbar(const AssemblyViewport& view, const assembly::SiteBox& box);
// Moves the view to scroll position `position` of bar (made for the view's current state).
void ScrollHorizontallyTo(AssemblyViewport& view, const ScrollbarState& bar, int position);
void ScrollVerticallyTo(AssemblyViewport& view, const ScrollbarState& bar, int position);

}  // namespace vantrel::pictures

#endif
