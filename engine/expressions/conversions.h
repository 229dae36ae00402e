// Number and text conversions shared by argument evaluation, the evaluator
// and assignment: truncation toward zero, reading decimal and hexadecimal
// literals, reading and writing a variable's current value, and the text of
// a STRING variable bounded by its current view.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "values/types.h"

// Truncates [value] toward zero to 64 bits. NaN and values outside the
// signed 64-bit range give INT64_MIN, the x86 integer-indefinite result, so
// the outcome is the same on every build.
inline int64_t truncate_to_int64(double value) {
    // Most values fit 32 bits, which SSE2 truncates in one instruction; on a
    // 32-bit build the 64-bit conversion goes through the x87 unit and two
    // switches of its control word.
    if (value > -2147483649.0 && value < 2147483648.0) return static_cast<int32_t>(value);
    if (!(value > -9223372036854775808.0 && value < 9223372036854775808.0)) return INT64_MIN;
    return static_cast<int64_t>(value);
}

// The low 32 bits of [value] truncated toward zero.
inline int32_t truncate_to_int32(double value) {
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(truncate_to_int64(value))));
}

// [value] as a float; finite values beyond the float range become infinite
// instead of being undefined.
float to_float(double value);

// Reads the decimal digits at [text], after an optional sign, as a signed
// 64-bit integer into [value]; [end] (when given) receives the first byte
// after them. False when the number does not fit, which callers refuse as a
// malformed literal. (A call inside an expression hands a negative whole
// argument on as signed decimal text.)
bool read_decimal64(const char* text, int64_t* value, const char** end);
// As read_decimal64 for the unsigned 64-bit range.
bool read_unsigned_decimal64(const char* text, uint64_t* value, const char** end);

// Reads the hexadecimal digits at [text] as an unsigned 32-bit number,
// saturating at 0xFFFFFFFF as the 32-bit unsigned conversion does; [end]
// receives the first byte after them.
uint32_t read_hex32(const char* text, const char** end);

// Reads the number at the start of the [length] bytes at [text] as the
// Windows C library's atof does, on every host: leading white space, a sign,
// digits with an optional point, and an exponent marked e, E, d or D; no
// infinity, NaN or hexadecimal forms. 0 when there is no number. Nothing
// past [length] is read.
double read_c_double(const char* text, size_t length);

// The text-to-double conversion of number literals: a 0x prefix reads the
// hexadecimal integer (so every platform agrees), anything else strtod.
double text_to_double(const char* text);

template <class T>
inline T load_value(const unsigned char* p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

template <class T>
inline void store_value(unsigned char* p, T v) {
    std::memcpy(p, &v, sizeof v);
}

// Stores the number [value] into an INT or a DOUBLE at [p] as assignment
// stores it: an INT takes the low 32 bits of the value truncated.
inline double load_int_or_double(const unsigned char* p, uint8_t type) {
    return type == TYPE_INT ? load_value<int32_t>(p) : load_value<double>(p);
}

inline void store_int_or_double(unsigned char* p, uint8_t type, double value) {
    if (type == TYPE_DOUBLE) store_value<double>(p, value);
    else store_value<int32_t>(p, truncate_to_int32(value));
}

// A single STRING (of characters, one dimension): its storage is its first
// dimension, from base.
static_assert(MAX_DIMENSIONS == 3, "one string: only its first dimension");
inline bool is_single_string(const Variable* v) {
    return v->type == TYPE_STRING && v->stride == 1 && v->indexed && v->base && v->dims[1] <= 0 && v->dims[2] <= 0;
}

// storage_end and string_length of any other record.
const unsigned char* storage_end_of_any(const Variable* v);
uint32_t string_length_of_any(const Variable* v);

// One past the last byte of [v]'s storage: base plus the element size (a
// STRING's stride) times every non-zero dimension for an indexed variable,
// data plus the element size otherwise; null without storage.
inline const unsigned char* storage_end(const Variable* v) {
    if (v->data && is_single_string(v)) return v->base + (v->dims[0] > 0 ? static_cast<uint32_t>(v->dims[0]) : 1u);
    return storage_end_of_any(v);
}

// The length of the text at a STRING variable's current element, bounded by
// its current view (view) and by the end of its storage.
inline uint32_t string_length(const Variable* v) {
    if (!v->data || v->view <= 0) return 0;
    if (!is_single_string(v)) return string_length_of_any(v);
    const unsigned char* end = v->base + (v->dims[0] > 0 ? static_cast<uint32_t>(v->dims[0]) : 1u);
    if (end <= v->data) return 0;
    size_t limit = static_cast<size_t>(end - v->data);
    if (static_cast<uint32_t>(v->view) < limit) limit = static_cast<uint32_t>(v->view);
    const void* nul = std::memchr(v->data, 0, limit);
    return static_cast<uint32_t>(nul ? static_cast<const unsigned char*>(nul) - v->data : limit);
}

// Stores [length] bytes of [source] into a STRING element of [capacity]
// bytes: at most capacity - 1 characters and a terminator; a capacity of 1
// takes exactly one character (the terminator of an empty source) and no
// terminator; a capacity below 1 takes nothing. Overlapping texts are safe.
void store_text(unsigned char* destination, int64_t capacity, const char* source, uint32_t length);
