// The growable text, the bounded copy, the named values and the pointer list.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/text.h"

namespace {

// The buffer grows only when the text and its zero do not fit, and then to the new length plus
// 101. Ten characters give 111 bytes; 110 characters and the zero fill exactly those; 111
// characters need 112, so the size becomes 111 + 101 = 212. A shorter text never shrinks it.
TEST(GrowableText, AssignGrowsToLengthPlus101AndKeepsCapacity) {
    GrowableText t;
    // c_str() gives an empty text while no buffer exists, whereas the text field itself is null
    // then, as the end of this test shows.
    EXPECT_STREQ(t.c_str(), "");
    ASSERT_TRUE(t.assign("0123456789"));
    EXPECT_EQ(t.capacity, 111u);
    EXPECT_STREQ(t.text, "0123456789");
    ASSERT_TRUE(t.assign("abcde"));
    EXPECT_EQ(t.capacity, 111u);
    EXPECT_STREQ(t.text, "abcde");
    // Exactly filling the buffer does not grow it; one more does.
    std::string fits(110, 'x');
    ASSERT_TRUE(t.assign(fits.c_str()));
    EXPECT_EQ(t.capacity, 111u);
    std::string over(111, 'y');
    ASSERT_TRUE(t.assign(over.c_str()));
    EXPECT_EQ(t.capacity, 212u);
    EXPECT_EQ(std::string(t.text), over);
    // Nothing empties an existing buffer and leaves an absent one absent.
    ASSERT_TRUE(t.assign(nullptr));
    EXPECT_STREQ(t.text, "");
    EXPECT_EQ(t.capacity, 212u);
    t.release();
    EXPECT_EQ(t.text, nullptr);
    EXPECT_EQ(t.capacity, 0u);
    ASSERT_TRUE(t.assign(nullptr));
    EXPECT_EQ(t.text, nullptr);
}

TEST(GrowableText, AssignFromItsOwnBuffer) {
    GrowableText t;
    ASSERT_TRUE(t.assign("hello world"));
    // The source lies inside the buffer being written, six bytes in. The assignment must neither
    // free the buffer nor overwrite the source before reading it.
    ASSERT_TRUE(t.assign(t.text + 6));
    EXPECT_STREQ(t.text, "world");
    t.release();
}

TEST(BoundedCopy, Cases) {
    char buffer[16];
    // The fill character shows which bytes a call wrote and which it left alone.
    std::memset(buffer, '#', sizeof buffer);
    // Three characters go to 0 to 2 and the zero to index 3, so the destination needs n + 1 bytes.
    EXPECT_EQ(bounded_copy(buffer, "0123456789", 3), buffer);
    EXPECT_STREQ(buffer, "012");
    EXPECT_EQ(buffer[4], '#');

    // n = 0: one character, no terminator.
    std::memset(buffer, '#', sizeof buffer);
    EXPECT_EQ(bounded_copy(buffer, "abc", 0), buffer);
    EXPECT_EQ(buffer[0], 'a');
    EXPECT_EQ(buffer[1], '#');

    // Negative: nothing copied, the destination returned.
    std::memset(buffer, '#', sizeof buffer);
    EXPECT_EQ(bounded_copy(buffer, "abc", -1), buffer);
    EXPECT_EQ(buffer[0], '#');

    // A shorter source: terminated after it, and at n as well.
    std::memset(buffer, '#', sizeof buffer);
    // Zeros are written at index 2, after the source, and at index 6, for n. The bytes between
    // them keep their old content, and the buffer must have room for n + 1 bytes even when the
    // source is short.
    EXPECT_EQ(bounded_copy(buffer, "ab", 6), buffer);
    EXPECT_STREQ(buffer, "ab");
    EXPECT_EQ(buffer[3], '#');
    EXPECT_EQ(buffer[6], 0);
    EXPECT_EQ(buffer[7], '#');

    // Missing texts.
    EXPECT_EQ(bounded_copy(nullptr, "abc", 3), nullptr);
    // A missing source returns null rather than the destination, so the result cannot be used
    // unchecked in its place.
    EXPECT_EQ(bounded_copy(buffer, nullptr, 3), nullptr);
}

TEST(NamedValueList, SetFindClear) {
    NamedValueList list;
    int32_t value = 0;
    EXPECT_FALSE(list.find("A", &value));
    ASSERT_TRUE(list.set("RED", 1));
    ASSERT_TRUE(list.set("GREEN", 2));
    // Setting a known name again replaces its value where it stands, without a new entry or a new
    // position. Names are compared with case, so "red" is an entry of its own: four calls leave
    // three entries.
    ASSERT_TRUE(list.set("RED", 3));
    ASSERT_TRUE(list.set("red", 4));
    int entries = 0;
    for (NamedValue* e = list.first; e; e = e->next) ++entries;
    EXPECT_EQ(entries, 3);
    EXPECT_STREQ(list.first->name.c_str(), "RED");  // first-set order
    EXPECT_STREQ(list.last->name.c_str(), "red");
    ASSERT_TRUE(list.find("RED", &value));
    EXPECT_EQ(value, 3);
    ASSERT_TRUE(list.find("red", &value));
    EXPECT_EQ(value, 4);
    ASSERT_TRUE(list.find("GREEN", &value));
    EXPECT_EQ(value, 2);
    // A spelling that was never set is not matched to either of the two others.
    EXPECT_FALSE(list.find("Red", &value));
    list.clear();
    EXPECT_EQ(list.first, nullptr);
    EXPECT_FALSE(list.find("RED", &value));
    ASSERT_TRUE(list.set("AGAIN", 9));  // usable after clearing
    ASSERT_TRUE(list.find("AGAIN", &value));
    EXPECT_EQ(value, 9);
    list.clear();
}

// The first pointer in each block leads to the next block, and a null ends the chain.
int block_count(const PointerList& list) {
    int n = 0;
    for (void* const* b = static_cast<void* const*>(list.blocks); b;
         b = static_cast<void* const*>(*b))
        ++n;
    return n;
}

TEST(PointerList, NodesComeInBlocksOfTen) {
    PointerList list;
    int values[11];
    // Ten nodes use up the first block; the eleventh makes the list take a second one.
    for (int i = 0; i < 10; ++i) ASSERT_TRUE(list.add_tail(&values[i]));
    EXPECT_EQ(block_count(list), 1);
    ASSERT_TRUE(list.add_tail(&values[10]));
    EXPECT_EQ(block_count(list), 2);
    EXPECT_EQ(list.count, 11u);
    // Taking values[10] from the tail and values 0 to 8 from the head leaves only values[9].
    EXPECT_EQ(list.remove_tail(), &values[10]);
    EXPECT_EQ(list.remove_head(), &values[0]);
    for (int i = 1; i < 9; ++i) EXPECT_EQ(list.remove_head(), &values[i]);
    EXPECT_EQ(list.count, 1u);
    EXPECT_EQ(block_count(list), 2);  // blocks stay while any node is in use
    EXPECT_EQ(list.remove_tail(), &values[9]);
    EXPECT_EQ(list.count, 0u);
    // Removing the last node gives back the blocks as well, so a list emptied this way holds no
    // memory.
    EXPECT_EQ(list.blocks, nullptr);
    EXPECT_EQ(list.first, nullptr);
    EXPECT_EQ(list.last, nullptr);
}

TEST(PointerList, RecyclesNodesAndLinksBothWays) {
    PointerList list;
    int a, b, c;
    ASSERT_TRUE(list.add_tail(&a));
    ASSERT_TRUE(list.add_tail(&b));
    EXPECT_EQ(list.remove_tail(), &b);
    // Without reuse, a list that is filled and drained in turn would keep taking blocks while any
    // node stays in use.
    ASSERT_TRUE(list.add_tail(&c));  // reuses the freed node
    EXPECT_EQ(block_count(list), 1);
    EXPECT_EQ(list.first->value, &a);
    // The order must come from the links and not from where the node lies in its block: c follows
    // a in both directions, and the outer links are null.
    EXPECT_EQ(list.first->next->value, &c);
    EXPECT_EQ(list.last->prev->value, &a);
    EXPECT_EQ(list.first->prev, nullptr);
    EXPECT_EQ(list.last->next, nullptr);
    list.clear();
    EXPECT_EQ(list.count, 0u);
    EXPECT_EQ(list.blocks, nullptr);
    EXPECT_EQ(list.first, nullptr);
    ASSERT_TRUE(list.add_tail(&a));  // usable after clearing
    // This removal empties the list and so releases its block; no further clear() is needed.
    EXPECT_EQ(list.remove_head(), &a);
}

}  // namespace
