/*
 * Reads a shape file and derives what follows from it: the quadrant, from the signs of the lowest
 * coordinates, and the names of the output files.
 */
#include "app/ShapeInput.h"

#include <algorithm>

int QuadrantOfCorner(long long minX, long long minY) {
    if (minX < 0) return minY < 0 ? 2 : 3;
    return minY < 0 ? 1 : 0;
}

int QuadrantOfPoints(const PointSet& points) {
    if (points.Size() == 0) return 0;
    long long minX = points.At(0).x, minY = points.At(0).y;
    for (const Point& p : points.Points()) {
        minX = std::min<long long>(minX, p.x);
        minY = std::min<long long>(minY, p.y);
    }
    return QuadrantOfCorner(minX, minY);
}

bool LoadShape(const std::string& path, PointSet& points, int& quadrant) {
    points.Clear();
    // quadrant is left as it was on failure, while points has already been emptied.
    if (!points.ReadFile(path) || points.Size() == 0) return false;
    quadrant = QuadrantOfPoints(points);
    return true;
}

std::string ReadFailureMessage(const std::string& path) {
    return "Failed to read point set from input file '" + path + "'";
}

std::string CompanionFileName(const std::string& shapeFile, const std::string& extension) {
    const size_t slash = shapeFile.find_last_of('/');
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const size_t dot = shapeFile.find_last_of('.');
    // The dot must lie beyond the first character of the base name: in "dir.d/sq" it sits at 3,
    // before nameStart 6, so the extension is appended.
    if (dot != std::string::npos && dot > nameStart) return shapeFile.substr(0, dot + 1) + extension;
    return shapeFile + "." + extension;
}
