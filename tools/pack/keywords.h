// The source language's vocabulary: one table of keywords with their
// statement codes and roles, and one table of names for built-in constants.
// The tokeniser, the detokeniser and the language documentation all read
// these tables and nothing else, so a keyword is defined in exactly one place.
// The codes, the token bytes and the constants' values are the engine's own
// (core/statement_codes.h, core/constant_table.h).
#pragma once

#include <cstdint>
#include <string_view>

#include "core/constant_table.h"
#include "core/statement_codes.h"

namespace pack {

// Where a keyword may stand. A statement keyword starts a line (or the
// statement after THEN / ELSE of a one-line IF); a function keyword stands
// inside an expression and is recognised only when "(" follows it.
enum KeywordRole : uint8_t {
    ROLE_STATEMENT = 1,
    ROLE_FUNCTION = 2,
    ROLE_BOTH = 3,
};

// The documentation section a keyword belongs to.
enum KeywordArea : uint8_t {
    AREA_STRUCTURE,
    AREA_VARIABLES,
    AREA_RECORDS,
    AREA_ASSIGNMENT,
    AREA_CONSOLE,
    AREA_BLOCKS,
    AREA_JUMPS,
    AREA_FOREIGN,
    AREA_FILES,
    AREA_SYSTEM,
    AREA_MEMORY,
    AREA_STRINGS,
    AREA_CONVERSIONS,
    AREA_MATH,
};

struct Keyword {
    const char* name;      // upper case; two words are separated by one blank
    uint8_t code;          // the StatementCode the keyword stands for
    uint8_t role;          // KeywordRole bits
    uint8_t area;          // KeywordArea
    const char* synopsis;  // the argument list as a programmer writes it
    const char* summary;   // one line on what it does
};

// The keyword table. For each code and role the first entry is the spelling
// the detokeniser writes; later entries for the same code are aliases.
extern const Keyword KEYWORDS[];
extern const int KEYWORD_COUNT;

// A readable name for one built-in constant table entry.
struct ConstantName {
    const char* name;  // upper case
    uint16_t index;    // entry of the engine's constant_table
};

extern const ConstantName CONSTANT_NAMES[];
extern const int CONSTANT_NAME_COUNT;

// The spelling of the generic reference to any entry: CONST(index).
constexpr const char* GENERIC_CONSTANT = "CONST";

// Finds the keyword spelled [word] (any case; for two-word keywords [word]
// holds both words separated by one blank) that has [role]. Returns it, or
// null when there is none.
const Keyword* find_keyword(std::string_view word, uint8_t role);

// The spelling the detokeniser writes for [code] in [role], or null when the
// code has no keyword in that role.
const Keyword* keyword_for_code(uint8_t code, uint8_t role);

// Finds the constant named [word] (any case). Returns it, or null.
const ConstantName* find_constant(std::string_view word);

// The readable name of constant table entry [index], or null when it has none.
const ConstantName* constant_for_index(int index);

}  // namespace pack
