// Quick lines: a kept line of a shape most loops are made of, run straight
// from its slots when they still hold what its operation would find (see
// core/caches.h). A quick run does the whole line or nothing at all.
#pragma once

#include <cstdint>

struct Interpreter;
struct KeptLine;

enum QuickKind : uint8_t {
    QUICK_UNKNOWN = 0,  // not looked at yet
    QUICK_NONE,         // never quick: runs through its operation
    QUICK_ASSIGN,       // name = arithmetic expression
    QUICK_IF,           // a single-line IF
    QUICK_GOTO,         // a jump to a label named in the line
    QUICK_WHILE,        // WHILE arithmetic condition
    QUICK_WEND,
};

// Runs the kept line [k] (KEPT_READY, not a bare call waiting to be checked)
// whole and returns true, or does nothing and returns false: the line must
// then run through its operation. ErrorCode is left clear on success.
bool run_quick(Interpreter* in, KeptLine* k);
