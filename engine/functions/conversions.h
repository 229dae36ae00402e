// Conversions between numbers and text, the picture-driven formatter, and
// two questions about a variable's type. Results go to SYSTEM_STRING0,
// SYSTEM_DOUBLE0 or SYSTEM_INT0.
#pragma once

#include <cstddef>
#include <cstdint>

struct Interpreter;
struct Statement;
struct Variable;

Statement* op_hex(Interpreter* in, Statement* st);                  // 53
Statement* op_val(Interpreter* in, Statement* st);                  // 73
Statement* op_str(Interpreter* in, Statement* st);                  // 80
Statement* op_pointer_target_type(Interpreter* in, Statement* st);  // 213
Statement* op_is_indexed(Interpreter* in, Statement* st);           // 214
Statement* op_format(Interpreter* in, Statement* st);               // 215

// The text of a value that is not a finite number, as the console prints
// it: "nan", "inf" or "-inf"; null for a finite [value].
const char* non_finite_name(double value);
