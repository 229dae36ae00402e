// The expression evaluator: numbers, strings, variables, elements, members,
// built-in constants, named values, calls, five levels of binary operators,
// unary minus and parentheses, evaluated from the innermost parentheses out
// on a private 1024-byte copy of the text.
#pragma once

#include "values/results.h"

struct Interpreter;

constexpr int EXPRESSION_TEXT_SIZE = 1024;  // work text, terminator included
constexpr int NUMERIC_TEMPORARIES = 29;
constexpr int STRING_TEMPORARIES = 28;
constexpr int LEVEL_OPERANDS = 15;
constexpr int LEVEL_OPERATORS = 14;

// Evaluates [text]. Returns its value: a number, or a string whose text is
// in SYSTEM_STRING0 (its number then has no meaning). On failure the value
// has none, its number is 0 and the ErrorCode is set. [text] is not changed.
// [stopped] (when given) becomes true when a call inside the expression
// ended the run without an error (its operation returned nothing, or a
// statement could not be allocated). The evaluation then fails with no
// ErrorCode, and the caller ends its statement the same way: it returns
// nothing, so the run stops normally.
ResultValue evaluate_expression(Interpreter* in, const char* text, bool* stopped = nullptr);
