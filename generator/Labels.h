#ifndef VANTREL_GENERATOR_LABELS_H
#define VANTREL_GENERATOR_LABELS_H

#include <string>

#include "model/PointSet.h"
#include "model/Side.h"

namespace vantrel::generator {

// The reference parts of glue labels. Every tile of a block carries the block's label as its
// prefix, so that internal glues of different blocks never match; a glue that must bind into
// another block spells that block's label out in front of the same body.

// The three blocks of a point: its vertical point block (growing along a column), its horizontal
// point block (along a row) and its transition block.
enum class BlockKind { Vertical, Horizontal, Transition };

// The kind of point block whose glues stand on side s: Vertical for north and south, Horizontal
// for east, west and any other value. A glue that names another block carries the letter of the
// side it stands on.
inline BlockKind BlockKindOfSide(int s) {
    return model::IsVerticalSide(s) ? BlockKind::Vertical : BlockKind::Horizontal;
}

// The block label of point pointIndex of points: "{(x,y)V}", "{(x,y)H}" or "{(x,y)T}" for the
// three kinds. A negative pointIndex (a missing axis point) gives "{" + pointIndex + letter + "}",
// e.g. "{-1V}". An index at or beyond points.Size() is a programming error (std::out_of_range).
std::string BlockLabel(int pointIndex, const model::PointSet& points, BlockKind kind);

// Index of the k-th point along the axis running toward side: (0, k) for side 0 or 2, (k, 0) for
// side 1 or 3, found with the hashed IndexOf. -1 when that point is absent, when k is outside the
// int range, or when side is not 0..3.
int AxisPointIndex(const model::PointSet& points, int side, long long k);

// "[" + AxisPointIndex(points, side, k) + "]": "[4]", or "[-1]" for an absent axis point.
std::string AxisIndexLabel(int side, long long k, const model::PointSet& points);

}  // namespace vantrel::generator

#endif
