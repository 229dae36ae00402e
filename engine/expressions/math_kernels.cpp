// Math kernels: see expressions/math_kernels.h.
#include "expressions/math_kernels.h"

#include <cmath>

#include "core/statement_codes.h"
#include "expressions/conversions.h"

double math_sin(double x) { return std::sin(x); }
double math_cos(double x) { return std::cos(x); }
double math_tan(double x) { return std::tan(x); }
double math_asin(double x) { return std::asin(x); }
double math_acos(double x) { return std::acos(x); }
double math_atan(double x) { return std::atan(x); }
double math_abs(double x) { return std::fabs(x); }
double math_ceil(double x) { return std::ceil(x); }
double math_floor(double x) { return std::floor(x); }
double math_sqrt(double x) { return std::sqrt(x); }
double math_exp(double x) { return std::exp(x); }
double math_int32(double x) { return truncate_to_int32(x); }
double math_sinh(double x) { return std::sinh(x); }
double math_cosh(double x) { return std::cosh(x); }
double math_tanh(double x) { return std::tanh(x); }
double math_log(double x) { return std::log(x); }
double math_log10(double x) { return std::log10(x); }
double math_sign(double x) { return x > 0 ? 1.0 : (x == 0 || std::isnan(x) ? 0.0 : -1.0); }

MathKernel math_kernel(uint32_t code) {
    switch (code) {
        case CODE_SIN: return math_sin;
        case CODE_COS: return math_cos;
        case CODE_TAN: return math_tan;
        case CODE_ASIN: return math_asin;
        case CODE_ACOS: return math_acos;
        case CODE_ATAN: return math_atan;
        case CODE_ABS: return math_abs;
        case CODE_CEIL: return math_ceil;
        case CODE_FLOOR: return math_floor;
        case CODE_SQRT: return math_sqrt;
        case CODE_EXP: return math_exp;
        case CODE_INT_FUNCTION: return math_int32;
        case CODE_SINH: return math_sinh;
        case CODE_COSH: return math_cosh;
        case CODE_TANH: return math_tanh;
        case CODE_LOG: return math_log;
        case CODE_LOG10: return math_log10;
        case CODE_SIGN: return math_sign;
        default: return nullptr;
    }
}
