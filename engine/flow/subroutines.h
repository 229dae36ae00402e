// Labels, jumps, the program end, and subroutines: the call with its
// parameter binding and nested run loop, and the return.
#pragma once

#include <cstdint>

struct ArgSlot;
struct ArgValue;
struct Interpreter;
struct Statement;
struct Variable;

Statement* op_label(Interpreter* in, Statement* st);   // 23 and 56
Statement* op_goto(Interpreter* in, Statement* st);    // 13 and 66
Statement* op_end(Interpreter* in, Statement* st);     // 22
Statement* op_call(Interpreter* in, Statement* st);    // 44
Statement* op_return(Interpreter* in, Statement* st);  // 45

// Runs a call of the subroutine [label] (a LABEL_0 of this program, not a
// foreign routine) whose arguments are [count] numbers, [values], as
// op_call runs the statement of such a call built inside an expression
// (arguments of ARG_VALUE): [result_type] gets what the statement's would.
// Returns false where op_call returns nothing.
bool call_subroutine(Interpreter* in, Variable* label, const double* values, int count, int32_t* result_type);

// Binds the fetched argument [value] to the per-call parameter copy [copy]:
// by reference when [value] names a variable and [copy] is indexed (arrays
// and strings), else by [copy]'s type (numbers converted and stored, string
// literals copied into storage of the copy's own, handles and records
// shared). False with the ErrorCode set: 14 for a value the type does not
// accept or an array parameter given no variable, 62 for a type no call can
// bind, 2 when storage for a copied string cannot be had.
bool bind_parameter(Interpreter* in, Variable* copy, const ArgValue& value);

// What the lookup of the plain name [name] finds now when it is a label
// (a subroutine or foreign routine among them), through the jump targets'
// caches and [slot] (may be null); null when it names anything else or
// nothing. The ErrorCode is left as it was.
Variable* find_routine(Interpreter* in, const char* name, ArgSlot* slot);

// The label [name] names now, when the jump targets' cache knows it as a
// label a lookup would find again (core/caches.h); null otherwise, and then
// only a lookup can tell. Nothing else happens: no ErrorCode, no lookup.
Variable* known_routine(Interpreter* in, const char* name);
