#ifndef VANTREL_APP_SHAPEINPUT_H
#define VANTREL_APP_SHAPEINPUT_H

#include <string>

#include "model/PointSet.h"

// What the editor and vantrel-cli share about a shape before it is generated: reading it, the
// quadrant a set of points is drawn in and the default names of its output files.

// The quadrant (0..3) that holds points whose lowest coordinates are (minX, minY): both
// negative gives 2, only x gives 3, only y gives 1, neither gives 0.
int QuadrantOfCorner(long long minX, long long minY);

// The quadrant index 0..3 that the editor's Open picks for points: QuadrantOfCorner of their
// lowest x and y; 0 for an empty set.
int QuadrantOfPoints(const PointSet& points);

// Empties points and reads the shape file at path into it, and gives the quadrant the points are
// drawn in (QuadrantOfPoints). Returns false when the file can't be read, holds an error (after
// the reader's ERROR line) or holds no point; ReadFailureMessage tells the user.
bool LoadShape(const std::string& path, PointSet& points, int& quadrant);

// "Failed to read point set from input file '<path>'", without a line end.
std::string ReadFailureMessage(const std::string& path);

// The companion of a shape file name: the same directory and base name with the extension
// replaced by extension (given without the dot), or added when the name has none. A leading
// dot of the base name does not start an extension: "dir/sq.pts" gives "dir/sq.tds",
// "dir.d/sq" gives "dir.d/sq.tds", ".pts" gives ".pts.tds".
std::string CompanionFileName(const std::string& shapeFile, const std::string& extension);

#endif
