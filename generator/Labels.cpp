/*
 * Builds the bracketed point references inside glue labels; an absent axis point travels as index
 * -1 and is spelled out in the text instead of failing.
 */
#include "generator/Labels.h"

#include <climits>

#include "model/Side.h"

using namespace vantrel::model;

namespace vantrel::generator {

std::string BlockLabel(int pointIndex, const PointSet& points, BlockKind kind) {
    const char* letter = kind == BlockKind::Vertical ? "V" : (kind == BlockKind::Horizontal ? "H" : "T");
    if (pointIndex < 0) return "{" + IntToString(pointIndex) + letter + "}";
    const Point& p = points.At(static_cast<std::size_t>(pointIndex));
    return "{(" + IntToString(p.x) + "," + IntToString(p.y) + ")" + letter + "}";
}

int AxisPointIndex(const PointSet& points, int side, long long k) {
    // Checked before the cast: k = 2^32 could otherwise wrap to 0 and find the origin.
    if (side < 0 || side > 3 || k < INT_MIN || k > INT_MAX) return -1;
    int n = static_cast<int>(k);
    return IsVerticalSide(side) ? points.IndexOf(0, n) : points.IndexOf(n, 0);
}

// In a full 3 x 3 grid numbered row by row, k = 2 gives "[2]" toward east, "[6]" toward north.
std::string AxisIndexLabel(int side, long long k, const PointSet& points) {
    return "[" + IntToString(AxisPointIndex(points, side, k)) + "]";
}

}  // namespace vantrel::generator
