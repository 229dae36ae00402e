// A decoded program line: its operation code, its argument texts split at
// top-level commas into fixed 256-byte buffers, and the kind of each
// argument. A program line is decoded once and kept (core/caches.h).
#pragma once

#include <cstdint>

#include "core/scan.h"

struct Interpreter;

constexpr int STATEMENT_ARGS = 25;       // argument buffers per statement
constexpr int ARG_BUFFER_SIZE = 256;     // bytes per argument buffer
constexpr int ARG_TEXT_MAX = ARG_BUFFER_SIZE - 1;

// The byte that starts a statement or function token, and the one that
// starts a constant reference.
constexpr unsigned char TOKEN_BYTE = 0xFF;
constexpr unsigned char CONSTANT_BYTE = 0xFE;

enum ArgKind : int32_t {
    ARG_NUMBER = 0,      // a number literal
    ARG_STRING = 1,      // a string literal in double quotes
    ARG_NAME = 2,        // a variable, element, member, or function token without parentheses
    ARG_EXPRESSION = 3,  // an expression for the evaluator
    ARG_OTHER = 4,       // empty, or no deciding character
    ARG_VALUE = 5,       // a number already evaluated, in values[i]: an argument of a call in an expression
};

// Two halves: the decoded form of the line, which decode_statement (or a
// builder such as build_call) writes and which is only read while the
// operation runs; and the state of one execution, which operations write.
// The decoded form lives in the statement's own arrays, or, for a kept line
// (core/caches.h), in the kept line: [args], [kinds] and [slots] then point
// there for as long as the line runs.
struct Statement {
    // The decoded form.
    uint16_t code;                  // the StatementCode
    uint16_t arg_count;             // 0 to 25
    char* raw_text;                 // argument text in the line; the whole line for an assignment
    char** args;                    // argument i's text: own_args[i], or the kept line's
    int32_t* kinds;                 // ArgKind of argument i: own_kinds, or the kept line's
    // What the caches derived from each argument (core/caches.h): the kept
    // line's STATEMENT_ARGS slots, or null for a line decoded for one run.
    struct ArgSlot* slots;
    struct KeptLine* kept;          // the kept line running in this statement, or null
    double values[STATEMENT_ARGS];  // the value of an ARG_VALUE argument i; its text is empty
    char* own_args[STATEMENT_ARGS]; // buffer i of buffer_block
    int32_t own_kinds[STATEMENT_ARGS];
    char* buffer_block;             // 256 x n + 1 bytes holding the argument buffers

    // One execution.
    int32_t result_type;            // TypeCode produced, or NO_RESULT; reset by every decode
    char* literal_block;            // 256 x n bytes: fetched string literal i, terminated, in buffer i
};

// Points [st]'s decoded form back at its own arrays: what every decode and
// every builder writes into.
inline void use_own_arguments(Statement* st) {
    st->args = st->own_args;
    st->kinds = st->own_kinds;
    st->slots = nullptr;
    st->kept = nullptr;
}

// Allocates a statement with its STATEMENT_ARGS empty argument buffers, all
// of kind ARG_OTHER; null when memory ran out, with nothing else changed.
Statement* allocate_statement();

// Allocates a statement as allocate_statement does. On failure the run
// state is released with "Out of Memory" and null is returned.
Statement* new_statement(Interpreter* in);

// Frees [st] and its buffers; null is ignored.
void free_statement(Statement* st);

// Decodes [line] (starting at its first non-blank character) into [st]'s
// own arrays. Writes terminators into [line] and removes all but the
// permanent one (the 25th top-level comma) before it returns, so that
// decoding a line again gives the same result. False with ErrorCode 1 or 18
// set on failure.
bool decode_statement(Interpreter* in, Statement* st, char* line);

// The statement code of a token starting at [token] (0xFF and two bytes).
// Malformed code bytes give a code outside the operation table, which
// dispatch refuses.
inline uint16_t token_code(const unsigned char* token) {
    return static_cast<uint16_t>(((token[1] - 0xE0) * 16) | (token[2] - 0xE0));
}
