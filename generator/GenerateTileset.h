#ifndef VANTREL_GENERATOR_GENERATETILESET_H
#define VANTREL_GENERATOR_GENERATETILESET_H

#include "model/PointSet.h"
#include "tiles/Tile.h"

namespace vantrel::generator {

// Generation in two steps: PrepareGenerator checks a drawing and makes the generator that the
// block builders read, printing what it finds; EmitTiles builds the tiles of a prepared generator
// and hands them to a TileSink block by block. GenerateTileset does both into one list.

// The most tile types a generation builds; a larger tileset is refused before any tile is made.
const long long kMaxTileTypes = 1000000;

// The tile every assembly of a generated tileset starts from, and where the seed file puts it.
constexpr char kSeedTileName[] = "SEED";
const int kSeedX = 7;
const int kSeedY = 7;

// A drawing made ready for building its tiles.
struct PreparedGenerator {
    // The points turned into quadrant 0 and shifted so that the drawing's corner is (0,0), in
    // grid order (rows from y = 0 up, each from x = 0 to the right), each id equal to its index,
    // so that index 0 is the origin; with the growth tree, and both axes closed into loops (the
    // top of the y axis feeds (0,1), the right end of the x axis feeds (1,0)).
    model::PointSet points;
    int base = 0;             // the generator's side, at least 2
    int quadrant = 0;         // 0..3: EmitTiles turns every tile clockwise by 90 * quadrant degrees
    long long tileCount = 0;  // the exact number of tile types EmitTiles hands over
};

// Why a drawing is not a legal fractal definition, as PrepareGenerator finds it.
enum class DefinitionFault {
    None,
    OutsideQuadrant,
    NotSquare,
    NotConnected,
    AxisIncomplete,
    TooSmall,
    TooManyTileTypes
};

// The short code of a fault, to group failures on: "outside_quadrant", "not_square",
// "not_connected", "axis_incomplete", "too_small", "too_many_tile_types"; "" for None.
const char* DefinitionFaultCode(DefinitionFault fault);

// Checks definition as the generator of a discrete self-similar fractal drawn in quadrant 0..3
// (any other value counts as 0) and prepares it: the drawing is turned into quadrant 0 by the
// inverse of the tile rotation, put in grid order and numbered by its new order. Prints the
// shifted points, c and base, the growth tree, "Valid fractal definition." and the output
// listing to out. Returns false after an ERROR message when a point lies outside the
// quadrant, the points do not form a square, are not connected to (0,0), miss an axis point,
// form a one-cell generator, or would need more than kMaxTileTypes tile types; prepared is then
// unchanged, and *fault (when fault is given) names the reason.
bool PrepareGenerator(const model::PointSet& definition, int quadrant, PreparedGenerator& prepared,
                      model::MessageSink& out, DefinitionFault* fault = nullptr);

// Receives the tiles of one generation in their final order and turn, in batches.
class TileSink {
public:
    virtual ~TileSink() = default;
    // Called once before the first batch, with the exact number of tiles that will follow.
    virtual void Begin(long long count) = 0;
    // Takes one batch; the tiles may be moved out. The batch is cleared after the call.
    virtual void Take(tiles::Tileset& batch) = 0;
};

// Writes "Generating a tileset for a fibered version of the fractal...\n" and hands the tiles of
// generator to sink, turned for its quadrant: Begin with the tile count, then a batch of the
// plain tiles of the points off both axes and the seed, then per point in index order a batch of
// its transition block (not for the origin) and its vertical point block, and a batch of its
// horizontal point block. Prints the transition blocks' messages as they are built.
void EmitTiles(const PreparedGenerator& generator, TileSink& sink, model::MessageSink& out);

// A sink that appends every tile it takes to a list.
class TileCollector : public TileSink {
public:
    explicit TileCollector(tiles::Tileset& tiles) : tiles(tiles) {}
    void Begin(long long count) override;
    void Take(tiles::Tileset& batch) override;

private:
    tiles::Tileset& tiles;
};

// PrepareGenerator, then EmitTiles into a TileCollector on result: true with the tiles appended
// to result, or false after the preparation's ERROR message with result unchanged.
bool GenerateTileset(const model::PointSet& definition, tiles::Tileset& result, int quadrant,
                     model::MessageSink& out);

}  // namespace vantrel::generator

#endif
