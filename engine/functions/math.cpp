// Math functions: each takes exactly one number (another count fails with
// ErrorCode 1, not 56) and works on its double value, except the bitwise
// complement, which works on its 32-bit integer value.
#include "functions/math.h"

#include <cmath>

#include "core/interpreter.h"
#include "expressions/arguments.h"
#include "expressions/conversions.h"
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

template <double (*F)(double)>
Statement* apply(Interpreter* in, Statement* st) {
    double x = 0;
    if (!only_number(in, st, &x)) return nullptr;
    return double_result(in, st, F(x));
}

double sign_of(double x) { return x > 0 ? 1.0 : (x == 0 || std::isnan(x) ? 0.0 : -1.0); }
double int32_of(double x) { return truncate_to_int32(x); }

double call_sin(double x) { return std::sin(x); }
double call_cos(double x) { return std::cos(x); }
double call_tan(double x) { return std::tan(x); }
double call_asin(double x) { return std::asin(x); }
double call_acos(double x) { return std::acos(x); }
double call_atan(double x) { return std::atan(x); }
double call_fabs(double x) { return std::fabs(x); }
double call_ceil(double x) { return std::ceil(x); }
double call_floor(double x) { return std::floor(x); }
double call_sqrt(double x) { return std::sqrt(x); }
double call_exp(double x) { return std::exp(x); }
double call_sinh(double x) { return std::sinh(x); }
double call_cosh(double x) { return std::cosh(x); }
double call_tanh(double x) { return std::tanh(x); }
double call_log(double x) { return std::log(x); }
double call_log10(double x) { return std::log10(x); }

}  // namespace

Statement* op_sin(Interpreter* in, Statement* st) { return apply<call_sin>(in, st); }
Statement* op_cos(Interpreter* in, Statement* st) { return apply<call_cos>(in, st); }
Statement* op_tan(Interpreter* in, Statement* st) { return apply<call_tan>(in, st); }
Statement* op_asin(Interpreter* in, Statement* st) { return apply<call_asin>(in, st); }
Statement* op_acos(Interpreter* in, Statement* st) { return apply<call_acos>(in, st); }
Statement* op_atan(Interpreter* in, Statement* st) { return apply<call_atan>(in, st); }
Statement* op_abs(Interpreter* in, Statement* st) { return apply<call_fabs>(in, st); }
Statement* op_ceil(Interpreter* in, Statement* st) { return apply<call_ceil>(in, st); }
Statement* op_floor(Interpreter* in, Statement* st) { return apply<call_floor>(in, st); }
Statement* op_sqrt(Interpreter* in, Statement* st) { return apply<call_sqrt>(in, st); }
Statement* op_exp(Interpreter* in, Statement* st) { return apply<call_exp>(in, st); }
Statement* op_int32(Interpreter* in, Statement* st) { return apply<int32_of>(in, st); }
Statement* op_sinh(Interpreter* in, Statement* st) { return apply<call_sinh>(in, st); }
Statement* op_cosh(Interpreter* in, Statement* st) { return apply<call_cosh>(in, st); }
Statement* op_tanh(Interpreter* in, Statement* st) { return apply<call_tanh>(in, st); }
Statement* op_log(Interpreter* in, Statement* st) { return apply<call_log>(in, st); }
Statement* op_log10(Interpreter* in, Statement* st) { return apply<call_log10>(in, st); }
Statement* op_sign(Interpreter* in, Statement* st) { return apply<sign_of>(in, st); }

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
