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
#include "expressions/math_kernels.h"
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
//
// The same form stands for an expression of calls of math functions
// (math_kernels.h) over such levels, SQR(x * x + y * y) or SIN(k) * 2 + 1
// ([calls]): a step STEP_CALL makes the value the call of statement code
// [right] gives for value [left], by its kernel [kernels][i] (negated for
// STEP_CALL_NEGATED), after the steps of its argument and before those of
// the level it stands in. The operands are then the numbers and names of
// every level, in the order the levels are evaluated; a name standing alone
// as an argument is the call's own argument site, which its operation reads.
struct ArithmeticStep {
    uint8_t code;   // the operator, or a STEP_CALL code
    uint8_t left;   // the values it takes
    uint8_t right;  // STEP_CALL: the function's statement code
};

constexpr uint8_t STEP_CALL = 0x40;
constexpr uint8_t STEP_CALL_NEGATED = 0x41;
constexpr uint8_t STEP_NEGATE = 0x42;  // a form of levels: the value [left], negated

// The same form stands for an expression of levels of numbers and names
// joined by operators, each inner level (a parenthesis group) one value of
// the level it stands in ([stage_count] levels, in the order the evaluator
// evaluates them). The operands are those of every level in that order;
// level s reads its operands up to [stages][s].operands_end, then applies
// its steps up to [stages][s].steps_end (a group standing negated is a
// STEP_NEGATE of its value), so that its elements are positioned and its
// operators fail exactly where the evaluator's would. A level alone whose
// elements have indices that are expressions is such a form of one level.
struct ArithmeticStage {
    uint8_t operands_end;
    uint8_t steps_end;
};

constexpr int ARITHMETIC_VALUES = LEVEL_OPERANDS + LEVEL_OPERATORS;

struct ArithmeticForm {
    uint8_t operand_count;  // none in a form with calls: [call_operands]
    uint8_t step_count;     // one at least
    bool negations;         // some operand is negated, or some step is a call
    bool calls;             // some step is a call, or it is a form of levels: read by pure_call_value
    ArithmeticStep steps[LEVEL_OPERATORS];
    bool negated[LEVEL_OPERANDS];
    const ArgSlot* sites[LEVEL_OPERANDS];  // null for a number
    const char* names[LEVEL_OPERANDS];     // a name's text, as its site was filled for it
    double numbers[LEVEL_OPERANDS];
    MathKernel kernels[LEVEL_OPERATORS];   // by step, for a call
    uint8_t call_operands;                 // a form with calls or levels: its operands ([operand_count] 0)
    uint8_t stage_count;                   // a form of levels: its levels; 0 for any other
    ArithmeticStage stages[LEVEL_OPERATORS];
};

// The arithmetic form of [ce] (null allowed), or null when it has none.
const ArithmeticForm* arithmetic_form(const CompiledExpression* ce);

// The string form of [ce] (expressions/string_form.h), or null when it has none.
struct StringForm* string_form_of(CompiledExpression* ce);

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
        // A division in line as well, in forms of several steps: the 32-bit
        // Windows build hands a call's double back through the x87 unit, a
        // store and a load between the units on the division's path.
        double a = v[step->left], b = v[step->right];
        out[i] = step->code == evaluation::OP_DIV ? evaluation::divide(a, b, error)
                                                  : apply_common_operator(step->code, a, b, error);
        if (*error) return 0;
    }
    return out[f->step_count - 1];
}

// site_element for an element whose one index is an expression with an
// arithmetic form of its own: the index that form gives while its sites
// hold, truncated as a lookup truncates it, within range; the record
// positioned there as the lookup positions it, after whatever the index's
// own elements were put on. Null with nothing done but those otherwise.
__attribute__((noinline)) Variable* computed_element(const Interpreter* in, const char* text, ArgSlot* site);

// The record operand [k] of [f] names when its site still holds it (an
// element of one index positioned as its lookup positions it; a full
// evaluation after a decline positions it again the same way), else null.
// An element whose index is an expression is left to a form of levels
// (pure_levels_value), which reads its index through computed_element.
inline __attribute__((always_inline)) const Variable* operand_record(const Interpreter* in, const ArithmeticForm* f,
                                                                     int k) {
    const ArgSlot* site = f->sites[k];
    const Variable* var = site_record(in, site);
    return var ? var : site_element(in, f->names[k], const_cast<ArgSlot*>(site));
}

// The number an INT or a DOUBLE record holds; false for any other type.
inline __attribute__((always_inline)) bool record_number(const Variable* var, double* value) {
    if (var->type == TYPE_INT) *value = load_value<int32_t>(var->data);
    else if (var->type == TYPE_DOUBLE) *value = load_value<double>(var->data);
    else return false;
    return true;
}

