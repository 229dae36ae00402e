// Programs for the differential runs of the robustness harness that run
// lines of math calls again and again: calls of the one-number functions
// inside arithmetic, nested and negated, over names whose type changes from
// pass to pass (freed and declared again, a STRING among them), elements,
// SYSTEM_DOUBLE0 read after a call, and values at the edges of the
// functions' domains (NaN and the infinities), in assignments, conditions
// and loops; what a call computed without its statement would get wrong.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The source text of one program, deterministic in [seed]. Most run to
// their end; some stop on purpose with the error of a value that cannot be
// read as a number or a division by zero.
std::string fuzz_math_source(uint64_t seed);

// The same program tokenised, one line each.
std::vector<std::string> fuzz_math_program(uint64_t seed);
