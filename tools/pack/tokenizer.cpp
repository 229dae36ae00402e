/*
 * Turns source lines into the tokenised form and measures how long an argument text becomes in it.
 * A program is cut into lines, each line is checked for reserved bytes, and a statement goes to a
 * keyword lookup that selects the encoder for its form. The encoders slice the arguments into
 * views of the source and pass them to one expression encoder, which replaces function and
 * constant names. Output is appended to a single string. The first error fills the Diagnostic and
 * false travels straight back up, leaving the output incomplete. IF is recursive, since its
 * branches are statements too.
 */
#include "tokenizer.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "core/characters.h"
#include "keywords.h"
#include "source_text.h"

namespace pack {

namespace {

void append_bytes(std::string* out, StatementToken t) {
    out->append(reinterpret_cast<const char*>(t.bytes), sizeof t.bytes);
}

void append_token(std::string* out, unsigned code) { append_bytes(out, statement_token(static_cast<uint16_t>(code))); }

void append_constant(std::string* out, unsigned index) {
    append_bytes(out, constant_token(static_cast<uint16_t>(index)));
}

struct Context {
    int line;
    Diagnostic* error;

    // Returns false so that an encoder can report and leave in one statement. The encoders pass
    // only a column; the line comes from the context.
    bool fail(int column, std::string message) {
        error->line = line;
        error->column = column;
        error->message = std::move(message);
        return false;
    }
};

// Parses the entry number of CONST(n): decimal, 0x or &H hexadecimal.
bool parse_entry_number(std::string_view text, int* out) {
    text = trim(text);
    if (text.empty()) return false;
    int base = 10;
    // The size test demands at least one digit after the prefix: a bare "0x" stays decimal and is
    // refused at the "x".
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    } else if (text.size() > 2 && text[0] == '&' && (text[1] == 'h' || text[1] == 'H')) {
        base = 16;
        text.remove_prefix(2);
    }
    long value = 0;
    for (char c : text) {
        int digit;
        if (c >= '0' && c <= '9') digit = c - '0';
        else if (base == 16 && std::isxdigit(static_cast<unsigned char>(c))) digit = std::toupper(c) - 'A' + 10;
        else return false;
        value = value * base + digit;
        // The cap keeps value small enough that the next multiplication cannot overflow, however
        // many digits follow. The caller compares against the real upper limit.
        if (value > 100000) return false;
    }
    *out = static_cast<int>(value);
    return true;
}

// Copies argument text [s] to [out], turning function keywords followed by
// "(" into function tokens and constant names into constant references.
// [column] is the column of s[0].
bool encode_expression(Context& cx, std::string_view s, int column, std::string* out) {
    // i rests either on a single character or on the start of a word, since words are consumed
    // whole. That is why asin is looked up as one name and its tail "sin" is not.
    bool quoted = false;
    size_t quote_at = 0;
    for (size_t i = 0; i < s.size();) {
        char c = s[i];
        if (c == '"') {
            if (!quoted) quote_at = i;
            quoted = !quoted;
            out->push_back(c);
            ++i;
            continue;
        }
        // A word is left alone inside quotes or right after a character that ends_name_prefix
        // accepts, which keeps p.left and @ABS as text.
        if (quoted || !is_word_start(c) || (i > 0 && ends_name_prefix(s[i - 1]))) {
            out->push_back(c);
            ++i;
            continue;
        }
        size_t e = word_end(s, i);
        std::string_view word = s.substr(i, e - i);
        size_t after = skip_blanks(s, e);
        bool call = after < s.size() && s[after] == '(';
        // CONST(n) collapses into one reference, parentheses included: const( 0x10 ) becomes entry
        // 16. The index is compared only after parsing has succeeded, and parsing yields no
        // negative number.
        if (call && same_word_ci(word, GENERIC_CONSTANT)) {
            size_t close = s.find(')', after);
            int index = -1;
            if (close == std::string_view::npos ||
                !parse_entry_number(s.substr(after + 1, close - after - 1), &index) ||
                index >= CONSTANT_COUNT)
                return cx.fail(column + static_cast<int>(i),
                               "CONST( needs an entry number from 0 to 497 and a closing )");
            append_constant(out, static_cast<unsigned>(index));
            i = close + 1;
            continue;
        }
        // A name followed by "(" is tried only as a function; if it is none, it is copied as
        // written, even when it matches a constant name. For a function the blanks before the "("
        // are dropped, so "int (y)" and "INT(y)" give the same bytes.
        if (call) {
            if (const Keyword* k = find_keyword(word, ROLE_FUNCTION)) {
                append_token(out, k->code);
                i = after;  // the "(" follows the token directly
                continue;
            }
        } else if (word.size() > 1 && word.back() == '$' && find_keyword(word, ROLE_FUNCTION)) {
            // A string function written without parentheses (PRINT INKEY$)
            // is the bare token, which the engine runs without arguments.
            append_token(out, find_keyword(word, ROLE_FUNCTION)->code);
            i = e;
            continue;
        } else if (const ConstantName* k = find_constant(word)) {
            append_constant(out, k->index);
            i = e;
            continue;
        }
        out->append(word);
        i = e;
    }
    if (quoted) return cx.fail(column + static_cast<int>(quote_at), "unterminated string literal");
    return true;
}

bool encode_statement(Context& cx, std::string_view text, int column, std::string* out);

// Writes the token of [code] and, when [args] is not empty, a blank and the
// encoded arguments.
bool emit_coded(Context& cx, unsigned code, std::string_view args, int column, bool plain_args,
                std::string* out) {
    append_token(out, code);
    if (args.empty()) return true;
    out->push_back(' ');
    // Plain arguments are copied unencoded, so that JUMP VK_UP keeps its target as text instead of
    // turning it into a constant reference. Quotes are still checked for balance.
    if (plain_args) {
        size_t q = 0;
        bool quoted = false;
        for (size_t i = 0; i < args.size(); ++i)
            if (args[i] == '"') {
                if (!quoted) q = i;
                quoted = !quoted;
            }
        if (quoted) return cx.fail(column + static_cast<int>(q), "unterminated string literal");
        out->append(args);
        return true;
    }
    return encode_expression(cx, args, column, out);
}

// Both views must lie in the same buffer, as the distance is taken between their data pointers. A
// part 4 bytes into a text that starts at column 5 is at column 9.
int column_of(std::string_view whole, std::string_view part, int column) {
    return column + static_cast<int>(part.data() - whole.data());
}

bool encode_if(Context& cx, std::string_view rest, int column, int keyword_column, std::string* out) {
    size_t then_at = find_word(rest, "THEN");
    std::string_view condition = trim(then_at == std::string_view::npos ? rest : rest.substr(0, then_at));
    if (condition.empty()) return cx.fail(keyword_column, "IF without a condition");
    std::string_view after;
    if (then_at != std::string_view::npos) after = trim(rest.substr(then_at + 4));
    append_token(out, CODE_IF);
    out->push_back(' ');
    if (!encode_expression(cx, condition, column_of(rest, condition, column), out)) return false;
    // Nothing after THEN and no THEN at all lead here alike: both spellings give the same bytes,
    // and no THEN token is written.
    if (after.empty()) return true;  // a block IF

    // The first ELSE splits the line. In "IF a THEN IF b THEN PRINT 1 ELSE PRINT 2" the recursion
    // therefore sees "IF b THEN PRINT 1", but the tokens still come out in source order. A later
    // ELSE stays in else_part for the recursion to handle.
    size_t else_at = find_word(after, "ELSE");
    std::string_view then_part = trim(else_at == std::string_view::npos ? after : after.substr(0, else_at));
    if (then_part.empty())
        return cx.fail(column_of(rest, rest.substr(then_at), column), "THEN without a statement");
    append_token(out, CODE_THEN);
    if (!encode_statement(cx, then_part, column_of(rest, then_part, column), out)) return false;
    if (else_at == std::string_view::npos) return true;
    std::string_view else_part = trim(after.substr(else_at + 4));
    if (else_part.empty())
        return cx.fail(column_of(rest, after.substr(else_at), column), "ELSE without a statement");
    append_token(out, CODE_ELSE);
    return encode_statement(cx, else_part, column_of(rest, else_part, column), out);
}

bool encode_for(Context& cx, std::string_view rest, int column, int keyword_column, std::string* out) {
    size_t eq = find_top_level(rest, '=');
    if (eq == std::string_view::npos) return emit_coded(cx, CODE_FOR, rest, column, false, out);
    size_t to = find_top_level_word(rest, "TO", eq + 1);
    if (to == std::string_view::npos) return cx.fail(keyword_column, "FOR without TO");
    size_t step = find_top_level_word(rest, "STEP", to + 2);
    std::string_view var = trim(rest.substr(0, eq));
    std::string_view start = trim(rest.substr(eq + 1, to - eq - 1));
    // In "i = 1 TO 10 STEP 2" to is 6 and step is 12, so the four bytes from offset 8, " 10 ", are
    // trimmed to "10".
    std::string_view limit =
        trim(rest.substr(to + 2, step == std::string_view::npos ? std::string_view::npos : step - to - 2));
    std::string_view by = step == std::string_view::npos ? std::string_view() : trim(rest.substr(step + 4));
    if (var.empty()) return cx.fail(keyword_column, "FOR without a loop variable");
    if (start.empty()) return cx.fail(column_of(rest, rest.substr(eq), column), "FOR without a start value");
    if (limit.empty()) return cx.fail(column_of(rest, rest.substr(to), column), "TO without a limit");
    if (step != std::string_view::npos && by.empty())
        return cx.fail(column_of(rest, rest.substr(step), column), "STEP without a value");
    append_token(out, CODE_FOR);
    out->push_back(' ');
    out->append(var);
    std::string_view parts[3] = {start, limit, by};
    for (std::string_view p : parts) {
        if (p.empty()) break;
        out->push_back(',');
        if (!encode_expression(cx, p, column_of(rest, p, column), out)) return false;
    }
    return true;
}

bool encode_let(Context& cx, std::string_view rest, int column, int keyword_column, std::string* out) {
    size_t eq = find_top_level(rest, '=');
    size_t comma = find_top_level(rest, ',');
    // A comma before the "=" means that the line is already in the comma form and the "=" is a
    // comparison inside a value, as in "LET a, x = 1".
    if (eq == std::string_view::npos || (comma != std::string_view::npos && comma < eq))
        return emit_coded(cx, CODE_ASSIGN, rest, column, false, out);
    std::string_view target = trim(rest.substr(0, eq));
    if (target.empty()) return cx.fail(keyword_column, "LET without a target");
    std::string_view values = rest.substr(eq + 1);
    std::string_view parts[64];
    int count = 0;
    split_top_level(values, parts, &count, 64);
    append_token(out, CODE_ASSIGN);
    out->push_back(' ');
    out->append(target);
    for (int i = 0; i < count; ++i) {
        std::string_view p = trim(parts[i]);
        // The column comes from the untrimmed part: in "LET a = 1,,2" the second part is empty but
        // still points at offset 6 of the arguments, which is column 11.
        if (p.empty())
            return cx.fail(column_of(rest, parts[i], column), "LET with an empty value");
        out->push_back(',');
        if (!encode_expression(cx, p, column_of(rest, p, column), out)) return false;
    }
    return true;
}

// CALL name(arguments) is CALL name, arguments.
bool encode_call(Context& cx, std::string_view rest, int column, std::string* out) {
    size_t e = is_word_start(rest.empty() ? 0 : rest[0]) ? word_end(rest, 0) : 0;
    if (e > 0 && e < rest.size() && rest[e] == '(' && rest.back() == ')' &&
        find_top_level(rest, ',') == std::string_view::npos) {
        // The parenthesis after the name must be the one that closes at the end.
        int depth = 0;
        bool quoted = false;
        size_t close = std::string_view::npos;
        for (size_t i = e; i < rest.size(); ++i) {
            if (rest[i] == '"') quoted = !quoted;
            if (quoted) continue;
            if (rest[i] == '(') ++depth;
            if (rest[i] == ')' && --depth == 0) {
                close = i;
                break;
            }
        }
        // "work(1, x)" closes at its last character and is rewritten as "work,1, x". In "work(1) +
        // (2)" the first parenthesis closes early, so the text is kept as an expression.
        if (close == rest.size() - 1) {
            std::string_view inner = trim(rest.substr(e + 1, close - e - 1));
            append_token(out, CODE_CALL);
            out->push_back(' ');
            out->append(rest.substr(0, e));
            if (inner.empty()) return true;
            out->push_back(',');
            return encode_expression(cx, inner, column_of(rest, inner, column), out);
        }
    }
    return emit_coded(cx, CODE_CALL, rest, column, false, out);
}

// A plain line: an assignment, a call by name or a label line. Its first
// word is a name of the program and stays as written.
bool encode_plain(Context& cx, std::string_view text, int column, std::string* out) {
    // Callers pass non-empty text, so text[0] is valid. The colon must touch the name; a label
    // line is copied whole, including a statement behind the colon.
    size_t e = is_word_start(text[0]) ? word_end(text, 0) : 0;
    if (e > 0 && e < text.size() && text[e] == ':') {
        out->append(text);  // a label line
        return true;
    }
    out->append(text.substr(0, e));
    return encode_expression(cx, text.substr(e), column + static_cast<int>(e), out);
}

bool encode_statement(Context& cx, std::string_view text, int column, std::string* out) {
    size_t r = 0;
    const Keyword* k = statement_keyword(text, &r);
    if (!k) return encode_plain(cx, text, column, out);
    std::string_view rest = text.substr(r);
    int rest_column = column + static_cast<int>(r);

    switch (k->code) {
        case CODE_THEN:
            return cx.fail(column, "THEN without IF");
        case CODE_IF:
            return encode_if(cx, rest, rest_column, column, out);
        case CODE_FOR:
            return encode_for(cx, rest, rest_column, column, out);
        case CODE_ASSIGN:
            return encode_let(cx, rest, rest_column, column, out);
        case CODE_CALL:
            return encode_call(cx, rest, rest_column, out);
        case CODE_SELECT: {
            size_t c = find_word(rest, "CASE");
            // CASE after SELECT is optional and dropped. The emptiness test comes after that, so
            // "SELECT CASE" alone is refused just like a bare SELECT.
            if (c == 0) rest = trim(rest.substr(4)), rest_column = column_of(text, rest, column);
            if (rest.empty()) return cx.fail(column, "SELECT without a value");
            return emit_coded(cx, CODE_SELECT, rest, rest_column, false, out);
        }
        case CODE_END_IF:
        case CODE_ELSE:
        case CODE_CASE_ELSE:
        case CODE_END_SELECT:
        case CODE_END_TYPE:
            // This test precedes the general one so that ELSE IF gets its own advice instead of
            // the message about trailing text. The ELSE of a single-line IF does not come this
            // way, because encode_if has already cut it out.
            if (k->code == CODE_ELSE && find_word(rest, "IF") == 0)
                return cx.fail(column,
                               "ELSE IF is not a statement of this language (the IF after ELSE would never run); "
                               "write ELSE alone on its line and nest the IF block inside it, with an END IF of its own");
            if (!rest.empty())
                return cx.fail(rest_column, std::string("text after ") + k->name + " is never run");
            return emit_coded(cx, k->code, rest, rest_column, false, out);
        case CODE_GOTO:
        case CODE_JUMP:
        case CODE_LABEL:
        case CODE_SUB:
            return emit_coded(cx, k->code, rest, rest_column, true, out);
        default:
            return emit_coded(cx, k->code, rest, rest_column, false, out);
    }
}

}  // namespace

