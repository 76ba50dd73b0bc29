#ifndef VANTREL_PICTURES_ASSEMBLYTEXTS_H
#define VANTREL_PICTURES_ASSEMBLYTEXTS_H

#include <string>
#include <vector>

#include "assembly/KineticSimulator.h"
#include "assembly/Simulator.h"
#include "pictures/AssemblyRenderer.h"

namespace vantrel::pictures {

// The texts the assembly window shows beside its picture.

// "Tile (x, y): NAME   N: label (s)   E: ...   S: ...   W: ...", a side without glue as "-99 (0)";
// "(x, y): empty" where there is no tile.
std::string DescribePosition(const assembly::Simulator& simulator, long long x, long long y);
std::string DescribePosition(const assembly::KineticSimulator& simulator, long long x, long long y);

// The status line: "Tiles: T   Attachments per second: R   Box: (x0, y0) to (x1, y1), W x H
// Frontier: F", numbers grouped by thousands.
std::string AssemblyStatus(const assembly::Simulator& simulator, double attachmentsPerSecond);

// The status line of a kinetic run: "Events: E   Time: S s   Tiles: T   Mismatches: M   Events
// per second: R", the simulated time to six digits, the counts grouped by thousands; mismatches
// as counted by the caller.
std::string KineticStatus(const assembly::KineticSimulator& simulator, long long mismatches,
                          double eventsPerSecond);

// The part of a generated tileset's construction a tile type belongs to, read from its name:
// "the seed" for SEED, "vertical point block of point (x, y)", "horizontal point block of point
// (x, y)" or "transition block of point (x, y)" for a name that starts with the block's label
// "{(x,y)V}", "{(x,y)H}" or "{(x,y)T}", "a shape tile" for any other name of a generated
// tileset, and "" for a tileset that was not generated here (generated false).
std::string ConstructionPart(const std::string& name, bool generated);

// How many tiles of each tile type cells holds (typeCount entries): a pass over its chunks.
std::vector<long long> CountPlacedTypes(const AssemblyCells& cells, int typeCount);

// What the assembly window's inspector tells of position (x, y), a line each, ending with a line
// end; "(x, y): empty" where there is no tile, else:
//   Tile at (x, y)                   ("Pinned tile at (x, y)" when pinned)
//   Name: NAME
//   Type: I of N tile types, P placed  (I from 0 in file order; ", P placed" left out when
//                                       placedOfType < 0)
//   Colour: TEXT, drawn #rrggbb       (TEXT the TILECOLOR, "none"; the colour palette draws it)
//   Attachment: A of T tiles           ("seed tile A of S" for a seed; "not recorded" without
//                                       the simulator's recordOrder)
//   Inputs: N, W                       (the sides it bound through; "none (a seed tile)")
//   Part: ConstructionPart             (left out where that is "")
//   N: LABEL, strength S               (and E, S, W; "N: no glue" for a side without one)
std::string InspectorText(const assembly::Simulator& simulator, const std::vector<Rgb>& palette, long long x,
                          long long y, bool pinned, long long placedOfType, bool generated);
// The same for a kinetic assembly, which records neither attachment numbers nor inputs: those two
// lines left out.
std::string InspectorText(const assembly::KineticSimulator& simulator, const std::vector<Rgb>& palette,
                          long long x, long long y, bool pinned, long long placedOfType, bool generated);

// n with its thousands separated by commas: 1234567 gives "1,234,567".
std::string GroupThousands(long long n);

}  // namespace vantrel::pictures

#endif
