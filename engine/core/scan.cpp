// Scanning program text: see core/scan.h.
#include "core/scan.h"

#include <cstring>

#include "core/characters.h"
#include "core/statement.h"

char* skip_blanks(char* text) {
    // Null is let through only here; trim_blanks reads its text at once and needs a real string.
    if (!text) return nullptr;
    while (is_blank(*text)) ++text;
    return text;
}

const char* skip_blanks(const char* text) { return skip_blanks(const_cast<char*>(text)); }

// The text is cut in place and the result may lie past the start of the buffer, so an owner that
// frees the buffer must keep its own pointer.
char* trim_blanks(char* text) {
    while (is_blank(*text)) ++text;
    // Measured after the leading blanks are skipped: for all-blank text, end equals text and the
    // backward loop never runs.
    char* end = text + std::strlen(text);
    while (end > text && is_blank(end[-1])) --end;
    *end = '\0';
    return text;
}

void copy_trimmed(char* out, size_t max, const char* begin, const char* end) {
    while (begin < end && is_blank(*begin)) ++begin;
    while (end > begin && is_blank(end[-1])) --end;
    size_t n = static_cast<size_t>(end - begin);
    // The cap comes after trimming, so a cut copy can still end in a blank: "ab cd" with max 3
    // gives "ab ".
    if (n > max) n = max;
    std::memcpy(out, begin, n);
    out[n] = 0;
}

const char* find_unquoted(const char* text, char c, bool count_brackets, bool count_parens) {
    bool quoted = false;
    int brackets = 0;
    int parens = 0;
    for (const char* p = text; *p; ++p) {
        // Tested before the counts change. For a comma with count_parens, "f(a,b),c" passes over
        // index 3, where parens is 1, and returns index 6.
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

char* find_unquoted(char* text, char c, bool count_brackets, bool count_parens) {
    return const_cast<char*>(
        find_unquoted(static_cast<const char*>(text), c, count_brackets, count_parens));
}

char* find_last_unquoted(char* text, char c) {
    char* last = nullptr;
    bool quoted = false;
    // Runs forward to the end, since whether a character is quoted depends on the quotes before
    // it.
    for (char* p = text; *p; ++p) {
        if (*p == '"') quoted = !quoted;
        else if (*p == c && !quoted) last = p;
    }
    return last;
}

const char* find_outside_brackets(const char* begin, const char* end, char c) {
    bool quoted = false;
    // Depth never drops below 0, so a comma is still found in "a],b".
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

const char* matching_bracket(const char* open, const char* end) {
    bool quoted = false;
    // The bracket at open raises this to 1 first; in "[a[1]]" the depth goes 1, 2, 1, 0 and index
    // 5 is returned.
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

const char* find_marker(const char* text, const unsigned char* marker) {
    if (!text) return nullptr;
    for (const char* p = std::strchr(text, static_cast<char>(marker[0])); p;
         p = std::strchr(p + 1, static_cast<char>(marker[0]))) {
        // Compared as unsigned bytes, because marker bytes of 0x80 and above would not equal a
        // signed char.
        auto* u = reinterpret_cast<const unsigned char*>(p);
        // With nonzero marker bytes, a terminator at u[1] fails the first test, so u[2] is not
        // read past the end.
        if (u[1] == marker[1] && u[2] == marker[2]) return p;
    }
    return nullptr;
}

bool is_argument_operator(unsigned char c) {
    switch (c) {
    case '%': case '&': case '*': case '+': case '-': case '/': case '<': case '=':
    case '>': case '@': case '^': case '~': case '|':
        return true;
    default:
        return false;
    }
}

bool is_assign_operator(unsigned char c) {
    switch (c) {
    case '*': case '+': case '-': case '<': case '>': case '|': case '&': case '=':
    // The unsigned parameter lets the constant byte match even when the caller passes a plain
    // char.
    case '~': case '^': case '/': case '(': case '@': case '%': case CONSTANT_BYTE:
        return true;
    default:
        return false;
    }
}

bool is_index_operator(unsigned char c) { return is_assign_operator(c); }

// The terminator and blanks give false, so a loop over a name must test for the end itself.
bool is_name_end_operator(unsigned char c) {
    switch (c) {
    case '+': case '-': case '*': case '/': case '&': case '|': case '^':
    case '=': case '~': case '<': case '>': case ',': case '%':
        return true;
    default:
        return false;
    }
}
