/*
 * Turns a tileset into the flat tables the simulator reads. One pass over the tiles interns each
 * side's label to a glue number and each (glue, strength) pair to a face number. Two further
 * passes over the stored glues then build the index of attachable types, so they depend on the
 * label count being final.
 */
#include "assembly/TileTypes.h"

#include <unordered_map>

using namespace vantrel::model;
using namespace vantrel::tiles;

namespace vantrel::assembly {

bool CompileTileTypes(const Tileset& tiles, TileTypes& types, MessageSink& out) {
    if (tiles.empty()) {
        out.Error("The tileset has no tile types.\n");
        return false;
    }
    if (static_cast<long long>(tiles.size()) > kMaxSimulatedTileTypes) {
        Say(out, MessageKind::Error) << "The tileset has " << tiles.size()
                                     << " tile types; the simulator takes at most " << kMaxSimulatedTileTypes
                                     << ".\n";
        return false;
    }
    TileTypes made;
    // Slot 0 of each table is taken up front, so the first real label and the first real face both
    // get number 1.
    made.glueLabels.push_back(kNoGlueLabel);
    made.faceGlue.push_back(kNoGlue);
    made.faceStrength.push_back(0);
    std::unordered_map<std::string, int32_t> numbers;
    std::unordered_map<uint64_t, uint32_t> faces;
    made.glues.resize(tiles.size());
    made.faces.resize(tiles.size() * 4);
    made.names.reserve(tiles.size());
    made.colors.reserve(tiles.size());
    for (std::size_t t = 0; t < tiles.size(); ++t) {
        const Tile& tile = tiles[t];
        for (int s = 0; s < 4; ++s) {
            const TileSide& side = tile.sides[s];
            int32_t g = kNoGlue;
            if (side.HasGlue()) {
                const std::string label = WrittenSideLabel(tile, s);
                // The current table size is the number offered; emplace ignores it when the label
                // is already known, and the earlier number is used.
                auto found = numbers.emplace(label, static_cast<int32_t>(made.glueLabels.size()));
                if (found.second) made.glueLabels.push_back(label);
                g = found.first->second;
            }
            const int32_t strength = g == kNoGlue ? 0 : side.strength;
            uint32_t face = 0;
            if (g != kNoGlue) {
                // The unsigned cast keeps a negative strength from sign-extending over the glue
                // half. A glue of strength 0 still gets its own face, though the index omits it.
                const uint64_t key = (static_cast<uint64_t>(g) << 32) | static_cast<uint32_t>(strength);
                auto found = faces.emplace(key, static_cast<uint32_t>(made.faceGlue.size()));
                if (found.second) {
                    made.faceGlue.push_back(g);
                    made.faceStrength.push_back(strength);
                }
                face = found.first->second;
            }
            made.glues[t].glue[s] = g;
            made.glues[t].strength[s] = strength;
            made.faces[t * 4 + s] = face;
        }
        made.names.push_back(WrittenName(tile));
        made.colors.push_back(tile.color);
    }

    // Counting sort of (glue, side) -> types, so each list keeps file order.
    const std::size_t slots = made.glueLabels.size() * 4;
    made.indexStart.assign(slots + 1, 0);
    // Counts go one slot ahead: glue 2 on side 1 is slot 9, counted in indexStart[10], so after
    // summing indexStart[9] is where its list begins.
    for (const TileGlues& g : made.glues)
        for (int s = 0; s < 4; ++s)
            if (g.glue[s] != kNoGlue && g.strength[s] > 0) ++made.indexStart[g.glue[s] * 4 + s + 1];
    for (std::size_t i = 1; i <= slots; ++i) made.indexStart[i] += made.indexStart[i - 1];
    made.indexTypes.resize(made.indexStart[slots]);
    // Write cursors are a copy because indexStart must keep the list starts.
    std::vector<uint32_t> next(made.indexStart.begin(), made.indexStart.end() - 1);
    for (std::size_t t = 0; t < made.glues.size(); ++t)
        for (int s = 0; s < 4; ++s) {
            const TileGlues& g = made.glues[t];
            // This test must match the counting pass, or a list would overrun its range.
            if (g.glue[s] != kNoGlue && g.strength[s] > 0)
                made.indexTypes[next[g.glue[s] * 4 + s]++] = static_cast<int32_t>(t);
        }
    types = std::move(made);
    return true;
}

}  // namespace vantrel::assembly
