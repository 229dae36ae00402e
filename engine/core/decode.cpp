// Statement decoding: a program line becomes a Statement with its code, its
// argument texts split at top-level commas and the kind of each argument.
// A program line is decoded once and kept (core/caches.h); other texts
// (a name run as a call, a statement built per run) are decoded each time
// into the statement's own buffers, so nothing here allocates in the common
// case.
#include <cstdlib>
#include <cstring>

#include "core/characters.h"
#include "core/interpreter.h"
#include "core/scan.h"
#include "core/statement_codes.h"
#include "values/symbols.h"

namespace {

// Rewritten call lines up to this size are built on the stack.
constexpr size_t CALL_TEXT_LOCAL = 512;

// The first assignment operator character at or after [p], or null.
const char* first_assign_operator(const char* p) {
    for (; *p; ++p)
        if (is_assign_operator(static_cast<unsigned char>(*p))) return p;
    return nullptr;
}

// Copies [length] characters of [from] into the argument buffer [to], cut
// to the buffer's capacity.
void copy_argument(char* to, const char* from, size_t length) {
    if (length > static_cast<size_t>(ARG_TEXT_MAX)) length = ARG_TEXT_MAX;
    std::memcpy(to, from, length);
    to[length] = 0;
}

// Finds the parentheses that enclose a token line's whole argument list:
// the argument text then starts after the opening one, and the closing one,
// returned in [*closing], reads as a blank. The line itself is left as it
// is, so that decoding it again finds the same pair.
char* outer_parentheses(char* text, const char** closing) {
    *closing = nullptr;
    if (!find_unquoted(text, ',', false, false)) return text;
    char* last = nullptr;
    for (char* p = text; *p; ++p)
        if (!is_white(static_cast<unsigned char>(*p))) last = p;
    if (!last || *last != ')') return text;
    int depth = 0;
    for (char* p = text; *p && *p != ','; ++p) {
        if (*p == '(') ++depth;
        else if (*p == ')') --depth;
    }
    if (depth == 0) return text;
    *closing = last;
    return skip_blanks(text + 1);
}

// Splits [text] at top-level commas into [st]'s buffers and classifies each
// argument; the character at [blank] (the closing outer parenthesis, or
// null) reads as a blank. Characters beyond an argument's 255th still decide
// its kind but are not stored.
bool split_arguments(Interpreter* in, Statement* st, char* text, const char* blank) {
    int a = 0;
    st->kinds[0] = ARG_OTHER;
    char* out = st->args[0];
    int stored = 0;
    bool quoted = false;
    int brackets = 0;
    int parens = 0;
    for (char* p = text;; ++p) {
        unsigned char c = p == blank ? ' ' : static_cast<unsigned char>(*p);
        int32_t& kind = st->kinds[a];
        if (c == 0) {
            out[stored] = 0;
            st->arg_count = static_cast<uint16_t>(a + 1);
            break;
        }
        bool kept = stored < ARG_TEXT_MAX;
        if (kept) out[stored++] = static_cast<char>(c);
        if (c == '(' && !quoted && brackets == 0) {
            kind = ARG_EXPRESSION;
            ++parens;
            continue;
        }
        if (kind == ARG_OTHER && !quoted) {
            if (c == CONSTANT_BYTE) { kind = ARG_EXPRESSION; continue; }
            if (is_letter(c) || c == TOKEN_BYTE) { kind = ARG_NAME; continue; }
            if (is_digit(c) || c == '.') { kind = ARG_NUMBER; continue; }
        }
        switch (c) {
        case '"':
            if (!quoted && kind == ARG_OTHER) kind = ARG_STRING;
            quoted = !quoted;
            break;
        case '#':
            if (!quoted && brackets == 0 && kind == ARG_OTHER) kind = ARG_NAME;
            break;
        case '(':
            if (!quoted) ++parens;
            break;
        case ')':
            if (!quoted) --parens;
            break;
        case '[':
            if (!quoted) ++brackets;
            break;
        case ']':
            if (!quoted) --brackets;
            break;
        case ',':
            if (quoted || brackets != 0 || parens != 0) break;
            if (kept) --stored;  // the comma itself is not part of the argument
            out[stored] = 0;
            if (++a == STATEMENT_ARGS) {
                *p = 0;  // later arguments are dropped for good
                st->arg_count = STATEMENT_ARGS;
                return true;
            }
            st->kinds[a] = ARG_OTHER;
            out = st->args[a];
            stored = 0;
            break;
        default:
            if (is_argument_operator(c) && !quoted && brackets == 0) kind = ARG_EXPRESSION;
            break;
        }
    }
    if (parens != 0) {
        in->error_code = ERR_UNBALANCED_PARENS;
        return false;
    }
    return true;
}

bool decode_token_line(Interpreter* in, Statement* st, char* line) {
    if (line[1] == 0 || line[2] == 0) {  // a token cut short by the line end
        in->error_code = ERR_MALFORMED;
        return false;
    }
    st->code = token_code(reinterpret_cast<const unsigned char*>(line));
    char* text = skip_blanks(line + 3);
    st->raw_text = text;
    if (*text == 0) {
        st->arg_count = 0;
        return true;
    }
    const char* closing = nullptr;
    if (*text == '(' && st->code != CODE_IF && st->code != CODE_CASE) {
        text = outer_parentheses(text, &closing);
        st->raw_text = text;
    }
    return split_arguments(in, st, text, closing);
}

// The kind of an assignment's value [v].
int32_t assignment_value_kind(const char* v) {
    unsigned char first = static_cast<unsigned char>(v[0]);
    if (first == CONSTANT_BYTE || first == '(') return ARG_EXPRESSION;
    if (first == '"') {
        const char* close = std::strchr(v + 1, '"');
        if (close) {
            const char* op = first_assign_operator(close + 1);
            if (op && *op == '+') return ARG_EXPRESSION;
        }
        return ARG_STRING;
    }
    // A designated variable (#p) is a name here as everywhere else.
    bool designated = first == '#' && is_letter(static_cast<unsigned char>(v[1]));
    if (is_letter(first) || first == TOKEN_BYTE || designated) {
        if (v[1] == 0) return ARG_NAME;
        const char* op = first_assign_operator(v);
        const char* open = std::strchr(v, '[');
        const char* close = std::strchr(v, ']');
        if (op && open && close && op > open && op < close) op = first_assign_operator(close + 1);
        const char* q1 = std::strchr(v, '"');
        const char* q2 = q1 ? std::strchr(q1 + 1, '"') : nullptr;
        if (q2 && op && op > q1 && op < q2) op = first_assign_operator(q2 + 1);
        return op ? ARG_EXPRESSION : ARG_NAME;
    }
    if (is_digit(first) || first == '-' || first == '.')
        return first_assign_operator(v) ? ARG_EXPRESSION : ARG_NUMBER;
    return first_assign_operator(v) ? ARG_EXPRESSION : ARG_OTHER;
}

bool decode_assignment(Statement* st, char* line, char* equals) {
    st->code = CODE_ASSIGN;
    st->raw_text = line;
    st->arg_count = 2;

    const char* value = skip_blanks(equals + 1);
    size_t value_length = std::strlen(value);
    while (value_length > 0 && is_blank(static_cast<unsigned char>(value[value_length - 1])))
        --value_length;
    copy_argument(st->args[1], value, value_length);

    size_t target_length = static_cast<size_t>(equals - line);
    while (target_length > 0 && is_white(static_cast<unsigned char>(line[target_length - 1])))
        --target_length;
    copy_argument(st->args[0], line, target_length);

    st->kinds[1] = assignment_value_kind(st->args[1]);
    return true;
}

// A plain line without an equals sign: a call of a subroutine written by its
// name, rewritten into a coded call and decoded as such.
bool decode_call(Interpreter* in, Statement* st, char* line) {
    if (!in->prepared) {
        in->error_code = ERR_MALFORMED;
        return false;
    }
    char* s = line;
    while (*s && !is_blank(*s) && *s != '(' && *s != '"') ++s;
    char at_s = *s;

    *s = 0;
    Variable* routine = resolve_name(in, line, nullptr, false);
    *s = at_s;
    if (!routine || routine->type != TYPE_LABEL_0) {
        in->error_code = ERR_MALFORMED;
        return false;
    }

    // Decide what stands in place of the character at S: nothing when the
    // name stands alone, else a comma that makes it argument 0.
    const char* r = s;
    while (is_white(static_cast<unsigned char>(*r))) ++r;
    if (*r == '(') {
        ++r;
        while (is_white(static_cast<unsigned char>(*r))) ++r;
    }
    bool alone = *r == 0 || *r == ')';

    size_t name_length = static_cast<size_t>(s - line);
    size_t rest_length = at_s ? std::strlen(s + 1) : 0;
    // Token, name, separator, the opening quote when S was one (it begins
    // the first argument and must stay), the rest, terminator.
    size_t size = 3 + name_length + 2 + rest_length + 1;
    char local[CALL_TEXT_LOCAL];
    char* text = size <= sizeof local ? local : static_cast<char*>(std::malloc(size));
    if (!text) {
        in->error_code = ERR_NO_MEMORY;
        return false;
    }

    const StatementToken token = statement_token(routine->foreign ? CODE_CALL_FOREIGN : CODE_CALL);
    char* w = text;
    std::memcpy(w, token.bytes, sizeof token.bytes);
    w += sizeof token.bytes;
    std::memcpy(w, line, name_length);
    w += name_length;
    if (alone) {
        *w++ = 0;
    } else {
        *w++ = ',';
        if (at_s == '"') *w++ = '"';
    }
    if (at_s) std::memcpy(w, s + 1, rest_length);
    w[rest_length] = 0;

    if (at_s == '(') {
        char* last = nullptr;
        for (char* p = text + 3; *p; ++p)
            if (!is_white(static_cast<unsigned char>(*p))) last = p;
        if (last && *last == ')') *last = ' ';
    }

    bool ok = decode_token_line(in, st, text);
    if (text != local) std::free(text);
    // The rewritten text is gone; the call operations read only the
    // arguments, but raw_text must not be left dangling.
    st->raw_text = line;
    return ok;
}

}  // namespace

