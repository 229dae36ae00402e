// Calls inside expressions: a function token or routine name followed by the
// temporaries of its evaluated arguments becomes a Statement that runs
// through the operation table; its value is picked up from the system
// variable of its result type.
#pragma once

#include <cstdint>

struct Interpreter;
struct Statement;
struct Variable;

// The picked-up value of a finished call.
struct CallValue {
    bool has_value;   // false for a result type without a system variable (99)
    bool is_string;   // result type 0: the text is in SYSTEM_STRING0
    double number;
};

// Reads the value that an operation recorded under [result_type].
CallValue pick_up_result(Interpreter* in, int32_t result_type);
