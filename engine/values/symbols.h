// The symbol table: creating Variable records in their chains, finding them
// again by the name texts programs write (indices, string views, record
// members, pointer designation, scopes), releasing chains, and the system
// variables through which operations hand back their results.
#pragma once

#include <cstdint>

#include "core/caches.h"
#include "core/interpreter.h"
#include "values/scopes.h"
#include "values/types.h"

struct Interpreter;

// Creates a record from [name_text] (a name, optionally followed by one to
// three sizes in brackets) of [type] with [count] storage units (0: no
// storage), appended to [chain], or to the current scope of the variable
// chain when [chain] is null. Returns the record, or null with the ErrorCode
// set (1, 2, 9, 44, 45, or one set by a size expression); a failed creation
// leaves the chain as it was.
Variable* create_variable(Interpreter* in, const char* name_text, uint8_t type, uint32_t count,
                          Variable* chain);

// Finds the record named by [text] in [chain], or in the variable chain with
// the top-level fallback when [chain] is null, positioned on the element its
// indices select. With [allow_call] a name that is no variable may run as a
// call without arguments and yield the system variable of its result. The
// text is left unchanged. Null with the ErrorCode set when not found.
Variable* resolve_name(Interpreter* in, const char* text, Variable* chain, bool allow_call);

// resolve_name for a place in the program that looks up the same text every
// time it runs (core/caches.h): the record found there last is taken again,
// with the effects of a lookup on it, while the generation it was found at
// holds and its text is a plain name; else the name is resolved as
// resolve_name resolves it and the site remembers what it found. A null
// [site] or the caches off: resolve_name itself.
Variable* resolve_at_site_fully(Interpreter* in, const char* text, ArgSlot* site, bool allow_call);

// The record a lookup at [site] finds now when the site still knows it: the
// one it was stamped with under the current generation, or under the
// current call's shape, where a parameter copy stands for the copy of the
// same parameter in the running call (core/caches.h); null otherwise. A
// copy that borrows storage is left to a lookup, which checks the storage.
inline Variable* site_stamped(const Interpreter* in, const ArgSlot* site) {
    Variable* v = site->variable;
    if (!v) return nullptr;
    if (site->generation == in->generation) return v;
    if (site->generation != in->shape || in->shape == 0) return nullptr;
    // A label or global found under the shape is the same record in
    // every call of that shape; a copy is its parameter's in this one.
    if (!v->call_copy) return v;
    v = &in->shape_frame->copies[reinterpret_cast<const CallCopy*>(v)->index].record;
    return v->borrowed ? nullptr : v;
}

// The record [site] holds when it is still what a lookup there finds and a
// lookup has no effect on it (a single record, neither indexed nor a
// string, with storage); null otherwise, and with the caches off.
inline Variable* site_record(const Interpreter* in, const ArgSlot* site) {
    if (!site || !in->caches) return nullptr;
    Variable* v = site_stamped(in, site);
    if (v && v->data && !v->indexed && v->type != TYPE_STRING) return v;
    return nullptr;
}

inline Variable* resolve_at_site(Interpreter* in, const char* text, ArgSlot* site, bool allow_call) {
    if (Variable* v = site_record(in, site)) return v;
    return resolve_at_site_fully(in, text, site, allow_call);
}

// Puts [v] on its whole storage: data at the first element, and a single
// string's view over its whole capacity. What a lookup of the bare name
// does, and what every writer of a whole result string does first, whatever
// view an earlier index left.
void view_whole(Variable* v);

// Releases the whole chain that [record] belongs to, from its last record
// back to its first: streams the engine opened are closed, record members
// and parameter lists released, storage freed unless builtin or borrowed,
// records freed unless builtin. With [stop_at_scope_head] the walk stops at
// the first record with no_release (found from the end), which stays with
// everything before it.
void release_variables(Interpreter* in, Variable* record, bool stop_at_scope_head);

// Frees the table of recent chain searches (core/caches.h).
void release_lookup_table(Interpreter* in);
