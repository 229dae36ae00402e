// Not yet built.
#include "expressions/calls.h"
#include "core/interpreter.h"

CallValue pick_up_result(Interpreter*, int32_t) { return CallValue{}; }