const Keyword* statement_keyword(std::string_view text, size_t* rest_at) {
    if (text.empty() || !is_word_start(text[0])) return nullptr;
    size_t e = word_end(text, 0);
    std::string_view word = text.substr(0, e);
    const Keyword* k = nullptr;
    size_t after = e;
    size_t second = skip_blanks(text, e);
    // Two words are tried before one, or END IF would be read as END with the argument IF. The
    // pair is joined by a single blank, so any run of blanks between the words matches.
    if (second > e && second < text.size() && is_word_start(text[second])) {
        size_t e2 = word_end(text, second);
        std::string two(word);
        two.push_back(' ');
        two.append(text.substr(second, e2 - second));
        if ((k = find_keyword(two, ROLE_STATEMENT))) after = e2;
    }
    if (!k) k = find_keyword(word, ROLE_STATEMENT);
    if (!k) return nullptr;
    // Blanks may stand before an "=" that makes the word a variable, but a label's colon must
    // touch a one-word keyword. rest_at is written only when a keyword is returned.
    size_t r = skip_blanks(text, after);
    // A keyword followed by "=" or ":" is a variable or a label of that name.
    if (r < text.size() && (text[r] == '=' || (text[r] == ':' && after == e && r == e))) return nullptr;
    *rest_at = r;
    return k;
}

