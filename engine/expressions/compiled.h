// Compiled expressions: an expression text read once into its levels of
// operands and operators, in the order the evaluator of texts takes its
// parenthesis groups, with literals converted and names kept as operand
// texts; evaluating that form gives exactly what evaluating the text gives,
// values, effects and failures alike. A text the compiler does not take
// (one that fails to read, indices holding parentheses, too many groups)
// is declined and always evaluated as text.
#pragma once

#include "expressions/conversions.h"
#include "expressions/evaluation.h"
#include "expressions/evaluator.h"
#include "values/results.h"
#include "values/symbols.h"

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

// An arithmetic form (one level of numbers and names joined by operators,
// no list) as a quick line reads it: operand k is the number [numbers][k]
// or the name whose site is [sites][k], negated when [negated][k]; the
// operators then apply as [steps], in the order climbing the level applies
// them (left to right by precedence): step i makes value operand_count + i
// from two values before it.
struct ArithmeticStep {
    uint8_t code;   // the operator
    uint8_t left;   // the values it takes
    uint8_t right;
};

constexpr int ARITHMETIC_VALUES = LEVEL_OPERANDS + LEVEL_OPERATORS;

struct ArithmeticForm {
    uint8_t operand_count;
    uint8_t step_count;  // one at least
    bool negations;      // some operand is negated
    ArithmeticStep steps[LEVEL_OPERATORS];
    bool negated[LEVEL_OPERANDS];
    const ArgSlot* sites[LEVEL_OPERANDS];  // null for a number
    const char* names[LEVEL_OPERANDS];     // a name's text, as its site was filled for it
    double numbers[LEVEL_OPERANDS];
};

// The arithmetic form of [ce] (null allowed), or null when it has none.
const ArithmeticForm* arithmetic_form(const CompiledExpression* ce);

// apply_operator, with the operators of most lines here without a call.
// Tests in a row rather than a switch: the lines of a loop take turns with
// their operators, and a jump through a table to another place each time is
// one the processor mispredicts.
inline double apply_common_operator(uint8_t code, double a, double b, uint8_t* error) {
    if (code == evaluation::OP_ADD) return a + b;
    if (code == evaluation::OP_SUB) return a - b;
    if (code == evaluation::OP_MUL) return a * b;
    if (code == evaluation::OP_LT) return a < b ? 1 : 0;
    if (code == evaluation::OP_GT) return a > b ? 1 : 0;
    if (code == evaluation::OP_LE) return a <= b ? 1 : 0;
    if (code == evaluation::OP_GE) return a >= b ? 1 : 0;
    if (code == evaluation::OP_EQ) return a == b ? 1 : 0;
    return evaluation::apply_operator(code, a, b, error);
}

// The value the operators of [f] give over the operand values [v]
// (negations applied), which has room for ARITHMETIC_VALUES; [error] gets
// the first operator's failure.
inline __attribute__((always_inline)) double apply_steps(const ArithmeticForm* f, double* v, uint8_t* error) {
    const ArithmeticStep* step = f->steps;
    if (f->step_count == 1) return apply_common_operator(step->code, v[0], v[1], error);
    double* out = v + f->operand_count;
    for (int i = 0; i < f->step_count; ++i, ++step) {
        out[i] = apply_common_operator(step->code, v[step->left], v[step->right], error);
        if (*error) return 0;
    }
    return out[f->step_count - 1];
}

// The value of the arithmetic form [f] when every name in it is a site still
// valid (site_record) on an INT or DOUBLE record and no operator fails:
// evaluating it then has no effect but its value. False otherwise, with
// nothing done: evaluated in full, it gives what it gives, failure and all.
inline __attribute__((always_inline)) bool pure_operand(const Interpreter* in, const ArithmeticForm* f, int k, double* value) {
    const ArgSlot* site = f->sites[k];
    if (!site) {
        *value = f->numbers[k];
        return true;
    }
    const Variable* var = site_record(in, site);
    // An element of one index is positioned as its lookup positions it; a
    // full evaluation after a decline positions it again the same way.
    if (!var) var = site_element(in, f->names[k], const_cast<ArgSlot*>(site));
    if (!var) return false;
    if (var->type == TYPE_INT) *value = load_value<int32_t>(var->data);
    else if (var->type == TYPE_DOUBLE) *value = load_value<double>(var->data);
    else return false;
    return true;
}

inline __attribute__((always_inline)) bool pure_arithmetic_value(const Interpreter* in, const ArithmeticForm* f, double* value) {
    uint8_t error = 0;
    if (f->step_count == 1 && !f->negations) {
        // One operator between two operands: the most common expression.
        double a, b;
        if (!pure_operand(in, f, 0, &a) || !pure_operand(in, f, 1, &b)) return false;
        *value = apply_common_operator(f->steps[0].code, a, b, &error);
        return error == 0;
    }
    double v[ARITHMETIC_VALUES];
    for (int k = 0; k < f->operand_count; ++k)
        if (!pure_operand(in, f, k, &v[k])) return false;
    if (f->negations)
        for (int k = 0; k < f->operand_count; ++k)
            if (f->negated[k]) v[k] = -v[k];
    *value = apply_steps(f, v, &error);
    return error == 0;
}
