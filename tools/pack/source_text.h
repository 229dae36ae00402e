// Lexical helpers over one line of source text, shared by the tokeniser and
// the pack-time checks so that both split a line the same way: words, blanks,
// and search outside string literals, parentheses and brackets.
#pragma once

#include <string_view>

#include "core/characters.h"

namespace pack {

inline bool is_word_start(char c) { return is_letter(static_cast<unsigned char>(c)) || c == '_'; }
inline bool is_word_char(char c) {
    unsigned char u = static_cast<unsigned char>(c);
    return is_letter(u) || is_digit(u) || c == '_' || c == '$';
}

// A character after which a word is part of a longer name (a member, a named
// value, a file name or an indirect label), never a keyword.
inline bool ends_name_prefix(char c) { return is_word_char(c) || c == '.' || c == '@' || c == '#' || c == '$'; }

// [s] without leading and trailing blanks.
std::string_view trim(std::string_view s);

// The first position at or after [i] that is not a blank, or the size.
size_t skip_blanks(std::string_view s, size_t i);

// The end of the word that starts at [i].
size_t word_end(std::string_view s, size_t i);

// True when [a] and [b] are the same without regard to ASCII case.
bool same_word_ci(std::string_view a, std::string_view b);

// The position of the whole word [word] in [s] outside string literals, from
// [from]; npos when there is none.
size_t find_word(std::string_view s, std::string_view word, size_t from = 0);

// The position of [c] outside string literals, parentheses and brackets, or npos.
size_t find_top_level(std::string_view s, char c, size_t from = 0);

// The position of the whole word [word] outside literals, parentheses and
// brackets, or npos.
size_t find_top_level_word(std::string_view s, std::string_view word, size_t from = 0);

// Splits [s] at top-level commas into at most [max] [parts]; [count] is set to
// the number written. The last part holds the rest when there are more.
void split_top_level(std::string_view s, std::string_view* parts, int* count, int max);

// The line of [source] that starts at [*pos] (which is below its size),
// without its LF or CR LF end; [*pos] moves to the start of the next line.
std::string_view next_line(std::string_view source, size_t* pos);

}  // namespace pack
