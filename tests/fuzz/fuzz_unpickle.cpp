// fuzz-seeds: tests/fuzz/corpus/unpickle
//
// Fuzzes the checks every unpickler of the Python module runs on the state it is given
// (python/StateChecks.h), on tilesets and saved assemblies built from the input. A tileset the
// checks accept must be what its files say: written as a .tds file with its seed file and read
// back, it gives the same records and seeds. An assembly they accept must agree with its report
// (count and box), and lay out in a grid of its own as the module lays it out to draw it.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "FuzzUtil.h"
#include "model/Messages.h"
#include "pictures/AssemblyRenderer.h"
#include "python/StateChecks.h"
#include "tiles/ForeignTilesetParts.h"
#include "tiles/SimulatorExport.h"
#include "tiles/TilesetReader.h"
#include "tiles/TilesetWriter.h"

using namespace vantrel::tiles;
using namespace vantrel::python;

namespace {

// A coordinate: mostly small, sometimes far beyond the simulator's reach (but not so far that
// a step from it overflows).
long long Coordinate(FuzzedDataProvider& in) {
    return in.ConsumeBool() ? in.ConsumeIntegralInRange<long long>(-3, 3)
                            : in.ConsumeIntegralInRange<long long>(-(1LL << 62), 1LL << 62);
}

int Strength(FuzzedDataProvider& in) {
    return in.ConsumeBool() ? in.ConsumeIntegralInRange<int>(0, 3) : in.ConsumeIntegral<int>();
}

PyTileset TilesetOf(FuzzedDataProvider& in) {
    PyTileset t;
    const int count = in.ConsumeIntegralInRange(0, 4);
    for (int i = 0; i < count; ++i) {
        Tile tile;
        tile.name = in.ConsumeRandomLengthString(12);
        tile.label = in.ConsumeRandomLengthString(8);
        if (in.ConsumeBool()) tile.prefix = in.ConsumeRandomLengthString(4);
        if (in.ConsumeBool()) tile.suffix = in.ConsumeRandomLengthString(4);
        if (in.ConsumeBool()) tile.color = TileColor::FromText(in.ConsumeRandomLengthString(12));
        for (TileSide& side : tile.sides) {
            if (in.ConsumeBool()) side.label = in.ConsumeRandomLengthString(8);
            side.strength = Strength(in);
            side.prefixed = in.ConsumeBool();
        }
        t.tiles.push_back(std::move(tile));
    }
    const int seeds = in.ConsumeIntegralInRange(0, 3);
    for (int i = 0; i < seeds; ++i) {
        SeedTile seed;
        seed.type = in.ConsumeIntegralInRange(-1, count);
        // Mostly the name of its type, so that the checks' other paths are reached.
        if (in.ConsumeBool() && seed.type >= 0 && seed.type < count)
            seed.name = WrittenName(t.tiles[static_cast<std::size_t>(seed.type)]);
        else
            seed.name = in.ConsumeRandomLengthString(8);
        seed.x = Coordinate(in);
        seed.y = Coordinate(in);
        t.seeds.push_back(std::move(seed));
    }
    if (in.ConsumeBool()) {
        t.quadrant = in.ConsumeIntegralInRange(-2, 4);
        t.base = in.ConsumeIntegralInRange(-1, 8);
    }
    if (in.ConsumeBool()) t.temperature = in.ConsumeIntegral<int>();
    if (in.ConsumeBool()) t.messages.push_back(in.ConsumeRandomLengthString(16));
    // Mostly one concentration per tile type, sometimes another count; any double, NaN and the
    // infinities included.
    if (in.ConsumeBool()) {
        const int n = in.ConsumeBool() ? count : in.ConsumeIntegralInRange(0, 5);
        for (int i = 0; i < n; ++i)
            t.concentrations.push_back(in.ConsumeBool() ? in.ConsumeIntegralInRange(0, 4) * 0.25
                                                        : in.ConsumeFloatingPoint<double>());
    }
    return t;
}

void CheckTilesetRoundTrip(const PyTileset& t) {
    const std::string tds = Scratch("state.tds"), tdp = Scratch("state.tdp");
    TilesetFileWriter writer;
    FUZZ_CHECK(writer.Open(tds));
    writer.Write(t.tiles);
    FUZZ_CHECK(writer.Close());
    CollectingSink quiet;
    Tileset back;
    // Every concentration accepted is one the xgrow and stxg files carry exactly: written as
    // the exports write it, it reads back as the same number.
    FUZZ_CHECK(t.concentrations.empty() || t.concentrations.size() == t.tiles.size());
    for (double c : t.concentrations) {
        double back = -1;
        FUZZ_CHECK(vantrel::tiles::foreign::ParseConcentration(ConcentrationText(c), back).empty() &&
                   back == c);
    }
    if (t.tiles.empty()) return;  // a file without records is not a tileset file
    FUZZ_CHECK(ReadTilesetFile(tds, back, quiet));
    FUZZ_CHECK(back.size() == t.tiles.size());
    for (std::size_t i = 0; i < back.size(); ++i) {
        const PyTileType a = TileTypeOf(t.tiles[i]), b = TileTypeOf(back[i]);
        FUZZ_CHECK(a.name == b.name && a.label == b.label && a.color == b.color && a.glues == b.glues);
    }
    if (t.seeds.empty()) return;
    std::string seedText;
    for (const SeedTile& seed : t.seeds)
        seedText += seed.name + " " + std::to_string(seed.x) + " " + std::to_string(seed.y) + "\n";
    std::vector<SeedTile> seeds;
    FUZZ_CHECK(ReadSeedText(seedText, "state.tdp", back, seeds, quiet));
    FUZZ_CHECK(seeds.size() == t.seeds.size());
    for (std::size_t i = 0; i < seeds.size(); ++i) {
        FUZZ_CHECK(seeds[i].name == t.seeds[i].name && seeds[i].x == t.seeds[i].x &&
                   seeds[i].y == t.seeds[i].y);
        // A name several tile types share seeds the first of them: the same record.
        const PyTileType a = TileTypeOf(back[static_cast<std::size_t>(seeds[i].type)]);
        const PyTileType b = TileTypeOf(t.tiles[static_cast<std::size_t>(t.seeds[i].type)]);
        FUZZ_CHECK(a.name == b.name);
    }
}

void FuzzAssembly(FuzzedDataProvider& in) {
    SavedAssembly a;
    const std::size_t types = in.ConsumeIntegralInRange<std::size_t>(0, 4);
    for (std::size_t t = 0; t < types; ++t)
        a.colors.push_back(TileColor::FromText(in.ConsumeRandomLengthString(8)));
    if (in.ConsumeBool() && !a.colors.empty()) a.colors.pop_back();
    // Positions mostly in the simulator's order, by small steps, sometimes anywhere.
    long long x = Coordinate(in), y = Coordinate(in);
    const int n = in.ConsumeIntegralInRange(0, 24);
    for (int i = 0; i < n; ++i) {
        if (in.ConsumeBool()) {
            x = Coordinate(in);
            y = Coordinate(in);
        } else if (in.ConsumeBool()) {
            ++x;
        } else {
            ++y;
            x = in.ConsumeIntegralInRange<long long>(-4, 4);
        }
        a.xs.push_back(x);
        a.ys.push_back(y);
        a.types.push_back(in.ConsumeIntegralInRange(-1, static_cast<int>(types)));
    }
    if (in.ConsumeBool() && !a.types.empty()) a.types.pop_back();
    std::array<long long, 4> box = {0, 0, -1, -1};
    for (std::size_t i = 0; i < a.xs.size(); ++i) {
        if (i == 0) box = {a.xs[0], a.ys[0], a.xs[0], a.ys[0]};
        box = {std::min(box[0], a.xs[i]), std::min(box[1], a.ys[i]), std::max(box[2], a.xs[i]),
               std::max(box[3], a.ys[i])};
    }
    if (in.ConsumeBool()) {
        long long& side = box[in.ConsumeIntegralInRange(0, 3)];
        side += in.ConsumeIntegralInRange(-1, 1);
    }
    long long reported =
        static_cast<long long>(a.xs.size()) + (in.ConsumeBool() ? 0 : in.ConsumeIntegral<int8_t>());
    const int seeds = in.ConsumeIntegralInRange(0, 2);
    for (int i = 0; i < seeds; ++i) {
        if (in.ConsumeBool() && !a.xs.empty()) {
            const std::size_t k = in.ConsumeIntegralInRange<std::size_t>(0, a.xs.size() - 1);
            a.seeds.push_back({a.xs[k], a.ys[k], k < a.types.size() ? a.types[k] : 0});
        } else {
            a.seeds.push_back({Coordinate(in), Coordinate(in), in.ConsumeIntegralInRange(-1, 4)});
        }
    }
    if (!AssemblyProblem(a, types, reported, box).empty()) return;

    FUZZ_CHECK(static_cast<long long>(a.xs.size()) == reported);
    std::set<std::pair<long long, long long>> places;
    for (std::size_t i = 0; i < a.xs.size(); ++i) {
        FUZZ_CHECK(a.types[i] >= 0 && static_cast<std::size_t>(a.types[i]) < types);
        FUZZ_CHECK(places.emplace(a.xs[i], a.ys[i]).second);
        FUZZ_CHECK(a.xs[i] >= box[0] && a.ys[i] >= box[1] && a.xs[i] <= box[2] && a.ys[i] <= box[3]);
    }
    if (a.xs.empty()) return;
    // Laid out again as Simulation.picture() lays it out: every tile lands where it was, or the
    // spread is too far for the grid (a refusal the module raises as ValueError).
    const long long x0 = a.seeds.empty() ? box[0] : a.seeds[0][0],
                    y0 = a.seeds.empty() ? box[1] : a.seeds[0][1];
    vantrel::pictures::PlacedTiles restored(types, x0, y0);
    bool placed = true;
    for (std::size_t i = 0; i < a.xs.size(); ++i) placed &= restored.Place(a.xs[i], a.ys[i], a.types[i]);
    if (!placed) {
        FUZZ_CHECK(box[2] - box[0] >= (1LL << 31) - kMaxCoordinate ||
                   box[3] - box[1] >= (1LL << 31) - kMaxCoordinate);
        return;
    }
    const vantrel::pictures::AssemblyCells cells = restored.Cells();
    for (std::size_t i = 0; i < a.xs.size(); ++i) FUZZ_CHECK(cells.TileAt(a.xs[i], a.ys[i]) == a.types[i]);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    if (in.ConsumeBool()) {
        const PyTileset t = TilesetOf(in);
        if (TilesetProblem(t).empty()) CheckTilesetRoundTrip(t);
    } else {
        FuzzAssembly(in);
    }
    return 0;
}
