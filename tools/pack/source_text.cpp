/*
 * Scans source text held in string views: the results are positions or subviews of the caller's
 * text, so they are valid only as long as that text. next_line cuts off a line, and the searches
 * walk it once from left to right, flipping a flag at each double quote and, in the top-level
 * ones, counting open parentheses and brackets. Both start from zero at [from], so [from] must lie
 * outside literals and nesting. Nothing is kept between calls.
 */
#include "source_text.h"

namespace pack {

std::string_view trim(std::string_view s) {
    while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && is_blank(s.back())) s.remove_suffix(1);
    return s;
}

size_t skip_blanks(std::string_view s, size_t i) {
    while (i < s.size() && is_blank(s[i])) ++i;
    return i;
}

// Returns [i] itself when no word character stands there.
size_t word_end(std::string_view s, size_t i) {
    while (i < s.size() && is_word_char(s[i])) ++i;
    return i;
}

bool same_word_ci(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (ascii_upper(a[i]) != ascii_upper(b[i]))
            return false;
    return true;
}

// Finds the whole word [word] in [s] outside string literals, from [from].
// Returns its position or npos.
size_t find_word(std::string_view s, std::string_view word, size_t from) {
    // A doubled quote flips the flag twice, so the scan is still inside the literal after "" in
    // "say ""hi""".
    bool quoted = false;
    for (size_t i = from; i < s.size(); ++i) {
        char c = s[i];
        if (c == '"') {
            quoted = !quoted;
            continue;
        }
        // The character before is checked too, so MOD is not found in q.mod or @mod.
        if (quoted || !is_word_start(c) || (i > 0 && ends_name_prefix(s[i - 1]))) continue;
        size_t e = word_end(s, i);
        if (same_word_ci(s.substr(i, e - i), word)) return i;
        // The loop's ++i then lands on the end of the word, so its tail can't match as a word.
        i = e - 1;
    }
    return std::string_view::npos;
}

// Finds [c] outside string literals, parentheses and brackets, or npos.
size_t find_top_level(std::string_view s, char c, size_t from) {
    bool quoted = false;
    int depth = 0;
    for (size_t i = from; i < s.size(); ++i) {
        char x = s[i];
        if (x == '"') quoted = !quoted;
        if (quoted) continue;
        // Compared before the depth changes, so [c] may itself be an opening parenthesis.
        if (x == c && depth == 0) return i;
        if (x == '(' || x == '[') ++depth;
        // An unmatched closer leaves the depth at 0 instead of hiding the rest of the line.
        if ((x == ')' || x == ']') && depth > 0) --depth;
    }
    return std::string_view::npos;
}

// Finds the whole word [word] outside literals, parentheses and brackets.
size_t find_top_level_word(std::string_view s, std::string_view word, size_t from) {
    bool quoted = false;
    int depth = 0;
    for (size_t i = from; i < s.size(); ++i) {
        char x = s[i];
        if (x == '"') {
            quoted = !quoted;
            continue;
        }
        if (quoted) continue;
        if (x == '(' || x == '[') ++depth;
        if ((x == ')' || x == ']') && depth > 0) --depth;
        if (depth != 0 || !is_word_start(x) || (i > 0 && ends_name_prefix(s[i - 1]))) continue;
        size_t e = word_end(s, i);
        if (same_word_ci(s.substr(i, e - i), word)) return i;
        i = e - 1;
    }
    return std::string_view::npos;
}

// Splits [s] at top-level commas.
void split_top_level(std::string_view s, std::string_view* parts, int* count, int max) {
    *count = 0;
    size_t start = 0;
    while (*count < max) {
        size_t comma = find_top_level(s, ',', start);
        if (comma == std::string_view::npos) {
            // Empty parts count: "a,,b" gives three, and an empty [s] gives one.
            parts[(*count)++] = s.substr(start);
            return;
        }
        parts[(*count)++] = s.substr(start, comma - start);
        start = comma + 1;
    }
}

std::string_view next_line(std::string_view source, size_t* pos) {
    size_t lf = source.find('\n', *pos);
    // A last line without LF leaves [*pos] one past the size, so callers must loop while it is
    // below the size.
    size_t end = lf == std::string_view::npos ? source.size() : lf;
    std::string_view text = source.substr(*pos, end - *pos);
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    *pos = end + 1;
    return text;
}

}  // namespace pack
