// The table of built-in constants: the values a program reads through
// constant references, by entry. The engine copies it into each Interpreter;
// the packer reads it for the names and values it documents.
#pragma once

#include <cstdint>

constexpr int CONSTANT_COUNT = 498;  // built-in constants 0 to 497

extern const int32_t constant_table[CONSTANT_COUNT];
