// The tokenised program back to source. Each line is written in its familiar
// form when that form tokenises back to the same bytes, else in the engine's
// own argument form; a line neither form reproduces is refused.
#include <cstdio>

#include "core/characters.h"
#include "keywords.h"
#include "tokenizer.h"

namespace pack {

namespace {

// Where a failure is reported: the line being decoded and the caller's Diagnostic, handed down the
// recursive calls so that a statement nested in an IF reports against the same line.
struct Context {
    int line;
    Diagnostic* error;

    // Takes a zero-based offset in the line and stores a one-based column, so offset 0 becomes
    // column 1. The constant false lets a caller report and give up in one return statement.
    bool fail(size_t at, std::string message) {
        error->line = line;
        error->column = static_cast<int>(at) + 1;
        error->message = std::move(message);
        return false;
    }
};

// Plain char may be signed, and then bytes from 0x80 up would turn negative and fail the
// comparisons with token values.
unsigned char byte_at(std::string_view s, size_t i) { return static_cast<unsigned char>(s[i]); }

// Reads the two digit bytes after the token byte at [i]. Each holds four bits as an offset from
// TOKEN_DIGIT, high half first: offsets 2 and 10 give 2 * 16 + 10 = 42. On failure [code] is left
// as it was.
bool read_code(std::string_view s, size_t i, unsigned* code) {
    if (i + 2 >= s.size()) return false;
    unsigned char hi = byte_at(s, i + 1), lo = byte_at(s, i + 2);
    if (hi < TOKEN_DIGIT || hi > TOKEN_DIGIT + 15 || lo < TOKEN_DIGIT || lo > TOKEN_DIGIT + 15) return false;
    *code = static_cast<unsigned>(hi - TOKEN_DIGIT) * 16 + (lo - TOKEN_DIGIT);
    return true;
}

// Argument text with function tokens and constant references written out.
// [base] is the column of s[0] in the line.
bool decode_text(Context& cx, std::string_view s, size_t base, std::string* out) {
    bool quoted = false;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = byte_at(s, i);
        // Bytes inside quotes are literal text, so a token byte there is copied, not decoded. A
        // doubled quote flips the state twice and leaves it unchanged.
        if (c == '"') quoted = !quoted;
        if (quoted || (c != TOKEN_BYTE && c != CONSTANT_BYTE)) {
            out->push_back(static_cast<char>(c));
            ++i;
            continue;
        }
        if (i + 2 >= s.size()) return cx.fail(base + i, "a token is cut off at the end of the line");
        if (c == TOKEN_BYTE) {
            unsigned code = 0;
            const Keyword* k = read_code(s, i, &code) ? keyword_for_code(static_cast<uint8_t>(code), ROLE_FUNCTION)
                                                      : nullptr;
            if (!k) return cx.fail(base + i, "a function token with no function keyword");
            out->append(k->name);
        } else {
            unsigned char hi = byte_at(s, i + 1), lo = byte_at(s, i + 2);
            if (hi < TOKEN_DIGIT || lo < TOKEN_DIGIT || lo > TOKEN_DIGIT + 15)
                return cx.fail(base + i, "a malformed constant reference");
            // The mask leaves 0 to 31 for the high part, so the index can reach 31 * 16 + 15 = 511
            // and needs the bound check that follows. High part 1 with low offset 5 gives 21.
            int index = (hi & 0x1F) * 16 + (lo - TOKEN_DIGIT);
            if (index >= CONSTANT_COUNT) return cx.fail(base + i, "a constant reference beyond entry 497");
            if (const ConstantName* n = constant_for_index(index)) {
                out->append(n->name);
            } else {
                char text[32];
                std::snprintf(text, sizeof text, "%s(%d)", GENERIC_CONSTANT, index);
                out->append(text);
            }
        }
        i += 3;
    }
    return true;
}

std::string_view trim_left(std::string_view s) {
    while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
    return s;
}

// Top-level comma positions of s (outside quotes, parentheses, brackets).
void split_args(std::string_view s, std::string_view* parts, int* count, int max) {
    *count = 0;
    bool quoted = false;
    int depth = 0;
    size_t start = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (c == '"') quoted = !quoted;
        if (quoted) continue;
        if (c == '(' || c == '[') ++depth;
        // A stray closing bracket must not take the depth below zero, because commas split only at
        // depth 0.
        if ((c == ')' || c == ']') && depth > 0) --depth;
        // The last slot takes whatever remains, further commas included, so [parts] is not
        // overrun. The text a,(b,c),d splits into a, (b,c) and d; empty text gives one empty part.
        if (c == ',' && depth == 0 && *count < max - 1) {
            parts[(*count)++] = s.substr(start, i - start);
            start = i + 1;
        }
    }
    parts[(*count)++] = s.substr(start);
}

bool decode_statement(Context& cx, std::string_view s, size_t base, std::string* out);

