// Not yet built: every operation here runs as the no-operation.
#include "flow/subroutines.h"
#include "core/interpreter.h"

Statement* op_label(Interpreter*, Statement* st) { return st; }
Statement* op_goto(Interpreter*, Statement* st) { return st; }
Statement* op_end(Interpreter*, Statement* st) { return st; }
Statement* op_call(Interpreter*, Statement* st) { return st; }
Statement* op_return(Interpreter*, Statement* st) { return st; }
