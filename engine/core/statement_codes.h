// The statement codes the engine refers to by number: the codes the
// operation table binds, the partners and markers block scans look for, and
// the tokens the engine writes or recognises inside argument text.
#pragma once

#include <cstdint>

#include "core/statement.h"

enum StatementCode : uint16_t {
    CODE_PRINT = 0,                  // writes values to the console or a file
    CODE_INPUT = 1,                  // reads a console line into a variable
    CODE_FOR = 2,                    // opens a counted loop
    CODE_NEXT = 3,                   // steps and closes a counted loop
    CODE_WHILE = 4,                  // opens a loop tested before each pass
    CODE_WEND = 5,                   // closes a WHILE loop
    CODE_IF = 6,                     // a single-line IF, or opens a block IF
    CODE_END_IF = 7,                 // closes a block IF; only a scan partner
    CODE_GOTO = 13,                  // continues after a label
    CODE_FILE_OPEN = 14,             // opens a FILE or BFILE
    CODE_FILE_CLOSE = 15,            // closes a FILE or BFILE
    CODE_FILE_READ = 16,             // reads values from a file
    CODE_FILE_WRITE = 17,            // writes a line or raw values to a file
    CODE_ASSIGN = 20,                // an assignment; also what decoding gives a target = value line
    CODE_DECLARE = 21,               // declares names of one type
    CODE_END = 22,                   // ends the program
    CODE_LABEL = 23,                 // declares a label
    CODE_SET_CURSOR = 27,            // moves the console cursor
    CODE_SET_DECIMALS = 37,          // sets the decimals of printed fractions
    CODE_READ_KEY = 39,              // the key pressed, without waiting
    CODE_SELECT = 41,                // opens a SELECT block
    CODE_CASE = 42,                  // one branch of a SELECT
    CODE_END_SELECT = 43,            // closes a SELECT block
    CODE_CALL = 44,                  // runs a subroutine; also what decoding gives a bare call
    CODE_RETURN = 45,                // leaves a subroutine
    CODE_CASE_ELSE = 52,             // the branch of a SELECT no CASE took
    CODE_ELSE = 55,                  // starts the other branch of a block IF
    CODE_SUB = 56,                   // starts a subroutine: a label
    CODE_JUMP = 66,                  // the same as GOTO
    CODE_TYPE = 74,                  // opens a record type block
    CODE_END_TYPE = 75,              // closes a record type block; only a scan partner
    CODE_REPEAT = 78,                // opens a loop tested after each pass
    CODE_UNTIL = 79,                 // closes a REPEAT loop
    CODE_DECLARE_ROUTINE = 83,       // declares a foreign routine or a subroutine's parameters
    CODE_CLEAR_SCREEN = 86,          // clears the console
    CODE_SET_COLOR = 88,             // sets the console colours
    CODE_INT_FUNCTION = 107,         // the INT function, whose token may stand for the type name INT
    CODE_FILE_EOF = 116,             // 16 at the end of a file
    CODE_FILE_POSITION = 117,        // gives or sets a BFILE's byte position
    CODE_FILE_GET_RECORD = 118,      // reads a numbered record of a BFILE
    CODE_FILE_PUT_RECORD = 119,      // writes a numbered record of a BFILE
    CODE_CALL_FOREIGN = 120,         // calls a foreign routine; also what decoding gives a bare call of one
    CODE_MEM_ALLOC = 142,            // allocates or resizes a MEMORY block
    CODE_MEM_FREE = 143,             // frees a MEMORY block
    CODE_MEM_GET = 144,              // copies a record of a block into a variable
    CODE_MEM_PUT = 145,              // copies a variable into a record of a block
    CODE_KEY_STATE = 178,            // the state of one key
    CODE_FREE_LIBRARY = 203,         // releases one load of a library
    CODE_THEN = 218,                 // the marker between a single-line IF's condition and statement
    CODE_SET_IMPLICIT_DECLARE = 243, // switches implicit declaration on or off
};

// The three bytes of the token of [code] as program lines hold them; the
// inverse of token_code.
struct StatementToken {
    unsigned char bytes[3];
};

constexpr StatementToken statement_token(uint16_t code) {
    return {{TOKEN_BYTE, static_cast<unsigned char>(0xE0 + (code >> 4)),
             static_cast<unsigned char>(0xE0 + (code & 15))}};
}

// True when [text] is the token of [code] and nothing after it.
inline bool is_lone_token(const char* text, uint16_t code) {
    const StatementToken t = statement_token(code);
    auto* u = reinterpret_cast<const unsigned char*>(text);
    return u[0] == t.bytes[0] && u[1] == t.bytes[1] && u[2] == t.bytes[2] && u[3] == 0;
}
