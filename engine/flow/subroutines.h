// Labels, jumps, the program end, and subroutines: the call with its
// parameter binding and nested run loop, and the return.
#pragma once

struct Interpreter;
struct Statement;

Statement* op_label(Interpreter* in, Statement* st);   // 23 and 56
Statement* op_goto(Interpreter* in, Statement* st);    // 13 and 66
Statement* op_end(Interpreter* in, Statement* st);     // 22
Statement* op_call(Interpreter* in, Statement* st);    // 44
Statement* op_return(Interpreter* in, Statement* st);  // 45
