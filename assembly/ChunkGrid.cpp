#include "assembly/ChunkGrid.h"

#include <algorithm>
#include <cstdlib>
#include <numeric>

void ChunkGrid::FreeChunk::operator()(int32_t* cells) const { std::free(cells); }

ChunkGrid::ChunkGrid() : tableKeys(16, 0), tableChunks(16, 0) {}

const int32_t* ChunkGrid::Find(int32_t cx, int32_t cy) const {
    const uint64_t key = Key(cx, cy);
    if (key == lastKey && !chunks.empty()) return chunks[lastIndex].get();
    const std::size_t mask = tableKeys.size() - 1;
    for (std::size_t slot = Slot(key);; slot = (slot + 1) & mask) {
        const uint32_t index = tableChunks[slot];
        if (index == 0) return nullptr;
        if (tableKeys[slot] == key) {
            lastKey = key;
            lastIndex = index - 1;
            return chunks[lastIndex].get();
        }
    }
}

uint32_t ChunkGrid::IndexOrMake(int32_t cx, int32_t cy) {
    if (Find(cx, cy)) return lastIndex;  // Find leaves the number it found in lastIndex
    if ((chunks.size() + 1) * 2 > tableKeys.size()) Grow();
    // Zeroed memory is kEmpty everywhere, and fresh pages come zeroed from the system.
    std::unique_ptr<int32_t, FreeChunk> chunk(
        static_cast<int32_t*>(std::calloc(kChunkCells, sizeof(int32_t))));
    if (!chunk) throw std::bad_alloc();
    if (chunks.size() == chunks.capacity()) {
        // Room first in all three lists, so that running out of memory leaves them in step.
        const std::size_t room = std::max<std::size_t>(16, chunks.size() * 2);
        keysX.reserve(room);
        keysY.reserve(room);
        chunks.reserve(room);
    }
    const uint64_t key = Key(cx, cy);
    const std::size_t mask = tableKeys.size() - 1;
    std::size_t slot = Slot(key);
    while (tableChunks[slot] != 0) slot = (slot + 1) & mask;
    chunks.push_back(std::move(chunk));
    keysX.push_back(cx);
    keysY.push_back(cy);
    tableKeys[slot] = key;
    tableChunks[slot] = static_cast<uint32_t>(chunks.size());
    lastKey = key;
    lastIndex = static_cast<uint32_t>(chunks.size() - 1);
    return lastIndex;
}

void ChunkGrid::Grow() {
    const std::size_t size = tableKeys.size() * 2;
    std::vector<uint64_t> keys(size, 0);
    std::vector<uint32_t> indices(size, 0);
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

void ChunkGrid::Clear() {
    chunks.clear();
    keysX.clear();
    keysY.clear();
    tableKeys.assign(16, 0);
    tableChunks.assign(16, 0);
    shift = 60;
    lastKey = ~0ULL;
    lastIndex = 0;
}

std::size_t ChunkGrid::MemoryBytes() const {
    return chunks.size() * (kChunkCells * sizeof(int32_t) + sizeof(chunks[0]) + 2 * sizeof(int32_t)) +
           tableKeys.size() * (sizeof(uint64_t) + sizeof(uint32_t));
}

std::vector<std::size_t> ChunkGrid::SortedChunks() const {
    std::vector<std::size_t> order(chunks.size());
    std::iota(order.begin(), order.end(), std::size_t(0));
    std::sort(order.begin(), order.end(), [this](std::size_t a, std::size_t b) {
        return keysY[a] != keysY[b] ? keysY[a] < keysY[b] : keysX[a] < keysX[b];
    });
    return order;
}
