#include "model/Point.h"

#include <climits>

#include "model/Side.h"

Point::Point(int x, int y, int id) : x(x), y(y), id(id), inputSide(0), input(-1) {
    for (int& output : outputs) output = -1;
}

std::string Point::ToString() const { return IntToString(x) + "," + IntToString(y); }

bool NeighbourCoordinates(int x, int y, int side, int& nx, int& ny) {
    switch (side) {
        case 0:
            if (y == INT_MAX) return false;
            nx = x;
            ny = y + 1;
            return true;
        case 1:
            if (x == INT_MAX) return false;
            nx = x + 1;
            ny = y;
            return true;
        case 2:
            if (y == INT_MIN) return false;
            nx = x;
            ny = y - 1;
            return true;
        case 3:
            if (x == INT_MIN) return false;
            nx = x - 1;
            ny = y;
            return true;
        default: return false;
    }
}

Point Neighbour(const Point& point, int side) {
    int nx = point.x, ny = point.y;
    NeighbourCoordinates(point.x, point.y, side, nx, ny);
    return Point(nx, ny, -1);
}

int SideToward(const Point& from, const Point& to) {
    if (to.x > from.x) return 1;
    if (to.y > from.y) return 0;
    if (to.x < from.x) return 3;
    if (to.y < from.y) return 2;
    return -1;
}
