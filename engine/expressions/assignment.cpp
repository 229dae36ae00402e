// Not yet built: every operation here runs as the no-operation.
#include "expressions/assignment.h"
#include "core/interpreter.h"

Statement* op_assign(Interpreter*, Statement* st) { return st; }
bool copy_record(Interpreter*, Variable*, Variable*) { return true; }
