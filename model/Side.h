#ifndef VANTREL_MODEL_SIDE_H
#define VANTREL_MODEL_SIDE_H

#include <string>

namespace vantrel::model {

// The four sides of a cell, numbered clockwise from north; north is +y, east is +x. Points,
// growth links and the four glued sides of a tile type all use this numbering, and index arrays
// of four by it, so a side is kept in a plain int: kNorth .. kWest name the values, and a value
// outside 0..3 stands for no side.
enum Side : int { kNorth = 0, kEast = 1, kSouth = 2, kWest = 3 };

// (s + 2) mod 4 for s >= 0: north<->south, east<->west.
int OppositeSide(int s);

// "N", "E", "S", "W" for 0..3, "ERROR" for any other value.
std::string SideName(int s);

// True for north and south, the sides across which a column grows; false for every other value.
inline bool IsVerticalSide(int s) { return s == kNorth || s == kSouth; }

// The step of one cell toward a side: (0, 1) north, (1, 0) east, (0, -1) south, (-1, 0) west;
// (0, 0) for a value outside 0..3.
struct SideStep {
    int dx;
    int dy;
};
inline SideStep StepToward(int s) {
    switch (s) {
        case kNorth: return {0, 1};
        case kEast: return {1, 0};
        case kSouth: return {0, -1};
        case kWest: return {-1, 0};
        default: return {0, 0};
    }
}

// n in decimal, "-" in front when negative. Every number in a label, a name, a message or a file
// is written this way.
std::string IntToString(long long n);

}  // namespace vantrel::model

#endif
