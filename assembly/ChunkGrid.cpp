/*
 * Keeps the plane's chunks as pointers into mapped slabs, with parallel lists indexed by chunk
 * number and a linear-probing hash from chunk coordinates to that number. IndexOrMake looks a
 * chunk up, then grows the table, reserves list room and takes cells before it appends anything,
 * and then links the neighbours. Chunks are never removed singly, so numbers and cell pointers
 * hold until ClearToCells or the destructor unmaps every slab.
 */
#include "assembly/ChunkGrid.h"

#include <sys/mman.h>

#include <algorithm>
#include <numeric>

namespace vantrel::assembly {

ChunkGrid::ChunkGrid(bool wideCells) : cellBytes(wideCells ? 4 : 2), tableKeys(16, 0), tableChunks(16, 0) {}

ChunkGrid::~ChunkGrid() { FreeSlabs(); }

void ChunkGrid::FreeSlabs() {
    for (char* slab : slabs) munmap(slab, kSlabBytes);
    slabs.clear();
    slabUsed = 0;
}

uint32_t ChunkGrid::Find(int32_t cx, int32_t cy) const {
    const uint64_t key = Key(cx, cy);
    if (key == lastKey && !chunks.empty()) return lastIndex;
    const uint32_t index = Lookup(cx, cy);
    // Only hits are remembered, as a chunk missing now may be made later.
    if (index != kNoChunk) {
        lastKey = key;
        lastIndex = index;
    }
    return index;
}

uint32_t ChunkGrid::Lookup(int32_t cx, int32_t cy) const {
    const uint64_t key = Key(cx, cy);
    const std::size_t mask = tableKeys.size() - 1;
    for (std::size_t slot = Slot(key);; slot = (slot + 1) & mask) {
        const uint32_t index = tableChunks[slot];
        // The free test comes first: unused slots hold key 0, which is also the key of chunk (0,
        // 0).
        if (index == 0) return kNoChunk;
        if (tableKeys[slot] == key) return index - 1;
    }
}

// Cells for one more chunk: the next piece of the last slab, or a new slab. Anonymous mappings
// come zeroed (kEmpty everywhere) and take memory only where written.
char* ChunkGrid::NewChunk() {
    // A slab holds 256 chunks of 16-bit cells (8192 bytes each), or 64 of 64-bit cells.
    if (slabs.empty() || slabUsed + ChunkBytes() > kSlabBytes) {
        // Room in the list comes before the mapping, so push_back can't throw and leak a slab just
        // mapped.
        if (slabs.size() == slabs.capacity()) slabs.reserve(std::max<std::size_t>(16, slabs.size() * 2));
        void* slab = mmap(nullptr, kSlabBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (slab == MAP_FAILED) throw std::bad_alloc();
        // Whole slabs are filled in order, so large pages only save faults.
        madvise(slab, kSlabBytes, MADV_HUGEPAGE);
        slabs.push_back(static_cast<char*>(slab));
        slabUsed = 0;
    }
    char* cells = slabs.back() + slabUsed;
    slabUsed += ChunkBytes();
    return cells;
}

uint32_t ChunkGrid::IndexOrMake(int32_t cx, int32_t cy) {
    const uint32_t found = Find(cx, cy);
    if (found != kNoChunk) return found;
    // The table stays at most half full, so a probe meets a free slot: 16 slots take 8 chunks, the
    // ninth doubles them. This precedes mask and slot, which depend on the table size.
    if ((chunks.size() + 1) * 2 > tableKeys.size()) Grow();
    if (chunks.size() == chunks.capacity()) {
        // Room first in every list, so that running out of memory leaves them in step.
        const std::size_t room = std::max<std::size_t>(16, chunks.size() * 2);
        keysX.reserve(room);
        keysY.reserve(room);
        versions.reserve(room);
        links.reserve(room * 4);
        // Reserved last because the capacity of chunks alone decides whether this block runs again
        // after a failure.
        chunks.reserve(room);
    }
    char* cells = NewChunk();
    const uint64_t key = Key(cx, cy);
    const std::size_t mask = tableKeys.size() - 1;
    std::size_t slot = Slot(key);
    while (tableChunks[slot] != 0) slot = (slot + 1) & mask;
    chunks.push_back(cells);
    versions.push_back(0);
    keysX.push_back(cx);
    keysY.push_back(cy);
    tableKeys[slot] = key;
    const uint32_t index = static_cast<uint32_t>(chunks.size() - 1);
    tableChunks[slot] = index + 1;
    // Linked both ways with the neighbours there are; the ones made later link themselves.
    static const int32_t dx[4] = {0, 1, 0, -1}, dy[4] = {1, 0, -1, 0};
    for (int side = 0; side < 4; ++side) {
        const uint32_t other = Find(cx + dx[side], cy + dy[side]);
        links.push_back(other);
        // The neighbour sees the new chunk on its opposite side: east (1) gives (1 + 2) & 3 = 3,
        // west.
        if (other != kNoChunk) links[static_cast<std::size_t>(other) * 4 + ((side + 2) & 3)] = index;
    }
    lastKey = key;
    lastIndex = index;
    return lastIndex;
}

void ChunkGrid::Grow() {
    const std::size_t size = tableKeys.size() * 2;
    std::vector<uint64_t> keys(size, 0);
    std::vector<uint32_t> indices(size, 0);
    // Changed only after both allocations, so a throw leaves the old table usable; going from 16
    // to 32 slots takes shift from 60 to 59.
    --shift;
    for (std::size_t i = 0; i < chunks.size(); ++i) {
        const uint64_t key = Key(keysX[i], keysY[i]);
        std::size_t slot = Slot(key);
        while (indices[slot] != 0) slot = (slot + 1) & (size - 1);
        keys[slot] = key;
        indices[slot] = static_cast<uint32_t>(i + 1);
    }
    tableKeys.swap(keys);
    tableChunks.swap(indices);
}

void ChunkGrid::ClearToCells(std::size_t bytes) {
    FreeSlabs();
    cellBytes = bytes;
    chunks.clear();
    versions.clear();
    links.clear();
    keysX.clear();
    keysY.clear();
    tableKeys.assign(16, 0);
    tableChunks.assign(16, 0);
    shift = 60;
    lastKey = ~0ULL;
    lastIndex = 0;
}

std::size_t ChunkGrid::MemoryBytes() const {
    // The seven 32-bit values per chunk are its version, two coordinates and four links; slabs
    // count in full, even where untouched.
    return slabs.size() * kSlabBytes + chunks.capacity() * (sizeof(char*) + 7 * sizeof(int32_t)) +
           tableKeys.size() * (sizeof(uint64_t) + sizeof(uint32_t));
}

std::vector<uint32_t> ChunkGrid::SortedChunks() const {
    std::vector<uint32_t> order(chunks.size());
    std::iota(order.begin(), order.end(), 0u);
    // No two chunks share coordinates, so the result doesn't depend on the order they were made
    // in.
    std::sort(order.begin(), order.end(), [this](uint32_t a, uint32_t b) {
        return keysY[a] != keysY[b] ? keysY[a] < keysY[b] : keysX[a] < keysX[b];
    });
    return order;
}

}  // namespace vantrel::assembly
