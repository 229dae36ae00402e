// Not yet built: every operation here runs as the no-operation.
#include "flow/routines.h"
#include "core/interpreter.h"

Statement* op_declare_routine(Interpreter*, Statement* st) { return st; }
Statement* op_call_foreign(Interpreter*, Statement* st) { return st; }
Statement* op_free_library(Interpreter*, Statement* st) { return st; }
