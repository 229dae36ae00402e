// The expression evaluator. The text is copied into a work buffer; the
// innermost parenthesis group is read and evaluated by evaluate_level, its
// results become temporaries written back over the group as marker pairs,
// and so on outward until the level without parentheses gives the value.
// All state of one evaluation lives in an Evaluation record on the stack, so
// calls inside the expression (which run whole subroutine bodies) and index
// expressions can re-enter the evaluator freely.
#include "expressions/evaluator.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/characters.h"
#include "core/interpreter.h"
#include "core/scan.h"
#include "expressions/calls.h"
#include "expressions/conversions.h"
#include "expressions/evaluation.h"
#include "expressions/temporaries.h"
#include "values/liveness.h"
#include "values/results.h"
#include "values/symbols.h"

namespace evaluation {

// The characters that end a name token outside square brackets.
bool ends_name(unsigned char c) { return is_name_end_operator(c) || is_marker(c); }

// A character of a named value's name: not white space, not a control
// character, not punctuation other than _.
bool is_named_value_char(unsigned char c) {
    if (c <= ' ' || c == 0x7F) return false;
    if (c >= 0x80 || is_letter(c) || is_digit(c) || c == '_') return true;
    return false;
}

// The strict left-to-right comparison of two texts as unsigned bytes.
int compare_texts(const char* a, uint32_t a_length, const char* b, uint32_t b_length) {
    uint32_t n = a_length < b_length ? a_length : b_length;
    int c = std::memcmp(a, b, n);
    if (c) return c;
    return a_length < b_length ? -1 : (a_length > b_length ? 1 : 0);
}

// --- Temporaries ----------------------------------------------------------

bool commit_number(Evaluation& ev, double value) {
    ExpressionTemporaries& t = ev.temps;
    if (t.number_count == NUMERIC_TEMPORARIES) return ev.fail(ERR_TOO_MANY_TEMPORARIES);
    t.numbers[t.number_count++] = value;
    Level& lv = ev.level;
    lv.result_marker[lv.result_count] = MARKER_NUMBER;
    lv.result_index[lv.result_count++] = static_cast<unsigned char>(t.number_count);
    ev.last_number = value;
    return true;
}

// Stores a string result (marker 5) or a name passed on by name (marker 6,
// with a leading minus sign when negated).
bool commit_text(Evaluation& ev, unsigned char marker, const char* text, uint32_t length, bool minus) {
    ExpressionTemporaries& t = ev.temps;
    if (t.string_count == STRING_TEMPORARIES) return ev.fail(ERR_TOO_MANY_TEMPORARIES);
    uint32_t total = length + (minus ? 1 : 0);
    char* copy = t.pool.allocate(total + 1);
    if (!copy) return ev.out_of_memory();
    if (minus) copy[0] = '-';
    std::memcpy(copy + (minus ? 1 : 0), text, length);
    copy[total] = 0;
    t.strings[t.string_count] = copy;
    t.lengths[t.string_count++] = total;
    Level& lv = ev.level;
    lv.result_marker[lv.result_count] = marker;
    lv.result_index[lv.result_count++] = static_cast<unsigned char>(t.string_count);
    return true;
}

// --- Values of variables and calls ----------------------------------------

// Makes [op] the value of variable [v] by the evaluator's rule: a STRING's
// text (copied, since later calls may change it), CHAR as a signed byte,
// the numeric types by value, anything else its first 32-bit word unsigned.
bool variable_number(const Variable* v, double* number) {
    const unsigned char* d = v->data;
    switch (v->type) {
        case TYPE_STRING: return false;
        case TYPE_CHAR: *number = d ? static_cast<int8_t>(d[0]) : 0; break;
        case TYPE_INT: *number = d ? load_value<int32_t>(d) : 0; break;
        case TYPE_FLOAT: *number = d ? load_value<float>(d) : 0; break;
        case TYPE_WORD: *number = d ? load_value<uint16_t>(d) : 0; break;
        case TYPE_DOUBLE: *number = d ? load_value<double>(d) : 0; break;
        case TYPE_INT64:
        case TYPE_UINT64: *number = d ? static_cast<double>(load_value<int64_t>(d)) : 0; break;
        case TYPE_UINT: *number = d ? load_value<uint32_t>(d) : 0; break;
        default: *number = d && v->count ? load_value<uint32_t>(d) : 0; break;
    }
    return true;
}

// Makes the text of the STRING [s] the operand [op], copied, since later
// calls may change it.
bool string_operand(Evaluation& ev, const Variable* s, Operand& op) {
    uint32_t length = string_length(s);
    char* copy = ev.level_pool.copy(reinterpret_cast<const char*>(s->data), length);
    if (!copy) return ev.out_of_memory();
    op.kind = OPERAND_STRING;
    op.text = copy;
    op.length = length;
    return true;
}

bool variable_operand(Evaluation& ev, Variable* v, Operand& op) {
    op.kind = OPERAND_NUMBER;
    if (variable_number(v, &op.number)) return true;
    return string_operand(ev, v, op);
}

// A name text with the marker pairs of inner groups (possible inside square
// brackets, where they end no token) turned back into text: each run of
// pairs becomes a parenthesised list of its values, so a nested evaluation
// of the index sees plain text instead of markers that are not its own.
char* expand_markers(Evaluation& ev, const char* text, uint32_t length, uint32_t* expanded_length) {
    SlotText out;
    char number[40];
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    const unsigned char* end = p + length;
    while (p < end) {
        if (!is_marker(*p)) {
            if (!out.append(reinterpret_cast<const char*>(p), 1)) return nullptr;
            ++p;
            continue;
        }
        if (!out.append("(", 1)) return nullptr;
        for (bool first = true; p + 1 < end && is_marker(*p); p += 2, first = false) {
            if (!first && !out.append(",", 1)) return nullptr;
            int n = p[1];
            const ExpressionTemporaries& t = ev.temps;
            if (*p == MARKER_NUMBER && n >= 1 && n <= t.number_count) {
                int w = std::snprintf(number, sizeof number, "%.17g", t.numbers[n - 1]);
                if (!out.append(number, static_cast<uint32_t>(w))) return nullptr;
            } else if (*p != MARKER_EMPTY && *p != MARKER_NUMBER && n >= 1 && n <= t.string_count) {
                bool quoted = *p == MARKER_STRING;
                if ((quoted && !out.append("\"", 1)) || !out.append(t.strings[n - 1], t.lengths[n - 1]) ||
                    (quoted && !out.append("\"", 1)))
                    return nullptr;
            }
        }
        if (p < end && is_marker(*p)) ++p;  // a marker byte cut off at the end
        if (!out.append(")", 1)) return nullptr;
    }
    *expanded_length = out.length;
    return ev.level_pool.copy(out.text, out.length);
}

// Resolves the name operand [op] (allow_call = 1) and makes it the value.
bool resolve_operand(Evaluation& ev, Operand& op) {
    char saved = op.text[op.length];
    op.text[op.length] = 0;
    Variable* v = op.site ? resolve_at_site(ev.in, op.text, op.site, true) : resolve_name(ev.in, op.text, nullptr, true);
    op.text[op.length] = saved;
    if (!v) return ev.fail_passed_on();
    return variable_operand(ev, v, op);
}


// Makes the value that the call [st] left in its system variable the
// operand [op]; [ran] is false when the call's operation stopped the run.
bool take_call_result(Evaluation& ev, Statement* st, bool ran, Operand& op) {
    return take_call_value(ev, st->result_type, ran, op);
}

Statement* call_statement(Evaluation& ev) {
    if (!ev.call_statement) {
        // The statement of this depth, kept for the next evaluation that
        // calls: a call allocates nothing once the depth has been reached.
        Interpreter* in = ev.in;
        uint8_t earlier = in->error_code;
        ev.call_statement = pool_statement(in, &in->expression_calls);
        in->error_code = earlier;
        if (ev.call_statement) {
            ev.pooled = true;
            ++in->expression_calls.depth;
        } else {
            ev.call_statement = new_statement(in);
        }
    }
    if (!ev.call_statement) {
        // The run state is gone; end the run as if stopped.
        ev.stopped = true;
        ev.failed = true;
    }
    return ev.call_statement;
}

// Runs [st], already built, and makes its picked-up value the operand [op].
bool run_call(Evaluation& ev, Statement* st, Operand& op) {
    Statement* done;
    {
        // The statement evaluating this expression may hold any variable
        // that exists now; the call must not remove one.
        RecordHold hold(ev.in);
        done = dispatch(ev.in, st);
    }
    return take_call_result(ev, st, done != nullptr, op);
}

// --- Reading one level ------------------------------------------------------

// Reads a number starting at [p] into [op]; returns the byte after it, or
// null when the literal does not fit (ErrorCode 1).
char* scan_number(char* p, double* number) {
    char* digits_end = p;
    while (is_digit(static_cast<unsigned char>(*digits_end))) ++digits_end;
    if (*p == '.' || *digits_end == '.') {
        char* end = nullptr;
        *number = std::strtod(p, &end);
        return end > p ? end : p + 1;
    }
    const char* end = nullptr;
    if (*p == '&') {
        if (!p[1]) {
            *number = 0;
            return p + 1;
        }
        *number = read_hex32(p + 2, &end);
        return const_cast<char*>(end);
    }
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        *number = read_hex32(p + 2, &end);
        return const_cast<char*>(end);
    }
    int64_t value = 0;
    if (!read_decimal64(p, &value, &end)) return nullptr;
    *number = static_cast<double>(value);
    return const_cast<char*>(end);
}

