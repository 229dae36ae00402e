// Small building blocks shared across the interpreter: the growable text, the
// bounded copy, the list of named values and the pointer list behind the
// scope list. All are plain records; their owners release them explicitly.
#pragma once

#include <cstdint>

// A heap text that only grows. [text] is null until something is stored and
// [capacity] counts the bytes of the buffer (0 without one). The owner calls
// release() when done.
struct GrowableText {
    char* text = nullptr;
    uint32_t capacity = 0;

    // Stores [source]; null stores the empty text when a buffer exists. Grows
    // to length + 101 bytes when the buffer is too small. False when out of
    // memory (the old contents stay).
    bool assign(const char* source);
    // The text, or "" when there is no buffer.
    const char* c_str() const { return text ? text : ""; }
    // Frees the buffer.
    void release();
};

// Copies at most [n] characters of [source] into [destination] and
// terminates it at n; with n = 0 exactly one character is copied and no
// terminator is written; with n < 0 nothing is copied. [destination] must
// hold n + 1 bytes. Returns [destination], or null when either text is null.
char* bounded_copy(char* destination, const char* source, int32_t n);

// One name set by the program and its value.
struct NamedValue {
    GrowableText name;
    int32_t value;
    NamedValue* next;
};

// Names and numbers in the order they were first set. Names compare byte by
// byte (callers upper-case them first).
struct NamedValueList {
    NamedValue* first = nullptr;
    NamedValue* last = nullptr;

    // Sets [name] to [value], replacing an existing entry's value. False when
    // out of memory.
    bool set(const char* name, int32_t value);
    // Finds [name]; true and its value in [value] when present.
    bool find(const char* name, int32_t* value) const;
    // Frees every entry and its name.
    void clear();
};

// A doubly linked list of pointer values whose nodes come from blocks of
// [per_block] nodes, recycled through a free chain.
struct PointerNode {
    PointerNode* next;
    PointerNode* prev;
    void* value;
};

struct PointerList {
    PointerNode* first = nullptr;
    PointerNode* last = nullptr;
    uint32_t count = 0;
    PointerNode* free_chain = nullptr;
    void* blocks = nullptr;  // chain of allocated node blocks
    uint32_t per_block = 10;

    // Appends [value]. False when no node block could be allocated.
    bool add_tail(void* value);
    // Remove the first or last node and return its value. The list must not
    // be empty. When the count drops to 0 every node block is freed.
    void* remove_head();
    void* remove_tail();
    // Empties the list and frees every node block.
    void clear();
};
