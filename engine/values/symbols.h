// The symbol table: creating Variable records in their chains, finding them
// again by the name texts programs write (indices, string views, record
// members, pointer designation, scopes), releasing chains, and the system
// variables through which operations hand back their results.
#pragma once

#include <cstdint>
#include <cstring>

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

// A site's index part as it reads once it has found an indexed record there
// (core/caches.h): the pieces between the commas, each empty, a number, a
// name (with a site of its own) or an expression (with a slot for its
// compiled form). Made by the site's first use in the kept arena.
enum PieceKind : uint8_t { PIECE_EMPTY, PIECE_NUMBER, PIECE_NAME, PIECE_EXPRESSION };

struct IndexPiece {
    uint8_t kind;
    int64_t number;  // PIECE_NUMBER: its value
    uint32_t element;  // PIECE_NUMBER: the value when it can be an index (0 .. 2^31 - 1), else UINT32_MAX
    char* text;      // PIECE_NAME, PIECE_EXPRESSION: the piece, blanks before it skipped
    ArgSlot site;    // the name's site, or the expression's compiled form
};

struct IndexPlan {
    const char* text_at;  // where the text the plan was read from was
    char* text;           // a copy of that text; null: the plan could not be made whole
    int given;
    IndexPiece pieces[MAX_DIMENSIONS];
};

// The element of one index [site] selects for [text] when the site still
// holds its record, an array of fixed-size numbers or handles, and the
// index is a number or the INT name of a site that holds, within range: the
// record positioned there as a lookup positions it. Null otherwise, and
// resolve_at_site_fully does the whole lookup, failures included.
inline Variable* site_element(const Interpreter* in, const char* text, ArgSlot* site) {
    if (!site || site->generation != in->generation || !in->caches) return nullptr;
    Variable* v = site->variable;
    const IndexPlan* plan = site->index;
    if (!v || !plan || plan->text_at != text || plan->given != 1 ||
        !v->indexed || !v->base || !v->data || v->type == TYPE_STRING || v->type == TYPE_USER_0)
        return nullptr;
    uint32_t unit = v->type < TYPE_COUNT ? element_size_table[v->type] : 0;
    if (!unit) return nullptr;
    const IndexPiece& piece = plan->pieces[0];
    // Unsigned: a negative index is beyond every dimension.
    uint32_t index;
    if (piece.kind == PIECE_NUMBER) {
        index = piece.element;
    } else if (piece.kind == PIECE_NAME) {
        const Variable* i = site_record(in, &piece.site);
        if (!i || i->type != TYPE_INT) return nullptr;
        std::memcpy(&index, i->data, sizeof index);
    } else {
        return nullptr;
    }
    if (v->dims[0] <= 0 || index >= static_cast<uint32_t>(v->dims[0])) return nullptr;
    v->data = v->base + static_cast<size_t>(index) * unit;
    return v;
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
