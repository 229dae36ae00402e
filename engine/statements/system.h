// Operating-system services and interpreter switches reached by programs.
#pragma once

struct Interpreter;
struct Statement;

Statement* op_set_implicit_declare(Interpreter* in, Statement* st);  // 243: ON or OFF