char* read_number(Evaluation& ev, char* p, Operand& op) {
    op.kind = OPERAND_NUMBER;
    char* end = scan_number(p, &op.number);
    if (!end) ev.fail(ERR_MALFORMED);
    return end;
}

// Reads a name token at [p]: an unresolved name operand, or, when marker
// pairs follow it directly, the call it names. Returns the byte after it.
char* read_name(Evaluation& ev, char* p, Operand& op) {
    char* start = p;
    int depth = 0;
    bool has_markers = false;
    for (;; ++p) {
        unsigned char c = static_cast<unsigned char>(*p);
        if (c == 0 || c == ')') break;
        if (c == '[') ++depth;
        else if (c == ']') depth = depth ? depth - 1 : 0;
        else if (depth == 0 && ends_name(c)) break;
        else if (is_marker(c)) has_markers = true;
    }
    if (depth == 0 && is_marker(static_cast<unsigned char>(*p))) {
        Statement* st = call_statement(ev);
        if (!st) return nullptr;
        int used = build_call(ev.in, start, p, &ev.temps, st);
        if (!used) {
            ev.fail_passed_on();
            return nullptr;
        }
        if (!run_call(ev, st, op)) return nullptr;
        return p + used;
    }
    uint32_t length = static_cast<uint32_t>(p - start);
    while (length && is_blank(static_cast<unsigned char>(start[length - 1]))) --length;
    op.kind = OPERAND_NAME;
    op.text = start;
    op.length = length;
    if (has_markers) {
        op.text = expand_markers(ev, start, length, &op.length);
        if (!op.text) {
            ev.out_of_memory();
            return nullptr;
        }
    }
    return p;
}

