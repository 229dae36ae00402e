// What the built-in functions share: string arguments fetched with their
// bounded length, a copy of a string argument kept while later arguments
// run code, text assembled in a work buffer of bounded size, and results
// stored in the system variables with their result type.
#pragma once

#include <cstdint>

#include "expressions/arguments.h"
#include "values/results.h"

struct Interpreter;
struct Statement;

// A text of at most [limit] characters built by appending; what goes beyond
// the limit is cut. Short texts stay inside the object, longer ones move to
// the heap, freed with the object. Always terminated.
class WorkText {
public:
    explicit WorkText(uint32_t limit) : limit_(limit) { local_[0] = 0; }
    ~WorkText();
    WorkText(const WorkText&) = delete;
    WorkText& operator=(const WorkText&) = delete;

    // Appends [n] bytes of [text], cut at the limit. False only when memory
    // ran out (the text then holds what fitted before).
    bool append(const char* text, uint32_t n);
    bool append_char(char c) { return append(&c, 1); }
    // Makes room for [n] more characters, fewer when the limit is nearer, and
    // returns where they go and, in [room], how many fit; null when memory
    // ran out. commit() then adds what was written there.
    char* extend(uint32_t n, uint32_t* room);
    void commit(uint32_t n);
    // Drops everything from [length] on.
    void cut(uint32_t length);

    const char* text() const { return text_; }
    char* text() { return text_; }
    uint32_t length() const { return length_; }
    uint32_t limit() const { return limit_; }

private:
    bool grow(uint32_t needed);

    static constexpr uint32_t LOCAL_SIZE = 256;
    char local_[LOCAL_SIZE];
    char* text_ = local_;
    uint32_t capacity_ = LOCAL_SIZE;  // bytes at text_, terminator included
    uint32_t length_ = 0;
    uint32_t limit_;
};

// A string argument as a function uses it: [text] and its [length].
struct StringArg {
    const char* text = "";
    uint32_t length = 0;
};

// Fetches argument [index] of [st] as a string. False with the ErrorCode set
// when the fetch fails.
bool fetch_string(Interpreter* in, Statement* st, int index, StringArg* out);

// True when fetching an argument of [st] from [first] on may run code (a
// name may be a call or hold an index expression, an expression may call
// functions), which can change the text an earlier string argument points
// at: SYSTEM_STRING0, a variable, a block. Literals run nothing.
bool later_fetch_runs_code(const Statement* st, int first);

// A string argument kept safe from later fetches: hold() copies it into
// [copy] when [needed], else keeps pointing at the fetched text.
struct HeldString {
    WorkText copy{STRING_RESULT_MAX};
    StringArg arg;
    // False when memory ran out (ErrorCode 2 set).
    bool hold(Interpreter* in, const StringArg& fetched, bool needed);
};

// Fetches argument [index] as a string and holds it when a later argument
// (from [index] + 1) may run code. False with the ErrorCode set.
bool fetch_held_string(Interpreter* in, Statement* st, int index, HeldString* out);

// Sets [code] as the ErrorCode and returns null.
Statement* fail(Interpreter* in, uint8_t code);
