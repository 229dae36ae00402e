// Routine declarations and foreign-library routines: attaching parameter
// lists to subroutines, declaring exports of dynamic libraries, calling
// them, and releasing libraries.
#pragma once

struct Interpreter;
struct Statement;

constexpr int FOREIGN_WORDS_MAX = 30;  // argument words of one foreign call

Statement* op_declare_routine(Interpreter* in, Statement* st);  // 83
Statement* op_call_foreign(Interpreter* in, Statement* st);     // 120
Statement* op_free_library(Interpreter* in, Statement* st);     // 203
