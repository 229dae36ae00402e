// What the pack-time checks share between the whole-program pass and the
// check of single values: the program's labels, routines and declared
// variables, and where findings go.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "checks.h"

namespace pack {

// [name] as the engine compares it: ASCII upper case, its first 30 characters.
std::string name_key(std::string_view name);

struct LabelDefinition {
    int line = 0;    // source line, from 1
    int column = 0;
    int block = -1;  // innermost block the label line stands in, -1 for none
};

struct RoutineDeclaration {
    int parameters = 0;    // -1: not declared, any count is taken
    int line = 0;
    bool foreign = false;  // a library routine: calls must match exactly
};

// What the first pass learns from the whole program.
struct ProgramFacts {
    std::unordered_map<std::string, LabelDefinition> labels;  // by name_key, the first definition
    std::unordered_map<std::string, RoutineDeclaration> routines;
    std::unordered_set<std::string> declared;  // names given to DIM

    const LabelDefinition* label(std::string_view name) const;
    const RoutineDeclaration* routine(std::string_view name) const;
    bool is_declared(std::string_view name) const;
};

struct Checker {
    const ProgramFacts* facts;
    std::vector<Finding>* findings;
    int line = 0;  // the source line being checked

    void error(int column, std::string message);
    void warning(int column, std::string message);
};

// The most arguments the operation of [code] takes, or -1 when it takes a
// list (the engine's limit of 25 arguments is checked for every line).
int max_arguments(int code);

// How a value is used, for the hints of its findings.
enum ValueUse { VALUE_ARGUMENT, VALUE_PRINTED, VALUE_ASSIGNED };

// Checks one value [text] (an argument or an assigned value) whose first
// character is at [column]: operators the language does not have, operands
// without an operator between them, separators from other dialects, calls
// with more arguments than they take, parentheses on a declared variable.
// Reports at most one finding per value.
void check_value(Checker& ck, std::string_view text, int column, ValueUse use);

// Checks a call of the routine [name] with [count] arguments at [column].
// False when [name] is no subroutine or routine of the program.
bool check_routine_call(Checker& ck, std::string_view name, int count, int column);

}  // namespace pack
