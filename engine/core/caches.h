// The caches of a run: what the engine derives once from a line's text and
// keeps between executions of the line, and what lookups remember.
//
// What is kept:
// - ArgSlot: per argument of a kept decoded line, the argument's expression
//   compiled once (expressions/), and the record its name was last found as,
//   stamped with the generation it was found at.
//
// What invalidates it: a found record is valid only while the interpreter's
// generation is the one it was stamped with; every creation or removal of a
// record and every change of the current scope advances the generation
// (symbols_changed), so a lookup that could now find another record, or none,
// is never taken from a slot. A compiled expression depends on its text
// alone, which never changes while the run state lives.
//
// Jump and call targets (flow/subroutines.cpp). The slot of a jump's or a
// call's target name holds the label it was found as, stamped with the
// generation as above. Since every call changes the scope twice, that stamp
// alone would be stale after each call; the TargetCache keeps, per target
// name, what makes a label found before still right under another
// generation: its identity (values/liveness.h) and whether it lives in the
// top-level scope. Such a label is what the lookup finds again as long as it
// lives and the current scope holds no other record of its name: at the top
// level no chain holds two records of one name, and inside a call the
// current scope (parameters and locals) is searched first and then the top
// level. So an entry is used when its generation is current, or when its
// label is top-level, still alive, and no record of the current call's
// scope hides it; it is then restamped. A label found in a call's own scope
// is used under its generation alone. Names whose lookup depends on more
// than the chains (a # designation, members, indices) and names taken from
// a string variable ($name) are never cached. The table has a fixed number
// of entries, picked by the name; a name that meets another's entry replaces
// it. Stale entries are harmless: identities are never given twice.
//
// Everything here is released with the run state, and Interpreter::caches
// off keeps every slot unused, for the differential test run.
#pragma once

#include <cstdint>

#include "values/liveness.h"

struct Variable;

struct ArgSlot {
    void* compiled;       // the argument's expression in compiled form, or null
    uint64_t generation;  // the generation [variable] was found at; 0: none
    Variable* variable;   // the record the argument's name named then
};

struct TargetEntry {
    Variable* label;      // null: empty
    RecordId id;          // the label's identity when it was found
    uint64_t generation;  // the generation it was found or last confirmed at
    uint32_t top_level;   // it lives in the top-level scope
};

constexpr uint32_t TARGET_ENTRIES = 128;  // a power of two

struct TargetCache {
    TargetEntry entries[TARGET_ENTRIES] = {};
};
