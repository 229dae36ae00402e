// The numbers the math functions of one number compute, by statement code:
// the one place they are written, shared by their operations
// (functions/math.cpp) and by compiled expressions, which compute a call of
// one of them without building its statement (expressions/compiled.cpp).
#pragma once

#include <cstdint>

using MathKernel = double (*)(double);

double math_sin(double x);
double math_cos(double x);
double math_tan(double x);
double math_asin(double x);
double math_acos(double x);
double math_atan(double x);
double math_abs(double x);
double math_ceil(double x);
double math_floor(double x);
double math_sqrt(double x);
double math_exp(double x);
double math_int32(double x);  // truncated toward zero, its low 32 bits, as a double
double math_sinh(double x);
double math_cosh(double x);
double math_tanh(double x);
double math_log(double x);
double math_log10(double x);
double math_sign(double x);  // 1, -1, or 0 for 0 and NaN

// The kernel of the function of statement [code] when its operation does
// nothing but fetch one number, compute the kernel and leave its value in
// SYSTEM_DOUBLE0; null for every other code (the random function draws from
// the generator, the bitwise complement gives an INT).
MathKernel math_kernel(uint32_t code);

