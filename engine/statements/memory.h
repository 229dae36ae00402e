// Memory-block operations: allocating and resizing a MEMORY variable's
// block, freeing it, and copying values out of and into it as numbered
// records in the binary value layout. Every address a MEMORY variable holds
// is checked against the interpreter's block table before it is used.
#pragma once

struct Interpreter;
struct Statement;

Statement* op_mem_alloc(Interpreter* in, Statement* st);  // 142
Statement* op_mem_free(Interpreter* in, Statement* st);   // 143
Statement* op_mem_get(Interpreter* in, Statement* st);    // 144
Statement* op_mem_put(Interpreter* in, Statement* st);    // 145
