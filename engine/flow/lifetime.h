// Variable lifetime and mutability: constants, anonymous variables made by
// NEW and reached through a POINTER, and the removal of variables by DELETE
// and FREE, all through remove_variable.
#pragma once

struct Interpreter;
struct Statement;
struct Variable;

Statement* op_const(Interpreter* in, Statement* st);   // 123: name = value [, name = value]...
Statement* op_new(Interpreter* in, Statement* st);     // 216: type name, count
Statement* op_delete(Interpreter* in, Statement* st);  // 217: a POINTER variable
Statement* op_free(Interpreter* in, Statement* st);    // 25: names

// Removes [record], or when it is null the variable that [name] names
// (resolved with calls allowed): unlinks it from its chain and from every
// scope that starts at it, and releases what it owns (member lists,
// parameter lists, storage it did not borrow; streams and memory blocks
// stay). Returns true when it was removed; false with the ErrorCode set
// when the name resolves to nothing, or 21 for a variable the engine holds:
// the built-in records, the system variables, and every variable that
// existed before the expression whose call is running now.
bool remove_variable(Interpreter* in, const char* name, Variable* record);
