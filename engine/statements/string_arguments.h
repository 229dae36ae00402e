// What the operating-system operations share: their own copies of string
// arguments (their results go through values/results.h). A string a fetch hands out lives in
// SYSTEM_STRING0 or the statement's buffer only until the next expression is
// evaluated, so an operation that fetches another argument after a string
// keeps its own copy of the string first.
#pragma once

#include <cstddef>
#include <cstdint>

#include "values/results.h"

struct Interpreter;
struct Statement;

// A copy of one string argument. Texts of up to 255 characters stay inside;
// longer ones go to the heap, freed with the copy.
struct TextCopy {
    TextCopy() { local[0] = 0; }
    ~TextCopy();
    TextCopy(const TextCopy&) = delete;
    TextCopy& operator=(const TextCopy&) = delete;

    // Keeps [source] (null keeps the empty text). False when out of memory.
    bool assign(const char* source);
    const char* text() const { return heap ? heap : local; }
    char* text() { return heap ? heap : local; }
    bool empty() const { return text()[0] == 0; }

  private:
    char local[256];
    char* heap = nullptr;
};

// Fetches argument [index] of [st] as a string into [out]. A MEMORY
// variable's text is its block's, and none when it holds no live block.
// False with the ErrorCode set (2 when out of memory), or with ErrorCode 0
// when a call inside the argument ended the run.
bool fetch_text_copy(Interpreter* in, Statement* st, int index, TextCopy* out);

// Fetches argument [index] of [st] as a string; the text is valid until the
// next fetch. Null as fetch_text_copy fails.
const char* fetch_text(Interpreter* in, Statement* st, int index);

// The results of these operations: values/results.h.
