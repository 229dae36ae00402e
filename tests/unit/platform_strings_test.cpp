// strlen, strchr, memchr, memcpy, memmove and memset as the engine links
// them (its own on Windows, the C library's on POSIX) against byte-at-a-time
// references, over every start offset in a 16-byte block, lengths across
// several blocks, and bytes with the high bit set.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>

namespace {

size_t reference_strlen(const char* s) {
    size_t n = 0;
    while (s[n]) ++n;
    return n;
}

const char* reference_strchr(const char* s, int c) {
    for (;; ++s) {
        if (*s == static_cast<char>(c)) return s;
        if (!*s) return nullptr;
    }
}

const void* reference_memchr(const void* s, int c, size_t n) {
    const unsigned char* p = static_cast<const unsigned char*>(s);
    for (size_t i = 0; i < n; ++i)
        if (p[i] == static_cast<unsigned char>(c)) return p + i;
    return nullptr;
}

// The linked functions, on a pointer the compiler cannot see through, so
// that each call reaches them instead of being worked out at compile time.
template <typename T>
T* opaque(T* p) {
    T* volatile hidden = p;
    return hidden;
}
size_t linked_strlen(const char* s) { return std::strlen(opaque(s)); }
const char* linked_strchr(const char* s, int c) { return std::strchr(opaque(s), c); }
const void* linked_memchr(const void* s, int c, size_t n) { return std::memchr(opaque(s), c, n); }

// The bytes of the texts: plain letters, and the high-bit bytes a sign slip
// would confuse with the character searched for.
const unsigned char fillers[] = {'a', 0xE9, 0x80, 0xFF};
// Characters searched for: those in the texts, the terminator, one absent,
// and values whose low byte is one of them.
const int searched[] = {'a', 'x', 0, 0xE9, -23 /* 0xE9 as a signed char */, 0x1E9, 0xFF, 'x' + 256};

}  // namespace

TEST(PlatformStrings, StrlenAndStrchrMatchTheReferences) {
    alignas(16) char buffer[128];
    int checked = 0;
    for (unsigned char filler : fillers) {
        for (size_t offset = 0; offset < 16; ++offset) {
            for (size_t length = 0; length < 70; ++length) {
                // Around the text, bytes that must not count: terminators and
                // searched characters before its start, the same after its end.
                for (size_t i = 0; i < sizeof buffer; ++i) buffer[i] = "\0x\xE9" "a"[i % 4];
                char* s = buffer + offset;
                std::memset(s, filler, length);
                s[length] = 0;
                if (length > 3) s[length - 2] = 'x';
                ASSERT_EQ(linked_strlen(s), reference_strlen(s)) << offset << " " << length;
                for (int c : searched) {
                    ASSERT_EQ(linked_strchr(s, c), reference_strchr(s, c))
                        << "offset " << offset << " length " << length << " char " << c;
                    ++checked;
                }
            }
        }
    }
    EXPECT_GT(checked, 0);
}

TEST(PlatformStrings, MemchrMatchesTheReferenceAndStopsAtItsLength) {
    alignas(16) unsigned char buffer[128];
    for (unsigned char filler : fillers) {
        for (size_t offset = 0; offset < 16; ++offset) {
            for (size_t length = 0; length < 70; ++length) {
                for (size_t i = 0; i < sizeof buffer; ++i) buffer[i] = "\0xy\xE9"[i % 4];
                unsigned char* s = buffer + offset;
                std::memset(s, filler, length);
                // 'x' inside the range when it is long enough, and 'y' only after it.
                if (length > 5) s[length - 5] = 'x';
                s[length] = 'y';
                s[length + 1] = 0;
                for (int c : {int{'x'}, int{'y'}, 0, int{filler}, int{filler} - 256, int{filler} + 512}) {
                    ASSERT_EQ(linked_memchr(s, c, length), reference_memchr(s, c, length))
                        << "offset " << offset << " length " << length << " char " << c;
                }
            }
        }
    }
}

namespace {

void* linked_memcpy(void* d, const void* s, size_t n) { return std::memcpy(opaque(d), opaque(s), n); }
void* linked_memmove(void* d, const void* s, size_t n) { return std::memmove(opaque(d), opaque(s), n); }
void* linked_memset(void* d, int c, size_t n) { return std::memset(opaque(d), c, n); }

// A buffer of distinct bytes: what moved where shows in the result.
void numbered(unsigned char* b, size_t n) {
    for (size_t i = 0; i < n; ++i) b[i] = static_cast<unsigned char>(i * 7 + 1);
}

}  // namespace

// memcpy, memmove and memset as the engine links them, against byte-at-a-
// time references: every alignment of both ends in a 16-byte block, sizes
// across several blocks, overlap in both directions for memmove, and not one
// byte outside the range written.
TEST(PlatformStrings, MemcpyMemmoveAndMemsetMatchTheReferences) {
    alignas(16) unsigned char got[160];
    alignas(16) unsigned char want[160];
    int checked = 0;
    for (size_t to = 0; to < 16; ++to) {
        for (size_t from = 0; from < 16; ++from) {
            for (size_t n = 0; n < 70; ++n) {
                numbered(got, sizeof got);
                numbered(want, sizeof want);
                unsigned char source[96];
                for (size_t i = 0; i < n; ++i) source[i] = static_cast<unsigned char>(0xF0 - i);
                ASSERT_EQ(linked_memcpy(got + 8 + to, source + from % 8, n), got + 8 + to);
                for (size_t i = 0; i < n; ++i) want[8 + to + i] = source[from % 8 + i];
                ASSERT_EQ(0, std::memcmp(got, want, sizeof got)) << "memcpy " << to << " " << from << " " << n;

                // Within one buffer: the destination below, above or on the source.
                numbered(got, sizeof got);
                numbered(want, sizeof want);
                unsigned char* d = got + 40 + to;
                unsigned char* s = got + 40 + from + (to % 2 ? 0 : 17) - (to % 3 ? 0 : 20);
                unsigned char copy[96];
                for (size_t i = 0; i < n; ++i) copy[i] = want[s - got + i];
                for (size_t i = 0; i < n; ++i) want[d - got + i] = copy[i];
                ASSERT_EQ(linked_memmove(d, s, n), d);
                ASSERT_EQ(0, std::memcmp(got, want, sizeof got)) << "memmove " << to << " " << from << " " << n;

                numbered(got, sizeof got);
                numbered(want, sizeof want);
                int c = from % 2 ? 0x1A5 : 0;  // only the low byte counts
                ASSERT_EQ(linked_memset(got + 8 + to, c, n), got + 8 + to);
                for (size_t i = 0; i < n; ++i) want[8 + to + i] = static_cast<unsigned char>(c);
                ASSERT_EQ(0, std::memcmp(got, want, sizeof got)) << "memset " << to << " " << n;
                ++checked;
            }
        }
    }
    EXPECT_EQ(checked, 16 * 16 * 70);
}
