#ifndef VANTREL_PICTURES_ASSEMBLYTEXTS_H
#define VANTREL_PICTURES_ASSEMBLYTEXTS_H

#include <string>

#include "assembly/Simulator.h"

namespace vantrel::pictures {

// The texts the assembly window shows beside its picture.

// "Tile (x, y): NAME   N: label (s)   E: ...   S: ...   W: ...", a side without glue as "-99 (0)";
// "(x, y): empty" where there is no tile.
std::string DescribePosition(const assembly::Simulator& simulator, long long x, long long y);

// The status line: "Tiles: T   Attachments per second: R   Box: (x0, y0) to (x1, y1), W x H
// Frontier: F", numbers grouped by thousands.
std::string AssemblyStatus(const assembly::Simulator& simulator, double attachmentsPerSecond);

// n with its thousands separated by commas: 1234567 gives "1,234,567".
std::string GroupThousands(long long n);

}  // namespace vantrel::pictures

#endif
