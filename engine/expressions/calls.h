// Calls inside expressions: a function token or routine name followed by the
// temporaries of its evaluated arguments becomes a Statement that runs
// through the operation table; its value is picked up from the system
// variable of its result type.
#pragma once

#include <cstdint>
#include <cstring>

#include "core/statement.h"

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

// Fills [st] as build_call does for the call of the subroutine named by the
// [length] bytes at [name] (code 44), whose label the caller knows: the
// name is not looked up. Returns as build_call.
int build_routine_call(Interpreter* in, const char* name, uint32_t length, const unsigned char* markers,
                       const ExpressionTemporaries* temps, Statement* st);

// Writes [length] bytes of [text] into the argument buffer [buffer] as the
// argument a string temporary becomes: in double quotes, cut to 253
// characters. Returns its kind, ARG_STRING.
inline int32_t set_string_argument(char* buffer, const char* text, uint32_t length) {
    if (length > static_cast<uint32_t>(ARG_TEXT_MAX - 2)) length = ARG_TEXT_MAX - 2;
    buffer[0] = '"';
    std::memcpy(buffer + 1, text, length);
    buffer[length + 1] = '"';
    buffer[length + 2] = 0;
    return ARG_STRING;
}

// Writes the name [text] of [length] bytes into [buffer] as the argument a
// name passed on by name becomes, after a minus sign when [negated], cut to
// 255 characters. Returns its kind: ARG_EXPRESSION when it starts with a
// minus sign, else ARG_NAME.
inline int32_t set_name_argument(char* buffer, const char* text, uint32_t length, bool negated) {
    uint32_t minus = negated ? 1 : 0;
    if (length + minus > static_cast<uint32_t>(ARG_TEXT_MAX)) length = ARG_TEXT_MAX - minus;
    buffer[0] = '-';
    std::memcpy(buffer + minus, text, length);
    buffer[length + minus] = 0;
    return buffer[0] == '-' ? ARG_EXPRESSION : ARG_NAME;
}

// Runs [text], a name that is no variable, as a line of its own (a call
// without arguments) and returns the system variable that holds its result.
// A text that does not decode is an unknown name (ErrorCode 10); so is a
// call that yields no value, since a name must stand for one. The symbol
// table reaches it through the Interpreter's lookup services.
Variable* run_name_as_call(Interpreter* in, const char* text);
