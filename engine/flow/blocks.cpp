// Not yet built: every operation here runs as the no-operation.
#include "flow/blocks.h"
#include "core/interpreter.h"

Statement* op_if(Interpreter*, Statement* st) { return st; }
Statement* op_else(Interpreter*, Statement* st) { return st; }
Statement* op_while(Interpreter*, Statement* st) { return st; }
Statement* op_wend(Interpreter*, Statement* st) { return st; }
Statement* op_repeat(Interpreter*, Statement* st) { return st; }
Statement* op_until(Interpreter*, Statement* st) { return st; }
Statement* op_select(Interpreter*, Statement* st) { return st; }
Statement* op_case(Interpreter*, Statement* st) { return st; }
Statement* op_end_select(Interpreter*, Statement* st) { return st; }
Statement* op_for(Interpreter*, Statement* st) { return st; }
Statement* op_next(Interpreter*, Statement* st) { return st; }
