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
//
// The caches-off run: built with ENGINE_CACHES_OFF, the interpreter starts
// with [caches] false (core/interpreter.cpp), and nothing a program does can
// turn them on. The Linux build tree makes a second engine that way,
// engine_uncached, from the same objects but that one file; every end-to-end
// case and every documentation example runs on it as well, with the same
// expectations (e2e.uncached.*, docs.uncached; `./test -L uncached`), and
// unit.uncached checks that its interpreters start with the caches off. A
// cache that changes what a program sees fails there as a difference
// between the two engines on the same case.
#pragma once

#include <cstdint>

struct Variable;

struct ArgSlot {
    void* compiled;       // the argument's expression in compiled form, or null
    uint64_t generation;  // the generation [variable] was found at; 0: none
    Variable* variable;   // the record the argument's name named then
};
