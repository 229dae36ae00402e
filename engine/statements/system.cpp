// Not yet built: every operation here runs as the no-operation.
#include "statements/system.h"
#include "core/interpreter.h"

Statement* op_set_implicit_declare(Interpreter*, Statement* st) { return st; }
