// Argument evaluation: turning one argument of a decoded statement into a
// value, by its kind (literal, name or expression), in every representation
// at once, checked against the fetch mode the operation asks for.
#pragma once

#include <cstdint>

#include "core/interpreter.h"

struct ArgSlot;
struct Interpreter;
struct Statement;
struct Variable;

// Fetch modes beside the type codes 0..19, which demand exactly that type.
constexpr int FETCH_NUMBER = 20;  // any of the eight numeric types
constexpr int FETCH_ANY = 21;     // any type, no check
constexpr int FETCH_WINDOW = 25;  // any type; an integer literal becomes a WINDOW value

// One fetched argument. Cleared at the start of every fetch.
struct ArgValue {
    int32_t int_value;     // as a 32-bit integer (floating values truncated toward zero)
    float float_value;
    double double_value;
    Variable* variable;    // the variable of a name argument
    const char* text;      // STRING text (literal, storage or SYSTEM_STRING0); MEMORY block address
    uint32_t length;       // bytes of [text] that belong to a STRING or MEMORY value (see fetch_arg)
    uint32_t raw;          // first word of a handle-like variable; an integer literal fetched as a window
    unsigned char* data;   // the name argument's current element, for writing back
    int64_t int64_value;
    uint8_t char_value;
    uint8_t type;          // TypeCode of the value
};

// Fetches argument [index] of [st] into [out] in [mode]. Leading blanks and
// tabs of the argument text are skipped; the kind stays as decoding set it.
// Returns [out], or null with the ErrorCode set (56 beyond the argument
// count, 1, 19, 20, 14, or one set while resolving or evaluating). Null with
// ErrorCode 0 means a call inside an expression ended the run: the caller
// returns nothing too. The text of a string literal points into the
// statement's literal buffer of that argument, that of a string expression into
// SYSTEM_STRING0; both stay valid until the next decode or evaluation. A
// decimal literal beyond the signed 64-bit range fails with ErrorCode 1.
//
// [length] bounds the text: a STRING variable's text ends at its first zero
// byte within its current view, a MEMORY block's at its first zero byte
// within its recorded size. A MEMORY word that is not a live block of the
// block table has length 0, and fetched as a string its text is empty: it is
// never read.
ArgValue* fetch_arg(Interpreter* in, ArgValue* out, Statement* st, int index, int mode);

// A number literal of a kept line read once in each way operations read
// one (core/caches.h: kept literals): its text never changes, and neither
// does what it reads as.
struct KeptNumber {
    ArgValue fetched;  // what fetch_arg gives for it in FETCH_ANY
    bool fetches;      // false: that fetch fails (beyond 64 bits)
    int32_t as_int;    // what an assignment stores of it into an INT
    double as_double;  // and into a DOUBLE
};

// kept_number's first use of [slot]: the readings made, in the kept arena.
const KeptNumber* read_kept_number(Interpreter* in, ArgSlot* slot, const char* text);

// The readings of the number literal [text] (blanks before it allowed) kept
// in [slot], the slot of that argument of a kept line: made at the first
// use. Null, nothing kept, without a slot, with the caches off or when
// memory ran out; the ErrorCode stays as it was. In line: every later use
// is a test of the slot.
inline const KeptNumber* kept_number(Interpreter* in, ArgSlot* slot, const char* text) {
    if (!slot || !in->caches) return nullptr;
    if (slot->compiled) return static_cast<const KeptNumber*>(slot->compiled);
    return read_kept_number(in, slot, text);
}

// What fetch_arg gives in FETCH_ANY for an ARG_VALUE argument of [value]:
// the number a call inside an expression passed.
void passed_number(ArgValue* out, double value);
