// strlen, strchr and memchr for the Windows engine, sixteen bytes at a time.
//
// Why: the C runtime's under Wine read a byte at a time, several times
// slower than the POSIX C library's on the name and line texts the engine
// measures and searches on every line. These definitions replace the
// runtime's for everything linked into the executable; the results are the
// C library's to the byte.
//
// Every load is of an aligned 16-byte block that holds at least one byte of
// the string or range, so no load crosses into a page the caller's memory
// does not reach.
#include <emmintrin.h>

#include <cstddef>
#include <cstdint>

namespace {

inline const __m128i* block_of(const void* p) {
    return reinterpret_cast<const __m128i*>(reinterpret_cast<uintptr_t>(p) & ~uintptr_t{15});
}

// Bit i set where byte i of [block] is zero (or [c], with matches_or_zero).
inline unsigned zeros(__m128i block) {
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, _mm_setzero_si128())));
}
inline unsigned matches(__m128i block, __m128i c) {
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, c)));
}

}  // namespace

extern "C" {

size_t __cdecl strlen(const char* s) {
    const __m128i* b = block_of(s);
    unsigned skip = static_cast<unsigned>(reinterpret_cast<uintptr_t>(s) & 15);
    unsigned found = zeros(_mm_load_si128(b)) >> skip << skip;
    while (!found) found = zeros(_mm_load_si128(++b));
    return reinterpret_cast<const char*>(b) + __builtin_ctz(found) - s;
}

char* __cdecl strchr(const char* s, int c) {
    const __m128i* b = block_of(s);
    const __m128i wanted = _mm_set1_epi8(static_cast<char>(c));
    unsigned skip = static_cast<unsigned>(reinterpret_cast<uintptr_t>(s) & 15);
    __m128i block = _mm_load_si128(b);
    unsigned found = (zeros(block) | matches(block, wanted)) >> skip << skip;
    while (!found) {
        block = _mm_load_si128(++b);
        found = zeros(block) | matches(block, wanted);
    }
    const char* at = reinterpret_cast<const char*>(b) + __builtin_ctz(found);
    return *at == static_cast<char>(c) ? const_cast<char*>(at) : nullptr;
}

void* __cdecl memchr(const void* s, int c, size_t n) {
    if (n == 0) return nullptr;
    const unsigned char* start = static_cast<const unsigned char*>(s);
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

}  // extern "C"
