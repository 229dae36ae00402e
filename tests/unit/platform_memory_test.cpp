// The heap functions as the engine links them: on Windows its own small-block
// heap in front of the C runtime's, on POSIX the C library's. Both must keep
// the C library's contract, blocks on either side of the small-block limit
// and blocks the runtime allocated itself included.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "platform/platform.h"

namespace {

// Sizes around every edge of the small-block classes and the largest of them.
const size_t sizes[] = {0, 1, 7, 8, 15, 16, 17, 112, 127, 128, 129, 160, 161, 1000, 1024, 1025,
                        4095, 4096, 4097, 12801, 16383, 16384, 16385, 100000, size_t{1} << 22};

void fill(void* p, size_t n, unsigned seed) {
    unsigned char* b = static_cast<unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) b[i] = static_cast<unsigned char>(seed * 131 + i * 7);
}

// The first byte where [p] differs from fill(.., n, seed), or n.
size_t first_difference(const void* p, size_t n, unsigned seed) {
    const unsigned char* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i)
        if (b[i] != static_cast<unsigned char>(seed * 131 + i * 7)) return i;
    return n;
}

}  // namespace

// Many blocks live at once: each is aligned, holds its whole size and is
// overwritten by none of the others.
TEST(PlatformMemory, LiveBlocksAreAlignedAndSeparate) {
    std::vector<std::pair<void*, size_t>> live;
    for (unsigned round = 0; round < 3; ++round) {
        for (size_t n : sizes) {
            void* p = std::malloc(n);
            ASSERT_NE(p, nullptr) << n;
            EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 8, 0u) << n;
            fill(p, n, static_cast<unsigned>(live.size()));
            live.emplace_back(p, n);
#ifdef _WIN32
            EXPECT_EQ(platform::is_small_block(p), n <= 16384) << n;
            if (n <= 16384) {
                EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 16, 0u) << n;
            }
#else
            EXPECT_FALSE(platform::is_small_block(p));
#endif
        }
    }
    for (size_t i = 0; i < live.size(); ++i)
        EXPECT_EQ(first_difference(live[i].first, live[i].second, static_cast<unsigned>(i)), live[i].second)
            << "block " << i << " of " << live[i].second << " bytes";
    for (auto& [p, n] : live) std::free(p);
    EXPECT_FALSE(platform::is_small_block(nullptr));
}

// calloc clears a block even when it reuses one freed dirty; an overflowing
// count fails as the C library's does.
TEST(PlatformMemory, CallocClearsReusedBlocks) {
    for (size_t n : sizes) {
        void* dirty = std::malloc(n);
        ASSERT_NE(dirty, nullptr);
        std::memset(dirty, 0xAB, n);
        std::free(dirty);
        unsigned char* p = static_cast<unsigned char*>(std::calloc(n, 1));
        ASSERT_NE(p, nullptr) << n;
        size_t nonzero = 0;
        for (size_t i = 0; i < n; ++i) nonzero += p[i] != 0;
        EXPECT_EQ(nonzero, 0u) << n;
        std::free(p);
    }
#ifdef _WIN32
    // (The sanitizer build of the POSIX tree stops the process at such a
    // request instead.)
    volatile size_t huge = SIZE_MAX / 2;  // kept from the compiler's own checks
    EXPECT_EQ(std::calloc(huge, 3), nullptr);
#endif
}

// realloc keeps the contents as a block grows through every class and the
// large sizes and shrinks back; null grows as malloc, size 0 frees.
TEST(PlatformMemory, ReallocKeepsContentsAcrossSizes) {
    void* p = std::realloc(nullptr, 1);
    ASSERT_NE(p, nullptr);
    fill(p, 1, 5);
    size_t have = 1;
    std::vector<size_t> steps(std::begin(sizes) + 2, std::end(sizes));
    std::vector<size_t> down(steps.rbegin() + 1, steps.rend());
    steps.insert(steps.end(), down.begin(), down.end());
    for (size_t n : steps) {
        void* q = std::realloc(p, n);
        ASSERT_NE(q, nullptr) << n;
        size_t kept = n < have ? n : have;
        EXPECT_EQ(first_difference(q, kept, 5), kept) << have << " -> " << n;
        fill(q, n, 5);
        p = q;
        have = n;
    }
    EXPECT_EQ(std::realloc(p, 0), nullptr);
}

// A block the C runtime allocated on its own (strdup inside the runtime's
// library on Windows) is grown and freed by the runtime, not taken for a
// small block.
TEST(PlatformMemory, BlocksOfTheRuntimeItselfGoBackToIt) {
    for (size_t n : {size_t{20}, size_t{20000}}) {
        char* copy = strdup("foreign block");
        ASSERT_NE(copy, nullptr);
        EXPECT_FALSE(platform::is_small_block(copy));
        char* grown = static_cast<char*>(std::realloc(copy, n));
        ASSERT_NE(grown, nullptr);
        EXPECT_STREQ(grown, "foreign block");
        std::free(grown);
    }
}

#ifdef _WIN32
// Freed small blocks are reused: a loop that allocates and frees holds the
// same memory however long it runs.
TEST(PlatformMemory, FreedSmallBlocksAreReused) {
    // Plain arrays: a container's own blocks would come from the same lists.
    constexpr int count = 50;
    for (size_t n : {size_t{24}, size_t{300}, size_t{12801}}) {
        void* first[count];
        void* blocks[count];
        for (void*& p : first) p = std::malloc(n);
        for (void* p : first) std::free(p);
        for (int round = 0; round < 1000; ++round) {
            for (void*& p : blocks) p = std::malloc(n);
            int strangers = 0;
            for (void* p : blocks) strangers += std::find(std::begin(first), std::end(first), p) == std::end(first);
            for (void* p : blocks) std::free(p);
            ASSERT_EQ(strangers, 0) << n << " bytes, round " << round;
        }
    }
}
#endif

// Threads allocating, writing and freeing at once never share a block.
TEST(PlatformMemory, ThreadsNeverShareABlock) {
    constexpr int thread_count = 4;
    int damaged[thread_count] = {};
    std::vector<std::thread> threads;
    for (int t = 0; t < thread_count; ++t) {
        threads.emplace_back([t, &damaged] {
            void* held[16] = {};
            size_t held_size[16] = {};
            uint32_t random = 12345u + static_cast<uint32_t>(t);
            for (int i = 0; i < 20000; ++i) {
                random = random * 1103515245u + 12345u;
                int slot = (random >> 8) & 15;
                if (held[slot]) {
                    damaged[t] += first_difference(held[slot], held_size[slot], t) != held_size[slot];
                    std::free(held[slot]);
                }
                held_size[slot] = (random >> 12) % 2000;
                held[slot] = std::malloc(held_size[slot]);
                fill(held[slot], held_size[slot], t);
            }
            for (void* p : held) std::free(p);
        });
    }
    for (auto& th : threads) th.join();
    for (int t = 0; t < thread_count; ++t) EXPECT_EQ(damaged[t], 0) << "thread " << t;
}