// The number operand [k] of [f] stands for, when it is a number or an INT or
// DOUBLE record its site holds.
inline __attribute__((always_inline)) bool pure_operand(const Interpreter* in, const ArithmeticForm* f, int k, double* value) {
    if (!f->sites[k]) {
        *value = f->numbers[k];
        return true;
    }
    const Variable* var = operand_record(in, f, k);
    return var && record_number(var, value);
}

// pure_arithmetic_value for a form with calls (and, handed on to
// pure_levels_value, for a form of levels): its value and, besides it,
// the one effect its calls have, the value of the last in SYSTEM_DOUBLE0,
// which running it again repeats. With the caches on only, and only while
// every function's operation is the engine's own.
__attribute__((noinline)) bool pure_call_value(const Interpreter* in, const ArithmeticForm* f, double* value);

// pure_arithmetic_value for a form of levels: level by level, each one's
// operands read, then its steps applied.
__attribute__((noinline)) bool pure_levels_value(const Interpreter* in, const ArithmeticForm* f, double* value);

// The number of [var], an INT or a DOUBLE, negated when [negated], when it
// is not on the storage of [kept], SYSTEM_DOUBLE0: evaluated in full, a name
// read after a call would read what the call left there.
inline __attribute__((always_inline)) bool number_apart(const Variable* var, bool negated, const unsigned char* kept,
                                                        double* value) {
    if (!record_number(var, value)) return false;
    uint32_t size = var->type == TYPE_INT ? sizeof(int32_t) : sizeof(double);
    if (var->data < kept + sizeof(double) && kept < var->data + size) return false;
    if (negated) *value = -*value;
    return true;
}

// The number operand [k] of [f] stands for, as pure_operand gives it, when
// it is not on the storage of [kept] (number_apart).
inline __attribute__((always_inline)) bool call_operand(const Interpreter* in, const ArithmeticForm* f, int k,
                                                        const unsigned char* kept, double* value) {
    if (!f->sites[k]) {
        *value = f->negated[k] ? -f->numbers[k] : f->numbers[k];
        return true;
    }
    const Variable* var = operand_record(in, f, k);
    return var && number_apart(var, f->negated[k], kept, value);
}

// pure_call_value for a form that is one call of one number or name
// (SIN(k)), its operand's record given when its holder knows it ([operand];
// null: through the form's site). In line where it is used.
inline __attribute__((always_inline)) bool lone_call_value(const Interpreter* in, const ArithmeticForm* f,
                                                           const Variable* operand, double* value) {
    Variable* result = in->system_double0;
    if (!in->caches || in->error_code || !result || !result->data) return false;
    unsigned char* kept = result->data;
    const ArithmeticStep* step = f->steps;
    double x;
    if (operand ? !number_apart(operand, f->negated[0], kept, &x) : !call_operand(in, f, 0, kept, &x)) return false;
    if (in->handlers[step->right] != operation_table[step->right]) return false;
    double y = f->kernels[0](x);
    store_value<double>(kept, y);
    *value = step->code == STEP_CALL_NEGATED ? -y : y;
    return true;
}

// pure_arithmetic_value for a form of more than one operator, a negation or
// a call.
__attribute__((noinline)) inline bool pure_arithmetic_steps(const Interpreter* in, const ArithmeticForm* f, double* value) {
    double v[ARITHMETIC_VALUES];
    for (int k = 0; k < f->operand_count; ++k)
        if (!pure_operand(in, f, k, &v[k])) return false;
    if (f->negations) {
        // Off the way of the plain forms, which have no calls.
        if (f->calls) return pure_call_value(in, f, value);
        for (int k = 0; k < f->operand_count; ++k)
            if (f->negated[k]) v[k] = -v[k];
    }
    uint8_t error = 0;
    *value = apply_steps(f, v, &error);
    return error == 0;
}

// The value of the arithmetic form [f] when every name in it is a site still
// valid (site_record) on an INT or DOUBLE record and no operator fails:
// evaluating it then has no effect but its value (and a form with calls the
// one of pure_call_value). False otherwise, with nothing done: evaluated in
// full, it gives what it gives, failure and all. In line where it is used:
// one operator between two operands is most lines of a loop.
inline __attribute__((always_inline)) bool pure_arithmetic_value(const Interpreter* in, const ArithmeticForm* f,
                                                                 double* value) {
    if (f->step_count != 1 || f->negations) return pure_arithmetic_steps(in, f, value);
    double a, b;
    if (!pure_operand(in, f, 0, &a) || !pure_operand(in, f, 1, &b)) return false;
    uint8_t error = 0;
    *value = apply_common_operator(f->steps[0].code, a, b, &error);
    return error == 0;
}
