// Conversions shared by the expression subsystem.
#include "expressions/conversions.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>

#include "core/characters.h"

// Converts between program text, doubles, integers and the bytes of variables for the expression
// code. The readers scan forward from the start of a text and stop at the first byte that does not
// belong to the number; the signed decimal reader checks its sign and range around the unsigned
// one. The string functions first find where a variable's storage ends, then limit the text by
// that and by its view. Nothing here keeps state between calls.
float to_float(double value) {
    if (value > FLT_MAX) return static_cast<float>(HUGE_VAL);
    if (value < -FLT_MAX) return static_cast<float>(-HUGE_VAL);
    return static_cast<float>(value);
}

// Scanning goes on after an overflow, so the end still lands past the whole digit run; the stored
// value means something only when the result is true. No digits at all gives 0 and true.
bool read_unsigned_decimal64(const char* text, uint64_t* value, const char** end) {
    uint64_t v = 0;
    bool fits = true;
    const char* p = text;
    for (; is_digit(*p); ++p) {
        unsigned digit = static_cast<unsigned>(*p - '0');
        // No 64-bit division, which a 32-bit build makes a call.
        if (v > UINT64_MAX / 10 || (v == UINT64_MAX / 10 && digit > UINT64_MAX % 10)) fits = false;
        else v = v * 10 + digit;
    }
    if (end) *end = p;
    *value = v;
    return fits;
}

bool read_decimal64(const char* text, int64_t* value, const char** end) {
    bool negative = *text == '-';
    if (*text == '-' || *text == '+') ++text;
    uint64_t v = 0;
    // The negative range reaches one further: 9223372036854775808 is accepted only after a minus
    // sign.
    uint64_t limit = static_cast<uint64_t>(INT64_MAX) + (negative ? 1 : 0);
    if (!read_unsigned_decimal64(text, &v, end) || v > limit) return false;
    *value = static_cast<int64_t>(negative ? 0 - v : v);
    return true;
}

uint32_t read_hex32(const char* text, const char** end) {
    uint64_t v = 0;
    const char* p = text;
    for (;; ++p) {
        unsigned char c = static_cast<unsigned char>(*p);
        unsigned digit;
        if (c >= '0' && c <= '9') digit = c - '0';
        else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        else break;
        // The cap below keeps v at most 2^32 here, so this step cannot overflow 64 bits. 1FFFFFFFF
        // passes the limit at its ninth digit and returns 0xFFFFFFFF.
        v = v * 16 + digit;
        if (v > UINT32_MAX) v = UINT64_C(0x100000000);  // keeps saturating without overflow
    }
    if (end) *end = p;
    return v > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(v);
}

// Finds the number's extent within the length first, then gives strtod a terminated copy, since
// strtod takes no length. The text 1.5d3xyz becomes 1.5e3 and gives 1500.
double read_c_double(const char* text, size_t length) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    const unsigned char* end = p + length;
    while (p < end && is_white(*p)) ++p;
    const unsigned char* start = p;
    if (p < end && (*p == '+' || *p == '-')) ++p;
    bool digits = false;
    for (; p < end && is_digit(*p); ++p) digits = true;
    if (p < end && *p == '.')
        for (++p; p < end && is_digit(*p); ++p) digits = true;
    if (!digits) return 0.0;
    const unsigned char* mantissa_end = p;
    const unsigned char* exponent = nullptr;
    if (p < end && (*p == 'e' || *p == 'E' || *p == 'd' || *p == 'D')) {
        const unsigned char* q = p + 1;
        if (q < end && (*q == '+' || *q == '-')) ++q;
        // A marker counts only when a digit follows it, so 2e+ reads as 2.
        if (q < end && is_digit(*q)) {
            exponent = p + 1;
            for (; q < end && is_digit(*q); ++q) {}
            p = q;
        }
    }
    const size_t mantissa = static_cast<size_t>(mantissa_end - start);
    const size_t exponent_length = exponent ? static_cast<size_t>(p - exponent) : 0;
    const size_t n = mantissa + (exponent ? 1 + exponent_length : 0);
    // The number is rebuilt in the C library's own form, e for the exponent.
    char local[256];
    // The strict comparison leaves room for the terminator: 255 characters still fit the local
    // buffer.
    char* number = n < sizeof local ? local : static_cast<char*>(std::malloc(n + 1));
    if (!number) return 0.0;
    std::memcpy(number, start, mantissa);
    if (exponent) {
        number[mantissa] = 'e';
        std::memcpy(number + mantissa + 1, exponent, exponent_length);
    }
    number[n] = 0;
    double value = std::strtod(number, nullptr);
    if (number != local) std::free(number);
    return value;
}

double text_to_double(const char* text) {
    if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) return read_hex32(text + 2, nullptr);
    return std::strtod(text, nullptr);
}

const unsigned char* storage_end_of_any(const Variable* v) {
    if (!v->data) return nullptr;
    uint32_t size = v->type < TYPE_COUNT ? element_size_table[v->type] : 0;
    if (!v->indexed || !v->base) return v->data + size;
    if (v->type == TYPE_STRING) size = v->stride > 0 ? static_cast<uint32_t>(v->stride) : 0;
    uint64_t bytes = size;
    // A dimension of zero or less counts as one. A string stride of 20 with dimensions 5, 3 and 0
    // spans 300 bytes.
    for (int d = 0; d < MAX_DIMENSIONS; ++d)
        if (v->dims[d] > 0) bytes *= static_cast<uint32_t>(v->dims[d]);
    return v->base + bytes;
}

uint32_t string_length_of_any(const Variable* v) {
    if (!v->data || v->view <= 0) return 0;
    uint64_t limit = static_cast<uint32_t>(v->view);
    if (v->indexed && v->base) {
        const unsigned char* end = storage_end(v);
        // Checked before the subtraction, whose negative result would turn into a huge unsigned
        // room.
        if (end <= v->data) return 0;
        uint64_t room = static_cast<uint64_t>(end - v->data);
        if (room < limit) limit = room;
    }
    // Text that fills its space needs no terminator: a view of 20 with 6 bytes of room and no zero
    // byte gives 6.
    const void* nul = std::memchr(v->data, 0, static_cast<size_t>(limit));
    return nul ? static_cast<uint32_t>(static_cast<const unsigned char*>(nul) - v->data)
               : static_cast<uint32_t>(limit);
}

void store_text(unsigned char* destination, int64_t capacity, const char* source, uint32_t length) {
    if (capacity < 1) return;
    if (capacity == 1) {
        destination[0] = length ? static_cast<unsigned char>(source[0]) : 0;
        return;
    }
    uint64_t n = length;
    if (n > static_cast<uint64_t>(capacity - 1)) n = static_cast<uint64_t>(capacity - 1);
    // The terminator is written after the move, because an overlapping source could still need
    // that byte. Capacity 8 and length 10 store 7 bytes, then the zero at index 7.
    std::memmove(destination, source, static_cast<size_t>(n));
    destination[n] = 0;
}
