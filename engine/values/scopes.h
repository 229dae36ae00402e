// The scopes of the variable chain. The current scope is the chain that
// hangs on DECIMAL_PREC; a call saves the scope it leaves in the ScopeList,
// whose first entry is then the program's top-level scope. Only these
// routines move the current scope.
#pragma once

struct Interpreter;
struct Variable;

// The first record of the current scope; null when it is empty.
Variable* current_scope(const Interpreter* in);

// The first record of the top-level scope while a call runs; null at the
// top level, where the current scope is the top-level one.
Variable* globals(const Interpreter* in);

// Saves the current scope in the ScopeList, still current until
// make_current. False with ErrorCode 2 when there is no memory for it.
bool enter_scope(Interpreter* in);

// Makes the chain starting at [first] (null: an empty scope) current.
void make_current(Interpreter* in, Variable* first);

// Makes the scope saved last current again and drops it from the ScopeList.
// Returns the scope that was current. Nothing happens when no scope is
// saved (a release of the run state took them).
Variable* leave_scope(Interpreter* in);

// [v] leaves the variable chain: every scope that starts at it (the current
// one, the saved ones) starts at [next] instead.
void scope_start_removed(Interpreter* in, const Variable* v, Variable* next);
