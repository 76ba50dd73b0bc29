/*
 * Builds grid points and steps between neighbours, with the range check kept in
 * NeighbourCoordinates so that Neighbour shares it.
 */
#include "model/Point.h"

#include <climits>

#include "model/Side.h"

namespace vantrel::model {

Point::Point(int x, int y, int id) : x(x), y(y), id(id), inputSide(0), input(-1) {
    for (int& output : outputs) output = -1;
}

std::string Point::ToString() const { return IntToString(x) + "," + IntToString(y); }

bool NeighbourCoordinates(int x, int y, int side, int& nx, int& ny) {
    const SideStep step = StepToward(side);
    if (step.dx == 0 && step.dy == 0) return false;
    // Widened before adding, since stepping east from INT_MAX would overflow an int.
    const long long tx = static_cast<long long>(x) + step.dx, ty = static_cast<long long>(y) + step.dy;
    if (tx < INT_MIN || tx > INT_MAX || ty < INT_MIN || ty > INT_MAX) return false;
    nx = static_cast<int>(tx);
    ny = static_cast<int>(ty);
    return true;
}

Point Neighbour(const Point& point, int side) {
    // Starts from the point's own coordinates, which remain when the step is refused.
    int nx = point.x, ny = point.y;
    NeighbourCoordinates(point.x, point.y, side, nx, ny);
    return Point(nx, ny, -1);
}

// East wins over north on a diagonal: (0,0) to (1,1) gives kEast.
int SideToward(const Point& from, const Point& to) {
    if (to.x > from.x) return kEast;
    if (to.y > from.y) return kNorth;
    if (to.x < from.x) return kWest;
    if (to.y < from.y) return kSouth;
    return -1;
}

}  // namespace vantrel::model
