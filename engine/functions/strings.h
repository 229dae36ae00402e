// String functions: substrings, joining, lengths and sizes, character codes,
// trimming, repetition, searching, case conversion, and the statement that
// overwrites part of a string in place. String results go to SYSTEM_STRING0,
// integer results to SYSTEM_INT0; a failing function changes neither.
#pragma once

#include <cstdint>

struct Interpreter;
struct Statement;
struct Variable;

Statement* op_mid(Interpreter* in, Statement* st);             // 61
Statement* op_left(Interpreter* in, Statement* st);            // 62
Statement* op_right(Interpreter* in, Statement* st);           // 63
Statement* op_concat(Interpreter* in, Statement* st);          // 64
Statement* op_size_of(Interpreter* in, Statement* st);         // 65
Statement* op_char_code(Interpreter* in, Statement* st);       // 68
Statement* op_char_from_code(Interpreter* in, Statement* st);  // 69
Statement* op_repeat_char(Interpreter* in, Statement* st);     // 81
Statement* op_spaces(Interpreter* in, Statement* st);          // 82
Statement* op_trim_left(Interpreter* in, Statement* st);       // 84
Statement* op_trim_right(Interpreter* in, Statement* st);      // 85
Statement* op_find(Interpreter* in, Statement* st);            // 87
Statement* op_upper(Interpreter* in, Statement* st);           // 121
Statement* op_lower(Interpreter* in, Statement* st);           // 122
Statement* op_overwrite(Interpreter* in, Statement* st);       // 204, a statement

// Characters op_concat keeps in all: its work buffer holds 32766 and a
// terminator; what goes beyond is cut.
constexpr uint32_t CONCAT_MAX = 32766;

// The bytes of one record of the USER_0 variable [record]'s type: the sum
// over its members of element size times element count, nested records by
// the same rule. 0 when it has no members.
uint32_t record_byte_size(const Variable* record);
