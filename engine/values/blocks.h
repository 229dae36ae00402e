// The memory blocks the engine allocated for a program (by op_mem_alloc or a
// resource load): each block's address, recorded size and allocation size.
// A MEMORY variable holds only an address word; whether that word names a
// live block, and how big it is, is asked here. So a block copied into
// several variables, resized or freed through any of them, is never used
// after it is gone, and a number that never was a block is never taken for
// one. The table belongs to the Interpreter and every block still in it is
// freed with the run state.
#pragma once

#include <cstdint>

struct MemoryBlock {
    unsigned char* bytes;  // the block's first byte
    uint32_t size;         // recorded size: the bytes the program asked for
    uint32_t capacity;     // allocation size: size rounded up to 16 (the put limit)
};

// Live blocks sorted by address. Plain storage; zero-initialised is empty.
struct BlockTable {
    MemoryBlock* entries = nullptr;
    uint32_t count = 0;
    uint32_t slots = 0;
};

// Largest size a block may have; larger requests fail like a failed
// allocation.
constexpr uint32_t BLOCK_SIZE_MAX = 0x7FFFFFF0u;

// The live block that starts at [address], or null when [address] is not the
// start of a block in [table] (freed, never allocated, or inside a block).
// The pointer is valid until the table next changes.
MemoryBlock* block_find(BlockTable* table, const void* address);

// Allocates a zero-filled block of [size] bytes and records it. Every block
// has capacity + 1 bytes behind its address, the last always zero, so a
// block read as text always ends. Null (table unchanged) when memory runs
// out or [size] exceeds BLOCK_SIZE_MAX. A size of 0 gives a live block of
// recorded size 0.
unsigned char* block_allocate(BlockTable* table, uint32_t size);

// Resizes the live block [bytes] to [size], keeping its contents up to the
// smaller size and zero-filling what growing adds. Returns the block's new
// address (it may move), or null when [bytes] is not a live block or memory
// runs out; the old block and its sizes are then unchanged.
unsigned char* block_resize(BlockTable* table, unsigned char* bytes, uint32_t size);

// Frees the live block [bytes]. False, freeing nothing, when [bytes] is not
// a live block of [table], so no block is ever freed twice.
bool block_free(BlockTable* table, unsigned char* bytes);

// Frees every block of [table] and the table's own storage.
void block_release_all(BlockTable* table);
