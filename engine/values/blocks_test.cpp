/*
 * Exercises the block table: rounding and zero fill, lookup by exact start address, resizing,
 * refused requests, and order after many frees. Each test owns a table whose destructor releases
 * the blocks left in it, so an ASSERT that returns early still frees them. The resize test looks
 * its entry up afresh, since entry pointers do not outlast a table change.
 */
#include "values/blocks.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Table {
    BlockTable t;
    ~Table() { block_release_all(&t); }
};

TEST(BlockTable, AllocatedBlocksAreZeroFilledRoundedAndTerminated) {
    Table table;
    struct Case { uint32_t size, capacity; } cases[] = {{0, 16}, {1, 16}, {16, 16}, {17, 32}, {40, 48}};
    for (const Case& c : cases) {
        unsigned char* b = block_allocate(&table.t, c.size);
        ASSERT_NE(b, nullptr);
        MemoryBlock* found = block_find(&table.t, b);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->size, c.size);
        EXPECT_EQ(found->capacity, c.capacity);
        // The bound includes index capacity, the extra byte that ends a block read as text.
        for (uint32_t i = 0; i <= c.capacity; ++i) EXPECT_EQ(b[i], 0) << c.size << " byte " << i;
    }
    EXPECT_EQ(table.t.count, 5u);
}

TEST(BlockTable, OnlyLiveBlockStartsAreFound) {
    Table table;
    unsigned char* a = block_allocate(&table.t, 40);
    unsigned char* b = block_allocate(&table.t, 8);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(block_find(&table.t, a + 1), nullptr);
    EXPECT_EQ(block_find(&table.t, nullptr), nullptr);
    int on_stack = 0;
    EXPECT_EQ(block_find(&table.t, &on_stack), nullptr);
    EXPECT_TRUE(block_free(&table.t, a));
    EXPECT_EQ(block_find(&table.t, a), nullptr);
    EXPECT_FALSE(block_free(&table.t, a));  // a second free finds nothing
    EXPECT_NE(block_find(&table.t, b), nullptr);
}

TEST(BlockTable, ResizeKeepsContentsAndFailureKeepsTheOldBlock) {
    Table table;
    unsigned char* b = block_allocate(&table.t, 40);
    ASSERT_NE(b, nullptr);
    // None of these bytes is zero, so kept contents cannot be mistaken for zero fill.
    for (int i = 0; i < 40; ++i) b[i] = static_cast<unsigned char>(i + 1);
    unsigned char* small = block_resize(&table.t, b, 20);
    ASSERT_NE(small, nullptr);
    MemoryBlock* found = block_find(&table.t, small);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->size, 20u);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(small[i], i + 1);
    // Shrinking to 20 gives capacity 32, so bytes 20 to 32 must have lost their old values 21 to
    // 33.
    for (uint32_t i = 20; i <= found->capacity; ++i) EXPECT_EQ(small[i], 0);

    unsigned char* big = block_resize(&table.t, small, 1000);
    ASSERT_NE(big, nullptr);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(big[i], i + 1);
    // 1000 rounds up to 1008, and index 1008 is the terminator.
    for (int i = 20; i <= 1008; ++i) ASSERT_EQ(big[i], 0) << i;

    EXPECT_EQ(block_resize(&table.t, big, BLOCK_SIZE_MAX + 1), nullptr);
    found = block_find(&table.t, big);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->size, 1000u);
    EXPECT_EQ(block_resize(&table.t, big + 4, 8), nullptr);
    // Without the size limit, 0xFFFFFFFF + 15 would wrap to 14 and end as a capacity of 16.
    EXPECT_EQ(block_allocate(&table.t, 0xFFFFFFFFu), nullptr);
}

TEST(BlockTable, ManyBlocksStaySortedAndFindable) {
    Table table;
    std::vector<unsigned char*> blocks;
    // Each size equals its index, so a lookup that lands on the wrong entry shows as a wrong size.
    // 300 blocks also make the array grow from 16 slots to 512.
    for (int i = 0; i < 300; ++i) blocks.push_back(block_allocate(&table.t, static_cast<uint32_t>(i)));
    for (int i = 0; i < 300; i += 2) ASSERT_TRUE(block_free(&table.t, blocks[i]));
    for (int i = 0; i < 300; ++i) {
        MemoryBlock* found = block_find(&table.t, blocks[i]);
        if (i % 2) {
            ASSERT_NE(found, nullptr);
            EXPECT_EQ(found->size, static_cast<uint32_t>(i));
        }
    }
    for (uint32_t i = 1; i < table.t.count; ++i)
        ASSERT_LT(reinterpret_cast<uintptr_t>(table.t.entries[i - 1].bytes),
                  reinterpret_cast<uintptr_t>(table.t.entries[i].bytes));
}

}  // namespace
