// Programs of string joins for the differential runs of the robustness
// harness: literals, STRING names and their cuts by MID$, LEFT$ and RIGHT$
// joined with + (and compared), run again and again in a loop of passes
// while the positions move, their names change type and are declared again
// with other texts and lengths, a call's local hides a name, and now and
// then a cut fails.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The source text of one program, deterministic in [seed].
std::string fuzz_string_source(uint64_t seed);

// The same program tokenised, one line each.
std::vector<std::string> fuzz_string_program(uint64_t seed);
