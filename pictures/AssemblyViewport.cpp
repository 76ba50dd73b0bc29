/*
 * Converts between positions and window pixels in whole-number fine units, so that no step needs
 * floating point. FineX and FineR turn a position into fine units from the view's origin,
 * FinePerPixel gives the size of a pixel in them, and the other conversions combine the two.
 * Functions that move a view settle its zoom and origin before the corner, because both enter the
 * arithmetic, and call Align once the corner is set.
 */
#include "pictures/AssemblyViewport.h"

#include <algorithm>

using namespace vantrel::assembly;

namespace vantrel::pictures {

namespace {

long long FloorTo(long long a, long long b) { return FloorDiv(a, b) * b; }
// Rounds up for b > 0 by flooring the negated value: CeilDiv(33, 32) is -FloorDiv(-33, 32) = 2.
long long CeilDiv(long long a, long long b) { return -FloorDiv(-a, b); }

int ClampZoom(int zoom) { return std::max(kMinAssemblyZoom, std::min(kMaxAssemblyZoom, zoom)); }

// Keeps the window's corner on a pixel boundary of the zoom, counted from the origin, so that
// tiles (or, below zoom 0, blocks of tiles) begin at whole pixels and a scroll moves the picture
// by whole tiles.
void Align(AssemblyViewport& view) {
    const long long fpp = FinePerPixel(view.zoom);
    view.left = FloorTo(view.left, fpp);
    view.top = FloorTo(view.top, fpp);
}

// A scrollbar over [lo, hi) fine units with the view at [at, at + span).
ScrollbarState MakeScrollbar(long long lo, long long hi, long long at, long long span, long long fpp) {
    // The view may have been scrolled beyond the box, so the range grows to hold it; at - lo is
    // then never negative and the position needs no lower clamp.
    lo = std::min(lo, at);
    hi = std::max(hi, at + span);
    ScrollbarState bar;
    bar.unit = fpp;
    const long long limit = 1LL << 30;
    const long long units = CeilDiv(hi - lo, fpp);
    // The unit stays a whole number of pixels: 3 * 2^30 pixels give a unit of 3 pixels and a range
    // of 2^30, which fits an int.
    if (units > limit) bar.unit = fpp * CeilDiv(units, limit);
    bar.start = lo;
    bar.range = static_cast<int>(std::max(1LL, CeilDiv(hi - lo, bar.unit)));
    bar.thumb = static_cast<int>(std::max(1LL, std::min<long long>(bar.range, span / bar.unit)));
    bar.position = static_cast<int>(std::min<long long>(bar.range - bar.thumb, (at - lo) / bar.unit));
    return bar;
}

}  // namespace

long long DistanceFromOrigin(long long v, long long origin) {
    long long d = 0;
    // After an overflow d is meaningless, but comparing v with origin still tells the direction,
    // so the result saturates on the correct side.
    if (__builtin_sub_overflow(v, origin, &d)) return v > origin ? kFarthestFromOrigin : -kFarthestFromOrigin;
    return std::max(-kFarthestFromOrigin, std::min(kFarthestFromOrigin, d));
}

long long FineX(const AssemblyViewport& view, long long x) {
    return DistanceFromOrigin(x, view.originX) * kFineUnits;
}

long long FineR(const AssemblyViewport& view, long long y) {
    // The origin's own row gives -32, its north edge, and ends at 0; without the - 1 the result
    // would be the south edge.
    return (-DistanceFromOrigin(y, view.originY) - 1) * kFineUnits;
}

long long FinePerPixel(int zoom) {
    // Clamping first bounds the shift count. Zoom 3 gives 32 >> 3 = 4, zoom -2 gives 32 << 2 =
    // 128.
    zoom = ClampZoom(zoom);
    return zoom >= 0 ? kFineUnits >> zoom : kFineUnits << -zoom;
}

void PositionAtPixel(const AssemblyViewport& view, int px, int py, long long& x, long long& y) {
    const long long fpp = FinePerPixel(view.zoom);
    // Half a pixel is added to sample the pixel's centre. Below zoom 0 that picks one position
    // inside the block: at zoom -2 with left 0, pixel 0 gives 64 / 32 = 2, of columns 0 to 3 from
    // the origin.
    x = FloorDiv(view.left + px * fpp + fpp / 2, kFineUnits) + view.originX;
    y = -FloorDiv(view.top + py * fpp + fpp / 2, kFineUnits) - 1 + view.originY;
}

void PixelsOfPosition(const AssemblyViewport& view, long long x, long long y, long long& left, long long& top,
                      long long& side) {
    const long long fpp = FinePerPixel(view.zoom);
    left = FloorDiv(FineX(view, x) - view.left, fpp);
    top = FloorDiv(FineR(view, y) - view.top, fpp);
    // Below zoom 0 the quotient is 0, so the lower bound of 1 keeps the position one pixel wide.
    side = std::max(1LL, kFineUnits / fpp);
}

void CentreOn(AssemblyViewport& view, long long x, long long y) {
    const long long fpp = FinePerPixel(view.zoom);
    view.left = FineX(view, x) + kFineUnits / 2 - view.width * fpp / 2;
    view.top = FineR(view, y) + kFineUnits / 2 - view.height * fpp / 2;
    Align(view);
}

bool ZoomAround(AssemblyViewport& view, int zoom, int px, int py) {
    zoom = ClampZoom(zoom);
    if (zoom == view.zoom) return false;
    const long long before = FinePerPixel(view.zoom), after = FinePerPixel(zoom);
    // The fine point under the pixel is taken at the old scale and the corner is then placed back
    // from it at the new one. From zoom 3 to 4 with left 0 and px 10, fx is 40 and left becomes 40
    // - 10 * 2 = 20. Align may still shift the point by less than one new pixel.
    const long long fx = view.left + px * before, fr = view.top + py * before;
    view.zoom = zoom;
    view.left = fx - px * after;
    view.top = fr - py * after;
    Align(view);
    return true;
}

int FitZoom(const SiteBox& box, int width, int height) {
    for (int zoom = kMaxAssemblyZoom; zoom > kMinAssemblyZoom; --zoom) {
        const long long fpp = FinePerPixel(zoom);
        // Sizes are capped before the multiplication so that the product fits 64 bits. A box 100
        // wide needs 1,600 pixels at zoom 4 and 800 at zoom 3, so a window 800 wide gets zoom 3 if
        // the height fits too.
        if (CeilDiv(std::min(box.Width(), kFarthestFromOrigin) * kFineUnits, fpp) <= width &&
            CeilDiv(std::min(box.Height(), kFarthestFromOrigin) * kFineUnits, fpp) <= height)
            return zoom;
    }
    return kMinAssemblyZoom;
}

void FitView(AssemblyViewport& view, const SiteBox& box) {
    if (box.IsEmpty()) return;
    view.zoom = FitZoom(box, view.width, view.height);
    const long long fpp = FinePerPixel(view.zoom);
    const long long centreX = (FineX(view, box.minX) + FineX(view, box.maxX) + kFineUnits) / 2;
    // Rows run southward in fine units, so maxY gives the upper edge, and minY plus one tile the
    // lower.
    const long long centreR = (FineR(view, box.maxY) + FineR(view, box.minY) + kFineUnits) / 2;
    view.left = centreX - view.width * fpp / 2;
    view.top = centreR - view.height * fpp / 2;
    Align(view);
}

bool WholeBoxView(const SiteBox& box, long long originX, long long originY, int zoom,
                  AssemblyViewport& view) {
    if (box.IsEmpty()) return false;
    view.zoom = ClampZoom(zoom);
    view.originX = originX;
    view.originY = originY;
    const long long fpp = FinePerPixel(view.zoom);
    view.left = FineX(view, box.minX);
    view.top = FineR(view, box.maxY);
    // Aligning must come before measuring, since it can move the corner away from the far edge. At
    // zoom -2, columns 3 to 9 from the origin start at 96, aligned to 0, and end at 320: 3 pixels,
    // where measuring from 96 would give 2.
    Align(view);
    const long long width = CeilDiv(FineX(view, box.maxX) + kFineUnits - view.left, fpp);
    const long long height = CeilDiv(FineR(view, box.minY) + kFineUnits - view.top, fpp);
    view.width = static_cast<int>(std::min<long long>(width, 1LL << 30));
    view.height = static_cast<int>(std::min<long long>(height, 1LL << 30));
    return true;
}

void ScrollByPixels(AssemblyViewport& view, long long dx, long long dy) {
    const long long fpp = FinePerPixel(view.zoom);
    view.left += dx * fpp;
    view.top += dy * fpp;
    Align(view);
}

ScrollbarState HorizontalScrollbar(const AssemblyViewport& view, const SiteBox& box) {
    const long long fpp = FinePerPixel(view.zoom), span = view.width * fpp;
    // With no box the range is the view itself, so the thumb fills the bar.
    if (box.IsEmpty()) return MakeScrollbar(view.left, view.left + span, view.left, span, fpp);
    return MakeScrollbar(FineX(view, box.minX) - span / 2, FineX(view, box.maxX) + kFineUnits + span / 2,
                         view.left, span, fpp);
}

ScrollbarState VerticalScrollbar(const AssemblyViewport& view, const SiteBox& box) {
    const long long fpp = FinePerPixel(view.zoom), span = view.height * fpp;
    if (box.IsEmpty()) return MakeScrollbar(view.top, view.top + span, view.top, span, fpp);
    return MakeScrollbar(FineR(view, box.maxY) - span / 2, FineR(view, box.minY) + kFineUnits + span / 2,
                         view.top, span, fpp);
}

void ScrollHorizontallyTo(AssemblyViewport& view, const ScrollbarState& bar, int position) {
    view.left = bar.start + static_cast<long long>(position) * bar.unit;
    // The bar's start can lie off a pixel boundary, as half a window need not be a whole number of
    // pixels, hence the Align.
    Align(view);
}

void ScrollVerticallyTo(AssemblyViewport& view, const ScrollbarState& bar, int position) {
    view.top = bar.start + static_cast<long long>(position) * bar.unit;
    Align(view);
}

}  // namespace vantrel::pictures
