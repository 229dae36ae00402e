// Not yet built.
#include "values/symbols.h"
#include "core/interpreter.h"

void release_variables(Interpreter*, Variable*, bool) {}
