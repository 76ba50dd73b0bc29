#ifndef VANTREL_ASSEMBLY_CHUNKGRID_H
#define VANTREL_ASSEMBLY_CHUNKGRID_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

// The simulator's plane: 32-bit cells in square chunks of 64 x 64, made when first written and
// found through an open-addressing hash of their chunk coordinates (with the last chunk looked
// up kept at hand, since neighbouring sites mostly share a chunk). A cell holds a tile (a
// non-negative number) or one of the marks below. Coordinates are 32-bit; the simulator keeps
// its sites within +-2^30 of its origin. Each chunk also counts the tiles placed in it (its
// version, kept after its cells), so that a picture made from a chunk knows when it is stale.
class ChunkGrid {
public:
    static const int kChunkBits = 6;
    static const int32_t kChunkSide = 1 << kChunkBits;
    static const int32_t kChunkCells = kChunkSide * kChunkSide;
    static const int32_t kEmpty = 0;  // every cell of a new chunk

    ChunkGrid();

    // The cell at (x, y); kEmpty where no chunk was made.
    int32_t Get(int32_t x, int32_t y) const {
        const int32_t* chunk = Find(x >> kChunkBits, y >> kChunkBits);
        return chunk ? chunk[Offset(x, y)] : kEmpty;
    }
    // The cell at (x, y) for writing; makes its chunk when needed (may throw std::bad_alloc).
    int32_t& At(int32_t x, int32_t y) {
        int32_t* chunk = FindOrMake(x >> kChunkBits, y >> kChunkBits);
        return chunk[Offset(x, y)];
    }
    // The chunk with chunk coordinates (cx, cy), or null when there is none.
    const int32_t* Find(int32_t cx, int32_t cy) const;
    int32_t* FindOrMake(int32_t cx, int32_t cy) { return chunks[IndexOrMake(cx, cy)].get(); }

    // Chunks are also numbered 0, 1, 2... in the order they were made; a number stays valid (and
    // the chunk in place) until Clear. The number of the chunk (cx, cy), made when needed.
    uint32_t IndexOrMake(int32_t cx, int32_t cy);
    int32_t* Chunk(uint32_t index) { return chunks[index].get(); }
    int32_t ChunkX(uint32_t index) const { return keysX[index]; }
    int32_t ChunkY(uint32_t index) const { return keysY[index]; }

    static int32_t Offset(int32_t x, int32_t y) {
        return ((y & (kChunkSide - 1)) << kChunkBits) | (x & (kChunkSide - 1));
    }

    // The version of a chunk: how many times Touch was called on it since it was made.
    static uint32_t Version(const int32_t* chunk) { return static_cast<uint32_t>(chunk[kChunkCells]); }
    // Marks a change of the chunk's cells (a tile placed).
    static void Touch(int32_t* chunk) {
        chunk[kChunkCells] = static_cast<int32_t>(static_cast<uint32_t>(chunk[kChunkCells]) + 1);
    }

    // Drops every chunk.
    void Clear();
    // Bytes held by the chunks and the hash table.
    std::size_t MemoryBytes() const;

    // Calls visit(cx, cy, cells) for every chunk, rows of chunks from the lowest up, each from
    // the lowest cx; cells[Offset(x, y)] is the cell (cx * 64 + x mod 64, cy * 64 + y mod 64).
    template <class Visit>
    void ForEachChunk(Visit&& visit) const {
        for (std::size_t i : SortedChunks()) visit(keysX[i], keysY[i], chunks[i].get());
    }

private:
    static uint64_t Key(int32_t cx, int32_t cy) {
        return (static_cast<uint64_t>(static_cast<uint32_t>(cx)) << 32) | static_cast<uint32_t>(cy);
    }
    std::size_t Slot(uint64_t key) const { return (key * 0x9E3779B97F4A7C15ULL) >> shift; }
    void Grow();
    std::vector<std::size_t> SortedChunks() const;

    struct FreeChunk {
        void operator()(int32_t* cells) const;
    };
    std::vector<std::unique_ptr<int32_t, FreeChunk>> chunks;
    std::vector<int32_t> keysX, keysY;  // chunk coordinates of chunks[i]
    std::vector<uint64_t> tableKeys;    // open addressing: key, and index + 1 of the chunk (0 free)
    std::vector<uint32_t> tableChunks;
    int shift = 60;                    // 64 - log2(table size)
    mutable uint64_t lastKey = ~0ULL;  // the chunk last found (meaningless while there is none)
    mutable uint32_t lastIndex = 0;
};

#endif
