// Programs for the differential runs of the robustness harness that call
// routines again and again from many places: what a lookup cached in one
// call and taken in the next, or taken by the caller after a call, would
// get wrong. Routines of different parameter counts at the same depths,
// recursion through each other, parameters of globals' names, locals made
// in some calls only, parameters and globals freed, calls inside the
// arguments of calls.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The source text of one program, deterministic in [seed]. Every program
// ends: each call passes a smaller depth on, and no routine calls another
// at depth 0.
std::string fuzz_calls_source(uint64_t seed);

// The same program tokenised, one line each.
std::vector<std::string> fuzz_calls_program(uint64_t seed);
