// The C library's heap functions for the Windows engine: small blocks come
// from free lists of their own, every other request from the C runtime.
//
// Why: the runtime's malloc and free each cost some two hundred nanoseconds
// under Wine (a heap call on every one), ten times the POSIX C library's, and
// a run of the engine allocates and frees small records at a high rate
// (statements built for calls, argument buffers). These definitions replace
// the runtime's for everything linked into the executable (the engine, the
// C++ library, the runtime's own static start-up code).
//
// A small block lives in a 64 KB chunk that holds blocks of one size only;
// `chunk_class` maps each 64 KB of the 32-bit address space to the size class
// of the chunk there, or 0 where the memory is not ours. So free and realloc
// know a block's size without a header, and a pointer the runtime DLL
// allocated itself (_strdup, _fullpath with no buffer) goes back to the
// runtime's own free. Freed blocks are kept for reuse and never returned to
// the system: what is held is the peak of live small blocks, not a figure
// that grows with the running time. Blocks are 16-byte aligned, more than the
// runtime's 8.
#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/platform.h"

static_assert(sizeof(void*) == 4, "the chunk map covers a 32-bit address space");

namespace {

constexpr uint32_t CHUNK_SHIFT = 16;
constexpr uint32_t CHUNK_SIZE = uint32_t{1} << CHUNK_SHIFT;  // the allocation granularity
constexpr uint32_t CHUNKS_PER_RESERVE = 16;                  // 1 MB from the system at a time
constexpr size_t LARGEST_SMALL = 16384;

// Size classes: every 16 bytes up to 128, then four to each doubling.
constexpr uint32_t class_size_of(uint32_t index) {
    if (index < 8) return 16 * (index + 1);
    uint32_t step = index - 8;
    uint32_t base = 128u << (step / 4);
    return base + (base / 4) * (step % 4 + 1);
}
constexpr uint32_t CLASS_COUNT = 36;
static_assert(class_size_of(CLASS_COUNT - 1) == LARGEST_SMALL);

// The class index + 1 of each request size in units of 16 bytes, rounded up.
struct ClassTable {
    uint8_t of_units[LARGEST_SMALL / 16 + 1];
};
constexpr ClassTable make_class_table() {
    ClassTable t{};
    uint32_t index = 0;
    for (uint32_t units = 0; units <= LARGEST_SMALL / 16; ++units) {
        while (class_size_of(index) < units * 16) ++index;
        t.of_units[units] = static_cast<uint8_t>(index + 1);
    }
    return t;
}
constexpr ClassTable class_table = make_class_table();

struct FreeBlock {
    FreeBlock* next;
};

struct SizeClass {
    FreeBlock* free;      // blocks freed, for reuse first
    char* fresh;          // the unused rest of the newest chunk
    char* fresh_end;
};

// All zero at load, before any constructor runs: the runtime's start-up code
// allocates before the engine's static data is constructed.
SizeClass classes[CLASS_COUNT];
uint8_t chunk_class[uint32_t{1} << (32 - CHUNK_SHIFT)];
char* spare_chunks;       // reserved and committed, not yet given a class
uint32_t spare_count;
uint32_t chunk_count;     // chunks given a class so far
volatile LONG lock_word;

// The runtime's own functions, for large blocks and for blocks not ours.
using MallocFn = void* (__cdecl*)(size_t);
using FreeFn = void (__cdecl*)(void*);
using ReallocFn = void* (__cdecl*)(void*, size_t);
using CallocFn = void* (__cdecl*)(size_t, size_t);
struct Runtime {
    MallocFn malloc;
    FreeFn free;
    ReallocFn realloc;
    CallocFn calloc;
};
Runtime runtime;
volatile LONG runtime_ready;

const Runtime& crt() {
    if (!runtime_ready) {
        HMODULE dll = GetModuleHandleA("msvcrt.dll");
        if (!dll) dll = LoadLibraryA("msvcrt.dll");
        runtime.malloc = reinterpret_cast<MallocFn>(reinterpret_cast<void*>(GetProcAddress(dll, "malloc")));
        runtime.free = reinterpret_cast<FreeFn>(reinterpret_cast<void*>(GetProcAddress(dll, "free")));
        runtime.realloc = reinterpret_cast<ReallocFn>(reinterpret_cast<void*>(GetProcAddress(dll, "realloc")));
        runtime.calloc = reinterpret_cast<CallocFn>(reinterpret_cast<void*>(GetProcAddress(dll, "calloc")));
        InterlockedExchange(&runtime_ready, 1);
    }
    return runtime;
}

class Lock {
public:
    Lock() {
        while (InterlockedExchange(&lock_word, 1)) {
            while (lock_word) YieldProcessor();
        }
    }
    ~Lock() { InterlockedExchange(&lock_word, 0); }
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;
};

// The size class of pointer [p] + 1, or 0 when [p] is not a small block.
inline uint32_t class_of(const void* p) {
    return chunk_class[reinterpret_cast<uintptr_t>(p) >> CHUNK_SHIFT];
}

// Gives class [index] a new chunk. False when the system has no memory.
// Called with the lock held.
bool grow(uint32_t index) {
    if (spare_count == 0) {
        void* reserve = VirtualAlloc(nullptr, CHUNK_SIZE * CHUNKS_PER_RESERVE, MEM_RESERVE | MEM_COMMIT,
                                     PAGE_READWRITE);
        if (!reserve) return false;
        spare_chunks = static_cast<char*>(reserve);
        spare_count = CHUNKS_PER_RESERVE;
    }
    char* chunk = spare_chunks;
    spare_chunks += CHUNK_SIZE;
    --spare_count;
    chunk_class[reinterpret_cast<uintptr_t>(chunk) >> CHUNK_SHIFT] = static_cast<uint8_t>(index + 1);
    // Chunks start at 64 KB boundaries, which all fall in the same sets of
    // the processor's caches: without an offset of its own for each chunk,
    // the first blocks of every class (the longest-lived, often the hottest)
    // would evict one another.
    uint32_t colour = ((index * 7 + chunk_count * 13) % 64) * 64;
    ++chunk_count;
    uint32_t size = class_size_of(index);
    classes[index].fresh = chunk + colour;
    classes[index].fresh_end = chunk + colour + ((CHUNK_SIZE - colour) / size) * size;
    return true;
}

// A small block of class [index], or null when the system has no memory.
void* take(uint32_t index) {
    Lock hold;
    SizeClass& c = classes[index];
    if (FreeBlock* block = c.free) {
        c.free = block->next;
        return block;
    }
    if (c.fresh == c.fresh_end && !grow(index)) return nullptr;
    void* block = c.fresh;
    c.fresh += class_size_of(index);
    return block;
}

void give_back(void* p, uint32_t index) {
    Lock hold;
    FreeBlock* block = static_cast<FreeBlock*>(p);
    block->next = classes[index].free;
    classes[index].free = block;
}

// The class index + 1 for a request of [size] bytes, 0 when it is large.
inline uint32_t class_for(size_t size) {
    return size <= LARGEST_SMALL ? class_table.of_units[(size + 15) / 16] : 0;
}

}  // namespace

