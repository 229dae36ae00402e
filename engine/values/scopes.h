// The scopes of the variable chain. The current scope is the chain that
// hangs on DECIMAL_PREC; a call saves the scope it leaves in the ScopeList,
// whose first entry is then the program's top-level scope. Only these
// routines move the current scope.
//
// The parameter copies of the running calls live in parameter frames, one per
// call depth, kept and reused by the next call at that depth, so that a
// call takes nothing from the heap. A copy is an ordinary record in its
// call's scope (it gets a fresh identity every call, and lookup, removal
// and release treat it like any other) whose record and small storage
// belong to its frame: releasing it frees neither.
#pragma once

#include <cstdint>

#include "values/types.h"

struct Interpreter;

// Bytes of a copy's own value kept in its frame: a number or a handle.
constexpr uint32_t COPY_VALUE_BYTES = 8;
// The storage a copy gets for a string literal bound to it.
constexpr uint32_t COPY_STRING_BYTES = 255;

struct CallCopy {
    Variable record;  // first, so that a copy's record leads back to its CallCopy
    alignas(8) unsigned char value[COPY_VALUE_BYTES];
    unsigned char* string;  // COPY_STRING_BYTES, allocated at the first string bound here
    uint32_t index;         // its place in its frame: the parameter it copies
};

struct ParameterFrame {
    Variable head;  // the nameless head of the copies' chain
    CallCopy* copies;
    uint32_t capacity;
};

// The shape a call of [label] begins with while the shared changes are
// [changes] (core/caches.h: generations and calls).
struct CallShape {
    const Variable* label;  // null: empty
    uint64_t serial;        // the label's identity
    uint64_t changes;
    uint64_t shape;
};

constexpr uint32_t CALL_SHAPES = 64;  // a power of two

// Frames by call depth: those below [depth] belong to running calls. Each
// frame is allocated on first use and kept until the run state is released.
struct ParameterFrames {
    ParameterFrame** items = nullptr;
    uint32_t capacity = 0;
    uint32_t depth = 0;
    CallShape shapes[CALL_SHAPES] = {};
};

// The ScopeList: the scopes saved by the active calls, the oldest first, in
// an array kept from call to call (a call adds nothing to the heap once the
// array has grown to its depth), freed by clear.
struct ScopeList {
    Variable** items = nullptr;
    uint32_t head = 0;   // entries before it were taken from the head
    uint32_t count = 0;  // entries from [head] on
    uint32_t capacity = 0;
    // Saved scopes whose call's own scope has been made current (and not
    // left yet): while it is above zero, the current scope is a call's own.
    uint32_t entered = 0;

    ScopeList() = default;
    ~ScopeList() { clear(); }
    ScopeList(const ScopeList&) = delete;
    ScopeList& operator=(const ScopeList&) = delete;

    // Appends [scope]. False when the array cannot grow.
    bool add_tail(Variable* scope);
    // Take the first or the last entry; null when there is none.
    Variable* remove_head();
    Variable* remove_tail();
    Variable* first() const { return count ? items[head] : nullptr; }
    Variable* last() const { return count ? items[head + count - 1] : nullptr; }
    // Empties the list and frees the array.
    void clear();
};

// The first record of the current scope; null when it is empty.
Variable* current_scope(const Interpreter* in);

// The first record of the top-level scope while a call runs; null at the
// top level, where the current scope is the top-level one.
Variable* globals(const Interpreter* in);

// Saves the current scope in the ScopeList, still current until
// make_current. False with ErrorCode 2 when there is no memory for it.
bool enter_scope(Interpreter* in);

// Makes the chain starting at [first] (null: an empty scope) current.
void make_current(Interpreter* in, Variable* first);

// Makes the scope saved last current again and drops it from the ScopeList.
// Returns the scope that was current. Nothing happens when no scope is
// saved (a release of the run state took them).
Variable* leave_scope(Interpreter* in);

// What the lookups of a call's caller were stamped with when the call's own
// scope became current.
struct CallStamp {
    uint64_t generation;
    uint64_t shared_changes;
    uint64_t shape;
    ParameterFrame* shape_frame;
};

// Makes the chain starting at [first] (the parameter copies of a call of
// [label], in [frame]; null: none) current as the own scope of the call
// whose caller's scope enter_scope saved last, with the shape calls of
// [label] begin with. Returns what the caller's lookups hold under.
CallStamp open_call_scope(Interpreter* in, Variable* first, const Variable* label, ParameterFrame* frame);

// Makes the scope saved last current again, for the call that open_call_scope
// began, and returns the call's own scope, which the caller then releases
// through release_own_scope.
Variable* close_call_scope(Interpreter* in);

// The call's own records have been released: when nothing but them changed
// while the call ran, the generation its caller's lookups were stamped with
// holds again (core/caches.h: generations and calls).
void restore_caller_generation(Interpreter* in, const CallStamp& stamp);

// [v] leaves the variable chain: every scope that starts at it (the current
// one, the saved ones) starts at [next] instead.
void scope_start_removed(Interpreter* in, const Variable* v, Variable* next);

// The frame of a call that starts now, with room for [copies] copies, and
// the depth raised past it; null with ErrorCode 2 when memory ran out.
ParameterFrame* open_parameter_frame(Interpreter* in, uint32_t copies);

// The call at the top depth has ended: its frame is free again.
void close_parameter_frame(Interpreter* in);

// Releases the copies of a call that ends, from [first] along their chain:
// as release_variables releases records (streams, storage, identity), but
// the records and their frame storage stay with the frame.
void release_call_copies(Interpreter* in, Variable* first);

// Frees every frame; the run state is being released, and no call runs on.
void release_parameter_frames(Interpreter* in);

// True when [v]'s storage is its parameter frame's, which no release frees.
inline bool frame_storage(const Variable* v) {
    if (!v->call_copy || !v->data) return false;
    const CallCopy* c = reinterpret_cast<const CallCopy*>(v);
    return v->data == c->value || (c->string && v->data == c->string);
}
