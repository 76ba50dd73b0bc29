#ifndef VANTREL_ASSEMBLY_TILETYPES_H
#define VANTREL_ASSEMBLY_TILETYPES_H

#include <cstdint>
#include <string>
#include <vector>

#include "model/Messages.h"
#include "tiles/Tile.h"
#include "tiles/TilesetWriter.h"  // WrittenName and WrittenSideLabel, a tile's texts as written

namespace vantrel::assembly {

// A tileset made ready for the simulator: glue labels interned to small numbers, each tile
// type's four glues and strengths side by side, and an index from (side, glue) to the tile
// types that carry that glue with a positive strength on that side, so that finding what can
// attach at a site costs a few probes instead of a scan of every tile type.

// The glue number of a side without glue ("-99"); real glues are numbered from 1.
const int32_t kNoGlue = 0;

// The most tile types the simulator takes: a tile index must fit the 27 bits a grid cell gives it.
const long long kMaxSimulatedTileTypes = (1LL << 27) - 2;

// The glues of one tile type, indexed by side (0 N, 1 E, 2 S, 3 W). Strengths are exact
// (tiles::Strength, millionths); a side without glue has strength 0.
struct TileGlues {
    int32_t glue[4];
    tiles::Strength strength[4];
};

// A glue another glue binds: glue number and the strength of the bond.
struct GluePartner {
    int32_t glue;
    tiles::Strength strength;
};

struct TileTypes {
    std::vector<TileGlues> glues;  // per tile type, in file order
    // The (glue, strength) pair of each side as one number, what the side shows a neighbour:
    // faces[type * 4 + side], 0 for no glue. Apart from glues, so the simulator's inner loop
    // reads a small table.
    std::vector<uint32_t> faces;
    std::vector<std::string> names;             // the TILENAME each type is written under
    std::vector<tiles::TileColor> colors;       // TILECOLOR, empty when none
    std::vector<std::string> glueLabels;        // glue number -> label; [0] is "-99"
    std::vector<int32_t> faceGlue;              // face number -> glue number; [0] is kNoGlue
    std::vector<tiles::Strength> faceStrength;  // face number -> strength; [0] is 0
    // (side, glue) -> tile types: the types with glue g on side s that can bind through it (a
    // positive strength, or a partner of g below) are
    // indexTypes[indexStart[g * 4 + s] .. indexStart[g * 4 + s + 1]), in file order. The inner
    // sides of double tiles are in no list.
    std::vector<uint32_t> indexStart;
    std::vector<int32_t> indexTypes;

    // The glue function beyond equal glues (tiles::GlueInteraction): the other glues glue g binds
    // are partners[partnerStart[g] .. partnerStart[g + 1]), by glue number, each with the strength
    // of the bond. Empty (partnerStart too) when the tileset has no interactions.
    std::vector<uint32_t> partnerStart;
    std::vector<GluePartner> partners;

    // Double tiles (tiles::DoubleTile): for each tile type, the type of its other half, or -1
    // for a tile of one position; innerSide the side that faces the other half (-1 for none);
    // firstHalf 1 for the west or north half. Empty when the tileset has no double tiles.
    std::vector<int32_t> otherHalf;
    std::vector<int8_t> innerSide;
    std::vector<uint8_t> firstHalf;

    int Count() const { return static_cast<int>(glues.size()); }
    // Number of distinct glue labels, "-99" not counted.
    int GlueCount() const { return static_cast<int>(glueLabels.size()) - 1; }
    // The first and one past the last tile type with glue g of positive strength on side s.
    const int32_t* CandidatesBegin(int side, int32_t g) const {
        return indexTypes.data() + indexStart[static_cast<std::size_t>(g) * 4 + side];
    }
    const int32_t* CandidatesEnd(int side, int32_t g) const {
        return indexTypes.data() + indexStart[static_cast<std::size_t>(g) * 4 + side + 1];
    }

    bool HasInteractions() const { return !partners.empty(); }
    bool HasDoubles() const { return !otherHalf.empty(); }
    // True when type is half of a double tile.
    bool IsHalf(int type) const { return !otherHalf.empty() && otherHalf[type] >= 0; }
    // The glues glue g binds other than itself (none for kNoGlue or without interactions).
    const GluePartner* PartnersBegin(int32_t g) const {
        return partnerStart.empty() ? nullptr : partners.data() + partnerStart[g];
    }
    const GluePartner* PartnersEnd(int32_t g) const {
        return partnerStart.empty() ? nullptr : partners.data() + partnerStart[g + 1];
    }
    // The strength two abutting sides bind with: glue g of strength sg facing glue h of strength
    // sh. The same glue binds with the smaller strength; two different glues with their
    // interaction's strength, 0 when they have none; no glue binds nothing.
    tiles::Strength Bond(int32_t g, tiles::Strength sg, int32_t h, tiles::Strength sh) const {
        if (g == kNoGlue || h == kNoGlue) return 0;
        if (g == h) return sg < sh ? sg : sh;
        return Interaction(g, h);
    }
    // The strength of glue g's interaction with the different glue h; 0 when none.
    tiles::Strength Interaction(int32_t g, int32_t h) const {
        for (const GluePartner *p = PartnersBegin(g), *end = PartnersEnd(g); p != end; ++p)
            if (p->glue == h) return p->strength;
        return 0;
    }
    // True when two abutting sides showing g and h are a mismatch: both glued, and neither the
    // same glue nor partners.
    bool Mismatch(int32_t g, int32_t h) const {
        return g != kNoGlue && h != kNoGlue && g != h && !HasPartner(g, h);
    }
    bool HasPartner(int32_t g, int32_t h) const {
        for (const GluePartner *p = PartnersBegin(g), *end = PartnersEnd(g); p != end; ++p)
            if (p->glue == h) return true;
        return false;
    }
};

// Builds types from tiles. Two sides carry the same glue when their labels as the tileset file
// shows them (WrittenSideLabel) are equal; names are the written names (WrittenName).
// Returns false after one error line to out when the tileset is empty or has more than
// kMaxSimulatedTileTypes tile types; types is then unchanged.
bool CompileTileTypes(const tiles::Tileset& tiles, TileTypes& types, model::MessageSink& out);
// The same with the tileset's glue interactions and double tiles. An interaction of a label no
// tile shows is left out. Also refuses rules that CheckTilesetRules refuses, with its sentence.
bool CompileTileTypes(const tiles::Tileset& tiles, const tiles::TilesetRules& rules, TileTypes& types,
                      model::MessageSink& out);

}  // namespace vantrel::assembly

#endif
