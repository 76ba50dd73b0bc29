// The proofreading transform and the scaled-assembly check. Proofread.h says what a block looks
// like and how each kind grows; here the tiles are made side by side from the original's glues and
// the block's own, and the corners where blocks start are checked against every other tile that
// could bind there.

#include "assembly/Proofread.h"

#include <algorithm>
#include <limits>
#include <map>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

#include "model/Side.h"
#include "tiles/TilesetWriter.h"

using namespace vantrel::model;
using namespace vantrel::tiles;

namespace vantrel::assembly {

namespace {

// Indexed by BlockKind, so the letters must stay in the order of the enum. They end up in tile
// names and in inner glue labels.
const char kKindLetter[kBlockKinds] = {'S', 'C', 'V', 'H'};
const char* const kSideWords[4] = {"north", "east", "south", "west"};

int SideBit(int side) { return 1 << side; }

// Division in C++ rounds toward zero, which would put positions just west or south of 0 into the
// wrong block. With k = 3, position -4 gives q = -1 and remainder -1, hence block -2 and offset -4
// + 6 = 2; position -3 divides evenly and stays in block -1. k must be positive.
long long FloorDiv(long long a, long long k) {
    const long long q = a / k;
    return (a % k != 0 && a < 0) ? q - 1 : q;
}

// The bounds are compared by division before multiplying, because signed overflow is undefined. k
// must be positive.
long long SaturatingTimes(long long v, long long k) {
    if (v > std::numeric_limits<long long>::max() / k) return std::numeric_limits<long long>::max();
    if (v < std::numeric_limits<long long>::min() / k) return std::numeric_limits<long long>::min();
    return v * k;
}

// Guards the upper end only: d must not be negative, or max - d would itself overflow.
long long SaturatingPlus(long long v, long long d) {
    return v > std::numeric_limits<long long>::max() - d ? std::numeric_limits<long long>::max() : v + d;
}

// The corner a block starts from, as block position, for a tile of kind placed with inputs.
void StartCorner(BlockKind kind, int inputs, int k, int& i, int& j) {
    // The south-west corner is the default; an input from the north or east moves the start to the
    // far end of that axis.
    i = 0;
    j = 0;
    switch (kind) {
        // The start is where the two input sides meet. With k = 3, north and east give (2, 2),
        // south and east give (2, 0), and south and west leave (0, 0).
        case BlockKind::TwoInputs:
            if (inputs & SideBit(kEast)) i = k - 1;
            if (inputs & SideBit(kNorth)) j = k - 1;
            break;
        // Only j depends on the input. The start stays in the west column because index 0 of the
        // side is the one split glue that keeps strength 2, enough to hold a tile by itself.
        case BlockKind::NorthOrSouth:
            if (inputs & SideBit(kNorth)) j = k - 1;
            break;
        case BlockKind::EastOrWest:
            if (inputs & SideBit(kEast)) i = k - 1;
            break;
        case BlockKind::Seed: break;
    }
}

// The glue inside a block: the kind's strengths, a label unique to the block and the place.
TileSide InnerGlue(int type, BlockKind kind, bool horizontal, int i, int j) {
    // (i, j) names the glue between that position and its east neighbour when horizontal, or its
    // north neighbour otherwise. Both tiles must ask with the same pair, so a tile passes i - 1
    // for its west side and j - 1 for its south side.
    TileSide side;
    int strength = 1;
    switch (kind) {
        case BlockKind::TwoInputs: break;
        case BlockKind::NorthOrSouth:
            if (!horizontal && i == 0) strength = 2;  // the west column
            break;
        case BlockKind::EastOrWest:
            if (horizontal && j == 0) strength = 2;  // the south row
            break;
        case BlockKind::Seed:
            // A tree from the corner: the south row, then every column; no other glue, so that no
            // tile of the seed block binds more strongly than the temperature.
            if (horizontal && j != 0) return side;
            strength = 2;
            break;
    }
    // The kind letter keeps two blocks of one tile type from sharing inner glues. Type 0 in a
    // two-input block gets "%1C:h0,1" between (0, 1) and (1, 1). The label must stay free of '#',
    // by which the corner check tells outer glues from inner ones.
    side.label = "%" + std::to_string(type + 1) + kKindLetter[static_cast<int>(kind)] + ":" +
                 (horizontal ? "h" : "v") + std::to_string(i) + "," + std::to_string(j);
    side.strength = strength;
    side.prefixed = false;
    return side;
}

// One of the k glues a side's glue is split into: index counted from the west or the south.
TileSide OuterGlue(const Tile& tile, int side, int index) {
    // A side without glue in the original stays without glue along the whole edge of the block.
    TileSide glue;
    glue.prefixed = false;
    if (!tile.sides[side].HasGlue()) return glue;
    glue.label = WrittenSideLabel(tile, side) + "#" + std::to_string(index);
    const Strength strength = tile.sides[side].strength;
    // With k = 3, a glue "a" of strength 2 becomes "a#0" at 2 and "a#1" and "a#2" at 1, so just
    // one tile of the edge can attach through that side alone. A glue of strength 1 stays at 1 for
    // each index.
    glue.strength = index == 0 ? strength : std::min(strength, Strength(1));
    return glue;
}

// Where a block was first needed with each start corner: for the corner checks and their messages.
struct Start {
    int block = 0;
    // The side bits the original tile was bound through; the corner check adds up strengths over
    // these sides only.
    int inputs = 0;
    long long x = 0, y = 0;
};

}  // namespace

bool BlockKindOfInputs(int inputs, BlockKind& kind) {
    // Counts the input sides among the four lowest bits.
    const int n = (inputs & 1) + ((inputs >> 1) & 1) + ((inputs >> 2) & 1) + ((inputs >> 3) & 1);
    if (n == 0) {
        kind = BlockKind::Seed;
        return true;
    }
    if (n == 1) {
        kind =
            (inputs & (SideBit(kNorth) | SideBit(kSouth))) ? BlockKind::NorthOrSouth : BlockKind::EastOrWest;
        return true;
    }
    // Two inputs are adjacent exactly when one lies on each axis. North and south together set
    // vertical but not horizontal, so they fall through to false, as do three or four inputs; kind
    // is then left unset.
    const bool vertical = (inputs & (SideBit(kNorth) | SideBit(kSouth))) != 0;
    const bool horizontal = (inputs & (SideBit(kEast) | SideBit(kWest))) != 0;
    if (n == 2 && vertical && horizontal) {
        kind = BlockKind::TwoInputs;
        return true;
    }
    return false;
}

// A negative type, as for an empty position, gives -1, so callers can pass what TileAt returns.
// Type 2 with two adjacent inputs reads slot 2 * 4 + 1 = 9.
int ProofreadResult::BlockFor(int type, int inputs) const {
    BlockKind kind;
    if (type < 0 || !BlockKindOfInputs(inputs, kind)) return -1;
    const std::size_t at = static_cast<std::size_t>(type) * kBlockKinds + static_cast<std::size_t>(kind);
    return at < blockOf.size() ? blockOf[at] : -1;
}

// Works in stages that depend on each other: collect the blocks and start corners the grown
// assembly uses, refuse what cannot be split, build the tiles, then compare the start corners. The
// comparison needs the finished tiles of all blocks, since a rival may come from a block built
// later.
bool ProofreadTileset(const Tileset& tiles, const std::vector<SeedPlacement>& seeds, const Simulator& grown,
                      int k, ProofreadResult& result, MessageSink& out) {
    result = ProofreadResult();
    result.k = k;
    const int types = static_cast<int>(tiles.size());
    result.blockOf.assign(static_cast<std::size_t>(types) * kBlockKinds, -1);

    // Which blocks the assembly needs, and where each start corner is first needed.
    std::vector<char> needed(static_cast<std::size_t>(types) * kBlockKinds, 0);
    std::vector<char> placed(static_cast<std::size_t>(types), 0);
    std::map<std::tuple<int, int, int>, Start> starts;  // (type, kind, corner) -> first place
    // The callback has no way to end the walk, so this flag turns the remaining calls into
    // immediate returns and keeps the details of the first bad tile for the message.
    bool opposite = false;
    long long badX = 0, badY = 0;
    int badType = -1, badInputs = 0;
    grown.ForEachTile([&](long long x, long long y, int type) {
        if (opposite) return;
        const int inputs = grown.InputSidesAt(x, y);
        BlockKind kind;
        if (!BlockKindOfInputs(inputs, kind)) {
            opposite = true;
            badX = x;
            badY = y;
            badType = type;
            badInputs = inputs;
            return;
        }
        placed[static_cast<std::size_t>(type)] = 1;
        needed[static_cast<std::size_t>(type) * kBlockKinds + static_cast<std::size_t>(kind)] = 1;
        // A seed block starts from a tile that is placed, not bound, so its corner has no inputs
        // to compete for and is left out of starts.
        if (kind == BlockKind::Seed) return;
        int i = 0, j = 0;
        StartCorner(kind, inputs, k, i, j);
        // Within one kind each start corner belongs to one set of inputs, so a single place for
        // each key is enough for the check, however often the assembly repeats it.
        const auto key = std::make_tuple(type, static_cast<int>(kind), j * k + i);
        if (starts.find(key) == starts.end()) starts[key] = Start{0, inputs, x, y};
    });
    if (opposite) {
        std::string sides;
        for (int s = 0; s < 4; ++s)
            if (badInputs & SideBit(s)) sides += std::string(sides.empty() ? "" : " and ") + kSideWords[s];
        Say(out, MessageKind::Error) << "The tile '" << WrittenName(tiles[static_cast<std::size_t>(badType)])
                                     << "' at (" << badX << ", " << badY << ") binds through its " << sides
                                     << " sides: a proofreading block grows from one side or from two that "
                                        "meet at a corner.\n";
        return false;
    }
    // The blocks split whole strengths: 1 and 2 at the temperature 2.
    for (int t = 0; t < types; ++t) {
        // Types the assembly did not place get no block, so their strengths do not matter here.
        if (!placed[static_cast<std::size_t>(t)]) continue;
        for (int s = 0; s < 4; ++s) {
            const TileSide& side = tiles[static_cast<std::size_t>(t)].sides[static_cast<std::size_t>(s)];
            if (!side.HasGlue() || side.strength.IsWhole()) continue;
            Say(out, MessageKind::Error)
                << "The tile '" << WrittenName(tiles[static_cast<std::size_t>(t)]) << "' has the strength "
                << side.strength << " on its " << kSideWords[s]
                << " side: the proofreading blocks split whole strengths.\n";
            return false;
        }
    }
    for (const SeedPlacement& seed : seeds) {
        // Dividing the limit instead of multiplying the position keeps the test itself from
        // overflowing, and makes the products seed.x * k and seed.y * k below fit.
        const long long limit = kCoordinateLimit / k;
        if (seed.x > limit || seed.x < -limit || seed.y > limit || seed.y < -limit) {
            Say(out, MessageKind::Error)
                << "The seed tile at (" << seed.x << ", " << seed.y << ") lies too far from 0 to be placed "
                << k << " times as far: positions end at 10^18.\n";
            return false;
        }
    }

    // Names: the written name, numbered where several tile types share it.
    std::unordered_map<std::string, int> nameCount, nameSeen;
    std::vector<std::string> names(static_cast<std::size_t>(types));
    for (int t = 0; t < types; ++t)
        ++nameCount[names[static_cast<std::size_t>(t)] = WrittenName(tiles[static_cast<std::size_t>(t)])];
    for (int t = 0; t < types; ++t) {
        std::string& name = names[static_cast<std::size_t>(t)];
        if (nameCount[name] > 1) name += "#" + std::to_string(++nameSeen[name]);
    }

    for (int t = 0; t < types; ++t) {
        const Tile& original = tiles[static_cast<std::size_t>(t)];
        if (!placed[static_cast<std::size_t>(t)]) {
            ++result.unplacedTypes;
            continue;
        }
        for (int b = 0; b < kBlockKinds; ++b) {
            if (!needed[static_cast<std::size_t>(t) * kBlockKinds + static_cast<std::size_t>(b)]) continue;
            const BlockKind kind = static_cast<BlockKind>(b);
            ProofreadBlock block;
            block.original = t;
            block.kind = kind;
            // Taken before the block's tiles are appended, so it is the index of position (0, 0).
            // In the same way blockOf takes the size of blocks before the push.
            block.firstTile = static_cast<int>(result.tiles.size());
            result.blockOf[static_cast<std::size_t>(t) * kBlockKinds + static_cast<std::size_t>(b)] =
                static_cast<int>(result.blocks.size());
            result.blocks.push_back(block);
            ++result.blocksOfKind[b];
            // j must be the outer loop: everything that looks up a tile computes firstTile + j * k
            // + i.
            for (int j = 0; j < k; ++j)
                for (int i = 0; i < k; ++i) {
                    Tile tile(names[static_cast<std::size_t>(t)] + "[" + kKindLetter[b] + " " +
                              std::to_string(i) + "," + std::to_string(j) + "]");
                    tile.label = original.prefix + original.label + original.suffix;
                    tile.color = original.color;
                    // Sides on the edge of the block carry a piece of the original's glue, the
                    // others an inner glue. North and south pieces are numbered by i, east and
                    // west pieces by j, so facing edges of neighbouring blocks show the same index
                    // at the same place.
                    tile.sides[kNorth] =
                        j == k - 1 ? OuterGlue(original, kNorth, i) : InnerGlue(t, kind, false, i, j);
                    // j - 1 names the glue that the tile below has on its north side; the west
                    // side uses i - 1 likewise.
                    tile.sides[kSouth] =
                        j == 0 ? OuterGlue(original, kSouth, i) : InnerGlue(t, kind, false, i, j - 1);
                    tile.sides[kEast] =
                        i == k - 1 ? OuterGlue(original, kEast, j) : InnerGlue(t, kind, true, i, j);
                    tile.sides[kWest] =
                        i == 0 ? OuterGlue(original, kWest, j) : InnerGlue(t, kind, true, i - 1, j);
                    tile.SetAllPrefixed(false);
                    result.tiles.push_back(std::move(tile));
                }
        }
    }

    // The corners where blocks start: no other tile may bind there through the start's inputs.
    // Only corner tiles have two outer sides, so the candidates are found by (corner, side, glue).
    std::unordered_map<std::string, std::vector<int>> cornerTiles;
    // The two numbers come first, so a '/' inside a label cannot make two different keys equal.
    auto cornerKey = [](int corner, int side, const std::string& label) {
        return std::to_string(corner) + "/" + std::to_string(side) + "/" + label;
    };
    // For k = 3 these are 0, 2, 6 and 8. They are four different tiles only when k is at least 2;
    // otherwise a tile would be entered repeatedly.
    const int corners[4] = {0, k - 1, (k - 1) * k, (k - 1) * k + k - 1};  // SW, SE, NW, NE as j * k + i
    for (const ProofreadBlock& block : result.blocks)
        for (int corner : corners)
            for (int side = 0; side < 4; ++side) {
                const int tile = block.firstTile + corner;
                const TileSide& glue = result.tiles[static_cast<std::size_t>(tile)].sides[side];
                // Of a corner tile's four sides two face into the block; their labels have no '#'
                // and are skipped, since no start binds through them.
                if (glue.HasGlue() && glue.label.find('#') != std::string::npos)
                    cornerTiles[cornerKey(corner, side, glue.label)].push_back(tile);
            }
    for (const auto& [key, start] : starts) {
        // The entry exists, because the walk marks a block as needed before it records a start for
        // it.
        const int block = result.blockOf[static_cast<std::size_t>(std::get<0>(key)) * kBlockKinds +
                                         static_cast<std::size_t>(std::get<1>(key))];
        const int corner = std::get<2>(key);
        const int tile = result.blocks[static_cast<std::size_t>(block)].firstTile + corner;
        const Tile& first = result.tiles[static_cast<std::size_t>(tile)];
        // One input side is enough to find candidates; the loop below compares the rest. The
        // search ends because starts holds no seed tiles, so at least one input bit is set.
        int side0 = 0;
        while (!(start.inputs & SideBit(side0))) ++side0;
        const auto found = cornerTiles.find(cornerKey(corner, side0, first.sides[side0].label));
        if (found == cornerTiles.end()) continue;
        // Rivals can come from the same tile type. If a type has strength 2 on the north and 1 on
        // the south and west, and is grown both from the north and from south and west, its V and
        // C blocks both have "#0" glues of strength 1 + 1 = 2 at (0, 0), so they compete there.
        for (int other : found->second) {
            if (other == tile) continue;
            const Tile& rival = result.tiles[static_cast<std::size_t>(other)];
            Strength strength = 0;
            bool same = true;
            for (int side = 0; side < 4; ++side) {
                if (!(start.inputs & SideBit(side))) continue;
                if (rival.sides[side].label != first.sides[side].label) same = false;
                // The smaller strength counts, so a rival is credited with no more than the right
                // tile gets from that side.
                strength += std::min(rival.sides[side].strength, first.sides[side].strength);
            }
            // A rival must match on each input side and reach the temperature 2; below that it
            // could not attach at this corner.
            if (!same || strength < Strength(2)) continue;
            Say(out, MessageKind::Error)
                << "The blocks would compete: where the block of the tile '"
                << WrittenName(tiles[static_cast<std::size_t>(std::get<0>(key))]) << "' at (" << start.x
                << ", " << start.y << ") starts, the tile '" << rival.name << "' binds as well as '"
                << first.name << "'; the tileset cannot be proofread.\n";
            return false;
        }
    }

    for (const SeedPlacement& seed : seeds) {
        // Seed is kind 0, so the type's first slot is its seed block. It is filled when grown was
        // started from these same seeds, which therefore have to be the ones passed in.
        const int block = result.blockOf[static_cast<std::size_t>(seed.type) * kBlockKinds];
        result.seeds.push_back(
            {result.blocks[static_cast<std::size_t>(block)].firstTile, seed.x * k, seed.y * k});
    }
    // A set, because a label appears on both tiles that share the glue and may recur in other
    // blocks.
    std::unordered_set<std::string> glues;
    for (const Tile& tile : result.tiles)
        for (const TileSide& side : tile.sides)
            if (side.HasGlue()) glues.insert(side.label);
    result.glueCount = static_cast<int>(glues.size());
    return true;
}

// The first pass judges each tile that is there, the counts show whether anything is absent, and a
// second pass over the original looks for holes only when needed.
ScaledAssemblyCheck CheckScaledAssembly(const Simulator& original, const ProofreadResult& plan,
                                        const Simulator& scaled, const std::vector<int>& resultTileOf) {
    ScaledAssemblyCheck check;
    const int k = plan.k;
    check.originalTiles = original.TilesPlaced();
    check.scaledTiles = scaled.TilesPlaced();
    // Of the blocks that differ, the one whose original tile was placed first (with the original's
    // attachment order recorded; else the first found): the cause, where later blocks only
    // follow from it. A tile where the original has none comes after every block.
    const unsigned long long kNone = ~0ULL;
    unsigned long long firstOrder = kNone;
    bool differs = false;
    auto note = [&](long long bx, long long by, long long x, long long y, int expected, int found) {
        const long long number = original.AttachmentNumberAt(bx, by);
        // A position without a recorded number ranks just below kNone, so a numbered block found
        // later still replaces it.
        const unsigned long long order = number > 0 ? static_cast<unsigned long long>(number) : kNone - 1;
        // Equal order keeps the earlier find, so within one block the first differing position is
        // reported.
        if (differs && order >= firstOrder) return;
        differs = true;
        firstOrder = order;
        check.blockX = bx;
        check.blockY = by;
        check.x = x;
        check.y = y;
        check.expected = expected;
        check.found = found;
    };
    auto expectedAt = [&](long long bx, long long by, int i, int j) {
        // An empty original position has a negative type, for which BlockFor gives -1: nothing is
        // expected there.
        const int block = plan.BlockFor(original.TileAt(bx, by), original.InputSidesAt(bx, by));
        return block < 0 ? -1 : plan.blocks[static_cast<std::size_t>(block)].firstTile + j * k + i;
    };
    // Every tile of the transformed assembly against the tile its block should hold there.
    long long matching = 0;
    scaled.ForEachTile([&](long long x, long long y, int type) {
        const long long bx = FloorDiv(x, k), by = FloorDiv(y, k);
        const int i = static_cast<int>(x - bx * k), j = static_cast<int>(y - by * k);
        const int expected = expectedAt(bx, by, i, j);
        // The test for expected >= 0 matters: a tile type unknown to the plan maps to -1 and would
        // otherwise match a position where nothing is expected.
        if (expected >= 0 && expected == resultTileOf[static_cast<std::size_t>(type)]) {
            ++matching;
            return;
        }
        note(bx, by, x, y, expected, type);
    });
    // Without a difference each scaled tile matched its own position, so equal counts leave no
    // room for a hole: 5 original tiles with k = 3 need exactly 45.
    if (!differs && check.scaledTiles == check.originalTiles * k * k) {
        check.passed = true;
        return check;
    }
    // Some are missing: the blocks with a hole.
    if (matching < check.originalTiles * k * k)
        original.ForEachTile([&](long long bx, long long by, int) {
            // Wrong tiles were noted in the first pass, so only empty positions are looked for. A
            // hole in a block placed earlier still replaces a difference noted before.
            for (int j = 0; j < k; ++j)
                for (int i = 0; i < k; ++i)
                    if (scaled.TileAt(bx * k + i, by * k + j) < 0)
                        note(bx, by, bx * k + i, by * k + j, expectedAt(bx, by, i, j), -1);
        });
    return check;
}

SiteBox ScaledBox(const SiteBox& box, int k) {
    SiteBox scaled;
    scaled.minX = SaturatingTimes(box.minX, k);
    scaled.minY = SaturatingTimes(box.minY, k);
    // The upper bound takes in the last block's far edge: with k = 3, -2..1 becomes -6..5. A range
    // with its maximum below its minimum stays so, as 1..0 becomes 3..2.
    scaled.maxX = SaturatingPlus(SaturatingTimes(box.maxX, k), k - 1);
    scaled.maxY = SaturatingPlus(SaturatingTimes(box.maxY, k), k - 1);
    return scaled;
}

SimulationOptions ScaledOptions(const SimulationOptions& options, int k) {
    SimulationOptions scaled = options;
    // Saturates, so that a limit near the top of the range stays huge instead of wrapping around.
    scaled.maxTiles = SaturatingTimes(options.maxTiles, static_cast<long long>(k) * k);
    // The box is scaled only when it is in force; otherwise it is copied as it stands.
    if (options.bounded) scaled.box = ScaledBox(options.box, k);
    return scaled;
}

FractalCheckResult CheckScaledFractal(const Simulator& simulator, const FractalShape& shape, int stage,
                                      long long seedX, long long seedY, int k) {
    FractalCheckResult result;
    result.stage = stage;
    result.levels = stage + 1;
    const SiteBox box = StageBox(shape, stage, seedX, seedY);
    // With no positions to compare, the result goes back before counts are filled in or passed is
    // set.
    if (box.IsEmpty()) return result;
    const model::FiberedCounts counts = model::FiberedCountsOf(shape, stage + 1);
    const long long area = static_cast<long long>(k) * k;
    result.counts = {counts.positions * area, counts.stageOneTiles * area, counts.fibreTiles * area,
                     counts.emptyPositions * area};
    FractalRows rows(shape, stage, seedX, seedY);
    bool found = false;
    for (long long y = box.minY; y <= box.maxY; ++y) {
        // The runs of one fractal row serve all k rows of the assembly that it covers.
        const std::vector<model::FiberedRun>& runs = rows.Row(y);
        for (int j = 0; j < k; ++j) {
            const long long row = y * k + j;
            // Each of the k rows sweeps x from the west again, so the run index must start over.
            std::size_t next = 0;
            for (long long x = box.minX; x <= box.maxX; ++x) {
                while (next < runs.size() && runs[next].end <= x) ++next;
                // Runs are half-open and the index only moves forward: a run from 2 to 5 covers x
                // = 2, 3 and 4, and is passed at x = 5.
                const bool fractal = next < runs.size() && runs[next].begin <= x;
                for (int i = 0; i < k; ++i) {
                    const long long column = x * k + i;
                    const bool tile = simulator.TileAt(column, row) >= 0;
                    if (tile == fractal) continue;
                    ++(fractal ? result.missing : result.extra);
                    // Counting goes on after the first difference. Given the loop order, that one
                    // is the southernmost, and the westernmost within its row.
                    if (found) continue;
                    found = true;
                    result.firstMissing = fractal;
                    result.x = column;
                    result.y = row;
                    result.place = rows.PlaceOf(x, y);
                }
            }
        }
    }
    result.passed = !found;
    return result;
}

}  // namespace vantrel::assembly