// Reads an operator at [p] (an operand was read last). Returns the byte
// after it, or null for punctuation that is no operator and for anything
// else standing where an operator belongs (ErrorCode 1).
char* scan_operator(char* p, uint8_t* code) {
    switch (*p) {
        case ',': *code = OP_COMMA; break;
        case '|':
            if (p[1] == '|') {
                *code = OP_XOR;
                ++p;
            } else {
                *code = OP_OR;
            }
            break;
        case '&': *code = OP_AND; break;
        case '=':
            *code = OP_EQ;
            if (p[1] == '=') ++p;
            break;
        case '<':
            if (p[1] == '=') {
                *code = OP_LE;
                ++p;
            } else if (p[1] == '>') {
                *code = OP_NE;
                ++p;
            } else {
                *code = OP_LT;
            }
            break;
        case '>':
            if (p[1] == '=') {
                *code = OP_GE;
                ++p;
            } else {
                *code = OP_GT;
            }
            break;
        case '~': *code = OP_NE; break;
        case '+': *code = OP_ADD; break;
        case '-': *code = OP_SUB; break;
        case '*': *code = OP_MUL; break;
        case '/': *code = OP_DIV; break;
        case '%': *code = OP_MOD; break;
        case '^': *code = OP_POW; break;
        default: return nullptr;
    }
    return p + 1;
}

