// The built-in functions in the robustness harness: fixtures of edge values
// every case can name, and lines that call every function with them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Interpreter;

// Creates the fixture variables (names starting with fz_) in [in], which is
// initialised: a 65535-character string, an empty one, memory blocks without
// a zero byte, of size 0, freed and never allocated, NaN and infinities, the
// 64-bit extremes, pointers, a closed file.
void prepare_function_fixtures(Interpreter* in);

// A few lines, deterministic in [seed], calling built-in functions as
// statements and inside expressions with arguments from the edges.
std::vector<std::string> function_lines(uint64_t seed);
