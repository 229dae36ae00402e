// Block statements: IF / ELSE / END IF, WHILE / WEND, REPEAT / UNTIL,
// SELECT / CASE / CASE ELSE / END SELECT and FOR / NEXT. Partners are found
// by scanning the line table forward and counting nesting by statement code.
#pragma once

#include "core/statement_codes.h"

struct Interpreter;
struct Statement;

// Whether a condition's value holds: anything but zero and NaN.
inline bool is_true(double value) { return value == value && value != 0.0; }

// The three-byte THEN and ELSE markers inside a single-line IF.
constexpr StatementToken THEN_MARKER = statement_token(CODE_THEN);
constexpr StatementToken ELSE_MARKER = statement_token(CODE_ELSE);

Statement* op_if(Interpreter* in, Statement* st);          // 6
Statement* op_else(Interpreter* in, Statement* st);        // 55
Statement* op_while(Interpreter* in, Statement* st);       // 4
Statement* op_wend(Interpreter* in, Statement* st);        // 5
Statement* op_repeat(Interpreter* in, Statement* st);      // 78
Statement* op_until(Interpreter* in, Statement* st);       // 79
Statement* op_select(Interpreter* in, Statement* st);      // 41
Statement* op_case(Interpreter* in, Statement* st);        // 42 and 52
Statement* op_end_select(Interpreter* in, Statement* st);  // 43
Statement* op_for(Interpreter* in, Statement* st);         // 2
Statement* op_next(Interpreter* in, Statement* st);        // 3
