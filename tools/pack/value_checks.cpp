// The check of one value: a small scanner that walks operands and operators
// the way the engine's evaluator reads them and stops at the first thing the
// language does not have, a habit from other dialects that the engine would
// take silently for something else.
#include <string>
#include <vector>

#include "check_context.h"
#include "keywords.h"
#include "source_text.h"

namespace pack {

namespace {

// One open parenthesis during the scan. A bare "(" leaves limit, callee and routine at their
// defaults and serves only to pair the closing one; a checked call fills them in. Either callee or
// routine is set, not both, and that selects the argument check made at the ")".
struct Group {
    size_t start = 0;      // where the operand that the parenthesis belongs to starts
    int limit = -1;        // the most arguments the callee takes, -1: not checked
    const char* callee = nullptr;  // a keyword's name, or null for a routine
    std::string routine;   // the routine's name as written
    // The argument count is derived from commas and content together at the ")": "()" counts 0,
    // "(a)" counts 1, "(a, b)" counts 2, and "(a,)" also counts 2, since a comma implies an
    // argument on each side.
    int commas = 0;
    bool content = false;
};

std::string quoted(std::string_view s) { return "`" + std::string(s) + "`"; }

// The end of the bracketed index that opens at [i].
size_t skip_brackets(std::string_view s, size_t i) {
    // Nested brackets are counted and brackets in quotes ignored: in "a[b[1]]+2", starting at 1,
    // the depth goes 1, 2, 1, 0 and the result is 7. An unclosed index gives the size of s, so
    // callers can continue from the result without a test.
    int depth = 0;
    bool in_quotes = false;
    for (; i < s.size(); ++i) {
        char c = s[i];
        if (c == '"') in_quotes = !in_quotes;
        if (in_quotes) continue;
        if (c == '[') ++depth;
        if (c == ']' && --depth == 0) return i + 1;
    }
    return s.size();
}

// The operand that starts at or after [i], for hints: a literal, a name with
// its index, or a parenthesised group.
std::string_view next_operand(std::string_view s, size_t i) {
    i = skip_blanks(s, i);
    if (i < s.size() && s[i] == '-') ++i;
    size_t e = i;
    if (e < s.size() && s[e] == '"') {
        size_t q = s.find('"', e + 1);
        e = q == std::string_view::npos ? s.size() : q + 1;
    } else if (e < s.size() && s[e] == '(') {
        int depth = 0;
        for (; e < s.size(); ++e) {
            if (s[e] == '(') ++depth;
            if (s[e] == ')' && --depth == 0) {
                ++e;
                break;
            }
        }
    } else {
        while (e < s.size() && (is_word_char(s[e]) || s[e] == '.' || s[e] == '#' || s[e] == '[')) {
            if (s[e] == '[') e = skip_brackets(s, e);
            else ++e;
        }
    }
    std::string_view r = s.substr(i, e - i);
    // The dots keep a suggestion readable when nothing follows: "a MOD" at the end of a value is
    // answered with "a % ...".
    return r.empty() ? std::string_view("...") : r;
}

// The word operators of other dialects and what this language writes instead.
struct WordOperator {
    const char* word;
    const char* instead;
    // Completes the sentence after the suggested form: for "a MOD b" the message ends in "write `a
    // % b` for the remainder".
    const char* meaning;
};

const WordOperator WORD_OPERATORS[] = {
    {"MOD", "%", "the remainder"},
    {"AND", "&", "both (comparisons bind tighter than &, so a = 1 & b = 2 tests both)"},
    {"OR", "|", "either (comparisons bind tighter than |)"},
    {"XOR", "||", "the exclusive or"},
    {"EQV", "=", "equality"},
};

// True when [s] is one string literal that holds inner quotes, as in
// `"one "two words" three"`: the engine reads a literal up to its last quote
// and keeps the quotes inside, which is how a program writes quoted words
// into a text. Only words and blanks may stand between inner quotes.
bool literal_with_inner_quotes(std::string_view s) {
    s = trim(s);
    // An ordinary literal passes as well. `"a" + "b"` also begins and ends with a quote, but its
    // "+" lies outside the quotes and makes the answer false. A lone quote character fails the
    // size test.
    if (s.size() < 2 || s.front() != '"' || s.back() != '"') return false;
    bool in_quotes = false;
    for (char c : s) {
        if (c == '"') in_quotes = !in_quotes;
        else if (!in_quotes && !is_blank(c) && !is_word_char(c) && c != '.') return false;
    }
    return true;
}

}  // namespace

// Runs in two states. While want is set the scan expects an operand, otherwise an operator, a
// comma, a closing parenthesis or the end; this is what tells a minus sign from a subtraction, and
// &h10 from the operator &. Open parentheses are kept on a stack instead of by recursion. Every
// error raised here is followed by a return, so this function itself raises at most one per value.
void check_value(Checker& ck, std::string_view s, int column, ValueUse use) {
    // Must come first: the scan would end the literal at its first inner quote and report the next
    // word as a second value.
    if (literal_with_inner_quotes(s)) return;
    std::vector<Group> groups;
    bool want = true;  // an operand is expected next
    size_t last = 0;   // where the last complete operand starts
    const size_t n = s.size();
    auto col = [&](size_t at) { return column + static_cast<int>(at); };
    // A finished operand also counts as content of the innermost open group, which the argument
    // count at its ")" depends on.
    auto operand_done = [&](size_t start) {
        last = start;
        want = false;
        if (!groups.empty()) groups.back().content = true;
    };
    // The text from the last operand up to end, used as the left side of suggestions. At the "**"
    // of "a + b ** c" that is just "b".
    auto left = [&](size_t end) { return trim(s.substr(last, end - last)); };
    // Both messages describe two operands in a row, but the remedy differs: printed values need a
    // comma, while elsewhere an operator is missing.
    auto second_value = [&](size_t at) {
        std::string_view before = left(at);
        if (use == VALUE_PRINTED)
            ck.error(col(at), quoted(next_operand(s, at)) + " follows " + quoted(before) +
                                  " without a comma (the engine writes " + quoted(before) +
                                  " and drops the rest); separate PRINT values with commas: " +
                                  quoted(std::string(before) + ", " + std::string(next_operand(s, at))));
        else
            ck.error(col(at), quoted(next_operand(s, at)) + " follows " + quoted(before) +
                                  " without an operator (the engine keeps " + quoted(before) +
                                  " and ignores the rest); join the values with an operator, "
                                  "or give each its own argument");
    };

    size_t i = 0;
    while (i < n) {
        char c = s[i];
        if (is_blank(c)) {
            ++i;
            continue;
        }
        if (want) {
            if (c == '-' || c == '+') {
                ++i;
            } else if (c == '(') {
                Group g;
                g.start = i;
                groups.push_back(g);
                ++i;
            } else if (c == ')' || c == ',') {
                // i is not advanced: the next round meets the same character in the other state,
                // where ")" closes the group and "," is counted. That is how "f()" reaches its
                // count of 0.
                want = false;  // an empty argument or group: handled below
            } else if (c == '"') {
                // Quotes written back to back stay inside one literal, which
                // the engine reads up to its last quote.
                size_t e = i;
                // For `"a""b"` the first round ends at offset 3, where another quote starts, and
                // the second at 6. An unclosed literal runs to the end of the value.
                do {
                    size_t q = s.find('"', e + 1);
                    e = q == std::string_view::npos ? n : q + 1;
                } while (e < n && s[e] == '"');
                operand_done(i);
                i = e;
            } else if (is_digit(static_cast<unsigned char>(c)) || c == '.' ||
                       (c == '&' && i + 1 < n && (s[i + 1] == 'h' || s[i + 1] == 'H'))) {
                size_t e = i + 1;
                // Hexadecimal numbers take no exponent: "1E+2" is one number, but "0x1E+2" is
                // 0x1E, an operator and 2. The sign is taken only when a digit follows it.
                bool hex = c == '&' || (c == '0' && e < n && (s[e] == 'x' || s[e] == 'X'));
                while (e < n) {
                    if (is_word_char(s[e]) || s[e] == '.') ++e;
                    else if (!hex && (s[e] == '-' || s[e] == '+') && (s[e - 1] == 'e' || s[e - 1] == 'E') &&
                             e + 1 < n && is_digit(static_cast<unsigned char>(s[e + 1])))
                        ++e;
                    else break;
                }
                operand_done(i);
                i = e;
            } else if (c == '@') {
                size_t e = i + 1;
                while (e < n && (is_word_char(s[e]) || s[e] == '.')) ++e;
                operand_done(i);
                i = e;
            } else if (c == '#' || is_word_start(c)) {
                // b keeps the start of the operand with its "#" marks, for columns and hints,
                // while word_at is where the name itself begins. If no name follows the marks,
                // they are skipped and an operand is still expected.
                size_t b = i;
                while (i < n && s[i] == '#') ++i;
                if (i >= n || !is_word_start(s[i])) continue;
                size_t word_at = i;
                i = word_end(s, i);
                std::string_view word = s.substr(word_at, i - word_at);
                // Only a bare name is looked up. A "#" prefix or a dotted member clears plain, and
                // an index shows later by i standing beyond the end of the word.
                bool plain = b == word_at;
                for (;;) {
                    if (i < n && s[i] == '[') {
                        i = skip_brackets(s, i);
                    } else if (i + 1 < n && s[i] == '.' && is_word_start(s[i + 1])) {
                        i = word_end(s, i + 1);
                        plain = false;
                    } else {
                        break;
                    }
                }
                size_t after = skip_blanks(s, i);
                if (after < n && s[after] == '(') {
                    Group g;
                    g.start = b;
                    // The order of lookups decides what a call means: the generic constant, then
                    // function keywords, declared routines, labels, and last declared names, which
                    // are an error here. A name matching none of them is an error too. With a
                    // prefix, index or member before the "(" the group is pushed without a callee
                    // and its argument count is not checked.
                    if (plain && i == word_at + word.size()) {
                        if (same_word_ci(word, GENERIC_CONSTANT)) {
                            size_t close = s.find(')', after);
                            operand_done(b);
                            i = close == std::string_view::npos ? n : close + 1;
                            continue;
                        }
                        if (const Keyword* k = find_keyword(word, ROLE_FUNCTION)) {
                            g.limit = max_arguments(k->code);
                            g.callee = k->name;
                        } else if (const RoutineDeclaration* r = ck.facts->routine(word)) {
                            g.limit = r->parameters;
                            g.routine = std::string(word);
                        } else if (ck.facts->label(word)) {
                            g.limit = 0;
                            g.routine = std::string(word);
                        } else if (ck.facts->is_declared(word)) {
                            std::string inner(next_operand(s, after));
                            // next_operand returns the group with its parentheses; they are cut
                            // off so that "a(1)" can be answered with "a[1]".
                            if (inner.size() >= 2) inner = inner.substr(1, inner.size() - 2);
                            ck.error(col(b), quoted(std::string(word) + "(" + inner + ")") +
                                                 " writes an element with parentheses (the engine takes it as a call "
                                                 "of a subroutine " + std::string(word) +
                                                 " and stops with error 1); elements are written in brackets: " +
                                                 quoted(std::string(word) + "[" + inner + "]"));
                            return;
                        } else {
                            ck.error(col(b), quoted(word) +
                                                 " is no function, subroutine or declared routine (the engine stops "
                                                 "the run with error 10 here); correct the name, or declare the "
                                                 "routine");
                            return;
                        }
                    }
                    groups.push_back(g);
                    i = after + 1;
                    continue;
                }
                if (plain && i == word_at + word.size() && same_word_ci(word, "NOT")) {
                    ck.error(col(b), "NOT is a function here: write " + quoted("NOT(" + std::string(next_operand(s, i)) + ")") +
                                         " for the bitwise complement, or " +
                                         quoted(std::string(next_operand(s, i)) + " = 0") + " for a condition that is false");
                    return;
                }
                operand_done(b);
            } else {
                ++i;  // the engine skips anything else where an operand belongs
            }
            continue;
        }

        // After an operand: an operator, a comma, a closing parenthesis or the end.
        char d = i + 1 < n ? s[i + 1] : '\0';
        switch (c) {
            case '|':
            case '<':
            case '>':
                // The condition covers the whole chain of alternatives: "||", "<>", "<=" and ">="
                // take two characters, anything else one.
                i += (c == '|' && d == '|') || (c == '<' && (d == '>' || d == '=')) || (c == '>' && d == '=') ? 2 : 1;
                want = true;
                continue;
            case '=':
                if (d == '>' || d == '<') {
                    ck.error(col(i), quoted(s.substr(i, 2)) + " is not an operator (the engine reads it as =); write " +
                                         quoted(d == '>' ? ">=" : "<="));
                    return;
                }
                i += d == '=' ? 2 : 1;
                want = true;
                continue;
            case '*':
                if (d == '*') {
                    std::string a(left(i)), b(next_operand(s, i + 2));
                    ck.error(col(i), "** is not an operator (the engine reads it as *, so " + quoted(a + " ** " + b) +
                                         " multiplies); write " + quoted(a + " ^ " + b) + " for a power");
                    return;
                }
                ++i;
                want = true;
                continue;
            case '&':
            case '~':
            case '+':
            case '-':
            case '/':
            case '%':
            case '^':
                ++i;
                want = true;
                continue;
            case '!': {
                std::string a(left(i)), b(next_operand(s, i + (d == '=' ? 2 : 1)));
                ck.error(col(i), std::string(d == '=' ? "!=" : "!") +
                                     " is not an operator (the engine does not read it as \"not equal\"); write " +
                                     quoted(a + " <> " + b));
                return;
            }
            case '\\': {
                std::string a(left(i)), b(next_operand(s, i + 1));
                ck.error(col(i), "\\ is not an operator (the engine keeps " + quoted(a) +
                                     " and ignores the rest); write " + quoted("INT(" + a + " / " + b + ")") +
                                     " for the whole quotient");
                return;
            }
            case ')':
                if (!groups.empty()) {
                    Group g = groups.back();
                    // The group must be off the stack before operand_done runs, so that its result
                    // counts as content of the enclosing group: in f(g()) the count is 0 for g and
                    // 1 for f.
                    groups.pop_back();
                    int count = g.commas + (g.content || g.commas ? 1 : 0);
                    // Routines and labels are judged by check_routine_call, and a false result
                    // ends the scan. Keywords are compared with their own limit below, where -1
                    // switches the test off.
                    if (!g.callee && !g.routine.empty() && !check_routine_call(ck, g.routine, count, col(g.start)))
                        return;
                    if (g.callee && g.limit >= 0 && count > g.limit) {
                        ck.error(col(g.start), std::string(g.callee) + " takes " +
                                                   (g.limit == 0   ? std::string("no arguments")
                                                    : g.limit == 1 ? std::string("1 argument")
                                                                   : "at most " + std::to_string(g.limit) + " arguments") +
                                                   ", not " + std::to_string(count) +
                                                   " (the engine does not use the extra ones as meant)");
                        return;
                    }
                    // The whole call or group becomes the last operand, so for "f(1) 2" the
                    // message names `f(1)` and not `1`.
                    operand_done(g.start);
                }
                ++i;
                continue;
            case ',':
                // Inside a group a comma separates arguments. Outside one it is refused for an
                // assigned value and otherwise starts the next value; a trailing comma passes,
                // since the loop then ends while an operand is still expected.
                if (!groups.empty()) {
                    ++groups.back().commas;
                    ++i;
                    want = true;
                    continue;
                }
                if (use == VALUE_ASSIGNED) {
                    ck.error(col(i), "an assignment takes one value (the engine keeps " + quoted(left(i)) +
                                         " and ignores the rest); write " + quoted("LET target = v1, v2") +
                                         " to fill consecutive elements");
                    return;
                }
                ++i;
                want = true;
                continue;
            case ';': {
                std::string a(left(i));
                if (use == VALUE_PRINTED && trim(s.substr(i + 1)).empty())
                    ck.error(col(i), "a trailing semicolon does not keep the line open (the engine ends the line after " +
                                         quoted(a) + ", or stops with error 10); end the PRINT with a comma: " +
                                         quoted(a + ","));
                else
                    ck.error(col(i), std::string(use == VALUE_PRINTED ? "a semicolon does not separate PRINT values"
                                                                      : "a semicolon does not separate arguments") +
                                         " (the engine writes or takes what comes before it and drops the rest, or "
                                         "stops with an error such as 10); separate them with commas: " +
                                         quoted(a + ", " + std::string(next_operand(s, i + 1))) +
                                         (use == VALUE_PRINTED ? " (a trailing comma keeps the line open)" : ""));
                return;
            }
            case ':':
                ck.error(col(i), "the language has no statement separator (the engine does not run what follows "
                                 "the colon, or stops with error 1); put each statement on a line of its own");
                return;
            case '\'':
                ck.error(col(i), "a comment cannot follow a statement (the engine takes the apostrophe and the "
                                 "text after it as part of the statement); put the comment on a line of its own");
                return;
            case '[':
                // An index after a finished operand, for example after a closing parenthesis,
                // still belongs to it, so last and want do not change.
                i = skip_brackets(s, i);
                continue;
            // Only characters without a case of their own leave the switch this way. The test
            // below then uses lengths to see whether the last operand is nothing but a name: in
            // "work 1, 2" last is 0, the name ends at 4 and left(i) is 4 long. An index or a
            // member would make left(i) longer.
            default:
                break;
        }
        // A routine named alone runs as the line its text makes: what
        // follows the name is its argument list.
        if (is_word_start(s[last]) && word_end(s, last) == left(i).size() + last &&
            (ck.facts->label(left(i)) || ck.facts->routine(left(i))))
            return;
        if (is_word_start(c)) {
            size_t e = word_end(s, i);
            std::string_view word = s.substr(i, e - i);
            // This table is searched before the word is taken for a second operand, or "a MOD b"
            // would be reported as two values in a row instead of being answered with "a % b".
            for (const WordOperator& w : WORD_OPERATORS) {
                if (!same_word_ci(word, w.word)) continue;
                std::string a(left(i)), b(next_operand(s, e));
                ck.error(col(i), std::string(w.word) + " is not an operator of this language (the engine keeps " +
                                     quoted(a) + " and ignores the rest, or stops with error 1); write " +
                                     quoted(a + " " + w.instead + " " + b) + " for " + w.meaning);
                return;
            }
            second_value(i);
            return;
        }
        if (c == '"' || is_digit(static_cast<unsigned char>(c)) || c == '.' || c == '#' || c == '@' || c == '(') {
            second_value(i);
            return;
        }
        // Any other character is passed over, and the operand before it stays the last one.
        ++i;
    }
}

}  // namespace pack
