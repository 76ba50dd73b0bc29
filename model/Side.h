#ifndef VANTREL_MODEL_SIDE_H
#define VANTREL_MODEL_SIDE_H

#include <string>

// Sides are numbered 0 north, 1 east, 2 south, 3 west everywhere; north is +y, east is +x.
// Points, growth links and the four glued sides of a tile type all use this numbering.

// (s + 2) mod 4 for s >= 0: north<->south, east<->west.
int OppositeSide(int s);

// "N", "E", "S", "W" for 0..3, "ERROR" for any other value.
std::string SideName(int s);

// n in decimal, "-" in front when negative. Every number in a label, a name, a message or a file
// is written this way.
std::string IntToString(long long n);

#endif
