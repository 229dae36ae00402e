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
// Everything here is released with the run state, and Interpreter::caches
// off keeps every slot unused, for the differential test run.
#pragma once

#include <cstdint>

struct Variable;

struct ArgSlot {
    void* compiled;       // the argument's expression in compiled form, or null
    uint64_t generation;  // the generation [variable] was found at; 0: none
    Variable* variable;   // the record the argument's name named then
};

// - LookupTable (values/symbols.cpp): what a search of one chain for one name
//   gave, the record or none, so that a lookup does not walk every record of
//   a long chain. Keyed by the chain's first record and the name's
//   significant characters in upper case; direct-mapped, LOOKUP_ENTRIES
//   entries, so its memory is fixed. An entry holds only while the
//   generation is the one it was filled at: any creation, removal or scope
//   change in between makes the search run again. It keeps the record, never
//   its data; positioning and every other effect of a lookup happen after the
//   search as before. Allocated at the first lookup, freed with the run state.
constexpr uint32_t LOOKUP_ENTRIES = 1024;  // a power of two
constexpr uint32_t LOOKUP_NAME_MAX = 30;   // characters of a name that count

struct LookupEntry {
    uint64_t generation;      // 0: empty
    const Variable* chain;    // the chain searched, by its first record
    Variable* found;          // null: no record of it has the name
    uint32_t length;          // significant characters of [name]
    char name[LOOKUP_NAME_MAX];  // upper case
};

struct LookupTable {
    LookupEntry entries[LOOKUP_ENTRIES];
};
