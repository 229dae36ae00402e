// Assignment: storing one or more values into a target with the conversion
// tables, implicit creation of unknown plain names, and record copies.
#pragma once

struct Interpreter;
struct Statement;
struct Variable;

// 20: target = value [, value ...]
Statement* op_assign(Interpreter* in, Statement* st);

// Copies the members of source chain [source] into destination chain
// [destination] (both member-chain heads), walking both in step until either
// ends. False with ErrorCode 11 at the first pair of members that differ in
// type or cannot be copied.
bool copy_record(Interpreter* in, Variable* destination, Variable* source);
