// The statement codes the engine refers to by number: the codes the
// operation table binds, the partners and markers block scans look for, and
// the tokens the engine writes or recognises inside argument text. The
// packer's keyword table names its codes from here, so the two always agree.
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
    CODE_FREE = 25,                  // removes the named variables
    CODE_SET_CURSOR = 27,            // moves the console cursor
    CODE_SHELL_OPEN = 36,            // opens a document or program
    CODE_SET_DECIMALS = 37,          // sets the decimals of printed fractions
    CODE_READ_KEY = 39,              // the key pressed, without waiting
    CODE_SELECT = 41,                // opens a SELECT block
    CODE_CASE = 42,                  // one branch of a SELECT
    CODE_END_SELECT = 43,            // closes a SELECT block
    CODE_CALL = 44,                  // runs a subroutine; also what decoding gives a bare call
    CODE_RETURN = 45,                // leaves a subroutine
    CODE_CASE_ELSE = 52,             // the branch of a SELECT no CASE took
    CODE_HEX = 53,                   // the hexadecimal text of a number
    CODE_ELSE = 55,                  // starts the other branch of a block IF
    CODE_SUB = 56,                   // starts a subroutine: a label
    CODE_MID = 61,                   // part of a string from a position
    CODE_LEFT = 62,                  // the first characters of a string
    CODE_RIGHT = 63,                 // the last characters of a string
    CODE_CONCAT = 64,                // strings joined
    CODE_SIZE_OF = 65,               // length of a string, size of a block, file or variable
    CODE_JUMP = 66,                  // the same as GOTO
    CODE_CHAR_CODE = 68,             // the code of a string's first character
    CODE_CHAR_FROM_CODE = 69,        // the one-character string of a code
    CODE_DATE = 70,                  // today's date, plain or by a picture
    CODE_TIME = 71,                  // the local time of day
    CODE_SECONDS_OF_DAY = 72,        // seconds since midnight UTC
    CODE_VAL = 73,                   // the number a text starts with
    CODE_TYPE = 74,                  // opens a record type block
    CODE_END_TYPE = 75,              // closes a record type block; only a scan partner
    CODE_REPEAT = 78,                // opens a loop tested after each pass
    CODE_UNTIL = 79,                 // closes a REPEAT loop
    CODE_STR = 80,                   // a number as text
    CODE_REPEAT_CHAR = 81,           // a character repeated
    CODE_SPACES = 82,                // spaces
    CODE_DECLARE_ROUTINE = 83,       // declares a foreign routine or a subroutine's parameters
    CODE_TRIM_LEFT = 84,             // a string without leading blanks
    CODE_TRIM_RIGHT = 85,            // a string without trailing white space
    CODE_CLEAR_SCREEN = 86,          // clears the console
    CODE_FIND = 87,                  // the position of one string in another
    CODE_SET_COLOR = 88,             // sets the console colours
    CODE_SIN = 95,                   // sine
    CODE_COS = 96,                   // cosine
    CODE_TAN = 97,                   // tangent
    CODE_ASIN = 98,                  // arc sine
    CODE_ACOS = 99,                  // arc cosine
    CODE_ATAN = 100,                 // arc tangent
    CODE_ABS = 101,                  // absolute value
    CODE_CEIL = 102,                 // smallest whole number not below
    CODE_FLOOR = 103,                // largest whole number not above
    CODE_SQRT = 104,                 // square root
    CODE_EXP = 105,                  // e to a power
    CODE_RANDOM = 106,               // a random value below a number
    CODE_INT_FUNCTION = 107,         // the INT function, whose token may stand for the type name INT
    CODE_SINH = 108,                 // hyperbolic sine
    CODE_COSH = 109,                 // hyperbolic cosine
    CODE_TANH = 110,                 // hyperbolic tangent
    CODE_LOG = 111,                  // natural logarithm
    CODE_LOG10 = 112,                // base-10 logarithm
    CODE_SIGN = 113,                 // the sign of a number
    CODE_FILE_EOF = 116,             // 16 at the end of a file
    CODE_FILE_POSITION = 117,        // gives or sets a BFILE's byte position
    CODE_FILE_GET_RECORD = 118,      // reads a numbered record of a BFILE
    CODE_FILE_PUT_RECORD = 119,      // writes a numbered record of a BFILE
    CODE_CALL_FOREIGN = 120,         // calls a foreign routine; also what decoding gives a bare call of one
    CODE_UPPER = 121,                // a string in upper case
    CODE_LOWER = 122,                // a string in lower case
    CODE_CONST = 123,                // assigns values and makes their targets read-only
    CODE_MEM_ALLOC = 142,            // allocates or resizes a MEMORY block
    CODE_MEM_FREE = 143,             // frees a MEMORY block
    CODE_MEM_GET = 144,              // copies a record of a block into a variable
    CODE_MEM_PUT = 145,              // copies a variable into a record of a block
    CODE_PLAY_SOUND = 153,           // plays a sound file or block
    CODE_BIT_NOT = 154,              // bitwise complement
    CODE_DEFINE_CONSTANT = 155,      // sets a named value
    CODE_MESSAGE_BOX = 168,          // shows a message box
    CODE_ENGINE_DIR = 171,           // the engine's directory
    CODE_KEY_STATE = 178,            // the state of one key
    CODE_COPY_FILE = 199,            // copies a file
    CODE_DELETE_FILE = 200,          // deletes a file
    CODE_MAKE_DIR = 201,             // creates a directory
    CODE_REMOVE_DIR = 202,           // removes an empty directory
    CODE_FREE_LIBRARY = 203,         // releases one load of a library
    CODE_OVERWRITE = 204,            // overwrites part of a string in place
    CODE_DIR_OPEN = 205,             // starts a directory listing
    CODE_DIR_NEXT = 206,             // the next entry of a listing
    CODE_DIR_CLOSE = 207,            // ends a directory listing
    CODE_POINTER_TARGET_TYPE = 213,  // the type code a POINTER designates
    CODE_IS_INDEXED = 214,           // whether a variable is indexed
    CODE_FORMAT = 215,               // values formatted by a pattern
    CODE_NEW = 216,                  // creates an anonymous variable and gives a POINTER to it
    CODE_DELETE = 217,               // removes the variable a POINTER designates
    CODE_THEN = 218,                 // the marker between a single-line IF's condition and statement
    CODE_CONSTANT_ZERO = 223,        // the INT 0
    CODE_LOAD_RESOURCE = 240,        // loads a resource of the engine's executable
    CODE_SET_IMPLICIT_DECLARE = 243, // switches implicit declaration on or off
};

