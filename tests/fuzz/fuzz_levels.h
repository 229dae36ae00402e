// Programs for the differential runs of the robustness harness that run
// arithmetic over parenthesised levels, and elements whose indices are
// arithmetic, again and again: operators of every kind nested and negated,
// over names whose type changes from pass to pass (freed and declared
// again, a STRING among them), arrays of one to three dimensions declared
// again with other sizes, indices that go negative or out of range and
// divisors that reach zero; what a whole expression computed as one form
// would get wrong.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The source text of one program, deterministic in [seed]. Many run to
// their end; some stop on purpose with the error of an index out of range,
// a division by zero or a value that cannot be read as a number.
std::string fuzz_levels_source(uint64_t seed);

// The same program tokenised, one line each.
std::vector<std::string> fuzz_levels_program(uint64_t seed);
