// Results: the one path by which a value comes back from an operation or an
// expression. An operation leaves its value in the system variable of its
// result type and records the type in its statement; an expression leaves a
// string in SYSTEM_STRING0 and returns a ResultValue saying so. Every
// reader picks a value up here, by the one table below.
#pragma once

#include <cstdint>

struct Interpreter;
struct Variable;

// A value handed back: a number, or a string whose text is in SYSTEM_STRING0.
struct ResultValue {
    bool has_value;  // false: nothing to pick up (result type 99, a failed evaluation)
    bool is_string;  // the text is in SYSTEM_STRING0
    double number;   // the value when it is no string
};

// The system variable that holds a result of [result_type]: 0 SYSTEM_STRING0,
// 2 and 19 SYSTEM_INT0, 3 SYSTEM_FLOAT0, 14 SYSTEM_DOUBLE0, 16
// SYSTEM_POINTER0, 17 and 18 SYSTEM_INT64; null for any other value.
Variable* result_variable(Interpreter* in, int32_t result_type);

// Reads the value that an operation recorded under [result_type] from its
// system variable: 0 the text of SYSTEM_STRING0, 2 and 19 signed 32-bit, 3
// FLOAT, 14 DOUBLE, 16 signed 32-bit, 17 and 18 signed 64-bit; anything else
// has no value.
ResultValue pick_up_result(Interpreter* in, int32_t result_type);
