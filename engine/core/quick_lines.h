// Quick lines: a kept line of a shape most loops are made of, run straight
// from its slots when they still hold what its operation would find (see
// core/caches.h). A quick run does the whole line or nothing at all, but
// for an assignment's value, which is evaluated as its operation evaluates
// it: once that has begun, the line ends as the operation would.
#pragma once

#include <cstdint>

struct Interpreter;
struct KeptLine;

enum QuickKind : uint8_t {
    QUICK_UNKNOWN = 0,  // not looked at yet
    QUICK_NONE,         // never quick: runs through its operation
    QUICK_ASSIGN,       // name = arithmetic expression
    QUICK_ASSIGN_VALUE, // name = any other expression, into an INT or a DOUBLE
    QUICK_IF,           // a single-line IF
    QUICK_IF_GOTO,      // a single-line IF whose only part is a GOTO
    QUICK_GOTO,         // a jump to a label named in the line
    QUICK_WHILE,        // WHILE arithmetic condition
    QUICK_WEND,
    QUICK_NEXT,         // NEXT of a plain counter
    QUICK_IF_BLOCK,     // IF arithmetic condition, opening a block
    QUICK_ELSE,         // ELSE of a block IF
    QUICK_END_IF,
    QUICK_ASSIGN_PLAIN, // name = number literal or plain name, into an INT or a DOUBLE
};

enum class QuickRun : uint8_t {
    DECLINED,  // nothing done: the line runs through its operation
    DONE,      // the line ran; ErrorCode is clear
    FAILED,    // the line ran and failed, or a call in it ended the run, as
               // its operation would have returned nothing
};

// Runs the kept line [k] (KEPT_READY, not a bare call waiting to be checked).
QuickRun run_quick(Interpreter* in, KeptLine* k);