size_t tokenized_length(std::string_view text) {
    Diagnostic ignored;
    // The diagnostic is local and the result is not looked at, so for refused text the count
    // covers what was written up to that point. "INT(y)" counts 6: three bytes for the token and
    // three for "(y)".
    Context cx{0, &ignored};
    std::string out;
    encode_expression(cx, text, 1, &out);
    return out.size();
}

// Appends to out without clearing it; tokenize_program relies on this, having already written the
// earlier lines and the indentation.
bool tokenize_statement(std::string_view text, int line, int column, std::string* out, Diagnostic* error) {
    Context cx{line, error};
    text = trim(text);
    if (text.empty()) return cx.fail(column, "empty statement");
    return encode_statement(cx, text, column, out);
}

bool tokenize_program(std::string_view source, std::string* out, Diagnostic* error) {
    out->clear();
    out->reserve(source.size() + source.size() / 8 + 16);
    int line = 1;
    size_t pos = 0;
    while (pos < source.size()) {
        std::string_view text = next_line(source, &pos);
        // Comments and string literals are scanned too. A lead byte in them would look like a
        // token in the output, a zero byte would end the program early, and a CR that next_line
        // has left in the text is not part of a line end.
        for (size_t i = 0; i < text.size(); ++i) {
            unsigned char c = static_cast<unsigned char>(text[i]);
            if (c == 0 || c == TOKEN_BYTE || c == CONSTANT_BYTE || c == '\r') {
                char hex[8];
                std::snprintf(hex, sizeof hex, "0x%02X", c);
                error->line = line;
                error->column = static_cast<int>(i) + 1;
                error->message = std::string("the byte ") + hex + " cannot stand in a program";
                return false;
            }
        }
        size_t first = skip_blanks(text, 0);
        if (first == text.size() || text[first] == '\'' || text[first] == ';') {
            out->append(text);  // blank and comment lines pass through
        } else {
            out->append(text.substr(0, first));
            std::string_view statement = trim(text.substr(first));
            if (!tokenize_statement(statement, line, static_cast<int>(first) + 1, out, error)) return false;
        }
        out->append("\r\n");
        ++line;
    }
    out->push_back('\0');
    return true;
}

}  // namespace pack
