#ifndef VANTREL_MODEL_POINT_H
#define VANTREL_MODEL_POINT_H

#include <string>

namespace vantrel::model {

// Sides are numbered as model/Side.h says: 0 north, 1 east, 2 south, 3 west; north is +y.

// One grid point of a shape, with its place in the growth tree. The links are point indices
// into the PointSet that holds the point (-1 for none), so a copied set keeps valid links.
struct Point {
    int x;           // column
    int y;           // row, north is +1
    int id;          // identifier: file order from 1, -1 for points from the grid, only printed
    int inputSide;   // side of this point facing its input, 0..3; meaningful only while input >= 0
    int input;       // index of the point this one grows from, -1 for none
    int outputs[4];  // per side, index of the neighbour that grows from this point there, or -1

    // Sets the three numbers and clears input and all four outputs.
    Point(int x = 0, int y = 0, int id = -1);

    bool HasInput() const { return input >= 0; }

    // "x,y" in decimal, no parentheses and no blanks: (3, -1) gives "3,-1".
    std::string ToString() const;
};

// A new point one step from point toward side (north y+1, east x+1, south y-1, west x-1), id -1,
// no links. A side outside 0..3 gives the same coordinates, and so does a step that would leave
// the 32-bit range (there is no such neighbour).
Point Neighbour(const Point& point, int side);

// Like Neighbour, but tells whether the step exists: false for a side outside 0..3 or a step
// past the end of the int range, and then x and y are left unchanged.
bool NeighbourCoordinates(int x, int y, int side, int& nx, int& ny);

// The side of from that faces to: east if to.x > from.x, else north if to.y > from.y, else west
// if to.x < from.x, else south if to.y < from.y, else -1 (same coordinates).
int SideToward(const Point& from, const Point& to);

}  // namespace vantrel::model

#endif
