// Scanning program text: blanks, characters outside double quotes (and,
// when asked, outside brackets and parentheses), matching brackets, the
// three-byte markers of single-line IFs, and the operator sets by which the
// decoder, the symbol table and the evaluator tell expressions from other
// text. Every quote-aware scan of the engine is one of these.
#pragma once

#include <cstddef>
#include <cstring>

#include "core/characters.h"

// The first character of [text] that is not a space or tab; null for null.
inline char* skip_blanks(char* text) {
    if (!text) return nullptr;
    while (is_blank(*text)) ++text;
    return text;
}
inline const char* skip_blanks(const char* text) { return skip_blanks(const_cast<char*>(text)); }

// Cuts the blanks at both ends of [text] (writing a terminator) and returns
// its first character.
inline char* trim_blanks(char* text) {
    while (is_blank(*text)) ++text;
    char* end = text + std::strlen(text);
    while (end > text && is_blank(end[-1])) --end;
    *end = '\0';
    return text;
}

// Copies [begin, end) without the blanks at either end into [out], at most
// [max] characters, and terminates it ([out] holds max + 1 bytes).
inline void copy_trimmed(char* out, size_t max, const char* begin, const char* end) {
    while (begin < end && is_blank(*begin)) ++begin;
    while (end > begin && is_blank(end[-1])) --end;
    size_t n = static_cast<size_t>(end - begin);
    if (n > max) n = max;
    std::memcpy(out, begin, n);
    out[n] = 0;
}

// The first [c] of [text] outside double quotes and, when asked, outside
// square brackets and parentheses; null when there is none. [c] is not '"'.
inline const char* find_unquoted(const char* text, char c, bool count_brackets, bool count_parens) {
    bool quoted = false;
    int brackets = 0;
    int parens = 0;
    for (const char* p = text; *p; ++p) {
        if (*p == c) {
            if (!quoted && (!count_brackets || brackets == 0) && (!count_parens || parens == 0))
                return p;
            continue;
        }
        if (*p == '"') {
            quoted = !quoted;
        } else if (!quoted) {
            if (*p == '[') ++brackets;
            else if (*p == ']') --brackets;
            else if (*p == '(') ++parens;
            else if (*p == ')') --parens;
        }
    }
    return nullptr;
}

inline char* find_unquoted(char* text, char c, bool count_brackets, bool count_parens) {
    return const_cast<char*>(
        find_unquoted(static_cast<const char*>(text), c, count_brackets, count_parens));
}

// The last [c] of [text] outside double quotes; null when there is none.
inline char* find_last_unquoted(char* text, char c) {
    char* last = nullptr;
    bool quoted = false;
    for (char* p = text; *p; ++p) {
        if (*p == '"') quoted = !quoted;
        else if (*p == c && !quoted) last = p;
    }
    return last;
}

// The first [c] in [begin, end) outside double quotes and outside square
// brackets; null when there is none. A ] without its [ is passed over.
inline const char* find_outside_brackets(const char* begin, const char* end, char c) {
    bool quoted = false;
    int depth = 0;
    for (const char* p = begin; p < end; ++p) {
        if (*p == '"') {
            quoted = !quoted;
        } else if (!quoted) {
            if (*p == c && depth == 0) return p;
            if (*p == '[') ++depth;
            else if (*p == ']' && depth > 0) --depth;
        }
    }
    return nullptr;
}

// The ] that closes the [ at [open], counting nested brackets outside
// quotes; null when it is not closed before [end].
inline const char* matching_bracket(const char* open, const char* end) {
    bool quoted = false;
    int depth = 0;
    for (const char* p = open; p < end; ++p) {
        if (*p == '"') {
            quoted = !quoted;
        } else if (!quoted) {
            if (*p == '[') ++depth;
            else if (*p == ']' && --depth == 0) return p;
        }
    }
    return nullptr;
}

// The first occurrence of the three-byte [marker] in [text], or null.
inline const char* find_marker(const char* text, const unsigned char* marker) {
    if (!text) return nullptr;
    for (const char* p = std::strchr(text, static_cast<char>(marker[0])); p;
         p = std::strchr(p + 1, static_cast<char>(marker[0]))) {
        auto* u = reinterpret_cast<const unsigned char*>(p);
        if (u[1] == marker[1] && u[2] == marker[2]) return p;
    }
    return nullptr;
}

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
inline bool is_argument_operator(unsigned char c) {
    switch (c) {
    case '%': case '&': case '*': case '+': case '-': case '/': case '<': case '=':
    case '>': case '@': case '^': case '~': case '|':
        return true;
    default:
        return false;
    }
}

inline bool is_assign_operator(unsigned char c) {
    switch (c) {
    case '*': case '+': case '-': case '<': case '>': case '|': case '&': case '=':
    case '~': case '^': case '/': case '(': case '@': case '%': case 0xFE:  // CONSTANT_BYTE
        return true;
    default:
        return false;
    }
}

inline bool is_index_operator(unsigned char c) { return is_assign_operator(c); }

inline bool is_name_end_operator(unsigned char c) {
    switch (c) {
    case '+': case '-': case '*': case '/': case '&': case '|': case '^':
    case '=': case '~': case '<': case '>': case ',': case '%':
        return true;
    default:
        return false;
    }
}
