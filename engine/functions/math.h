// Math functions of one number (trigonometric, hyperbolic, exponential and
// logarithmic, rounding, sign, truncation to 32 bits, bitwise complement)
// and the random function on the engine's own generator. NaN and the
// infinities are ordinary results; none of these reports an error for a
// value.
#pragma once

struct Interpreter;
struct Statement;

Statement* op_sin(Interpreter* in, Statement* st);      // 95
Statement* op_cos(Interpreter* in, Statement* st);      // 96
Statement* op_tan(Interpreter* in, Statement* st);      // 97
Statement* op_asin(Interpreter* in, Statement* st);     // 98
Statement* op_acos(Interpreter* in, Statement* st);     // 99
Statement* op_atan(Interpreter* in, Statement* st);     // 100
Statement* op_abs(Interpreter* in, Statement* st);      // 101
Statement* op_ceil(Interpreter* in, Statement* st);     // 102
Statement* op_floor(Interpreter* in, Statement* st);    // 103
Statement* op_sqrt(Interpreter* in, Statement* st);     // 104
Statement* op_exp(Interpreter* in, Statement* st);      // 105
Statement* op_random(Interpreter* in, Statement* st);   // 106
Statement* op_int32(Interpreter* in, Statement* st);    // 107
Statement* op_sinh(Interpreter* in, Statement* st);     // 108
Statement* op_cosh(Interpreter* in, Statement* st);     // 109
Statement* op_tanh(Interpreter* in, Statement* st);     // 110
Statement* op_log(Interpreter* in, Statement* st);      // 111
Statement* op_log10(Interpreter* in, Statement* st);    // 112
Statement* op_sign(Interpreter* in, Statement* st);     // 113
Statement* op_bit_not(Interpreter* in, Statement* st);  // 154
