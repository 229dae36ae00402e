// The table of live memory blocks: a sorted array searched by halving.
#include "values/blocks.h"

#include <cstdlib>
#include <cstring>

namespace {

// Rounds up to a multiple of 16, at least 16: 17 + 15 = 32 stays 32, while 0 gives 0 and becomes
// 16. Callers refuse sizes above BLOCK_SIZE_MAX first, because near the top of 32 bits the
// addition would wrap to a tiny capacity.
uint32_t capacity_for(uint32_t size) {
    uint32_t rounded = (size + 15u) & ~15u;
    return rounded == 0 ? 16u : rounded;
}

// Index of the first entry whose address is not below [address].
uint32_t lower_bound(const BlockTable* table, const void* address) {
    // With entries at 100, 200 and 300, a search for 250 tries 200, then 300, and returns 2. An
    // address above them all returns count, which is no valid entry.
    uint32_t low = 0, high = table->count;
    while (low < high) {
        uint32_t mid = low + (high - low) / 2;
        if (reinterpret_cast<uintptr_t>(table->entries[mid].bytes) <
            reinterpret_cast<uintptr_t>(address))
            low = mid + 1;
        else
            high = mid;
    }
    return low;
}

// Makes room for one more entry, doubling from 16. A failed realloc leaves the old array in place;
// a successful one may move it, so entry pointers taken earlier no longer hold.
bool ensure_slot(BlockTable* table) {
    if (table->count < table->slots) return true;
    uint32_t slots = table->slots ? table->slots * 2 : 16;
    void* grown = std::realloc(table->entries, static_cast<size_t>(slots) * sizeof(MemoryBlock));
    if (!grown) return false;
    table->entries = static_cast<MemoryBlock*>(grown);
    table->slots = slots;
    return true;
}

// The caller must have a free slot ready: the tail shifts up by one without a check.
void insert(BlockTable* table, const MemoryBlock& block) {
    uint32_t at = lower_bound(table, block.bytes);
    std::memmove(table->entries + at + 1, table->entries + at,
                 (table->count - at) * sizeof(MemoryBlock));
    table->entries[at] = block;
    ++table->count;
}

void erase(BlockTable* table, uint32_t at) {
    std::memmove(table->entries + at, table->entries + at + 1,
                 (table->count - at - 1) * sizeof(MemoryBlock));
    --table->count;
}

}  // namespace

MemoryBlock* block_find(BlockTable* table, const void* address) {
    if (!address || table->count == 0) return nullptr;
    uint32_t at = lower_bound(table, address);
    if (at < table->count && table->entries[at].bytes == address) return &table->entries[at];
    return nullptr;
}

unsigned char* block_allocate(BlockTable* table, uint32_t size) {
    // The slot is secured before the memory, so once calloc succeeds nothing can fail and leave a
    // block unrecorded.
    if (size > BLOCK_SIZE_MAX || !ensure_slot(table)) return nullptr;
    uint32_t capacity = capacity_for(size);
    auto* bytes = static_cast<unsigned char*>(std::calloc(static_cast<size_t>(capacity) + 1, 1));
    if (!bytes) return nullptr;
    insert(table, MemoryBlock{bytes, size, capacity});
    return bytes;
}

unsigned char* block_resize(BlockTable* table, unsigned char* bytes, uint32_t size) {
    MemoryBlock* block = block_find(table, bytes);
    if (!block || size > BLOCK_SIZE_MAX) return nullptr;
    uint32_t old_capacity = block->capacity;
    uint32_t capacity = capacity_for(size);
    auto* moved = static_cast<unsigned char*>(std::realloc(bytes, static_cast<size_t>(capacity) + 1));
    if (!moved) return nullptr;
    if (capacity > old_capacity) std::memset(moved + old_capacity, 0, capacity - old_capacity);
    moved[capacity] = 0;
    // Bytes between the new size and the capacity read as zero, as a fresh
    // block's do.
    if (size < capacity) std::memset(moved + size, 0, capacity - size);
    // The block may have moved, so its entry is taken out and put back at its sorted position. The
    // index still holds because the table has not changed since block_find, and erase leaves the
    // slot that insert needs.
    erase(table, static_cast<uint32_t>(block - table->entries));
    insert(table, MemoryBlock{moved, size, capacity});
    return moved;
}

bool block_free(BlockTable* table, unsigned char* bytes) {
    MemoryBlock* block = block_find(table, bytes);
    if (!block) return false;
    std::free(block->bytes);
    erase(table, static_cast<uint32_t>(block - table->entries));
    return true;
}

void block_release_all(BlockTable* table) {
    for (uint32_t i = 0; i < table->count; ++i) std::free(table->entries[i].bytes);
    std::free(table->entries);
    table->entries = nullptr;
    table->count = table->slots = 0;
}
