/*
 * Turns a tileset into the lookup tables the simulator reads. After the size and rule checks, one
 * pass over the tiles gives every distinct label a glue number and every distinct pair of glue and
 * strength a face number. Interactions and double tiles are then translated into those numbers.
 * The index of types by glue and side comes last, because its test for what can bind reads the
 * partner and double tile tables. Everything is built in a local object and moved to the caller at
 * the end, so a refusal leaves the caller's tables as they were.
 */
#include "assembly/TileTypes.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

using namespace vantrel::model;
using namespace vantrel::tiles;

namespace vantrel::assembly {

bool CompileTileTypes(const Tileset& tiles, TileTypes& types, MessageSink& out) {
    return CompileTileTypes(tiles, TilesetRules(), types, out);
}

bool CompileTileTypes(const Tileset& tiles, const TilesetRules& rules, TileTypes& types, MessageSink& out) {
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
    // The double tile step below uses the rules' tile indices without a range check of its own, so
    // the rules are checked before anything is built.
    const std::string why = CheckTilesetRules(tiles, rules);
    if (!why.empty()) {
        out.Error("The tileset's " + why + "\n");
        return false;
    }
    TileTypes made;
    // Slot 0 of each table stands for no glue, so a table's size is always the next free number
    // and real entries start at 1.
    made.glueLabels.push_back(kNoGlueLabel);
    made.faceGlue.push_back(kNoGlue);
    made.faceStrength.push_back(0);
    std::unordered_map<std::string, int32_t> numbers;
    struct FaceHash {
        // The hash only picks a bucket; the map still compares whole pairs, so a collision costs
        // time and never merges two faces.
        std::size_t operator()(const std::pair<int32_t, int64_t>& key) const {
            return std::hash<uint64_t>()(static_cast<uint64_t>(key.second) * 0x9E3779B97F4A7C15ULL ^
                                         static_cast<uint32_t>(key.first));
        }
    };
    std::unordered_map<std::pair<int32_t, int64_t>, uint32_t, FaceHash> faces;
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
                // A label already present keeps its number, since emplace then inserts nothing.
                // The first new label gets 1, the next 2.
                auto found = numbers.emplace(label, static_cast<int32_t>(made.glueLabels.size()));
                if (found.second) made.glueLabels.push_back(label);
                g = found.first->second;
            }
            const Strength strength = g == kNoGlue ? Strength() : side.strength;
            uint32_t face = 0;
            if (g != kNoGlue) {
                // Glue 1 used with two strengths gets two face numbers, and faceGlue gives 1 for
                // both.
                auto found = faces.emplace(std::make_pair(g, strength.Units()),
                                           static_cast<uint32_t>(made.faceGlue.size()));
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

    // The interactions by glue number, both ways; labels no tile shows and zero strengths bind
    // nothing and are left out.
    std::vector<std::vector<GluePartner>> partnersOf;
    for (const GlueInteraction& interaction : rules.interactions) {
        auto a = numbers.find(interaction.first), b = numbers.find(interaction.second);
        if (a == numbers.end() || b == numbers.end() || interaction.strength <= 0) continue;
        // Sized only when an interaction is kept; otherwise partnerStart stays empty, which
        // PartnersBegin and PartnersEnd test for.
        if (partnersOf.empty()) partnersOf.resize(made.glueLabels.size());
        partnersOf[a->second].push_back({b->second, interaction.strength});
        partnersOf[b->second].push_back({a->second, interaction.strength});
    }
    if (!partnersOf.empty()) {
        made.partnerStart.assign(made.glueLabels.size() + 1, 0);
        for (std::size_t g = 0; g < partnersOf.size(); ++g) {
            std::sort(partnersOf[g].begin(), partnersOf[g].end(),
                      [](const GluePartner& x, const GluePartner& y) { return x.glue < y.glue; });
            // Lists of 0, 2 and 1 partners give starts 0, 0, 2, 3.
            made.partnerStart[g + 1] = made.partnerStart[g] + static_cast<uint32_t>(partnersOf[g].size());
            made.partners.insert(made.partners.end(), partnersOf[g].begin(), partnersOf[g].end());
        }
    }
    if (!rules.doubles.empty()) {
        made.otherHalf.assign(tiles.size(), -1);
        made.innerSide.assign(tiles.size(), -1);
        made.firstHalf.assign(tiles.size(), 0);
        for (const DoubleTile& d : rules.doubles) {
            made.otherHalf[d.first] = d.second;
            made.otherHalf[d.second] = d.first;
            made.innerSide[d.first] = static_cast<int8_t>(InnerSideOfFirst(d.shape));
            made.innerSide[d.second] = static_cast<int8_t>(InnerSideOfSecond(d.shape));
            made.firstHalf[d.first] = 1;
        }
    }

    // Counting sort of (glue, side) -> types, so each list keeps file order.
    auto binds = [&made](std::size_t t, int s) {
        // Both passes below must get the same answer here, or the second would write outside the
        // room the first counted.
        const TileGlues& g = made.glues[t];
        if (g.glue[s] == kNoGlue || (made.HasDoubles() && made.innerSide[t] == s)) return false;
        return g.strength[s] > 0 || made.PartnersBegin(g.glue[s]) != made.PartnersEnd(g.glue[s]);
    };
    // Glue 0 has four slots too; they stay empty, so asking for its candidates gives an empty
    // range.
    const std::size_t slots = made.glueLabels.size() * 4;
    made.indexStart.assign(slots + 1, 0);
    // Each count goes one slot past its own, so the running sum turns it into a start: glue 1 on
    // side 2 counts in entry 7, and its list then runs from entry 6 to entry 7.
    for (std::size_t t = 0; t < made.glues.size(); ++t)
        for (int s = 0; s < 4; ++s)
            if (binds(t, s)) ++made.indexStart[made.glues[t].glue[s] * 4 + s + 1];
    for (std::size_t i = 1; i <= slots; ++i) made.indexStart[i] += made.indexStart[i - 1];
    made.indexTypes.resize(made.indexStart[slots]);
    // A separate write position per slot, because indexStart itself must keep the starts.
    std::vector<uint32_t> next(made.indexStart.begin(), made.indexStart.end() - 1);
    for (std::size_t t = 0; t < made.glues.size(); ++t)
        for (int s = 0; s < 4; ++s)
            if (binds(t, s)) made.indexTypes[next[made.glues[t].glue[s] * 4 + s]++] = static_cast<int32_t>(t);
    types = std::move(made);
    return true;
}

}  // namespace vantrel::assembly
