// Not yet built.
#include "core/interpreter.h"

const int32_t constant_table[CONSTANT_COUNT] = {};
