#ifndef VANTREL_ASSEMBLY_CHUNKGRID_H
#define VANTREL_ASSEMBLY_CHUNKGRID_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

namespace vantrel::assembly {

// The simulator's plane: cells in square chunks of 64 x 64, made when first written and found
// through an open-addressing hash of their chunk coordinates (with the last chunk looked up kept
// at hand, since neighbouring sites mostly share a chunk). A cell is 16 bits wide, or 32 when the
// grid is made wide (for tilesets with more tile types than 16 bits can number), or 64 for a
// simulator that keeps more than a tile in it; it holds a tile or a mark, zero where nothing is. Coordinates are 32-bit; the simulator keeps its sites within
// +-2^30 of its origin.
//
// Chunks are numbered 0, 1, 2... in the order they were made and live in slabs of 2 MiB taken
// from the system as untouched zero pages, so a chunk costs its cells and nothing else, and no
// page is written before a tile or a mark lands on it. Each chunk also counts the tiles placed in
// it (its version), so that a picture made from a chunk knows when it is stale.
class ChunkGrid {
public:
    static const int kChunkBits = 6;
    static const int32_t kChunkSide = 1 << kChunkBits;
    static const int32_t kChunkCells = kChunkSide * kChunkSide;
    static const uint32_t kEmpty = 0;              // every cell of a new chunk
    static const uint32_t kNoChunk = 0xFFFFFFFFu;  // what Find gives where no chunk was made
    static const std::size_t kSlabBytes = std::size_t(1) << 21;

    explicit ChunkGrid(bool wide = false);
    ChunkGrid(const ChunkGrid&) = delete;
    ChunkGrid& operator=(const ChunkGrid&) = delete;
    ~ChunkGrid();

    // Drops every chunk; cells are 32 bits wide from now on when wide, else 16.
    void Clear(bool wide) { ClearToCells(wide ? 4 : 2); }
    // Drops every chunk; cells are bytes wide from now on: 2, 4 or 8.
    void ClearToCells(std::size_t bytes);
    // True for cells of 32 bits (of 16 or 64: false).
    bool Wide() const { return cellBytes == 4; }
    std::size_t CellBytes() const { return cellBytes; }
    std::size_t ChunkBytes() const { return cellBytes * kChunkCells; }

    // The number of the chunk with chunk coordinates (cx, cy), or kNoChunk. Find keeps the last
    // chunk found at hand, so it is for one thread at a time; Lookup leaves nothing behind and
    // may be called from several threads at once while no chunk is made.
    uint32_t Find(int32_t cx, int32_t cy) const;
    uint32_t Lookup(int32_t cx, int32_t cy) const;
    // The number of the chunk (cx, cy), made when needed (may throw std::bad_alloc).
    uint32_t IndexOrMake(int32_t cx, int32_t cy);

    // The cells of chunk index as an array of Cell (uint16_t, uint32_t or uint64_t, as wide as
    // the grid's cells); the cell (x, y) is at Offset(x, y).
    template <class Cell>
    Cell* CellsOf(uint32_t index) {
        return reinterpret_cast<Cell*>(chunks[index]);
    }
    template <class Cell>
    const Cell* CellsOf(uint32_t index) const {
        return reinterpret_cast<const Cell*>(chunks[index]);
    }
    // One cell of chunk index, whatever the width: of a 64-bit cell, its low 32 bits.
    uint32_t CellAt(uint32_t index, int32_t offset) const {
        if (cellBytes == 2) return CellsOf<uint16_t>(index)[offset];
        if (cellBytes == 4) return CellsOf<uint32_t>(index)[offset];
        return static_cast<uint32_t>(CellsOf<uint64_t>(index)[offset]);
    }
    // The cell at (x, y); kEmpty where no chunk was made.
    uint32_t Get(int32_t x, int32_t y) const {
        const uint32_t index = Find(x >> kChunkBits, y >> kChunkBits);
        return index == kNoChunk ? kEmpty : CellAt(index, Offset(x, y));
    }
    // The number of the chunk beside chunk index toward side (0 north, 1 east, 2 south, 3 west),
    // or kNoChunk while there is none: chunks are linked to their neighbours when made.
    uint32_t Neighbour(uint32_t index, int side) const {
        return links[static_cast<std::size_t>(index) * 4 + side];
    }
    int32_t ChunkX(uint32_t index) const { return keysX[index]; }
    int32_t ChunkY(uint32_t index) const { return keysY[index]; }

    static int32_t Offset(int32_t x, int32_t y) {
        return ((y & (kChunkSide - 1)) << kChunkBits) | (x & (kChunkSide - 1));
    }

    // The version of a chunk: how many times Touch was called on it since it was made.
    uint32_t Version(uint32_t index) const { return versions[index]; }
    // Marks a change of the chunk's cells (a tile placed).
    void Touch(uint32_t index) { ++versions[index]; }

    std::size_t ChunkCount() const { return chunks.size(); }
    // Bytes held by the chunks, their lists and the hash table.
    std::size_t MemoryBytes() const;

    // Calls visit(cx, cy, index) for every chunk, rows of chunks from the lowest up, each from
    // the lowest cx.
    template <class Visit>
    void ForEachChunk(Visit&& visit) const {
        for (uint32_t i : SortedChunks()) visit(keysX[i], keysY[i], i);
    }
    // The chunk numbers in that order.
    std::vector<uint32_t> SortedChunks() const;

private:
    static uint64_t Key(int32_t cx, int32_t cy) {
        return (static_cast<uint64_t>(static_cast<uint32_t>(cx)) << 32) | static_cast<uint32_t>(cy);
    }
    std::size_t Slot(uint64_t key) const { return (key * 0x9E3779B97F4A7C15ULL) >> shift; }
    void Grow();
    char* NewChunk();
    void FreeSlabs();

    std::size_t cellBytes = 2;
    std::vector<char*> chunks;          // the cells of each chunk, in its slab
    std::vector<uint32_t> versions;     // per chunk
    std::vector<uint32_t> links;        // per chunk, the numbers of its four neighbours
    std::vector<int32_t> keysX, keysY;  // chunk coordinates of chunks[i]
    std::vector<char*> slabs;           // kSlabBytes each, mapped from the system
    std::size_t slabUsed = 0;           // bytes given out of the last slab
    std::vector<uint64_t> tableKeys;    // open addressing: key, and index + 1 of the chunk (0 free)
    std::vector<uint32_t> tableChunks;
    int shift = 60;                    // 64 - log2(table size)
    mutable uint64_t lastKey = ~0ULL;  // the chunk last found (meaningless while there is none)
    mutable uint32_t lastIndex = 0;
};

}  // namespace vantrel::assembly

#endif
