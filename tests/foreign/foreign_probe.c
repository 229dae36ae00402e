/* A library of routines that report what a foreign call handed them: the
 * argument words in order, bytes of a record buffer, and strings and integers
 * written back through pointers. It uses both calling conventions, results in
 * every register a caller may read, and includes routines whose declaration
 * a program may deliberately get wrong. Freestanding: it links nothing. */
#include <stdarg.h>
#include <stdint.h>

#if defined(_WIN32)
#define PROBE_EXPORT __declspec(dllexport)
#else
#define PROBE_EXPORT __attribute__((visibility("default")))
#endif
#define PROBE_STDCALL __attribute__((stdcall))
#define PROBE_CDECL __attribute__((cdecl))

#define PROBE_MAX_WORDS 32

static uint32_t received[PROBE_MAX_WORDS];
static int32_t received_count;
static uint32_t calls;

static void receive(int32_t count) {
    received_count = count;
    ++calls;
}

/* Argument words --------------------------------------------------------- */

/* Records the [count] words that follow [count]; returns their sum. */
PROBE_EXPORT uint32_t PROBE_CDECL probe_cdecl_words(int32_t count, ...) {
    if (count < 0) count = 0;
    if (count > PROBE_MAX_WORDS) count = PROBE_MAX_WORDS;
    va_list words;
    va_start(words, count);
    uint32_t sum = 0;
    for (int32_t i = 0; i < count; ++i) {
        received[i] = va_arg(words, uint32_t);
        sum += received[i];
    }
    va_end(words);
    receive(count);
    return sum;
}

/* Records its three words and removes them; returns a - 2b + 3c. */
PROBE_EXPORT int32_t PROBE_STDCALL probe_stdcall3(int32_t a, int32_t b, int32_t c) {
    received[0] = (uint32_t)a;
    received[1] = (uint32_t)b;
    received[2] = (uint32_t)c;
    receive(3);
    return a - 2 * b + 3 * c;
}

#define PROBE_W29(m) m(0) m(1) m(2) m(3) m(4) m(5) m(6) m(7) m(8) m(9) m(10) m(11) m(12) \
    m(13) m(14) m(15) m(16) m(17) m(18) m(19) m(20) m(21) m(22) m(23) m(24) m(25) m(26) m(27) \
    m(28)
#define PROBE_PARAM(i) uint32_t w##i,
#define PROBE_STORE(i) received[i] = w##i;

/* Records thirty words and removes all 120 bytes; returns the first word. */
PROBE_EXPORT uint32_t PROBE_STDCALL probe_stdcall30(PROBE_W29(PROBE_PARAM) uint32_t w29) {
    PROBE_W29(PROBE_STORE)
    received[29] = w29;
    receive(30);
    return w0;
}

/* The number of words the last probe received, and word [index] of them. */
PROBE_EXPORT int32_t PROBE_STDCALL probe_received_count(void) { return received_count; }
PROBE_EXPORT uint32_t PROBE_STDCALL probe_received(int32_t index) {
    if (index < 0 || index >= PROBE_MAX_WORDS) return 0xDEADBEEFu;
    return received[index];
}
/* How many routines above have run since the library was loaded. */
PROBE_EXPORT uint32_t PROBE_STDCALL probe_calls(void) { return calls; }

/* Returns its word unchanged: a FLOAT passed in and declared as the result
 * comes back as the same bit pattern. */
PROBE_EXPORT uint32_t PROBE_STDCALL probe_echo(uint32_t word) {
    received[0] = word;
    receive(1);
    return word;
}

/* Strings and integers through pointers ----------------------------------- */

/* Copies the text [source] into [target] (terminator included); returns its
 * length. */
PROBE_EXPORT int32_t PROBE_STDCALL probe_write_text(char* target, const char* source) {
    int32_t n = 0;
    while (source[n]) {
        target[n] = source[n];
        ++n;
    }
    target[n] = 0;
    return n;
}

/* The length of the text [text]. */
PROBE_EXPORT int32_t PROBE_STDCALL probe_text_length(const char* text) {
    int32_t n = 0;
    while (text[n]) ++n;
    return n;
}

/* Stores [value] at [target]; returns what was there before. */
PROBE_EXPORT int32_t PROBE_STDCALL probe_store_int(int32_t* target, int32_t value) {
    int32_t old = *target;
    *target = value;
    return old;
}

/* Element [index] of the 32-bit integers at [array]. */
PROBE_EXPORT int32_t PROBE_STDCALL probe_element(const int32_t* array, int32_t index) {
    return array[index];
}

/* Record buffers ----------------------------------------------------------- */

/* The byte at [offset] of [bytes]. */
PROBE_EXPORT int32_t PROBE_STDCALL probe_byte_at(const unsigned char* bytes, int32_t offset) {
    return bytes[offset];
}

/* The little-endian 32-bit word at [offset] of [bytes], at any alignment. */
PROBE_EXPORT int32_t PROBE_STDCALL probe_word_at(const unsigned char* bytes, int32_t offset) {
    const unsigned char* p = bytes + offset;
    return (int32_t)((uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 |
                     (uint32_t)p[3] << 24);
}

/* Stores the low byte of [value] at [offset] of [bytes]. */
PROBE_EXPORT void PROBE_STDCALL probe_poke_byte(unsigned char* bytes, int32_t offset,
                                                int32_t value) {
    bytes[offset] = (unsigned char)value;
}

/* Stores [value] little-endian as 32 bits at [offset] of [bytes]. */
PROBE_EXPORT void PROBE_STDCALL probe_poke_word(unsigned char* bytes, int32_t offset,
                                                int32_t value) {
    unsigned char* p = bytes + offset;
    uint32_t v = (uint32_t)value;
    p[0] = (unsigned char)v;
    p[1] = (unsigned char)(v >> 8);
    p[2] = (unsigned char)(v >> 16);
    p[3] = (unsigned char)(v >> 24);
}

/* Results in the other registers ------------------------------------------ */

/* [value] doubled, in the floating-point result register. */
PROBE_EXPORT double PROBE_STDCALL probe_double_twice(double value) { return value * 2; }

/* [value] x 10, truncated, as an integer: shows a double arrived in two words. */
PROBE_EXPORT int32_t PROBE_STDCALL probe_double_scaled(double value) {
    return (int32_t)(value * 10);
}

/* The 64-bit integer [high]:[low], in the pair of integer result registers. */
PROBE_EXPORT uint64_t PROBE_STDCALL probe_int64(uint32_t low, uint32_t high) {
    return (uint64_t)high << 32 | low;
}

/* The address of a fixed text, or null when [which] is 0. */
PROBE_EXPORT const char* PROBE_STDCALL probe_text(int32_t which) {
    return which ? "text from the probe" : 0;
}

#if defined(_WIN32)
/* Load notifications need nothing here. */
int PROBE_STDCALL probe_entry(void* module, uint32_t reason, void* reserved) {
    (void)module;
    (void)reason;
    (void)reserved;
    return 1;
}
#endif
