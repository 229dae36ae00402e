// Scanning program text: blanks, characters outside double quotes (and,
// when asked, outside brackets and parentheses), matching brackets, the
// three-byte markers of single-line IFs, and the operator sets by which the
// decoder, the symbol table and the evaluator tell expressions from other
// text. Every quote-aware scan of the engine is one of these.
#pragma once

#include <cstddef>

// The first character of [text] that is not a space or tab; null for null.
char* skip_blanks(char* text);
const char* skip_blanks(const char* text);

// Cuts the blanks at both ends of [text] (writing a terminator) and returns
// its first character.
char* trim_blanks(char* text);

// Copies [begin, end) without the blanks at either end into [out], at most
// [max] characters, and terminates it ([out] holds max + 1 bytes).
void copy_trimmed(char* out, size_t max, const char* begin, const char* end);

// The first [c] of [text] outside double quotes and, when asked, outside
// square brackets and parentheses; null when there is none. [c] is not '"'.
char* find_unquoted(char* text, char c, bool count_brackets, bool count_parens);
const char* find_unquoted(const char* text, char c, bool count_brackets, bool count_parens);

// The last [c] of [text] outside double quotes; null when there is none.
char* find_last_unquoted(char* text, char c);

// The first [c] in [begin, end) outside double quotes and outside square
// brackets; null when there is none. A ] without its [ is passed over.
const char* find_outside_brackets(const char* begin, const char* end, char c);

// The ] that closes the [ at [open], counting nested brackets outside
// quotes; null when it is not closed before [end].
const char* matching_bracket(const char* open, const char* end);

// The first occurrence of the three-byte [marker] in [text], or null.
const char* find_marker(const char* text, const unsigned char* marker);

// The operator sets. They differ on purpose, each by what its reader must
// tell apart:
//  - is_argument_operator: a character of a token line's argument that makes
//    it an expression (outside quotes and brackets): % & * + - / < = > @ ^
//    ~ |. The ( and the constant byte make one too, but the decoder tests
//    them first, since they also decide an argument's kind on their own.
//  - is_assign_operator: a character that makes an assignment's value an
//    expression: the argument set plus ( and the constant byte.
//  - is_index_operator: a character that makes an index or size text an
//    expression: the same set as is_assign_operator.
//  - is_name_end_operator: a character that ends a name the evaluator reads
//    outside brackets (it also stops at its markers): the binary operators
//    and the comma, but not @ or (.
bool is_argument_operator(unsigned char c);
bool is_assign_operator(unsigned char c);
bool is_index_operator(unsigned char c);
bool is_name_end_operator(unsigned char c);
