// Programs for the differential runs of the robustness harness: the same
// lines run again and again after what a stale cache of a decoded line, a
// compiled expression or a name's lookup would get wrong. Variables freed
// and declared again with another type or size, created implicitly, made
// and deleted through pointers; routines freed and declared again by a
// late label, so that a bare name turns into another call; labels moved;
// arrays' current elements and strings' views; the same lines run at the
// top level and inside a call whose parameters shadow the globals, in
// recursion, and inside expressions by calls that make and free their own
// variables.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The source text of one program, deterministic in [seed]. The programs
// are meant to run: most end without an error after printing what every
// pass saw, some end on purpose with the error of a removed variable.
std::string fuzz_cache_source(uint64_t seed);

// The same program tokenised, one line each.
std::vector<std::string> fuzz_cache_program(uint64_t seed);

// [source] tokenised, one line each; empty when it cannot be.
std::vector<std::string> fuzz_tokenized(const std::string& source);
