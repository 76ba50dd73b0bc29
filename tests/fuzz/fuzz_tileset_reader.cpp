// fuzz-seeds: tests/fuzz/corpus/tileset_reader
//
// Fuzzes the tileset and seed readers. Any text the tileset reader accepts is written back with
// the writer (into a scratch file under $TMPDIR) and read again, and must give the same tiles; the seed reader, run on the same text
// against those tiles (or a small fixed tileset), may only give seeds that name their tile type
// and sit at distinct places. The readers' messages are thrown away.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "model/Messages.h"
#include "tiles/TilesetReader.h"
#include "tiles/TilesetWriter.h"

using namespace vantrel::model;
using namespace vantrel::tiles;

namespace {

// The file the accepted tiles are written to, made once per process and removed at its end.
const std::string& ScratchPath() {
    static std::string path;
    if (path.empty()) {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/vantrel_fuzzXXXXXX";
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        const int fd = mkstemp(name.data());
        if (fd < 0) std::abort();
        close(fd);
        path = name.data();
        std::atexit([] { std::remove(ScratchPath().c_str()); });
    }
    return path;
}

bool SameTile(const Tile& a, const Tile& b) {
    if (a.name != b.name || a.label != b.label || a.color != b.color || a.prefix != b.prefix ||
        a.suffix != b.suffix)
        return false;
    for (int s = 0; s < 4; ++s) {
        if (a.sides[s].label != b.sides[s].label || a.sides[s].strength != b.sides[s].strength ||
            a.sides[s].prefixed != b.sides[s].prefixed)
            return false;
    }
    return true;
}

void CheckSeeds(const std::vector<SeedTile>& seeds, const Tileset& tiles) {
    std::set<std::pair<long long, long long>> places;
    for (const SeedTile& seed : seeds) {
        if (seed.type < 0 || static_cast<std::size_t>(seed.type) >= tiles.size()) std::abort();
        if (tiles[seed.type].name != seed.name) std::abort();
        if (!places.insert(std::make_pair(seed.x, seed.y)).second) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CollectingSink quiet;

    const std::string text(reinterpret_cast<const char*>(data), size);
    Tileset tiles;
    const bool read = ReadTilesetText(text, "fuzz.tds", tiles, quiet);
    if (read) {
        if (tiles.empty()) std::abort();
        TilesetFileWriter writer;
        if (!writer.Open(ScratchPath())) std::abort();
        writer.Write(tiles);
        if (!writer.Close()) std::abort();
        Tileset again;
        if (!ReadTilesetFile(ScratchPath(), again, quiet)) std::abort();
        if (again.size() != tiles.size()) std::abort();
        for (std::size_t i = 0; i < tiles.size(); ++i)
            if (!SameTile(tiles[i], again[i])) std::abort();
    } else if (!tiles.empty()) {
        std::abort();  // a failed read leaves the list as it was
    }

    if (!read) {
        tiles.assign(2, Tile("SEED"));
        tiles[1].name = "a b";
    }
    std::vector<SeedTile> seeds;
    if (ReadSeedText(text, "fuzz.tdp", tiles, seeds, quiet)) {
        if (seeds.empty()) std::abort();
        CheckSeeds(seeds, tiles);
    } else if (!seeds.empty()) {
        std::abort();
    }
    return 0;
}
