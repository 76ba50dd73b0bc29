// The growth tree: from the origin outward, each point is attached to one neighbour already
// reached. The order is fixed: the unreached point with the lowest index that touches the reached
// part is attached next, and its input is the first reached neighbour in the order south, west,
// north, east. Rescanning from index 0 after every attachment gives that order at cubic cost; a
// min-heap of the frontier (unreached points with a reached neighbour) gives the same order at
// n log n, and the hashed IndexOf finds neighbours without a scan.

#include <functional>
#include <queue>
#include <vector>

#include "model/PointSet.h"
#include "model/Side.h"

namespace vantrel::model {

namespace {

// The search order of inputs: south, west, north, east.
const int kInputSearchOrder[4] = {kSouth, kWest, kNorth, kEast};

}  // namespace

bool PointSet::ComputeInputs(MessageSink& out) {
    if (originIndex == -1) {
        out.Error("ERROR:  Can't calculate inputs for points because no origin has been set.\n");
        return false;
    }
    const int n = static_cast<int>(points.size());
    // Membership is by coordinates, so a point counts as reached through the lowest index that
    // carries its coordinates; a duplicate of a reached point is never attached.
    std::vector<char> reached(n, 0);
    const Point& origin = points.at(originIndex);
    reached[IndexOf(origin)] = 1;
    int reachedCount = 1;

    std::priority_queue<int, std::vector<int>, std::greater<int>> frontier;
    auto pushNeighbours = [&](const Point& p) {
        for (int side = 0; side < 4; ++side) {
            int nx, ny;
            if (!NeighbourCoordinates(p.x, p.y, side, nx, ny)) continue;
            int q = IndexOf(nx, ny);
            if (q >= 0 && !reached[q]) frontier.push(q);
        }
    };
    pushNeighbours(origin);

    while (reachedCount != n && !frontier.empty()) {
        int i = frontier.top();
        frontier.pop();
        if (reached[i]) continue;
        Point& p = points[i];
        for (int side : kInputSearchOrder) {
            int nx, ny;
            if (!NeighbourCoordinates(p.x, p.y, side, nx, ny)) continue;
            int q = IndexOf(nx, ny);
            if (q < 0 || !reached[q]) continue;
            p.input = q;
            p.inputSide = side;
            out.Message("(" + IntToString(p.x) + "," + IntToString(p.y) + ") grows from " + SideName(side) +
                        "\n");
            break;
        }
        reached[i] = 1;
        ++reachedCount;
        pushNeighbours(p);
    }
    return reachedCount == n;
}

void PointSet::ComputeOutputs() {
    // For every P with an input Q, Q's output toward P is P. One pass over P in index order
    // gives the same links as visiting every (Q, P) pair: the later P wins either way.
    for (int i = 0; i < static_cast<int>(points.size()); ++i) {
        const Point& p = points[i];
        if (p.input < 0) continue;
        Point& q = points[p.input];
        int side = SideToward(q, p);
        if (side >= 0) q.outputs[side] = i;
    }
}

}  // namespace vantrel::model
