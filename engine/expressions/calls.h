// Calls inside expressions: a function token or routine name followed by the
// temporaries of its evaluated arguments becomes a Statement that runs
// through the operation table; its value is picked up from the system
// variable of its result type.
#pragma once

#include <cstdint>

struct Interpreter;
struct Statement;
struct Variable;
struct ExpressionTemporaries;

// Fills [st] for the call whose function token (0xFF and two code bytes, or
// a routine name) starts at [token] and whose argument marker pairs start at
// [markers], taking the values from [temps]. Numbers are passed as their
// values (ARG_VALUE), strings as quoted texts (cut to 253 characters),
// names as their text (an expression when it starts with a minus sign);
// empty parentheses give no argument. A routine name is argument 0 (code 44, or 120 when foreign).
// Returns the bytes the marker pairs occupy, or 0 with the ErrorCode set (1
// when the name is not a routine, or as set by the lookup).
int build_call(Interpreter* in, const char* token, const char* markers,
               const ExpressionTemporaries* temps, Statement* st);

// Writes [length] bytes of [text] into the argument buffer [buffer] as the
// argument a string temporary becomes: in double quotes, cut to 253
// characters. Returns its kind, ARG_STRING.
int32_t set_string_argument(char* buffer, const char* text, uint32_t length);

// Writes the name [text] of [length] bytes into [buffer] as the argument a
// name passed on by name becomes, after a minus sign when [negated], cut to
// 255 characters. Returns its kind: ARG_EXPRESSION when it starts with a
// minus sign, else ARG_NAME.
int32_t set_name_argument(char* buffer, const char* text, uint32_t length, bool negated);

// Runs [text], a name that is no variable, as a line of its own (a call
// without arguments) and returns the system variable that holds its result.
// A text that does not decode is an unknown name (ErrorCode 10); so is a
// call that yields no value, since a name must stand for one. The symbol
// table reaches it through the Interpreter's lookup services.
Variable* run_name_as_call(Interpreter* in, const char* text);
