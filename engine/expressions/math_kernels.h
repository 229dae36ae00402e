// The numbers the math functions of one number compute, by statement code:
// the one place they are chosen, shared by their operations
// (functions/math.cpp) and by compiled expressions, which compute a call of
// one of them without building its statement (expressions/compiled.cpp).
#pragma once

#include <cstdint>

using MathKernel = double (*)(double);

// The kernel of the function of statement [code] when its operation does
// nothing but fetch one number, compute the kernel and leave its value in
// SYSTEM_DOUBLE0: the standard library's function (sin, cos, tan, asin, acos,
// atan, fabs, ceil, floor, sqrt, exp, sinh, cosh, tanh, log, log10), the
// truncation to 32 bits or the sign. Null for every other code (the random
// function draws from the generator, the bitwise complement gives an INT).
MathKernel math_kernel(uint32_t code);
