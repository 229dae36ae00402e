// strlen, strchr, memchr, memcpy, memmove and memset for the Windows engine,
// sixteen bytes at a time.
//
// Why: the C runtime's under Wine go a byte at a time, several times slower
// than the POSIX C library's on the name and line texts the engine measures,
// searches and copies on every line (a line of string functions ran 1.6
// times as long as on Linux with the runtime's copies). These definitions replace the
// runtime's for everything linked into the executable; the results are the
// C library's to the byte.
//
// Past the first few bytes, every load is of an aligned 16-byte block that
// holds at least one byte of the string or range, so no load crosses into a
// page the caller's memory does not reach.
#include <emmintrin.h>

#include <cstddef>
#include <cstdint>

#include "platform/platform.h"

namespace {

// Most texts the engine measures are names of a few characters: those are
// done a byte at a time before the block loads are set up.
constexpr size_t SHORT_TEXT = 4;

inline const __m128i* block_of(const void* p) {
    return reinterpret_cast<const __m128i*>(reinterpret_cast<uintptr_t>(p) & ~uintptr_t{15});
}

// Bit i set where byte i of [block] is zero (zeros) or equals the byte of
// [c] (matches).
inline unsigned zeros(__m128i block) {
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, _mm_setzero_si128())));
}
inline unsigned matches(__m128i block, __m128i c) {
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, c)));
}

// The length of [s], by blocks.
__attribute__((noinline)) size_t long_length(const char* s) {
    const __m128i* b = block_of(s);
    unsigned skip = static_cast<unsigned>(reinterpret_cast<uintptr_t>(s) & 15);
    unsigned found = zeros(_mm_load_si128(b)) >> skip << skip;
    while (!found) found = zeros(_mm_load_si128(++b));
    return static_cast<size_t>(reinterpret_cast<const char*>(b) + __builtin_ctz(found) - s);
}

// The first [c] in [s] by blocks, or null when its terminator comes first.
__attribute__((noinline)) char* long_search(const char* s, char c) {
    const __m128i* b = block_of(s);
    const __m128i wanted = _mm_set1_epi8(c);
    unsigned skip = static_cast<unsigned>(reinterpret_cast<uintptr_t>(s) & 15);
    __m128i block = _mm_load_si128(b);
    unsigned found = (zeros(block) | matches(block, wanted)) >> skip << skip;
    while (!found) {
        block = _mm_load_si128(++b);
        found = zeros(block) | matches(block, wanted);
    }
    const char* at = reinterpret_cast<const char*>(b) + __builtin_ctz(found);
    return *at == c ? const_cast<char*>(at) : nullptr;
}

// The first [c] in the [n] bytes from [start] by blocks, or null.
__attribute__((noinline)) void* long_find(const unsigned char* start, unsigned char c, size_t n) {
    if (n == 0) return nullptr;
    const unsigned char* last = start + (n - 1);
    if (last < start) last = reinterpret_cast<const unsigned char*>(UINTPTR_MAX);  // a range to the end
    const __m128i* b = block_of(start);
    const __m128i* last_block = block_of(last);
    const __m128i wanted = _mm_set1_epi8(static_cast<char>(c));
    unsigned skip = static_cast<unsigned>(reinterpret_cast<uintptr_t>(start) & 15);
    unsigned found = matches(_mm_load_si128(b), wanted) >> skip << skip;
    while (!found && b != last_block) found = matches(_mm_load_si128(++b), wanted);
    if (!found) return nullptr;
    const unsigned char* at = reinterpret_cast<const unsigned char*>(b) + __builtin_ctz(found);
    return at <= last ? const_cast<unsigned char*>(at) : nullptr;
}

// Loads and stores of a few bytes at any alignment.
typedef uint32_t __attribute__((may_alias, aligned(1))) Word32;
typedef uint16_t __attribute__((may_alias, aligned(1))) Word16;

