// Results: the one path by which a value comes back from an operation or an
// expression. An operation leaves its value in the system variable of its
// result type and records the type in its statement; an expression leaves a
// string in SYSTEM_STRING0 and returns a ResultValue saying so. Every
// reader picks a value up here, by the one table below.
#pragma once

#include <cstdint>

struct Interpreter;
struct Statement;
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

// Characters a string result holds: SYSTEM_STRING0 has 65536 bytes.
constexpr uint32_t STRING_RESULT_MAX = 65535;

// Store a result in its system variable, record its type in [st] and
// return [st]; null with ErrorCode 2 when the system variable is missing. A
// string is cut to STRING_RESULT_MAX characters and copied forward, so a
// text taken from SYSTEM_STRING0 itself is correct.
Statement* string_result(Interpreter* in, Statement* st, const char* text, uint32_t length);
Statement* int_result(Interpreter* in, Statement* st, int32_t value);
Statement* float_result(Interpreter* in, Statement* st, float value);
Statement* double_result(Interpreter* in, Statement* st, double value);

// SYSTEM_STRING0's text reset to its whole capacity, with the characters a
// result may have in [room]; null when there is none.
unsigned char* string_result_buffer(Interpreter* in, uint32_t* room);

// Reads the value that an operation recorded under [result_type] from its
// system variable: 0 the text of SYSTEM_STRING0, 2 and 19 signed 32-bit, 3
// FLOAT, 14 DOUBLE, 16 signed 32-bit, 17 and 18 signed 64-bit; anything else
// has no value.
ResultValue pick_up_result(Interpreter* in, int32_t result_type);
