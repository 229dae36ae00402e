// Pack-time checks: constructs that the engine accepts but that cannot mean
// what they say (an operator the language does not have, a block word it does
// not know, a block without its partner, a jump to no label, more arguments
// than a statement takes, ...), found in the source before it is packed.
#pragma once

#include <string_view>
#include <vector>

#include "tokenizer.h"

namespace pack {

enum class Severity { ERROR, WARNING };

struct Finding {
    Severity severity;
    Diagnostic at;  // line and column of the construct, and what to write instead
};

// Checks [source], a program that tokenises, and appends what it finds to
// [findings], ordered by line and column. Errors are constructs that cannot
// work as written; warnings are legal but suspicious ones.
void check_program(std::string_view source, std::vector<Finding>* findings);

}  // namespace pack
