// Generation of the filled 20 x 20 square (625,272 tile types, a .tds of about 133 MB):
// vantrel-cli generate as a child process against cat copying the .tds it wrote, in the same
// iteration, and the child's peak memory against the size of the .tds. Targets: at most 5 times
// the time of cat, peak memory under 3 times the .tds. A second benchmark times the in-process
// steps (building the tiles, writing them) to show where the time goes. cat copies a file with
// copy_file_range, inside the kernel; a copy through user space (dd with 1 MiB blocks) is timed
// too, as a second reference.

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "generator/GenerateTileset.h"
#include "tiles/TilesetWriter.h"

using namespace vantrel::model;
using namespace vantrel::tiles;
using namespace vantrel::generator;

extern char** environ;

namespace {

const int kSide = 20;

// The files of one run, removed when the program ends (they hold several hundred megabytes).
struct WorkFiles {
    std::string dir;
    ~WorkFiles() {
        if (dir.empty()) return;
        for (const char* name : {"square.pts", "square.tds", "square.tdp", "messages.txt", "copy.tds",
                                 "copy2.tds", "inprocess.tds"})
            std::remove((dir + "/" + name).c_str());
        rmdir(dir.c_str());
    }
};

std::string WorkDir() {
    static WorkFiles files;
    std::string& dir = files.dir;
    if (dir.empty()) {
        char tmpl[] = "/tmp/vantrel_benchXXXXXX";
        dir = mkdtemp(tmpl);
        std::ofstream shape(dir + "/square.pts");
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) shape << "(" << x << "," << y << ") ";
    }
    return dir;
}

struct ChildRun {
    double seconds = 0;
    long peakKb = 0;
    int status = -1;
};

// Runs args with standard output sent to outPath (standard error dropped); wall time and the
// child's own peak memory.
ChildRun RunChild(const std::vector<std::string>& args, const std::string& outPath) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    ChildRun run;
    auto start = std::chrono::steady_clock::now();
    pid_t pid;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        struct rusage usage {};
        wait4(pid, &status, 0, &usage);
        run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        run.peakKb = usage.ru_maxrss;
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    return run;
}

long long FileSize(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 ? static_cast<long long>(info.st_size) : -1;
}

void BM_GenerateSquare20VsCat(benchmark::State& state) {
    const std::string dir = WorkDir();
    double generate = 0, copy = 0, userCopy = 0;
    long peakKb = 0;
    long long tdsBytes = 0;
    for (auto _ : state) {
        ChildRun gen = RunChild({VANTREL_CLI, "generate", dir + "/square.pts"}, dir + "/messages.txt");
        ChildRun cat = RunChild({"cat", dir + "/square.tds"}, dir + "/copy.tds");
        ChildRun dd =
            RunChild({"dd", "if=" + dir + "/square.tds", "of=" + dir + "/copy2.tds", "bs=1M"}, "/dev/null");
        if (gen.status != 0 || cat.status != 0 || dd.status != 0) {
            state.SkipWithError("vantrel-cli or cat failed");
            break;
        }
        tdsBytes = FileSize(dir + "/square.tds");
        if (FileSize(dir + "/copy.tds") != tdsBytes) {
            state.SkipWithError("the copy differs in size");
            break;
        }
        state.SetIterationTime(gen.seconds);
        generate += gen.seconds;
        copy += cat.seconds;
        userCopy += dd.seconds;
        peakKb = std::max(peakKb, gen.peakKb);
    }
    const double n = static_cast<double>(state.iterations());
    const double timeRatio = generate / copy;
    const double memoryRatio = peakKb * 1024.0 / static_cast<double>(tdsBytes);
    state.counters["generate_ms"] = 1000 * generate / n;
    state.counters["cat_ms"] = 1000 * copy / n;
    state.counters["time_x_cat"] = timeRatio;
    state.counters["dd_ms"] = 1000 * userCopy / n;
    state.counters["time_x_dd"] = generate / userCopy;
    state.counters["peak_MB"] = peakKb / 1024.0;
    state.counters["tds_MB"] = static_cast<double>(tdsBytes) / (1024.0 * 1024.0);
    state.counters["peak_x_tds"] = memoryRatio;
    std::ostringstream verdict;
    verdict.precision(2);
    verdict << std::fixed << "time " << timeRatio
            << "x cat (target <= 5): " << (timeRatio <= 5 ? "met" : "MISSED") << "; memory " << memoryRatio
            << "x .tds (target < 3): " << (memoryRatio < 3 ? "met" : "MISSED");
    state.SetLabel(verdict.str());
}
BENCHMARK(BM_GenerateSquare20VsCat)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_InProcessStepsSquare20(benchmark::State& state) {
    PointSet square;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) square.Add(Point(x, y, static_cast<int>(square.Size())));
    square.originIndex = 0;
    const std::string path = WorkDir() + "/inprocess.tds";
    NullSink quiet;
    double build = 0, write = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        Tileset tiles;
        GenerateTileset(square, tiles, 0, quiet);
        auto t1 = std::chrono::steady_clock::now();
        WriteTileset(tiles, path);
        auto t2 = std::chrono::steady_clock::now();
        build += std::chrono::duration<double>(t1 - t0).count();
        write += std::chrono::duration<double>(t2 - t1).count();
        if (tiles.size() != 625272) state.SkipWithError("unexpected tile count");
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["build_ms"] = 1000 * build / n;
    state.counters["write_ms"] = 1000 * write / n;
}
BENCHMARK(BM_InProcessStepsSquare20)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
