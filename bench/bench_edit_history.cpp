// The undo history and the recovery file on the carpet generator's later stages (stage 8 is
// 6,561 cells a side, on a grid of 6,612, with 16.7 million black cells): the snapshot a Forward
// takes before it changes the drawing, an undo and a redo of that Forward, the bytes the step
// holds (the history keeps at most 256 MiB of them), and writing and reading the recovery file.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "editor/EditHistory.h"
#include "editor/RecoveryFile.h"
#include "model/CellGrid.h"
#include "model/Preview.h"

using namespace vantrel::model;
using namespace vantrel::editor;

namespace {

struct Drawing {
    CellGrid grid{0, 100, 0, 100};
    CellGrid base{0, 100, 0, 100};
    GrowthState growth;
    int quadrant = 0;
    FileNames files;
    DrawingRefs Refs() { return {grid, base, growth, quadrant, files}; }
};

// The carpet drawn on the start-up grid and advanced to stage.
Drawing CarpetAtStage(int stage) {
    Drawing d;
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 3; ++y)
            if (x != 1 || y != 1) d.grid.Set(x, y, 1);
    while (d.growth.stage < stage) AdvanceStage(d.grid, d.base, 0, d.growth);
    return d;
}

// The step Forward takes before it advances from stage.
void BM_ForwardSnapshot(benchmark::State& bench) {
    Drawing d = CarpetAtStage(static_cast<int>(bench.range(0)));
    std::size_t bytes = 0;
    for (auto _ : bench) {
        EditStep step = EditStep::Whole("Forward", d.Refs(), false);
        bytes = step.Bytes();
        benchmark::DoNotOptimize(bytes);
    }
    bench.counters["stage"] = static_cast<double>(bench.range(0));
    bench.counters["grid_MB"] = static_cast<double>(d.grid.CellCount() + d.base.CellCount()) / 1e6;
    bench.counters["step_MB"] = static_cast<double>(bytes) / 1e6;
}
BENCHMARK(BM_ForwardSnapshot)->DenseRange(6, 8)->Unit(benchmark::kMillisecond);

// Undo and redo of the Forward from stage to stage + 1, one pair an iteration.
void BM_UndoRedoForward(benchmark::State& bench) {
    Drawing d = CarpetAtStage(static_cast<int>(bench.range(0)));
    EditHistory history;
    EditStep step = EditStep::Whole("Forward", d.Refs(), false);
    AdvanceStage(d.grid, d.base, 0, d.growth);
    history.Push(std::move(step));
    DrawingRefs refs = d.Refs();
    for (auto _ : bench) {
        history.Undo(refs);
        history.Redo(refs);
    }
    bench.counters["history_MB"] = static_cast<double>(history.Bytes()) / 1e6;
}
BENCHMARK(BM_UndoRedoForward)->DenseRange(5, 7)->Unit(benchmark::kMillisecond);

// The recovery file of the carpet at stage (with its stage-1 drawing), written and read back.
void BM_RecoveryFile(benchmark::State& bench) {
    Drawing d = CarpetAtStage(static_cast<int>(bench.range(0)));
    const std::string path = "/tmp/vantrel_bench_recovery.vrec";
    const DrawingCopy copy{d.grid, d.base, d.growth, d.quadrant, d.files};
    DrawingCopy read;
    std::string error;
    for (auto _ : bench) {
        WriteRecoveryFile(path, copy, error);
        ReadRecoveryFile(path, read, error);
    }
    std::FILE* file = std::fopen(path.c_str(), "rb");
    long bytes = 0;
    if (file) {
        std::fseek(file, 0, SEEK_END);
        bytes = std::ftell(file);
        std::fclose(file);
    }
    std::remove(path.c_str());
    bench.counters["file_MB"] = static_cast<double>(bytes) / 1e6;
    bench.counters["same"] = read.grid.cells == d.grid.cells ? 1 : 0;
}
BENCHMARK(BM_RecoveryFile)->DenseRange(6, 8)->Unit(benchmark::kMillisecond);

}  // namespace
