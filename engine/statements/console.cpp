// Not yet built: every operation here runs as the no-operation.
#include "statements/console.h"
#include "core/interpreter.h"

Statement* op_print(Interpreter*, Statement* st) { return st; }
Statement* op_input(Interpreter*, Statement* st) { return st; }
Statement* op_set_cursor(Interpreter*, Statement* st) { return st; }
Statement* op_set_decimals(Interpreter*, Statement* st) { return st; }
Statement* op_read_key(Interpreter*, Statement* st) { return st; }
Statement* op_clear_screen(Interpreter*, Statement* st) { return st; }
Statement* op_set_color(Interpreter*, Statement* st) { return st; }
Statement* op_key_state(Interpreter*, Statement* st) { return st; }