Statement* allocate_statement() {
    // The decoder always fills up to STATEMENT_ARGS buffers, so a statement
    // never has fewer.
    constexpr int n = STATEMENT_ARGS;
    Statement* st = static_cast<Statement*>(std::calloc(1, sizeof(Statement)));
    // The argument buffers, their terminator, then the literal buffers.
    char* block = st ? static_cast<char*>(std::malloc(static_cast<size_t>(ARG_BUFFER_SIZE) * n * 2 + 1))
                     : nullptr;
    if (!block) {
        std::free(st);
        return nullptr;
    }
    st->buffer_block = block;
    use_own_arguments(st);
    for (int i = 0; i < n; ++i) {
        st->own_args[i] = block + ARG_BUFFER_SIZE * i;
        st->own_args[i][0] = 0;
        st->own_kinds[i] = ARG_OTHER;
    }
    block[ARG_BUFFER_SIZE * n] = 0;
    st->literal_block = block + ARG_BUFFER_SIZE * n + 1;
    st->result_type = NO_RESULT;
    return st;
}

Statement* new_statement(Interpreter* in) {
    Statement* st = allocate_statement();
    if (!st) in->release_run_state("Out of Memory");
    return st;
}

void free_statement(Statement* st) {
    if (!st) return;
    std::free(st->buffer_block);
    std::free(st);
}

bool decode_statement(Interpreter* in, Statement* st, char* line) {
    use_own_arguments(st);
    st->result_type = NO_RESULT;
    if (static_cast<unsigned char>(line[0]) == TOKEN_BYTE) return decode_token_line(in, st, line);
    if (char* equals = std::strchr(line, '=')) return decode_assignment(st, line, equals);
    return decode_call(in, st, line);
}