// The familiar form of a coded line, or false when it has none.
bool familiar_form(Context& cx, unsigned code, std::string_view args, size_t base, std::string* out) {
    if (code == CODE_IF) {
        const std::string_view then_marker("\xFF\xED\xEA", 3), else_marker("\xFF\xE3\xE7", 3);
        // The search ignores quotes and may split in the wrong place; decode_statement drops a
        // candidate that does not tokenise back to the same bytes.
        size_t t = args.find(then_marker);
        std::string cond;
        if (!decode_text(cx, args.substr(0, t), base, &cond)) return false;
        *out = "IF " + cond + (t == std::string_view::npos || cond.empty() ? " THEN" : " THEN ");
        if (t == std::string_view::npos) return true;
        std::string_view rest = args.substr(t + 3);
        size_t e = rest.find(else_marker);
        std::string part;
        if (!decode_statement(cx, trim_left(rest.substr(0, e)), base + t + 3, &part)) return false;
        *out += part;
        if (e == std::string_view::npos) return true;
        part.clear();
        // The 6 covers both three-byte markers: with t = 5 and e = 4 the ELSE part starts at 5 + 3
        // + 4 + 3 = 15.
        if (!decode_statement(cx, trim_left(rest.substr(e + 3)), base + t + 6 + e, &part)) return false;
        *out += " ELSE " + part;
        return true;
    }
    std::string_view parts[32];
    int count = 0;
    split_args(args, parts, &count, 32);
    std::string text[32];
    for (int i = 0; i < count; ++i)
        if (!decode_text(cx, parts[i], base + (parts[i].data() - args.data()), &text[i])) return false;
    // Arguments i,1,10,2 become FOR i = 1 TO 10 STEP 2. With any other count the function returns
    // false and the plain form is used.
    if (code == CODE_FOR && (count == 3 || count == 4)) {
        *out = "FOR " + text[0] + " = " + text[1] + " TO " + text[2];
        if (count == 4) *out += " STEP " + text[3];
        return true;
    }
    if (code == CODE_ASSIGN && count >= 2) {
        *out = "LET " + text[0] + " =";
        for (int i = 1; i < count; ++i) *out += (i == 1 ? " " : ", ") + text[i];
        return true;
    }
    return false;
}

// The tokeniser's diagnostic is discarded because a candidate it rejects is simply not the right
// form, not an error in the program.
bool same_as_tokenised(std::string_view candidate, std::string_view original, int line) {
    std::string again;
    Diagnostic ignored;
    return tokenize_statement(candidate, line, 1, &again, &ignored) && again == original;
}

// Decodes one statement starting at [s], calling itself through familiar_form for the parts of an
// IF. Text is built in a local candidate and reaches [out] only after it has tokenised back to the
// same bytes, so a failed attempt leaves no partial statement there.
bool decode_statement(Context& cx, std::string_view s, size_t base, std::string* out) {
    if (s.empty()) return cx.fail(base, "an empty statement");
    std::string candidate;
    if (byte_at(s, 0) == TOKEN_BYTE) {
        unsigned code = 0;
        if (s.size() < 3 || !read_code(s, 0, &code)) return cx.fail(base, "a malformed statement token");
        const Keyword* k = keyword_for_code(static_cast<uint8_t>(code), ROLE_STATEMENT);
        // THEN only separates the parts of an IF, so its code is refused at the start of a
        // statement even if a keyword exists for it.
        if (!k || code == CODE_THEN) {
            char text[64];
            std::snprintf(text, sizeof text, "operation code %u has no statement keyword", code);
            return cx.fail(base, text);
        }
        std::string_view args = trim_left(s.substr(3));
        size_t args_base = base + (args.data() - s.data());
        // A familiar form that fails to decode is retried in the plain form,
        // which reports the fault if there is one.
        if (familiar_form(cx, code, args, args_base, &candidate) && same_as_tokenised(candidate, s, cx.line)) {
            *out += candidate;
            return true;
        }
        candidate = k->name;
        if (!args.empty()) {
            candidate.push_back(' ');
            if (!decode_text(cx, args, args_base, &candidate)) return false;
        }
    } else if (!decode_text(cx, s, base, &candidate)) {
        return false;
    }
    if (!same_as_tokenised(candidate, s, cx.line))
        return cx.fail(base, "this line has no source form that tokenises to the same bytes");
    *out += candidate;
    return true;
}

}  // namespace

bool detokenize_program(std::string_view program, std::string* out, Diagnostic* error) {
    out->clear();
    size_t zero = program.find('\0');
    if (zero != std::string_view::npos) {
        for (size_t i = zero; i < program.size(); ++i)
            if (program[i] != '\0') {
                error->line = 0;
                error->column = 0;
                error->message = "bytes follow the program's terminating zero";
                return false;
            }
        program = program.substr(0, zero);
    }
    int line = 1;
    size_t pos = 0;
    while (pos < program.size()) {
        size_t lf = program.find('\n', pos);
        size_t end = lf == std::string_view::npos ? program.size() : lf;
        std::string_view text = program.substr(pos, end - pos);
        // Lines ending in CR LF or LF both come out with LF, and a last line without an ending
        // gains one.
        if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
        size_t first = 0;
        while (first < text.size() && is_blank(text[first])) ++first;
        if (first == text.size() || text[first] == '\'' || text[first] == ';') {
            out->append(text);
        } else {
            Context cx{line, error};
            // A familiar form that failed on an earlier line may have left its message behind
            // although the plain form then succeeded.
            error->message.clear();
            out->append(text.substr(0, first));
            if (!decode_statement(cx, text.substr(first), first, out)) return false;
        }
        out->push_back('\n');
        ++line;
        pos = end + 1;
    }
    return true;
}

}  // namespace pack
