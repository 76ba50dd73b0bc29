#ifndef VANTREL_TESTS_FUZZ_FOREIGNFORMATFUZZ_H
#define VANTREL_TESTS_FUZZ_FOREIGNFORMATFUZZ_H

// Shared by the harnesses of the xgrow and stxg readers: whatever a reader accepts is exported in
// the same format, read back, and must give the same tileset: the tile types in order with the
// same strengths, glue labels that map one to one on the sides that bind, the same colours as
// the exports show them, the same seed tile (and for xgrow the same names). A refused text must
// leave the result as it was and say why.

#include <cstddef>
#include <cstdint>
#include <map>
#include <sstream>
#include <string>

#include "FuzzUtil.h"
#include "tiles/SimulatorExport.h"
#include "tiles/TilesetFormats.h"
#include "tiles/TilesetReader.h"
#include "tiles/TilesetWriter.h"

using namespace vantrel::model;
using namespace vantrel::tiles;

inline bool ReadForeign(SimulatorFormat format, const std::string& text, ForeignTileset& read,
                        CollectingSink& out) {
    return format == SimulatorFormat::Xgrow ? ReadXgrowText(text, "fuzz", read, out)
                                            : ReadStxgText(text, "fuzz", read, out);
}

inline void CheckForeignRoundTrip(SimulatorFormat format, const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    ForeignTileset read;
    read.temperature = -1;
    CollectingSink out;
    if (!ReadForeign(format, text, read, out)) {
        FUZZ_CHECK(read.tiles.empty() && read.seeds.empty() && read.temperature == -1);
        FUZZ_CHECK(!out.Errors().empty());
        return;
    }
    FUZZ_CHECK(!read.tiles.empty());
    FUZZ_CHECK(read.temperature >= 0);
    for (const SeedTile& seed : read.seeds) {
        FUZZ_CHECK(seed.type >= 0 && static_cast<std::size_t>(seed.type) < read.tiles.size());
        FUZZ_CHECK(seed.name == read.tiles[seed.type].name);
    }

    SimulatorExport plan;
    plan.tiles = &read.tiles;
    plan.seedType = read.seeds.empty() ? 0 : read.seeds[0].type;
    plan.glues = NumberGlues(read.tiles);
    plan.field = PlaceSeed(kDefaultFieldSize, GrowthQuadrantOfSeed(read.tiles[plan.seedType]), 0);
    plan.source = "fuzz";
    std::ostringstream written;
    WriteSimulatorExport(plan, format, written);

    ForeignTileset again;
    CollectingSink againOut;
    if (!ReadForeign(format, written.str(), again, againOut)) {
        std::fprintf(stderr, "%s\n--- written ---\n%s\n", againOut.Text().c_str(), written.str().c_str());
        FUZZ_CHECK(!"the export of a tileset read is read back");
    }
    FUZZ_CHECK(again.tiles.size() == read.tiles.size());
    FUZZ_CHECK(again.seeds.size() == 1 && again.seeds[0].type == plan.seedType);
    FUZZ_CHECK(again.temperature == 2);
    // Vantrel's own tileset file keeps every name, label, strength and colour as read.
    Tileset copy = read.tiles;
    FUZZ_CHECK(WriteTileset(copy, Scratch("fuzz.tds")));
    Tileset tds;
    CollectingSink tdsOut;
    FUZZ_CHECK(ReadTilesetFile(Scratch("fuzz.tds"), tds, tdsOut));
    FUZZ_CHECK(tds.size() == read.tiles.size());
    for (std::size_t t = 0; t < tds.size(); ++t) {
        FUZZ_CHECK(tds[t].name == read.tiles[t].name && tds[t].color == read.tiles[t].color);
        for (int s = 0; s < 4; ++s) {
            FUZZ_CHECK(tds[t].sides[s].label == read.tiles[t].sides[s].label);
            FUZZ_CHECK(tds[t].sides[s].strength == read.tiles[t].sides[s].strength);
        }
    }

    std::map<std::string, std::string> forward, backward;
    for (std::size_t t = 0; t < read.tiles.size(); ++t) {
        const Tile& a = read.tiles[t];
        const Tile& b = again.tiles[t];
        if (format == SimulatorFormat::Xgrow) FUZZ_CHECK(a.name == b.name);
        bool understood;
        FUZZ_CHECK(SimulatorColor(a.color, understood) == SimulatorColor(b.color, understood));
        for (int s = 0; s < 4; ++s) {
            FUZZ_CHECK(a.sides[s].HasGlue() == b.sides[s].HasGlue());
            FUZZ_CHECK(a.sides[s].strength == b.sides[s].strength);
            if (!a.sides[s].HasGlue() || a.sides[s].strength == 0) continue;
            FUZZ_CHECK(forward.emplace(a.sides[s].label, b.sides[s].label).first->second == b.sides[s].label);
            FUZZ_CHECK(backward.emplace(b.sides[s].label, a.sides[s].label).first->second ==
                       a.sides[s].label);
        }
    }
}

#endif
