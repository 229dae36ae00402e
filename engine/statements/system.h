// Operating-system services and interpreter switches reached by programs.
#pragma once

struct Interpreter;
struct Statement;

// 243: one string argument, "ON" or "OFF" in any case, switches implicit
// declaration on or off; an empty text changes nothing. ErrorCode 56 for
// another argument count, 15 for any other text.
Statement* op_set_implicit_declare(Interpreter* in, Statement* st);