char* read_operator(Evaluation& ev, char* p, uint8_t* code) {
    char* next = scan_operator(p, code);
    if (!next) ev.fail(ERR_MALFORMED);
    return next;
}

// Reads the level starting at [p] (at its ( when [inner]) into ev.level.
// The operand readers: each reads the operand that starts at [p] into [op]
// and returns the byte after it, or null with the evaluation failed.

// A string literal "...".
char* read_string_operand(Evaluation& ev, char* p, Operand& op) {
    char* closing = std::strchr(p + 1, '"');
    if (!closing) {
        ev.fail(ERR_MALFORMED);
        return nullptr;
    }
    op.kind = OPERAND_STRING;
    op.text = p + 1;
    op.length = static_cast<uint32_t>(closing - p - 1);
    return closing + 1;
}

// A built-in constant reference (the constant byte and two bytes).
char* read_constant_operand(Evaluation& ev, char* p, Operand& op) {
    unsigned char b1 = static_cast<unsigned char>(p[1]);
    unsigned char b2 = b1 ? static_cast<unsigned char>(p[2]) : 0;
    uint32_t value;
    // A reference beyond the table names no entry: a malformed program.
    if (!b1 || !b2 || !constant_value(ev.in, constant_index(reinterpret_cast<const unsigned char*>(p)), &value)) {
        ev.fail(ERR_MALFORMED);
        return nullptr;
    }
    op.kind = OPERAND_NUMBER;
    op.number = static_cast<double>(value);
    return p + 3;
}

// A named value @NAME; its name is upper-cased in the evaluation's work text.
char* read_named_value_operand(Evaluation& ev, char* p, Operand& op) {
    char* name = p + 1;
    char* end = name;
    for (; is_named_value_char(static_cast<unsigned char>(*end)); ++end) *end = ascii_upper(*end);
    char saved = *end;
    *end = 0;
    int32_t value = 0;
    bool found = ev.in->named_values.find(name, &value);
    *end = saved;
    if (!found) {
        ev.fail(ERR_UNKNOWN_NAMED_VALUE);
        return nullptr;
    }
    op.kind = OPERAND_NUMBER;
    op.number = static_cast<uint32_t>(value);
    return end;
}

// A marker pair: a temporary an inner level left.
char* read_temporary_operand(Evaluation& ev, char* p, Operand& op) {
    unsigned char c = static_cast<unsigned char>(*p);
    int n = static_cast<unsigned char>(p[1]);
    const ExpressionTemporaries& t = ev.temps;
    if (c == MARKER_NUMBER && n >= 1 && n <= t.number_count) {
        op.kind = OPERAND_NUMBER;
        op.number = t.numbers[n - 1];
    } else if ((c == MARKER_STRING || c == MARKER_NAME) && n >= 1 && n <= t.string_count) {
        op.kind = c == MARKER_STRING ? OPERAND_STRING : OPERAND_NAME;
        op.text = t.strings[n - 1];
        op.length = t.lengths[n - 1];
        if (c == MARKER_NAME && op.text[0] == '-') {
            // A name passed on negated: -(-x) is x again.
            ++op.text;
            --op.length;
            op.negated = !op.negated;
        }
    } else {
        // Empty parentheses have no value; other indices are not ours.
        ev.fail(ERR_MALFORMED);
        return nullptr;
    }
    return p + 2;
}

