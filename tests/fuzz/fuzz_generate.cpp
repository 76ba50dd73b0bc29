// fuzz-seeds: examples
// fuzz-dict: shape.dict
//
// The whole generation path, as vantrel-cli takes it, on small shapes read from any bytes
// ("q1 " to "q4 " in front picks the quadrant, as --quadrant does; otherwise it is chosen from
// the points). Invariants: the outcome agrees with the messages; on success the file holds one
// record per counted tile type, exactly one SEED tile, the seed file is "SEED 7 7", the streamed
// file is byte for byte the list generated whole and written, and the cheap bound is at most
// the count; on failure both files are exactly as they were and no temporary file is left.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "FuzzUtil.h"
#include "commands/GenerateCommand.h"
#include "commands/ShapeInput.h"
#include "generator/GenerateTileset.h"
#include "generator/TileBound.h"
#include "tiles/TilesetWriter.h"

using namespace vantrel::model;
using namespace vantrel::tiles;
using namespace vantrel::generator;
using namespace vantrel::commands;

namespace {

long long Occurrences(const std::string& text, const std::string& what) {
    long long n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

bool EndsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    int quadrant = -1;
    if (size >= 3 && data[0] == 'q' && data[1] >= '1' && data[1] <= '4' && data[2] == ' ') {
        quadrant = data[1] - '1';
        data += 3;
        size -= 3;
    }
    const std::string dir = Scratch("generate");
    std::filesystem::create_directories(dir);
    const std::string shapePath = dir + "/shape.pts", tds = dir + "/out.tds", tdp = dir + "/out.tdp";
    WriteBytes(shapePath, data, size);
    PointSet read;
    {
        CollectingSink quiet;
        if (!read.ReadFile(shapePath, quiet) || read.Size() == 0) return 0;
    }
    std::filesystem::remove(shapePath);
    // Small shapes only: a side of at most 6 keeps one run to a few milliseconds.
    const DrawingExtent extent = ExtentOf(read);
    if (extent.maxX - extent.minX > 5 || extent.maxY - extent.minY > 5) return 0;
    if (quadrant < 0) quadrant = QuadrantOfPoints(read);

    const std::string before = "earlier contents\n";
    WriteBytes(tds, reinterpret_cast<const uint8_t*>(before.data()), before.size());
    WriteBytes(tdp, reinterpret_cast<const uint8_t*>(before.data()), before.size());
    const PointSet& points = read;
    PointSet copy = read;
    GenerationReport report;
    std::string messages;
    {
        CollectingSink capture;
        report = GenerateTilesetFiles(points, quadrant, tds, tdp, nullptr, capture);
        messages = capture.Text();
    }

    if (!report.result.Ok()) {
        FUZZ_CHECK(EndsWith(messages, "Tileset generation failed\n"));
        FUZZ_CHECK(messages.find("completed successfully") == std::string::npos);
        FUZZ_CHECK(!report.tilesetWritten && !report.seedWritten);
        FUZZ_CHECK(ReadWholeFile(tds) == before && ReadWholeFile(tdp) == before);
        int entries = 0;
        for (const auto& entry : std::filesystem::directory_iterator(dir)) entries += entry.exists();
        FUZZ_CHECK(entries == 2);
        return 0;
    }
    FUZZ_CHECK(EndsWith(messages, "Tileset generation completed successfully."));
    FUZZ_CHECK(report.tilesetWritten && report.seedWritten);
    FUZZ_CHECK(messages.find("Tileset created with " + std::to_string(report.tileCount) + " tiletypes\n") !=
               std::string::npos);
    const std::string streamed = ReadWholeFile(tds);
    FUZZ_CHECK(Occurrences(streamed, "TILENAME ") == report.tileCount);
    FUZZ_CHECK(Occurrences(streamed, "\nCREATE\n") == report.tileCount);
    FUZZ_CHECK(Occurrences(streamed, "TILENAME SEED\n") == 1);
    FUZZ_CHECK(ReadWholeFile(tdp) == "SEED 7 7\n");
    FUZZ_CHECK(TileTypeLowerBound(extent, quadrant) <= report.tileCount);

    Tileset whole;
    {
        CollectingSink quiet;
        for (std::size_t i = 0; i < copy.Size(); ++i) copy.At(i).id = static_cast<int>(i);
        copy.originIndex = copy.IndexOf(0, 0);
        FUZZ_CHECK(GenerateTileset(copy, whole, quadrant, quiet));
    }
    FUZZ_CHECK(static_cast<long long>(whole.size()) == report.tileCount);
    FUZZ_CHECK(WriteTileset(whole, dir + "/whole.tds"));
    FUZZ_CHECK(ReadWholeFile(dir + "/whole.tds") == streamed);
    std::filesystem::remove(dir + "/whole.tds");
    return 0;
}
