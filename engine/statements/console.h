// Console operations: printing lines, reading lines into variables, polling
// keys and key states, clearing the screen, placing the cursor, choosing
// colours and the number of printed decimals.
#pragma once

struct Interpreter;
struct Statement;

Statement* op_print(Interpreter* in, Statement* st);         // 0
Statement* op_input(Interpreter* in, Statement* st);         // 1
Statement* op_set_cursor(Interpreter* in, Statement* st);    // 27
Statement* op_set_decimals(Interpreter* in, Statement* st);  // 37
Statement* op_read_key(Interpreter* in, Statement* st);      // 39
Statement* op_clear_screen(Interpreter* in, Statement* st);  // 86
Statement* op_set_color(Interpreter* in, Statement* st);     // 88
Statement* op_key_state(Interpreter* in, Statement* st);     // 178
