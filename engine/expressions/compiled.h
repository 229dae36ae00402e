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
// operators apply in [order] (an operand's index, or ORDER_OPERATOR with
// the operator's code), left to right by precedence.
constexpr uint8_t ORDER_OPERATOR = 0x80;

struct ArithmeticForm {
    uint8_t operand_count;
    uint8_t order_count;
    bool negations;  // some operand is negated
    uint8_t order[LEVEL_OPERANDS + LEVEL_OPERATORS];
    bool negated[LEVEL_OPERANDS];
    const ArgSlot* sites[LEVEL_OPERANDS];  // null for a number
    double numbers[LEVEL_OPERANDS];
};

// The arithmetic form of [ce] (null allowed), or null when it has none.
const ArithmeticForm* arithmetic_form(const CompiledExpression* ce);

// apply_operator, with the operators of most lines here without a call.
inline double apply_common_operator(uint8_t code, double a, double b, uint8_t* error) {
    switch (code) {
        case evaluation::OP_ADD: return a + b;
        case evaluation::OP_SUB: return a - b;
        case evaluation::OP_MUL: return a * b;
        case evaluation::OP_LT: return a < b ? 1 : 0;
        case evaluation::OP_GT: return a > b ? 1 : 0;
        case evaluation::OP_LE: return a <= b ? 1 : 0;
        case evaluation::OP_GE: return a >= b ? 1 : 0;
        case evaluation::OP_EQ: return a == b ? 1 : 0;
        default: return evaluation::apply_operator(code, a, b, error);
    }
}

// The value the operators of [f] give over the operand values [v]
// (negations applied); [error] gets an operator's failure.
inline double apply_order(const ArithmeticForm* f, const double* v, uint8_t* error) {
    if (f->order_count == 3)  // one operator between two operands: the most common expression
        return apply_common_operator(static_cast<uint8_t>(f->order[2] & ~ORDER_OPERATOR), v[0], v[1], error);
    double stack[LEVEL_OPERANDS];
    stack[0] = 0;
    int depth = 0;
    for (int i = 0; i < f->order_count; ++i) {
        uint8_t item = f->order[i];
        if (!(item & ORDER_OPERATOR)) {
            stack[depth++] = v[item];
            continue;
        }
        double right = stack[--depth];
        double& left = stack[depth - 1];
        left = apply_common_operator(static_cast<uint8_t>(item & ~ORDER_OPERATOR), left, right, error);
        if (*error) return 0;
    }
    return stack[0];
}

// The value of the arithmetic form [f] when every name in it is a site still
// valid (site_record) on an INT or DOUBLE record and no operator fails:
// evaluating it then has no effect but its value. False otherwise, with
// nothing done: evaluated in full, it gives what it gives, failure and all.
inline bool pure_arithmetic_value(const Interpreter* in, const ArithmeticForm* f, double* value) {
    double v[LEVEL_OPERANDS];
    for (int k = 0; k < f->operand_count; ++k) {
        const ArgSlot* site = f->sites[k];
        if (!site) {
            v[k] = f->numbers[k];
            continue;
        }
        const Variable* var = site_record(in, site);
        if (!var) return false;
        if (var->type == TYPE_INT) v[k] = load_value<int32_t>(var->data);
        else if (var->type == TYPE_DOUBLE) v[k] = load_value<double>(var->data);
        else return false;
    }
    if (f->negations)
        for (int k = 0; k < f->operand_count; ++k)
            if (f->negated[k]) v[k] = -v[k];
    uint8_t error = 0;
    *value = apply_order(f, v, &error);
    return error == 0;
}
