// Growth preview: one Forward of the carpet generator (the 3 x 3 ring) from stage s to s + 1,
// s = 1..6, on the editor's start-up grid 0..100. Stage 7 is 2,187 cells a side. The figure to
// compare is the time per placed cell: Forward should cost about what its output costs.
#include <benchmark/benchmark.h>

#include "model/CellGrid.h"
#include "model/Preview.h"

using namespace vantrel::model;

namespace {

struct PreviewAt {
    CellGrid grid{0, 100, 0, 100};
    CellGrid base{0, 100, 0, 100};
    GrowthState state;
};

// The carpet drawn on a fresh grid and advanced to stage.
PreviewAt CarpetAtStage(int stage) {
    PreviewAt p;
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 3; ++y)
            if (x != 1 || y != 1) p.grid.Set(x, y, 1);
    while (p.state.stage < stage) AdvanceStage(p.grid, p.base, 0, p.state);
    return p;
}

void BM_CarpetForward(benchmark::State& bench) {
    const int from = static_cast<int>(bench.range(0));
    const PreviewAt start = CarpetAtStage(from);
    long long placed = 0;
    for (auto _ : bench) {
        bench.PauseTiming();
        PreviewAt p = start;
        bench.ResumeTiming();
        AdvanceStage(p.grid, p.base, 0, p.state);
        benchmark::DoNotOptimize(p.grid.cells.data());
        bench.PauseTiming();
        placed = 0;
        for (unsigned char c : p.grid.cells) placed += c;
        bench.ResumeTiming();
    }
    bench.counters["stage"] = from + 1;
    bench.counters["cells"] = static_cast<double>(placed);
    bench.counters["s_per_cell"] =
        benchmark::Counter(static_cast<double>(placed),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CarpetForward)->DenseRange(1, 6)->Unit(benchmark::kMillisecond);

}  // namespace