bool read_level(Evaluation& ev, char* p, bool inner) {
    Level& lv = ev.level;
    lv.operand_count = 0;
    lv.operator_count = 0;
    lv.close = nullptr;
    if (inner) ++p;
    bool negate = false;
    for (;;) {
        while (is_blank(static_cast<unsigned char>(*p))) ++p;
        unsigned char c = static_cast<unsigned char>(*p);
        if (c == 0) {
            if (inner) return ev.fail(ERR_MALFORMED);  // ( without )
            break;
        }
        if (c == ')') {
            lv.close = p;  // at the outermost level, a ) without ( ends the text
            break;
        }
        if (lv.operator_count < lv.operand_count) {
            if (lv.operator_count == LEVEL_OPERATORS) return ev.fail(ERR_TOO_MANY_OPERATORS);
            p = read_operator(ev, p, &lv.operators[lv.operator_count]);
            if (!p) return false;
            ++lv.operator_count;
            continue;
        }
        if (c == '-') {
            negate = true;
            ++p;
            continue;
        }
        Operand op{};
        op.negated = negate;
        if (c == '"') {
            p = read_string_operand(ev, p, op);
        } else if (c == CONSTANT_BYTE) {
            p = read_constant_operand(ev, p, op);
        } else if (is_letter(c) || c == TOKEN_BYTE || c == '#') {
            p = read_name(ev, p, op);
        } else if (c == '@') {
            p = read_named_value_operand(ev, p, op);
        } else if (is_marker(c)) {
            p = read_temporary_operand(ev, p, op);
        } else if (is_digit(c) || c == '&' || c == '.') {
            p = read_number(ev, p, op);
        } else {
            ++p;  // a + sign or anything else where an operand belongs
            continue;
        }
        if (!p) return false;
        if (lv.operand_count == LEVEL_OPERANDS) return ev.fail(ERR_TOO_MANY_OPERATORS);
        lv.operands[lv.operand_count++] = op;
        negate = false;
    }
    if (lv.operand_count && lv.operator_count == lv.operand_count)
        return ev.fail(ERR_MALFORMED);  // an operator without its right operand
    return true;
}

// --- Evaluating one level ---------------------------------------------------

double apply(Evaluation& ev, uint8_t code, double a, double b) {
    uint8_t error = ERR_NONE;
    double value = apply_operator(code, a, b, &error);
    if (error) ev.fail(error);
    return value;
}

double apply_operator(uint8_t code, double a, double b, uint8_t* error) {
    switch (code) {
        case OP_OR: return static_cast<double>(truncate_to_int64(a) | truncate_to_int64(b));
        case OP_AND: return static_cast<double>(truncate_to_int64(a) & truncate_to_int64(b));
        case OP_EQ: return a == b ? 1 : 0;
        case OP_NE: return a != b ? 1 : 0;
        case OP_LT: return a < b ? 1 : 0;
        case OP_GT: return a > b ? 1 : 0;
        case OP_LE: return a <= b ? 1 : 0;
        case OP_GE: return a >= b ? 1 : 0;
        case OP_ADD: return a + b;
        case OP_SUB: return a - b;
        case OP_MUL: return a * b;
        case OP_DIV: return divide(a, b, error);
        case OP_MOD: {
            // Whole 32-bit operands, the common case, without a 64-bit division.
            if (a > -2147483649.0 && a < 2147483648.0 && b > -2147483649.0 && b < 2147483648.0) {
                int32_t small = static_cast<int32_t>(b);
                if (small == 0) return *error = ERR_DIVISION_BY_ZERO, 0;
                if (small == -1) return 0;
                return static_cast<double>(static_cast<int32_t>(a) % small);
            }
            int64_t divisor = truncate_to_int64(b);
            if (divisor == 0) return *error = ERR_DIVISION_BY_ZERO, 0;
            if (divisor == -1) return 0;  // INT64_MIN % -1 traps
            return static_cast<double>(truncate_to_int64(a) % divisor);
        }
        case OP_XOR: {
            uint32_t x = static_cast<uint32_t>(truncate_to_int64(a)) ^ static_cast<uint32_t>(truncate_to_int64(b));
            return static_cast<int32_t>(x);
        }
        case OP_POW: return power(a, b);
        default: return *error = ERR_MALFORMED, 0;
    }
}

bool number_at(Evaluation& ev, int k, double* value) {
    const Operand& op = ev.level.operands[k];
    if (op.kind != OPERAND_NUMBER) return ev.fail(ERR_MALFORMED);  // a string among numbers
    *value = op.number;
    return true;
}

