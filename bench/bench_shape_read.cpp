// Reading shape files: a filled 1000 x 1000 square as written by WriteFile (one line, about 12 MB),
// the same points one tuple a line with blanks inside the tuples, and 12 MB of text with no tuple.
#include <cstdio>
#include <fstream>
#include <string>

#include <benchmark/benchmark.h>

#include "model/PointSet.h"

using namespace vantrel::model;

static NullSink benchQuiet;

namespace {

const int kSide = 1000;

std::string FilePath(const char* name) { return std::string("/tmp/vantrel-bench-") + name + ".pts"; }

// Rows go from y = 0 up with x running fastest, so both layouts hold the same points in the same
// order. The stream's destructor flushes and closes the file before the caller reads it.
void WriteSquare(const std::string& path, bool loose) {
    std::ofstream file(path, std::ios::binary);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            if (loose)
                file << "( " << x << " , " << y << " )\n";
            else
                file << "(" << x << "," << y << ") ";
        }
}

void WriteProse(const std::string& path) {
    std::ofstream file(path, std::ios::binary);
    // 62 bytes with its newline, so the loop stops after 193,549 whole lines, 38 bytes past the
    // 12,000,000.
    const std::string line = "a line of words without a single tuple in it, again and again\n";
    for (std::size_t written = 0; written < 12000000; written += line.size()) file << line;
}

// The file at path must exist until this returns, since its size is taken after the timed loop.
void RunRead(benchmark::State& state, const std::string& path) {
    std::size_t points = 0;
    for (auto _ : state) {
        // A fresh set each time keeps points from piling up across iterations; its destruction is
        // timed too.
        PointSet set;
        set.ReadFile(path, benchQuiet);
        points = set.Size();
        benchmark::DoNotOptimize(points);
    }
    // Opened at the end, so tellg gives the file's size.
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    state.counters["points"] = static_cast<double>(points);
    // Wants the total over the run, hence size times iterations.
    state.SetBytesProcessed(static_cast<long long>(state.iterations()) *
                            static_cast<long long>(file.tellg()));
}

void BM_ReadWritten(benchmark::State& state) {
    const std::string path = FilePath("written");
    WriteSquare(path, false);
    // Only the loop inside RunRead is timed, not the writing or removal of the file.
    RunRead(state, path);
    std::remove(path.c_str());
}

void BM_ReadLoose(benchmark::State& state) {
    const std::string path = FilePath("loose");
    WriteSquare(path, true);
    RunRead(state, path);
    std::remove(path.c_str());
}

void BM_ReadNoTuples(benchmark::State& state) {
    const std::string path = FilePath("prose");
    WriteProse(path);
    RunRead(state, path);
    std::remove(path.c_str());
}

}  // namespace

BENCHMARK(BM_ReadWritten)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadLoose)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadNoTuples)->Unit(benchmark::kMillisecond);
