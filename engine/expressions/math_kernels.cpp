// Math kernels: see expressions/math_kernels.h.
#include "expressions/math_kernels.h"

#include <math.h>

#include "core/statement_codes.h"
#include "expressions/conversions.h"

namespace {

// The argument truncated toward zero, its low 32 bits, as a double.
double int32_of(double x) { return truncate_to_int32(x); }

// 1 above 0, -1 below, 0 for 0 and NaN.
double sign_of(double x) { return x > 0 ? 1.0 : (x == 0 || isnan(x) ? 0.0 : -1.0); }

}  // namespace

MathKernel math_kernel(uint32_t code) {
    // The library's own functions, called through their addresses: the same
    // code for the operation and for the compiled form.
    switch (code) {
        case CODE_SIN: return ::sin;
        case CODE_COS: return ::cos;
        case CODE_TAN: return ::tan;
        case CODE_ASIN: return ::asin;
        case CODE_ACOS: return ::acos;
        case CODE_ATAN: return ::atan;
        case CODE_ABS: return ::fabs;
        case CODE_CEIL: return ::ceil;
        case CODE_FLOOR: return ::floor;
        case CODE_SQRT: return ::sqrt;
        case CODE_EXP: return ::exp;
        case CODE_INT_FUNCTION: return int32_of;
        case CODE_SINH: return ::sinh;
        case CODE_COSH: return ::cosh;
        case CODE_TANH: return ::tanh;
        case CODE_LOG: return ::log;
        case CODE_LOG10: return ::log10;
        case CODE_SIGN: return sign_of;
        default: return nullptr;
    }
}