extern "C" {

ENGINE_ENTERED_FROM_OUTSIDE void* __cdecl malloc(size_t size) {
    if (uint32_t c = class_for(size))
        if (void* p = take(c - 1)) return p;
    return crt().malloc(size);
}

ENGINE_ENTERED_FROM_OUTSIDE void __cdecl free(void* p) {
    if (!p) return;
    if (uint32_t c = class_of(p)) give_back(p, c - 1);
    else crt().free(p);
}

ENGINE_ENTERED_FROM_OUTSIDE void* __cdecl calloc(size_t count, size_t size) {
    if (size && count > SIZE_MAX / size) return crt().calloc(count, size);  // the runtime's overflow error
    size_t bytes = count * size;
    if (uint32_t c = class_for(bytes)) {
        if (void* p = take(c - 1)) {
            std::memset(p, 0, bytes);
            return p;
        }
    }
    return crt().calloc(count, size);
}

ENGINE_ENTERED_FROM_OUTSIDE void* __cdecl realloc(void* p, size_t size) {
    if (!p) return malloc(size);
    uint32_t c = class_of(p);
    if (!c) return crt().realloc(p, size);
    if (size == 0) {  // as the runtime: frees and gives null
        give_back(p, c - 1);
        return nullptr;
    }
    uint32_t have = class_size_of(c - 1);
    if (size <= have && class_for(size) == c) return p;
    void* moved = malloc(size);
    if (!moved) return nullptr;  // the old block stays valid, as the runtime's does
    std::memcpy(moved, p, size < have ? size : have);
    give_back(p, c - 1);
    return moved;
}

}  // extern "C"

namespace platform {

bool is_small_block(const void* p) { return p && class_of(p) != 0; }

}  // namespace platform
