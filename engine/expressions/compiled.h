// Compiled expressions: an expression text read once into its levels of
// operands and operators, in the order the evaluator of texts takes its
// parenthesis groups, with literals converted and names kept as operand
// texts; evaluating that form gives exactly what evaluating the text gives,
// values, effects and failures alike. A text the compiler does not take
// (one that fails to read, indices holding parentheses, too many groups)
// is declined and always evaluated as text.
#pragma once

#include "values/results.h"

struct Interpreter;
struct Statement;
struct CompiledExpression;

// Compiles [text]; null when it is declined. The result refers to nothing
// of [text]; free it with free_compiled.
CompiledExpression* compile_expression(const char* text);
void free_compiled(CompiledExpression* ce);

// Evaluates [ce] as evaluate_expression evaluates the text it came from.
ResultValue evaluate_compiled(Interpreter* in, const CompiledExpression* ce, bool* stopped = nullptr);

// Evaluates [text] as evaluate_expression does, through the compiled form
// kept in [slot] when there is a slot and the caches are on: compiled at the
// first evaluation, a decline remembered. A slot holds the form of one text:
// another text given with it is evaluated as text.
ResultValue evaluate_in_slot(Interpreter* in, struct ArgSlot* slot, const char* text, bool* stopped);

// Evaluates [text], argument [index] of [st], as evaluate_expression does:
// through the argument's compiled form when the statement keeps slots and
// the caches are on (compiling it at its first evaluation, and remembering
// a decline), else as text.
ResultValue evaluate_argument(Interpreter* in, Statement* st, int index, const char* text, bool* stopped);

// Frees every compiled form the run made (they live until the run state is
// released).
void release_compiled_expressions(Interpreter* in);