// The two bytes after the lead byte of a token or a constant reference are
// digits of the code or entry, 16 each, written as TOKEN_DIGIT plus the digit.
constexpr unsigned char TOKEN_DIGIT = 0xE0;

// The three bytes of the token of [code] as program lines hold them; the
// inverse of token_code.
struct StatementToken {
    unsigned char bytes[3];
};

constexpr StatementToken statement_token(uint16_t code) {
    return {{TOKEN_BYTE, static_cast<unsigned char>(TOKEN_DIGIT + (code >> 4)),
             static_cast<unsigned char>(TOKEN_DIGIT + (code & 15))}};
}

// The three bytes of a reference to constant table entry [index] (below
// CONSTANT_COUNT); the inverse of constant_index.
constexpr StatementToken constant_token(uint16_t index) {
    return {{CONSTANT_BYTE, static_cast<unsigned char>(TOKEN_DIGIT + (index >> 4)),
             static_cast<unsigned char>(TOKEN_DIGIT + (index & 15))}};
}

// True when [text] is the token of [code] and nothing after it.
inline bool is_lone_token(const char* text, uint16_t code) {
    const StatementToken t = statement_token(code);
    auto* u = reinterpret_cast<const unsigned char*>(text);
    return u[0] == t.bytes[0] && u[1] == t.bytes[1] && u[2] == t.bytes[2] && u[3] == 0;
}
