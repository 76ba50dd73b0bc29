// fuzz-seeds: tests/fuzz/seeds/fuzz_simulate
// fuzz-dict: simulate.dict
//
// The simulator with its report, JSON, positions and picture on small inputs: the first 8 bytes
// are options (temperature 1 to 3, FIFO or random order with its seed, a tile limit up to 300, a
// box radius or none, a picture size), the rest a tileset text and a seed text separated by a
// NUL byte. The run must end without a crash; when it runs, the tiles placed stay within the
// limit with the seeds, the JSON is one object, and the positions file has a line a tile.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzUtil.h"
#include "commands/SimulateCommand.h"

using namespace vantrel::model;
using namespace vantrel::tiles;
using namespace vantrel::assembly;
using namespace vantrel::commands;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 9) return 0;
    SimulateRequest request;
    request.options.temperature = 1 + data[0] % 3;
    request.options.order = (data[1] & 1) ? GrowthOrder::Random : GrowthOrder::Fifo;
    request.options.randomSeed = data[2];
    request.options.maxTiles = 1 + (data[3] | (data[4] & 1) << 8) % 300;
    request.maxTilesGiven = true;
    request.boxRadius = (data[5] & 0x80) ? data[5] % 64 : -1;
    request.compareOrders = data[6] % 3;
    request.pictureSize = (data[7] & 1) ? data[7] % 128 : 0;

    const std::string rest(reinterpret_cast<const char*>(data) + 8, size - 8);
    const std::size_t split = rest.find('\0');
    const std::string tileset = rest.substr(0, split);
    const std::string seeds = split == std::string::npos ? "SEED 0 0\n" : rest.substr(split + 1);
    request.input = Scratch("t.tds");
    request.seedPath = Scratch("t.tdp");
    WriteBytes(request.input, reinterpret_cast<const uint8_t*>(tileset.data()), tileset.size());
    WriteBytes(request.seedPath, reinterpret_cast<const uint8_t*>(seeds.data()), seeds.size());
    request.jsonPath = Scratch("r.json");
    request.positionsPath = Scratch("r.txt");
    request.picturePath = Scratch("r.png");
    std::remove(request.jsonPath.c_str());
    std::remove(request.positionsPath.c_str());

    SimulationReport report;
    NullSink quiet;
    const CommandResult result = RunSimulation(request, report, quiet);
    if (!result.Ok()) return 0;
    FUZZ_CHECK(report.exitStatus == 0 || report.exitStatus == 1);
    FUZZ_CHECK(report.tilesPlaced >= 0 && report.tilesPlaced <= request.options.maxTiles + report.seedTiles);
    FUZZ_CHECK(report.attachments <= report.tilesPlaced);
    const std::string text = ReportText(report);
    FUZZ_CHECK(!text.empty() && text.back() == '\n');
    const std::string json = ReadWholeFile(request.jsonPath);
    FUZZ_CHECK(json.size() >= 3 && json.front() == '{' && json.compare(json.size() - 2, 2, "}\n") == 0);
    FUZZ_CHECK(json == ReportJson(report));
    const std::string positions = ReadWholeFile(request.positionsPath);
    long long lines = 0;
    for (char c : positions) lines += c == '\n';
    FUZZ_CHECK(lines >= report.tilesPlaced);
    return 0;
}
