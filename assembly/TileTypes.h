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

// The glues of one tile type, indexed by side (0 N, 1 E, 2 S, 3 W).
struct TileGlues {
    int32_t glue[4];
    int32_t strength[4];
};

struct TileTypes {
    std::vector<TileGlues> glues;  // per tile type, in file order
    // The (glue, strength) pair of each side as one number, what the side shows a neighbour:
    // faces[type * 4 + side], 0 for no glue. Apart from glues, so the simulator's inner loop
    // reads a small table.
    std::vector<uint32_t> faces;
    std::vector<std::string> names;        // the TILENAME each type is written under
    std::vector<tiles::TileColor> colors;  // TILECOLOR, empty when none
    std::vector<std::string> glueLabels;   // glue number -> label; [0] is "-99"
    std::vector<int32_t> faceGlue;         // face number -> glue number; [0] is kNoGlue
    std::vector<int32_t> faceStrength;     // face number -> strength; [0] is 0
    // (side, glue) -> tile types: the types with glue g of positive strength on side s are
    // indexTypes[indexStart[g * 4 + s] .. indexStart[g * 4 + s + 1]), in file order.
    std::vector<uint32_t> indexStart;
    std::vector<int32_t> indexTypes;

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
};

// Builds types from tiles. Two sides carry the same glue when their labels as the tileset file
// shows them (WrittenSideLabel) are equal; names are the written names (WrittenName).
// Returns false after one error line to out when the tileset is empty or has more than
// kMaxSimulatedTileTypes tile types; types is then unchanged.
bool CompileTileTypes(const tiles::Tileset& tiles, TileTypes& types, model::MessageSink& out);

}  // namespace vantrel::assembly

#endif
