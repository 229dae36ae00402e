// Calls inside expressions: a function token or routine name followed by the
// temporaries of its evaluated arguments becomes a Statement that runs
// through the operation table; its value is picked up from the system
// variable of its result type.
#pragma once

#include <cstdint>

struct Interpreter;
struct Statement;
struct Variable;
struct ExpressionTemporaries;

// The picked-up value of a finished call.
struct CallValue {
    bool has_value;   // false for a result type without a system variable (99)
    bool is_string;   // result type 0: the text is in SYSTEM_STRING0
    double number;
};

// Reads the value that an operation recorded under [result_type]: 0 the text
// of SYSTEM_STRING0, 2 and 19 SYSTEM_INT0, 3 SYSTEM_FLOAT0, 14
// SYSTEM_DOUBLE0, 16 SYSTEM_POINTER0 (signed 32-bit), 17 and 18 SYSTEM_INT64
// (signed 64-bit); anything else has no value.
CallValue pick_up_result(Interpreter* in, int32_t result_type);

// Fills [st] for the call whose function token (0xFF and two code bytes, or
// a routine name) starts at [token] and whose argument marker pairs start at
// [markers], taking the values from [temps]. Numbers become decimal or
// "%.16f" texts, strings quoted texts (cut to 253 characters), names their
// text (an expression when it starts with a minus sign), empty parentheses
// no argument. A routine name is argument 0 (code 44, or 120 when foreign).
// Returns the bytes the marker pairs occupy, or 0 with the ErrorCode set (1
// when the name is not a routine, or as set by the lookup).
int build_call(Interpreter* in, const char* token, const char* markers,
               const ExpressionTemporaries* temps, Statement* st);
