// Math functions: each takes exactly one number (another count fails with
// ErrorCode 1, not 56) and works on its double value, except the bitwise
// complement, which works on its 32-bit integer value.
#include "functions/math.h"

#include "core/interpreter.h"
#include "core/statement_codes.h"
#include "expressions/arguments.h"
#include "expressions/conversions.h"
#include "expressions/math_kernels.h"
#include "functions/function_args.h"
#include "functions/random.h"
#include "values/symbols.h"

namespace {

// Fetches the one argument of a math function.
bool fetch_only_number(Interpreter* in, Statement* st, ArgValue* v) {
    if (st->arg_count != 1) {
        in->error_code = ERR_MALFORMED;
        return false;
    }
    return fetch_arg(in, v, st, 0, FETCH_NUMBER) != nullptr;
}

// The double value of the one argument, as fetch_only_number gives it: a
// value a call inside an expression passed, and an INT or DOUBLE record its
// name's site still holds, are read directly; anything else is fetched.
bool only_number(Interpreter* in, Statement* st, double* x) {
    if (st->arg_count == 1 && !in->error_code) {
        if (st->kinds[0] == ARG_VALUE) {
            *x = st->values[0];
            return true;
        }
        const Variable* v = st->kinds[0] == ARG_NAME && st->slots ? site_record(in, &st->slots[0]) : nullptr;
        if (v && v->type == TYPE_INT) {
            *x = load_value<int32_t>(v->data);
            return true;
        }
        if (v && v->type == TYPE_DOUBLE) {
            *x = load_value<double>(v->data);
            return true;
        }
    }
    ArgValue value;
    if (!fetch_only_number(in, st, &value)) return false;
    *x = value.double_value;
    return true;
}

// A function of one number that its kernel computes (expressions/math_kernels.h).
Statement* apply(Interpreter* in, Statement* st, uint32_t code) {
    double x = 0;
    if (!only_number(in, st, &x)) return nullptr;
    return double_result(in, st, math_kernel(code)(x));
}

}  // namespace

Statement* op_sin(Interpreter* in, Statement* st) { return apply(in, st, CODE_SIN); }
Statement* op_cos(Interpreter* in, Statement* st) { return apply(in, st, CODE_COS); }
Statement* op_tan(Interpreter* in, Statement* st) { return apply(in, st, CODE_TAN); }
Statement* op_asin(Interpreter* in, Statement* st) { return apply(in, st, CODE_ASIN); }
Statement* op_acos(Interpreter* in, Statement* st) { return apply(in, st, CODE_ACOS); }
Statement* op_atan(Interpreter* in, Statement* st) { return apply(in, st, CODE_ATAN); }
Statement* op_abs(Interpreter* in, Statement* st) { return apply(in, st, CODE_ABS); }
Statement* op_ceil(Interpreter* in, Statement* st) { return apply(in, st, CODE_CEIL); }
Statement* op_floor(Interpreter* in, Statement* st) { return apply(in, st, CODE_FLOOR); }
Statement* op_sqrt(Interpreter* in, Statement* st) { return apply(in, st, CODE_SQRT); }
Statement* op_exp(Interpreter* in, Statement* st) { return apply(in, st, CODE_EXP); }
Statement* op_int32(Interpreter* in, Statement* st) { return apply(in, st, CODE_INT_FUNCTION); }
Statement* op_sinh(Interpreter* in, Statement* st) { return apply(in, st, CODE_SINH); }
Statement* op_cosh(Interpreter* in, Statement* st) { return apply(in, st, CODE_COSH); }
Statement* op_tanh(Interpreter* in, Statement* st) { return apply(in, st, CODE_TANH); }
Statement* op_log(Interpreter* in, Statement* st) { return apply(in, st, CODE_LOG); }
Statement* op_log10(Interpreter* in, Statement* st) { return apply(in, st, CODE_LOG10); }
Statement* op_sign(Interpreter* in, Statement* st) { return apply(in, st, CODE_SIGN); }

Statement* op_random(Interpreter* in, Statement* st) {
    double x = 0;
    if (!only_number(in, st, &x)) return nullptr;
    double r = random_next(&in->random_state);
    return double_result(in, st, r * (1.0 / 32768.0) * x);
}

Statement* op_bit_not(Interpreter* in, Statement* st) {
    ArgValue v;
    if (!fetch_only_number(in, st, &v)) return nullptr;
    return int_result(in, st, ~v.int_value);
}
