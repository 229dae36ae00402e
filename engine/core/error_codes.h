// Every value the ErrorCode of the interpreter can take. 0 means no error;
// any other value set by an operation ends the run with the error box, which
// shows the number.
#pragma once

#include <cstdint>

enum ErrorCode : uint8_t {
    ERR_NONE = 0,                    // no error; cleared before every operation
    ERR_MALFORMED = 1,               // malformed statement or argument; wrong argument count of jumps, calls, labels, END, math
    ERR_NO_MEMORY = 2,               // out of memory building the line table or a variable's storage
    ERR_INDEX_RANGE = 7,             // array index beyond its dimension; record number outside a memory block
    ERR_DIVISION_BY_ZERO = 8,        // division or remainder by zero
    ERR_DUPLICATE_NAME = 9,          // a variable of that name already exists
    ERR_UNKNOWN_NAME = 10,           // unknown name
    ERR_CANNOT_ASSIGN = 11,          // no conversion between value and target, or record members differ
    ERR_NO_SUCH_TARGET = 12,         // the target of a jump or subroutine call does not exist
    ERR_INPUT_FAILED = 13,           // input could not read a line
    ERR_WRONG_TYPE = 14,             // argument or variable of a type the operation does not accept
    ERR_BAD_SWITCH = 15,             // implicit-declaration switch not "ON" or "OFF"
    ERR_TOO_MANY_OPERATORS = 16,     // more than 14 operators or 15 operands in one parenthesis level
    ERR_IF_WITHOUT_END = 17,         // false block IF without matching ELSE or END IF
    ERR_UNBALANCED_PARENS = 18,      // unbalanced parentheses in a statement's argument text
    ERR_NUMBER_REQUIRED = 19,        // a numeric value was required
    ERR_INTEGER_REQUIRED = 20,       // an integer value was required; FOR variable neither INT nor UINT
    ERR_BUILTIN_REMOVAL = 21,        // removal of a built-in variable
    ERR_UNKNOWN_NAMED_VALUE = 24,    // @name not in the named values
    ERR_TOO_MANY_TEMPORARIES = 32,   // more than 29 numeric or 28 string temporaries in one expression
    ERR_STACK_FULL = 34,             // the control stack is full
    ERR_RETURN_WITHOUT_CALL = 35,    // RETURN with no call frame
    ERR_SELECT_WITHOUT_END = 36,     // SELECT without END SELECT
    ERR_CASE_WITHOUT_SELECT = 37,    // CASE reached with no SELECT frame
    ERR_END_SELECT_WITHOUT_SELECT = 38,  // END SELECT with no SELECT frame
    ERR_WHILE_WITHOUT_WEND = 39,     // WHILE without WEND
    ERR_WEND_WITHOUT_WHILE = 40,     // WEND with no WHILE frame
    ERR_ELSE_WITHOUT_END = 43,       // ELSE with no matching END IF after it
    ERR_ISTRING_WITHOUT_SIZE = 44,   // ISTRING declared without a bracketed size
    ERR_ZERO_DIMENSION = 45,         // an array dimension below 1
    ERR_OUT_OF_RANGE = 46,           // a length, count or position argument out of range
    ERR_TYPE_WITHOUT_END = 47,       // TYPE without ENDTYPE, or TYPE inside TYPE
    ERR_UNTIL_WITHOUT_REPEAT = 49,   // UNTIL with no REPEAT frame
    ERR_REPEAT_WITHOUT_UNTIL = 50,   // REPEAT without UNTIL
    ERR_PARAMS_TWICE = 51,           // a parameter list declared twice for one routine
    ERR_FILE_NOT_OPEN = 52,          // the FILE or BFILE variable has no open stream
    ERR_LIBRARY_NOT_LOADED = 53,     // the named library cannot be loaded
    ERR_ROUTINE_NOT_FOUND = 54,      // the routine is not found in its library
    ERR_UNKNOWN_TYPE = 55,           // unknown type name
    ERR_ARGUMENT_COUNT = 56,         // wrong number of arguments, or an argument beyond the count
    ERR_FOREIGN_ARGUMENT = 57,       // an argument that cannot be passed to a foreign routine
    ERR_READ_ONLY = 58,              // assignment to a constant
    ERR_PARAMETER_TYPE = 62,         // a parameter type a subroutine call cannot bind
    ERR_LIST_TOO_LONG = 65,          // list assignment with more values than the array holds
};
