#ifndef VANTREL_MODEL_POINTSET_H
#define VANTREL_MODEL_POINTSET_H

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include "model/Messages.h"
#include "model/Point.h"

namespace vantrel::model {

// The largest shape file ReadFile reads: 256 MiB. A shape under the tile-type cap has at most a few
// hundred points, a few kilobytes of text; the limit only stops a wrong file (a device, a huge
// log) from filling the memory.
const long long kMaxShapeFileBytes = 256LL << 20;

// The ordered points of a shape. A point is named everywhere by its index in the set. A hash
// of coordinates, kept in step by Add, makes IndexOf constant time while it keeps the meaning
// of the lowest index with those coordinates.
class PointSet {
public:
    int originIndex = -1;  // index of the origin point; -1 when none is set

    // Number of points.
    std::size_t Size() const { return points.size(); }

    // The point with index i; an index at or beyond Size() throws std::out_of_range.
    // Its links and id may be changed through the reference, its coordinates must not.
    Point& At(std::size_t i) { return points.at(i); }
    const Point& At(std::size_t i) const { return points.at(i); }

    // All points in index order.
    const std::vector<Point>& Points() const { return points; }

    // Appends a copy of point.
    void Add(const Point& point);

    // Removes every point and sets originIndex to -1.
    void Clear();

    // Index of the first point (lowest index) whose x and y equal those of key (its id is
    // ignored), or -1 when there is none.
    int IndexOf(const Point& key) const;
    int IndexOf(int x, int y) const;

    // Parses the shape file at path and appends its points, numbered 1, 2, 3... in file order.
    // The file is read once, block by block, holding only the points (not its text). Returns
    // false without a message when the file can't be opened or read; false after writing an
    // ERROR line to out at the first duplicate point or coordinate outside the int range, with the
    // points read before it kept, or when the file holds more than kMaxShapeFileBytes (a regular
    // file is refused by its size before it is read; anything else, such as a pipe or a device,
    // is read up to the limit). A named pipe without a writer reads as empty instead of waiting.
    // A line after the error's own says at which line and column the tuple is. A NUL byte inside
    // a tuple (a UTF-16 or binary file, whose numbers would read wrong) is refused the same way,
    // its position in the error line. Text skipped between tuples and inside them, and an
    // incomplete last tuple (dropped), give one warning each with the first place's position and
    // text and the count of further places. A UTF-8 byte-order mark at the start is read as
    // nothing. Does not clear the set and does not touch originIndex.
    bool ReadFile(const std::string& path, MessageSink& out);

    // Writes all points as "(x,y) " tuples, replacing the file only once it is complete (see
    // AtomicFile). Returns false, leaving an existing file as it was, when the file can't be
    // created or a write or the closing fails.
    bool WriteFile(const std::string& path) const;

    // Chooses every point's input from the origin outward and writes one "(x,y) grows from S"
    // line to out per attached point. Returns true when every point was reached; false with an error
    // line when no origin is set, and false without a line when some point is not connected
    // (the points reached keep their inputs). Expects clear links.
    bool ComputeInputs(MessageSink& out);

    // Sets the outputs from the inputs: the output of Q toward P for every P whose input is Q.
    void ComputeOutputs();

private:
    std::vector<Point> points;
    std::unordered_map<unsigned long long, int> lowestIndex;  // coordinates -> lowest index
};

// The 64-bit key of a coordinate pair for hashing.
inline unsigned long long CoordinateKey(int x, int y) {
    return (static_cast<unsigned long long>(static_cast<unsigned int>(x)) << 32) |
           static_cast<unsigned int>(y);
}

// "Failed to read point set from input file '<path>'", without a line end.
std::string ReadFailureMessage(const std::string& path);

}  // namespace vantrel::model

#endif