// Applies the operators from [k] on to [left] while they bind at least as
// tightly as [min_level], left to right; [k] ends at the operand before the
// operator that stopped it.
double climb(Evaluation& ev, int& k, double left, int min_level) {
    const Level& lv = ev.level;
    while (k < lv.operator_count) {
        uint8_t code = lv.operators[k];
        int level = precedence[code];
        if (level == 0 || level < min_level) break;
        ++k;
        double right;
        if (!number_at(ev, k, &right)) return 0;
        while (k < lv.operator_count && precedence[lv.operators[k]] > level) {
            right = climb(ev, k, right, level + 1);
            if (ev.failed) return 0;
        }
        left = apply(ev, code, left, right);
        if (ev.failed) return 0;
    }
    return left;
}

// Joins and compares strings strictly left to right from operand [k] up to
// a comma or the end, then stores the slot.
bool string_chain(Evaluation& ev, int& k) {
    Level& lv = ev.level;
    SlotText& slot = ev.slot;
    const Operand& first = lv.operands[k];
    if (!slot.assign(first.text, first.length)) return ev.out_of_memory();
    bool is_string = true;
    double number = 0;
    for (; k < lv.operator_count && lv.operators[k] != OP_COMMA; ++k) {
        const Operand& right = lv.operands[k + 1];
        if (right.kind != OPERAND_STRING) return ev.fail(ERR_MALFORMED);
        uint8_t code = lv.operators[k];
        if (code == OP_ADD) {
            if (!slot.append(right.text, right.length)) return ev.out_of_memory();
            is_string = true;
        } else if (code >= OP_EQ && code <= OP_GE) {
            int c = compare_texts(slot.text, slot.length, right.text, right.length);
            bool r = code == OP_EQ ? c == 0 : code == OP_NE ? c != 0 : code == OP_LT ? c < 0
                   : code == OP_GT ? c > 0 : code == OP_LE ? c <= 0 : c >= 0;
            number = r ? 1 : 0;
            is_string = false;
        }
    }
    if (!is_string) return commit_number(ev, number);
    if (ev.outermost && k >= lv.operator_count && lv.result_count == 0) {
        // The whole value: its text stays in the slot for finish, and counts
        // as the temporary it would have been.
        if (ev.temps.string_count == STRING_TEMPORARIES) return ev.fail(ERR_TOO_MANY_TEMPORARIES);
        lv.result_marker[0] = MARKER_STRING;
        lv.result_index[0] = 0;
        lv.result_count = 1;
        return true;
    }
    return commit_text(ev, MARKER_STRING, slot.text, slot.length, false);
}

// Evaluates ev.level: resolves names next to operators, applies negation,
// evaluates each comma-separated slot and stores the results as temporaries.
bool evaluate_level(Evaluation& ev) {
    Level& lv = ev.level;
    lv.result_count = 0;
    if (!lv.operand_count) return true;
    for (int k = 0; k < lv.operand_count; ++k) {
        Operand& op = lv.operands[k];
        if (op.kind != OPERAND_NAME) continue;
        bool by_operator = (k > 0 && lv.operators[k - 1] != OP_COMMA) ||
                           (k < lv.operator_count && lv.operators[k] != OP_COMMA);
        if (by_operator && !resolve_operand(ev, op)) return false;
    }
    for (int k = 0; k < lv.operand_count; ++k) {
        Operand& op = lv.operands[k];
        if (op.kind == OPERAND_NUMBER && op.negated) op.number = -op.number;
    }
    for (int k = 0;; ++k) {
        Operand& first = lv.operands[k];
        bool alone = k == lv.operator_count || lv.operators[k] == OP_COMMA;
        if (first.kind == OPERAND_NUMBER) {
            double value = alone ? first.number : climb(ev, k, first.number, 1);
            if (ev.failed || !commit_number(ev, value)) return false;
        } else if (first.kind == OPERAND_NAME) {
            if (!commit_text(ev, MARKER_NAME, first.text, first.length, first.negated)) return false;
        } else if (alone) {
            if (!commit_text(ev, MARKER_STRING, first.text, first.length, false)) return false;
        } else if (!string_chain(ev, k)) {
            return false;
        }
        if (k >= lv.operator_count) break;
    }
    return true;
}

