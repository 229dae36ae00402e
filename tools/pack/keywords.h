// The source language's vocabulary: one table of keywords with their
// operation codes and roles, and one table of names for built-in constants.
// The tokeniser, the detokeniser and the language documentation all read
// these tables and nothing else, so a keyword is defined in exactly one place.
#pragma once

#include <cstdint>
#include <string_view>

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
    uint8_t code;          // the operation code the keyword stands for
    uint8_t role;          // KeywordRole bits
    uint8_t area;          // KeywordArea
    const char* synopsis;  // the argument list as a programmer writes it
    const char* summary;   // one line on what it does
};

// The keyword table. For each code and role the first entry is the spelling
// the detokeniser writes; later entries for the same code are aliases.
extern const Keyword KEYWORDS[];
extern const int KEYWORD_COUNT;

// Codes with a role of their own in the text rather than an operation.
constexpr uint8_t CODE_FOR = 2;
constexpr uint8_t CODE_NEXT = 3;
constexpr uint8_t CODE_IF = 6;
constexpr uint8_t CODE_END_IF = 7;
constexpr uint8_t CODE_GOTO = 13;
constexpr uint8_t CODE_LET = 20;
constexpr uint8_t CODE_DIM = 21;
constexpr uint8_t CODE_LABEL = 23;
constexpr uint8_t CODE_SELECT = 41;
constexpr uint8_t CODE_CASE = 42;
constexpr uint8_t CODE_CALL = 44;
constexpr uint8_t CODE_CASE_ELSE = 52;
constexpr uint8_t CODE_ELSE = 55;
constexpr uint8_t CODE_SUB = 56;
constexpr uint8_t CODE_JUMP = 66;
constexpr uint8_t CODE_THEN = 218;

// Statement and constant-reference lead bytes of the tokenised format.
constexpr unsigned char TOKEN_LEAD = 0xFF;
constexpr unsigned char CONSTANT_LEAD = 0xFE;
constexpr unsigned char CODE_BASE = 0xE0;

// Number of entries of the engine's built-in constant table.
constexpr int CONSTANT_TABLE_SIZE = 498;

// A readable name for one built-in constant table entry.
struct ConstantName {
    const char* name;  // upper case
    uint16_t index;    // entry of the constant table
    int32_t value;     // the entry's value in the engine, for the documentation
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
