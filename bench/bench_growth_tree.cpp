// Growth tree on large shapes: a filled square and a long connected snake, points in grid order.
#include <iostream>
#include <sstream>

#include <benchmark/benchmark.h>

#include "model/PointSet.h"

using namespace vantrel::model;

// The messages of the code measured are not looked at.
static NullSink benchQuiet;

namespace {

PointSet FilledSquare(int side) {
    PointSet set;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) set.Add(Point(x, y, -1));
    set.originIndex = 0;
    return set;
}

// A path of `points` points laid out along the path: rows of `width` points on every other row,
// run alternately eastward and westward, joined by one point at the row's end.
PointSet Snake(int points, int width) {
    PointSet set;
    int x = 0, y = 0, step = 1;
    while (static_cast<int>(set.Size()) < points) {
        set.Add(Point(x, y, -1));
        bool rowEnd = (step > 0 && x == width - 1) || (step < 0 && x == 0);
        if (!rowEnd) {
            x += step;
        } else if (y % 2 == 0) {
            ++y;  // the joining point above the row's end
        } else {
            ++y;  // the next row starts above the joining point
            step = -step;
        }
    }
    set.originIndex = 0;
    return set;
}

void RunGrowthTree(benchmark::State& state, const PointSet& shape) {
    std::ostringstream sink;
    std::streambuf* saved = std::cout.rdbuf(sink.rdbuf());
    for (auto _ : state) {
        PointSet set = shape;
        sink.str("");
        bool connected = set.ComputeInputs(benchQuiet);
        set.ComputeOutputs();
        if (!connected) state.SkipWithError("shape not connected");
        benchmark::DoNotOptimize(set);
    }
    std::cout.rdbuf(saved);
    state.counters["points"] = static_cast<double>(shape.Size());
}

void BM_FilledSquare300(benchmark::State& state) { RunGrowthTree(state, FilledSquare(300)); }
void BM_Snake100k(benchmark::State& state) { RunGrowthTree(state, Snake(100000, 1000)); }

}  // namespace

BENCHMARK(BM_FilledSquare300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Snake100k)->Unit(benchmark::kMillisecond);