// Writes the results of the inner level that began at [open] over its text
// and blanks the rest of it, its ) included.
void write_back(Evaluation& ev, char* open) {
    Level& lv = ev.level;
    char* p = open;
    if (!lv.result_count) {
        *p++ = static_cast<char>(MARKER_EMPTY);
        *p++ = 1;
    }
    for (int r = 0; r < lv.result_count; ++r) {
        *p++ = static_cast<char>(lv.result_marker[r]);
        *p++ = static_cast<char>(lv.result_index[r]);
    }
    for (; p <= lv.close; ++p) *p = ' ';
}

// Copies [length] bytes of [text] into SYSTEM_STRING0, cut to its capacity.
void set_string0(Interpreter* in, const char* text, uint32_t length) {
    Variable* s = in->system_string0;
    if (!s || !s->base) return;
    view_whole(s);
    store_text(s->base, s->view, text, length);
}

// The final step for a level whose one result is a name: its value, or the
// call of the routine it names.
double resolve_final_name(Evaluation& ev) {
    Interpreter* in = ev.in;
    const ExpressionTemporaries& t = ev.temps;
    char* name = t.strings[ev.level.result_index[0] - 1];
    bool negated = name[0] == '-';
    if (negated) ++name;
    Variable* v = resolve_name(in, name, nullptr, true);
    if (!v) {
        ev.fail_passed_on();
        return 0;
    }
    Operand op{};
    if (v->type == TYPE_LABEL_0) {
        // The name text runs as a line of its own: words after the name
        // become the routine's arguments.
        Statement* st = call_statement(ev);
        if (!st) return 0;
        LineEnd end;
        Statement* ran = nullptr;
        {
            RecordHold hold(in);
            end = run_line(in, st, name, &ran);
        }
        if (end == LineEnd::UNDECODED) {
            ev.fail_passed_on();
            return 0;
        }
        if (!take_call_result(ev, ran ? ran : st, end == LineEnd::RAN, op)) return 0;
    } else if (!variable_operand(ev, v, op)) {
        return 0;
    }
    if (op.kind == OPERAND_STRING) {
        set_string0(in, op.text, op.length);
        ev.is_string = true;
        return 0;
    }
    return negated ? -op.number : op.number;
}

double evaluate(Evaluation& ev, const char* text, bool* stopped) {
    size_t length = std::strlen(text);
    if (length >= sizeof ev.work) {
        ev.fail(ERR_MALFORMED);
        return 0;
    }
    std::memcpy(ev.work, text, length + 1);
    for (;;) {
        char* open = find_last_unquoted(ev.work, '(');
        ev.outermost = !open;
        if (!read_level(ev, open ? open : ev.work, open != nullptr) || !evaluate_level(ev)) {
            if (stopped) *stopped = ev.stopped;
            return 0;
        }
        if (!open) break;
        write_back(ev, open);
        ev.level_pool.reset();
    }
    return finish(ev, stopped);
}

double finish(Evaluation& ev, bool* stopped) {
    Interpreter* in = ev.in;
    Level& lv = ev.level;
    if (!lv.result_count) {
        ev.fail(ERR_MALFORMED);  // an empty expression has no value
        return 0;
    }
    if (lv.result_count == 1 && lv.result_marker[0] == MARKER_NAME) {
        double value = resolve_final_name(ev);
        if (stopped) *stopped = ev.stopped;
        return ev.failed ? 0 : value;
    }
    if (lv.result_marker[0] == MARKER_STRING) {
        // A list gives its last string (names passed on by name are no value).
        int r = lv.result_count - 1;
        while (lv.result_marker[r] != MARKER_STRING) --r;
        int n = lv.result_index[r] - 1;
        if (n < 0) set_string0(in, ev.slot.text, ev.slot.length);  // left in the slot (string_chain)
        else set_string0(in, ev.temps.strings[n], ev.temps.lengths[n]);
        ev.is_string = true;
    }
    return ev.last_number;
}

}  // namespace evaluation

using namespace evaluation;

ResultValue evaluate_expression(Interpreter* in, const char* text, bool* stopped) {
    if (stopped) *stopped = false;
    Evaluation ev(in);
    double number = evaluate(ev, text, stopped);
    return ResultValue{!ev.failed, ev.is_string, number};
}