// Copies [n] bytes forward, sixteen at a time; what is left over, and a
// range under sixteen bytes, by two copies of the largest size that fits,
// overlapping in the middle, rather than a byte at a time. Each source
// byte is loaded before the copy stores over it, whenever the destination
// is below the source or apart from it. Never turned into a call of the
// runtime's copy, which this replaces.
__attribute__((optimize("no-tree-loop-distribute-patterns"))) inline void copy_forward(unsigned char* d,
                                                                                        const unsigned char* s,
                                                                                        size_t n) {
    if (n >= 16) {
        __m128i last = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + n - 16));
        unsigned char* last_at = d + n - 16;
        for (; n > 16; n -= 16, d += 16, s += 16)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm_loadu_si128(reinterpret_cast<const __m128i*>(s)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(last_at), last);
    } else if (n >= 8) {
        __m128i first = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(s));
        __m128i last = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(s + n - 8));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(d), first);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(d + n - 8), last);
    } else if (n >= 4) {
        uint32_t first = *reinterpret_cast<const Word32*>(s);
        uint32_t last = *reinterpret_cast<const Word32*>(s + n - 4);
        *reinterpret_cast<Word32*>(d) = first;
        *reinterpret_cast<Word32*>(d + n - 4) = last;
    } else if (n >= 2) {
        uint16_t first = *reinterpret_cast<const Word16*>(s);
        uint16_t last = *reinterpret_cast<const Word16*>(s + n - 2);
        *reinterpret_cast<Word16*>(d) = first;
        *reinterpret_cast<Word16*>(d + n - 2) = last;
    } else if (n) {
        *d = *s;
    }
}

}  // namespace

extern "C" {

ENGINE_ENTERED_FROM_OUTSIDE __attribute__((optimize("no-tree-loop-distribute-patterns"))) void* __cdecl memcpy(void* d, const void* s,
                                                                                    size_t n) {
    copy_forward(static_cast<unsigned char*>(d), static_cast<const unsigned char*>(s), n);
    return d;
}

ENGINE_ENTERED_FROM_OUTSIDE __attribute__((optimize("no-tree-loop-distribute-patterns"))) void* __cdecl memmove(void* d, const void* s,
                                                                                     size_t n) {
    unsigned char* to = static_cast<unsigned char*>(d);
    const unsigned char* from = static_cast<const unsigned char*>(s);
    if (to <= from || to >= from + n) {
        copy_forward(to, from, n);
        return d;
    }
    // Overlapping with the destination above: from the end, each block
    // loaded before it is stored over.
    to += n;
    from += n;
    for (; n >= 16; n -= 16) {
        to -= 16;
        from -= 16;
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to), _mm_loadu_si128(reinterpret_cast<const __m128i*>(from)));
    }
    for (; n; --n) *--to = *--from;
    return d;
}

ENGINE_ENTERED_FROM_OUTSIDE __attribute__((optimize("no-tree-loop-distribute-patterns"))) void* __cdecl memset(void* d, int c, size_t n) {
    unsigned char* to = static_cast<unsigned char*>(d);
    const __m128i fill = _mm_set1_epi8(static_cast<char>(c));
    for (; n >= 16; n -= 16, to += 16) _mm_storeu_si128(reinterpret_cast<__m128i*>(to), fill);
    for (; n; --n) *to++ = static_cast<unsigned char>(c);
    return d;
}

ENGINE_ENTERED_FROM_OUTSIDE size_t __cdecl strlen(const char* s) {
    for (size_t i = 0; i < SHORT_TEXT; ++i)
        if (!s[i]) return i;
    return SHORT_TEXT + long_length(s + SHORT_TEXT);
}

ENGINE_ENTERED_FROM_OUTSIDE char* __cdecl strchr(const char* s, int c) {
    for (size_t i = 0; i < SHORT_TEXT; ++i, ++s) {
        if (*s == static_cast<char>(c)) return const_cast<char*>(s);
        if (!*s) return nullptr;
    }
    return long_search(s, static_cast<char>(c));
}

ENGINE_ENTERED_FROM_OUTSIDE void* __cdecl memchr(const void* s, int c, size_t n) {
    const unsigned char* p = static_cast<const unsigned char*>(s);
    const unsigned char wanted = static_cast<unsigned char>(c);
    for (size_t i = 0; i < SHORT_TEXT; ++i, ++p) {
        if (i == n) return nullptr;
        if (*p == wanted) return const_cast<unsigned char*>(p);
    }
    return long_find(p, wanted, n - SHORT_TEXT);
}

}  // extern "C"
