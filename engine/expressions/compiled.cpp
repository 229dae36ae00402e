// Compiled expressions. The compiler reads the text as the evaluator of
// texts does: the last ( first, each group read as one level and written
// back over its text as marker pairs, outward to the level without
// parentheses. Where the evaluator would evaluate, the compiler records: a
// level is its operands and operators, with numbers converted, names,
// strings and call tokens kept as terminated texts, and each marker pair
// kept as the level and result it stands for. Everything a level does when
// it runs (named values, constants, calls, name lookups, the operators) runs
// through the evaluator's own steps at run time, in the same order, so that
// values, effects and failures are the same. Whatever fails to read is
// declined: its text is evaluated as text, failure and all.
#include "expressions/compiled.h"

#include <cstdlib>
#include <cstring>

#include "core/caches.h"
#include "core/characters.h"
#include "core/interpreter.h"
#include "core/scan.h"
#include "core/statement_codes.h"
#include "expressions/calls.h"
#include "expressions/conversions.h"
#include "expressions/evaluation.h"
#include "expressions/evaluator.h"
#include "expressions/string_form.h"
#include "expressions/temporaries.h"
#include "values/liveness.h"
#include "values/symbols.h"

using namespace evaluation;

namespace {

constexpr int COMPILED_LEVELS = 32;      // parenthesis groups, the outermost level included
constexpr uint32_t CALL_TOKEN_MAX = 200;  // bytes of a call's name or token
constexpr int CALL_PAIRS_MAX = STATEMENT_ARGS;
constexpr uint16_t EMPTY_GROUP = 0xFFFF;  // the pair an empty group leaves

enum CompiledKind : uint8_t {
    C_NUMBER,       // [number]
    C_STRING,       // the literal's text
    C_CONSTANT,     // the built-in constant [constant], read when it runs
    C_NAMED_VALUE,  // the upper-cased name of a named value, found when it runs
    C_NAME,         // a name, resolved by the level as the evaluator does
    C_TEMPORARY,    // result [slot] of level [level]
    C_CALL,         // the call of the token text with the pairs [first_pair, +pair_count)
};

struct CompiledOperand {
    uint8_t kind;
    bool negated;
    uint16_t level;
    uint16_t slot;
    uint16_t first_pair;
    uint16_t pair_count;
    uint32_t constant;
    uint32_t text;    // offset of the terminated text in the expression's texts
    uint32_t length;  // bytes of it
    double number;
    ArgSlot site;     // C_NAME: where its lookup is kept
    uint32_t sites;   // C_CALL: its first argument site (a routine's name first), or NO_SITES
    bool routine;     // C_CALL of a routine's name, not of a function token
};

constexpr uint32_t NO_SITES = 0xFFFFFFFF;
constexpr uint8_t FORM_DECLINES_MAX = 16;

// What one marker pair stands for: result [slot] of level [level], or the
// pair of an empty group.
struct PairRef {
    uint16_t level;
    uint16_t slot;
};

// How a level of no list with operators gives its number (numeric_kind).
enum NumericKind : uint8_t {
    NUMERIC_NONE,   // some operand can be a string: evaluate_level decides
    NUMERIC_PURE,   // numbers and names only: [form] reads it as a quick line does
    NUMERIC_TAKEN,  // operands that are numbers or names once taken (calls, temporaries, ...)
};

struct CompiledLevel {
    CompiledOperand operands[LEVEL_OPERANDS];
    uint8_t operators[LEVEL_OPERATORS];
    uint8_t operand_count;
    uint8_t operator_count;
    uint8_t numeric;      // NumericKind
    ArithmeticForm form;  // not NUMERIC_NONE: the operators in the order climbing applies them
};

}  // namespace

// One block: the header, then [level_count] levels, [pair_count] pairs and
// [text_size] bytes of texts.
struct CompiledExpression {
    CompiledExpression* next;  // the run's list of compiled forms
    uint32_t source;           // offset in [texts] of the text it was compiled from
    uint32_t level_count;
    uint32_t pair_count;
    uint32_t text_size;
    const char* text_at;       // where the text was when it was compiled
    bool arithmetic;           // one level of numbers and names joined by operators, no list,
                               // no element indexed by an expression: run by run_arithmetic
    // Arithmetic: its operands, and the order its operators apply in, left
    // to right by precedence, as climbing the level applies them.
    ArithmeticForm form;
    CompiledLevel* levels;
    PairRef* pairs;
    char* texts;
    // The argument sites of its function calls, STATEMENT_ARGS per call:
    // what the call's statement keeps as its slots, so that its names and
    // expressions are found and compiled once, as a kept line's are.
    ArgSlot* sites;
    bool single_call;          // one function call of lone numbers, strings and names (is_single_call)
    bool call_led;             // the last level is a call joined to literals (is_call_led)
    StringForm* string_form;   // its string form (make_string_form), or null; freed with it
    // Runs in a row in which the form of its calls or levels declined; at
    // FORM_DECLINES_MAX evaluate_compiled tries it no more.
    mutable uint8_t form_declines;
};

namespace {

// What a slot holds for a text the compiler declined.
CompiledExpression declined{};

struct Compiler {
    char work[EXPRESSION_TEXT_SIZE];
    int16_t ref_level[EXPRESSION_TEXT_SIZE];  // at a marker byte: the pair's level; -1 none
    uint16_t ref_slot[EXPRESSION_TEXT_SIZE];
    CompiledLevel levels[COMPILED_LEVELS];
    PairRef pairs[EXPRESSION_TEXT_SIZE / 2];
    uint32_t pair_count;
    uint32_t site_count;
    char texts[3 * EXPRESSION_TEXT_SIZE + 2 * LEVEL_OPERANDS * COMPILED_LEVELS];
    uint32_t text_used;

    // Keeps [n] bytes of [text], terminated; its offset in [at].
    bool keep(const char* text, uint32_t n, uint32_t* at) {
        if (sizeof texts - text_used < n + 1) return false;
        *at = text_used;
        std::memcpy(texts + text_used, text, n);
        texts[text_used + n] = 0;
        text_used += n + 1;
        return true;
    }
    int position(const char* p) const { return static_cast<int>(p - work); }
};

// A name token at [p], as the evaluator reads it: a name, or the call of a
// routine or function when marker pairs follow it directly. Null: declined.
char* compile_name(Compiler& c, char* p, CompiledOperand& op) {
    char* start = p;
    int depth = 0;
    bool has_markers = false;
    for (;; ++p) {
        unsigned char ch = static_cast<unsigned char>(*p);
        if (ch == 0 || ch == ')') break;
        if (ch == '[') ++depth;
        else if (ch == ']') depth = depth ? depth - 1 : 0;
        else if (depth == 0 && ends_name(ch)) break;
        else if (is_marker(ch)) has_markers = true;
    }
    // Groups inside an index are rare: the evaluator rewrites them into the
    // name's text, which is left to it.
    if (has_markers) return nullptr;
    if (depth == 0 && is_marker(static_cast<unsigned char>(*p))) {
        uint32_t length = static_cast<uint32_t>(p - start);
        bool token = static_cast<unsigned char>(start[0]) == TOKEN_BYTE;
        if ((token && length < 3) || length > CALL_TOKEN_MAX) return nullptr;
        op.kind = C_CALL;
        op.first_pair = static_cast<uint16_t>(c.pair_count);
        int arguments = token ? 0 : 1;
        for (; is_marker(static_cast<unsigned char>(*p)); p += 2) {
            int at = c.position(p);
            if (c.ref_level[at] < 0 || op.pair_count == CALL_PAIRS_MAX) return nullptr;
            c.pairs[c.pair_count++] = PairRef{static_cast<uint16_t>(c.ref_level[at]), c.ref_slot[at]};
            ++op.pair_count;
            if (c.ref_slot[at] != EMPTY_GROUP) ++arguments;
        }
        if (arguments > STATEMENT_ARGS) return nullptr;
        op.sites = c.site_count;
        op.routine = !token;
        c.site_count += STATEMENT_ARGS;
        return c.keep(start, length, &op.text) ? (op.length = length, p) : nullptr;
    }
    uint32_t length = static_cast<uint32_t>(p - start);
    while (length && is_blank(static_cast<unsigned char>(start[length - 1]))) --length;
    op.kind = C_NAME;
    op.length = length;
    return c.keep(start, length, &op.text) ? p : nullptr;
}

// Reads the level at [p] (at its ( when [inner]) into [lv]; [close] gets the
// ) that ended it. False: declined, the evaluator would fail while reading.
bool compile_level(Compiler& c, char* p, bool inner, CompiledLevel& lv, char** close) {
    lv.operand_count = 0;
    lv.operator_count = 0;
    *close = nullptr;
    if (inner) ++p;
    bool negate = false;
    for (;;) {
        while (is_blank(static_cast<unsigned char>(*p))) ++p;
        unsigned char ch = static_cast<unsigned char>(*p);
        if (ch == 0) {
            if (inner) return false;
            break;
        }
        if (ch == ')') {
            *close = p;
            break;
        }
        if (lv.operator_count < lv.operand_count) {
            if (lv.operator_count == LEVEL_OPERATORS) return false;
            p = scan_operator(p, &lv.operators[lv.operator_count]);
            if (!p) return false;
            ++lv.operator_count;
            continue;
        }
        if (ch == '-') {
            negate = true;
            ++p;
            continue;
        }
        CompiledOperand op{};
        op.negated = negate;
        if (ch == '"') {
            char* closing = std::strchr(p + 1, '"');
            if (!closing) return false;
            op.kind = C_STRING;
            op.length = static_cast<uint32_t>(closing - p - 1);
            if (!c.keep(p + 1, op.length, &op.text)) return false;
            p = closing + 1;
        } else if (ch == CONSTANT_BYTE) {
            if (!p[1] || !p[2]) return false;
            op.kind = C_CONSTANT;
            op.constant = constant_index(reinterpret_cast<const unsigned char*>(p));
            if (op.constant >= static_cast<uint32_t>(CONSTANT_COUNT)) return false;
            p += 3;
        } else if (is_letter(ch) || ch == TOKEN_BYTE || ch == '#') {
            p = compile_name(c, p, op);
        } else if (ch == '@') {
            char* name = p + 1;
            char* end = name;
            for (; is_named_value_char(static_cast<unsigned char>(*end)); ++end) *end = ascii_upper(*end);
            op.kind = C_NAMED_VALUE;
            op.length = static_cast<uint32_t>(end - name);
            if (!c.keep(name, op.length, &op.text)) return false;
            p = end;
        } else if (is_marker(ch)) {
            int at = c.position(p);
            if (c.ref_level[at] < 0 || c.ref_slot[at] == EMPTY_GROUP) return false;  // () has no value
            op.kind = C_TEMPORARY;
            op.level = static_cast<uint16_t>(c.ref_level[at]);
            op.slot = c.ref_slot[at];
            p += 2;
        } else if (is_digit(ch) || ch == '&' || ch == '.') {
            op.kind = C_NUMBER;
            p = scan_number(p, &op.number);
        } else {
            ++p;  // a + sign or anything else where an operand belongs
            continue;
        }
        if (!p || lv.operand_count == LEVEL_OPERANDS) return false;
        lv.operands[lv.operand_count++] = op;
        negate = false;
    }
    return !(lv.operand_count && lv.operator_count == lv.operand_count);
}

// The results a level leaves: one per comma-separated slot, none when empty.
int level_results(const CompiledLevel& lv) {
    if (!lv.operand_count) return 0;
    int results = 1;
    for (int k = 0; k < lv.operator_count; ++k) results += lv.operators[k] == OP_COMMA;
    return results;
}

// Writes the pairs of level [level] over its group, as the evaluator does,
// and notes what each pair stands for.
void write_pairs(Compiler& c, int level, char* open, char* close) {
    int results = level_results(c.levels[level]);
    char* p = open;
    auto pair = [&](unsigned char marker, uint16_t slot) {
        int at = c.position(p);
        c.ref_level[at] = static_cast<int16_t>(level);
        c.ref_slot[at] = slot;
        *p++ = static_cast<char>(marker);
        *p++ = 1;
    };
    if (!results) pair(MARKER_EMPTY, EMPTY_GROUP);
    for (int r = 0; r < results; ++r) pair(MARKER_NUMBER, static_cast<uint16_t>(r));
    for (; p <= close; ++p) *p = ' ';
}


// A level of numbers and names joined by operators, with no list: all its
// names are resolved before anything else happens and, when they all give
// numbers, the operators decide its one value.
bool is_arithmetic(const CompiledLevel& lv) {
    if (!lv.operator_count) return false;
    for (int k = 0; k < lv.operator_count; ++k)
        if (lv.operators[k] == OP_COMMA) return false;
    for (int k = 0; k < lv.operand_count; ++k)
        if (lv.operands[k].kind != C_NUMBER && lv.operands[k].kind != C_NAME) return false;
    return true;
}

// Appends the operators of [lv] to [f] as steps in the order climbing the
// level applies them: each operator after its two operands, an operator of
// a lower or the same precedence after those before it, so that all bind to
// the left. Operand k of the level is value [operand_values][k]; gives the
// value of the level.
uint8_t append_operators(ArithmeticForm& f, const CompiledLevel& lv, const uint8_t* operand_values) {
    uint8_t values[LEVEL_OPERANDS];  // the values an operator still waits for
    uint8_t pending[LEVEL_OPERATORS];
    int value_depth = 0;
    int depth = 0;
    auto apply = [&](uint8_t code) {
        uint8_t right = values[--value_depth];
        uint8_t left = values[--value_depth];
        f.steps[f.step_count] = ArithmeticStep{code, left, right};
        values[value_depth++] = static_cast<uint8_t>(f.operand_count + f.step_count++);
    };
    values[value_depth++] = operand_values[0];
    for (int k = 0; k < lv.operator_count; ++k) {
        uint8_t code = lv.operators[k];
        while (depth && precedence[pending[depth - 1]] >= precedence[code]) apply(pending[--depth]);
        pending[depth++] = code;
        values[value_depth++] = operand_values[k + 1];
    }
    while (depth) apply(pending[--depth]);
    return values[0];
}

// Makes operand [k] of [f] the number or name [op] (its text in [texts])
// at [site].
void set_operand(ArithmeticForm& f, int k, const char* texts, const CompiledOperand& op, const ArgSlot* site,
                 bool negated) {
    f.negated[k] = negated;
    if (negated) f.negations = true;
    f.sites[k] = op.kind == C_NAME ? site : nullptr;
    f.names[k] = op.kind == C_NAME ? texts + op.text : nullptr;
    f.numbers[k] = op.number;
}

// Whether the name [text] has an index part that is an expression, which
// its lookup evaluates (a piece with an operator).
bool computed_index(const char* text) {
    const char* open = std::strchr(text, '[');
    if (!open) return false;
    for (const char* p = open + 1; *p; ++p)
        if (is_index_operator(static_cast<unsigned char>(*p))) return true;
    return false;
}

// What a level gives its number from, once its operands are taken.
uint8_t numeric_kind(const CompiledLevel& lv) {
    if (!lv.operator_count) return NUMERIC_NONE;
    for (int k = 0; k < lv.operator_count; ++k)
        if (lv.operators[k] == OP_COMMA) return NUMERIC_NONE;
    uint8_t kind = NUMERIC_PURE;
    for (int k = 0; k < lv.operand_count; ++k) {
        uint8_t c = lv.operands[k].kind;
        if (c == C_STRING) return NUMERIC_NONE;
        if (c != C_NUMBER && c != C_NAME) kind = NUMERIC_TAKEN;
    }
    return kind;
}

// Writes the arithmetic form of [lv], whose texts are at [texts], into [f]:
// its operands and its operators as steps.
void order_arithmetic(const CompiledLevel& lv, ArithmeticForm& f, const char* texts) {
    f.operand_count = lv.operand_count;
    f.step_count = 0;
    f.negations = false;
    f.calls = false;
    f.stage_count = 0;
    uint8_t identity[LEVEL_OPERANDS];
    for (int k = 0; k < LEVEL_OPERANDS; ++k) identity[k] = static_cast<uint8_t>(k);
    for (int k = 0; k < lv.operand_count; ++k)
        set_operand(f, k, texts, lv.operands[k], &lv.operands[k].site, lv.operands[k].negated);
    append_operators(f, lv, identity);
}

// Whether some name of the arithmetic form [f] of one level has an index
// part that is an expression.
bool has_computed_index(const ArithmeticForm& f) {
    for (int k = 0; k < f.operand_count; ++k)
        if (f.names[k] && computed_index(f.names[k])) return true;
    return false;
}

// Makes the arithmetic form [f] of one level a form of that one level,
// whose reader (pure_levels_value) takes elements whose index is an
// expression. Its operands are then read by that reader alone.
void read_as_level(ArithmeticForm& f) {
    f.call_operands = f.operand_count;
    f.stages[0] = ArithmeticStage{f.operand_count, f.step_count};
    f.stage_count = 1;
    f.operand_count = 0;
    f.negations = true;
    f.calls = true;
}

// Writes the arithmetic form of [lv], the level of [ce], into [ce].
void order_arithmetic(const CompiledLevel& lv, CompiledExpression* ce) { order_arithmetic(lv, ce->form, ce->texts); }

// The call [op] when it is one of a math function whose operation computes
// its kernel alone (math_kernels.h) with one argument, a group of one value:
// its kernel, and the level of the argument in [argument].
MathKernel math_call(const CompiledExpression* ce, const CompiledOperand& op, uint16_t* argument) {
    if (op.kind != C_CALL || op.routine || op.sites == NO_SITES || op.length != 3 || op.pair_count != 1) return nullptr;
    const PairRef& pair = ce->pairs[op.first_pair];
    if (pair.slot != 0 || level_results(ce->levels[pair.level]) != 1) return nullptr;
    *argument = pair.level;
    return math_kernel(token_code(reinterpret_cast<const unsigned char*>(ce->texts + op.text)));
}

// Writes the form of an expression of calls of math functions (see
// ArithmeticForm) into [ce] when it is one: every level but the last the
// argument of such a call; each level numbers, names and such calls joined
// by operators, no list, or one of them alone. A name alone is an argument
// the call is passed by name, read at the call's own site: not negated (its
// operation would evaluate it as an expression) and without an index (the
// site of an element would not know its text). False when it is none.
bool order_calls(CompiledExpression* ce) {
    int count = static_cast<int>(ce->level_count);
    if (count < 2) return false;
    ArithmeticForm& f = ce->form;
    const uint32_t NONE = NO_SITES;
    uint32_t argument_of[COMPILED_LEVELS];  // the first argument site of the call a level is the argument of
    for (int l = 0; l < count; ++l) argument_of[l] = NONE;
    for (int l = 0; l < count; ++l) {
        const CompiledLevel& lv = ce->levels[l];
        for (int k = 0; k < lv.operator_count; ++k)
            if (lv.operators[k] == OP_COMMA) return false;
        for (int k = 0; k < lv.operand_count; ++k) {
            const CompiledOperand& op = lv.operands[k];
            uint16_t argument = 0;
            if (op.kind == C_CALL) {
                if (!math_call(ce, op, &argument)) return false;
                argument_of[argument] = op.sites;
            } else if (op.kind != C_NUMBER && op.kind != C_NAME) {
                return false;
            }
        }
    }
    for (int l = 0; l < count; ++l) {
        const CompiledLevel& lv = ce->levels[l];
        if ((l < count - 1) != (argument_of[l] != NONE)) return false;
        if (lv.operator_count) continue;
        const CompiledOperand& op = lv.operands[0];
        if (l == count - 1 && op.kind != C_CALL) return false;
        if (op.kind == C_NAME && (op.negated || std::memchr(ce->texts + op.text, '[', op.length))) return false;
    }
    f.operand_count = 0;
    f.step_count = 0;
    uint8_t values[COMPILED_LEVELS][LEVEL_OPERANDS];  // what each operand of each level is
    for (int l = 0; l < count; ++l) {
        const CompiledLevel& lv = ce->levels[l];
        for (int k = 0; k < lv.operand_count; ++k) {
            const CompiledOperand& op = lv.operands[k];
            if (op.kind == C_CALL) continue;
            if (f.operand_count == LEVEL_OPERANDS) return false;
            const ArgSlot* site = lv.operator_count ? &op.site : &ce->sites[argument_of[l]];
            values[l][k] = f.operand_count;
            set_operand(f, f.operand_count++, ce->texts, op, site, op.negated);
        }
    }
    uint8_t level_value[COMPILED_LEVELS];
    for (int l = 0; l < count; ++l) {
        const CompiledLevel& lv = ce->levels[l];
        for (int k = 0; k < lv.operand_count; ++k) {
            const CompiledOperand& op = lv.operands[k];
            uint16_t argument = 0;
            MathKernel kernel = op.kind == C_CALL ? math_call(ce, op, &argument) : nullptr;
            if (!kernel) continue;
            if (argument >= l || f.step_count == LEVEL_OPERATORS) return false;
            uint8_t code = static_cast<uint8_t>(token_code(reinterpret_cast<const unsigned char*>(ce->texts + op.text)));
            f.kernels[f.step_count] = kernel;
            f.steps[f.step_count] = ArithmeticStep{op.negated ? STEP_CALL_NEGATED : STEP_CALL, level_value[argument], code};
            values[l][k] = static_cast<uint8_t>(f.operand_count + f.step_count++);
        }
        if (f.step_count + lv.operator_count > LEVEL_OPERATORS) return false;
        level_value[l] = lv.operator_count ? append_operators(f, lv, values[l]) : values[l][0];
    }
    // Its operands are read by pure_call_value alone (compiled.h).
    f.call_operands = f.operand_count;
    f.operand_count = 0;
    f.negations = true;
    f.calls = true;
    return true;
}

// Writes the form of levels (see ArithmeticForm) of [ce] into [ce] when it
// is one: every level numbers, names and the values of inner levels joined
// by operators, no list, each inner level standing in exactly one outer
// level. A group of one operand alone is not taken: its level passes a name
// on as a name, which the level it stands in looks up in its own turn.
// False when it is none.
bool order_levels(CompiledExpression* ce) {
    int count = static_cast<int>(ce->level_count);
    if (count < 2) return false;
    int uses[COMPILED_LEVELS] = {};
    int operands = 0;
    for (int l = 0; l < count; ++l) {
        const CompiledLevel& lv = ce->levels[l];
        if (!lv.operator_count) return false;
        for (int k = 0; k < lv.operator_count; ++k)
            if (lv.operators[k] == OP_COMMA) return false;
        for (int k = 0; k < lv.operand_count; ++k) {
            const CompiledOperand& op = lv.operands[k];
            if (op.kind == C_NUMBER || op.kind == C_NAME) {
                ++operands;
            } else if (op.kind == C_TEMPORARY && op.level < l && op.slot == 0) {
                ++uses[op.level];
            } else {
                return false;
            }
        }
    }
    for (int l = 0; l + 1 < count; ++l)
        if (uses[l] != 1) return false;
    if (operands > LEVEL_OPERANDS) return false;
    ArithmeticForm& f = ce->form;
    f.operand_count = 0;
    f.step_count = 0;
    f.negations = false;
    f.calls = false;
    uint8_t values[COMPILED_LEVELS][LEVEL_OPERANDS];  // what each operand of each level is
    uint8_t operands_end[COMPILED_LEVELS];
    for (int l = 0; l < count; ++l) {
        const CompiledLevel& lv = ce->levels[l];
        for (int k = 0; k < lv.operand_count; ++k) {
            const CompiledOperand& op = lv.operands[k];
            if (op.kind == C_TEMPORARY) continue;
            values[l][k] = f.operand_count;
            set_operand(f, f.operand_count++, ce->texts, op, &op.site, op.negated);
        }
        operands_end[l] = f.operand_count;
    }
    uint8_t level_value[COMPILED_LEVELS];
    for (int l = 0; l < count; ++l) {
        const CompiledLevel& lv = ce->levels[l];
        for (int k = 0; k < lv.operand_count; ++k) {
            const CompiledOperand& op = lv.operands[k];
            if (op.kind != C_TEMPORARY) continue;
            uint8_t value = level_value[op.level];
            if (op.negated) {
                if (f.step_count == LEVEL_OPERATORS) return false;
                f.steps[f.step_count] = ArithmeticStep{STEP_NEGATE, value, 0};
                value = static_cast<uint8_t>(f.operand_count + f.step_count++);
            }
            values[l][k] = value;
        }
        if (f.step_count + lv.operator_count > LEVEL_OPERATORS) return false;
        level_value[l] = append_operators(f, lv, values[l]);
        f.stages[l] = ArithmeticStage{operands_end[l], f.step_count};
    }
    // Its operands are read by pure_levels_value alone (compiled.h).
    f.call_operands = f.operand_count;
    f.operand_count = 0;
    f.negations = true;
    f.calls = true;
    f.stage_count = static_cast<uint8_t>(count);
    return true;
}

// Two levels: the call of a function token alone, and its arguments, each a
// number, a string or a name standing alone between commas. Evaluating such
// an argument level passes its operands on as they are and runs nothing, so
// the call's statement can be built from the compiled operands directly.
bool is_single_call(const CompiledLevel* levels, int count) {
    if (count != 2) return false;
    const CompiledLevel& outer = levels[1];
    if (outer.operand_count != 1 || outer.operator_count != 0) return false;
    const CompiledOperand& call = outer.operands[0];
    const CompiledLevel& args = levels[0];
    int results = args.operand_count ? args.operator_count + 1 : 1;  // an empty group leaves one pair
    if (call.kind != C_CALL || call.routine || call.pair_count != results) return false;
    if (args.operand_count && args.operator_count != args.operand_count - 1) return false;
    for (int k = 0; k < args.operator_count; ++k)
        if (args.operators[k] != OP_COMMA) return false;
    for (int k = 0; k < args.operand_count; ++k) {
        uint8_t kind = args.operands[k].kind;
        if (kind != C_NUMBER && kind != C_STRING && kind != C_NAME) return false;
    }
    return true;
}

// A level of the call of a function token alone or followed by string
// literals joined to it by +: MID(s, i % 10 + 1, 3) + "x".
bool is_call_led(const CompiledLevel& lv) {
    if (!lv.operand_count || lv.operands[0].kind != C_CALL || lv.operands[0].routine) return false;
    if (lv.operator_count != lv.operand_count - 1) return false;
    for (int k = 0; k < lv.operator_count; ++k)
        if (lv.operators[k] != OP_ADD) return false;
    for (int k = 1; k < lv.operand_count; ++k)
        if (lv.operands[k].kind != C_STRING) return false;
    return true;
}

// The string form (expressions/string_form.h) of [ce]: its last level
// literals, names and cuts joined by +, each inner level the arguments of
// one cut; null when it has none. Only texts whose levels cannot fail for
// their shape alone (an argument count, a string where a number belongs,
// too many temporaries) are taken; a name cut as the argument buffers cut
// it is not.
StringForm* make_string_form(const CompiledExpression* ce) {
    const CompiledLevel& outer = ce->levels[ce->level_count - 1];
    if (ce->arithmetic || !outer.operand_count || outer.operator_count != outer.operand_count - 1) return nullptr;
    StringForm f{};
    f.piece_count = outer.operand_count;
    // A comparison may end the join: its value is then a number.
    uint8_t last_operator = outer.operator_count ? outer.operators[outer.operator_count - 1] : uint8_t{OP_ADD};
    if (last_operator >= OP_EQ && last_operator <= OP_GE) f.compare = last_operator;
    for (int k = 0; k < outer.operator_count - (f.compare ? 1 : 0); ++k)
        if (outer.operators[k] != OP_ADD) return nullptr;
    if (outer.operand_count == 1 && outer.operands[0].kind != C_CALL) return nullptr;
    // The arithmetic of the arguments, two at most per piece, on the heap:
    // the first run of a line may come deep inside calls.
    struct Scratch {
        ArithmeticForm* forms;
        ~Scratch() { std::free(forms); }
    } scratch_forms{static_cast<ArithmeticForm*>(std::malloc(sizeof(ArithmeticForm) * 2 * outer.operand_count))};
    ArithmeticForm* forms = scratch_forms.forms;
    if (!forms) return nullptr;
    int form_count = 0;
    int numbers = 0, strings = 0;
    int8_t call_of_level[COMPILED_LEVELS];
    std::memset(call_of_level, -1, sizeof call_of_level);
    for (int k = 0; k < outer.operand_count; ++k) {
        const CompiledOperand& co = outer.operands[k];
        StringPiece& p = f.pieces[k];
        if (co.kind == C_STRING) {
            p.kind = STRING_TEXT;
            p.text = ce->texts + co.text;
            p.length = co.length;
            continue;
        }
        if (co.kind == C_NAME) {
            // A STRING named without an index: its lookup puts it on its whole text.
            if (std::memchr(ce->texts + co.text, '[', co.length)) return nullptr;
            p.kind = STRING_VARIABLE;
            p.site = const_cast<ArgSlot*>(&co.site);
            continue;
        }
        // A routine's call is its name, not a function's token.
        if (co.kind != C_CALL || co.routine || co.length < 3 || co.sites == NO_SITES || !co.pair_count)
            return nullptr;
        p.kind = STRING_CUT;
        p.code = token_code(reinterpret_cast<const unsigned char*>(ce->texts + co.text));
        bool counted = p.code == CODE_MID ? co.pair_count == 2 || co.pair_count == 3
                                          : (p.code == CODE_LEFT || p.code == CODE_RIGHT) && co.pair_count == 2;
        if (!counted) return nullptr;
        // Its pairs are the results of one level of its own, in order.
        const PairRef& first = ce->pairs[co.first_pair];
        if (first.level >= ce->level_count - 1 || call_of_level[first.level] >= 0) return nullptr;
        const CompiledLevel& args = ce->levels[first.level];
        if (level_results(args) != co.pair_count) return nullptr;
        for (int j = 0; j < co.pair_count; ++j) {
            const PairRef& ref = ce->pairs[co.first_pair + j];
            if (ref.level != first.level || ref.slot != j) return nullptr;
        }
        call_of_level[first.level] = static_cast<int8_t>(k);
        p.number_count = static_cast<uint8_t>(co.pair_count - 1);
        ArgSlot* sites = ce->sites + co.sites;
        // Argument j: the operands [from, to) between its commas.
        int from = 0;
        for (int j = 0; j < co.pair_count; ++j) {
            int to = from + 1;
            while (to - 1 < args.operator_count && args.operators[to - 1] != OP_COMMA) ++to;
            const CompiledOperand& a = args.operands[from];
            for (int m = from; m < to; ++m)
                if (args.operands[m].kind != C_NUMBER && args.operands[m].kind != C_NAME &&
                    !(to - from == 1 && args.operands[m].kind == C_STRING))
                    return nullptr;
            bool plain_name = a.kind == C_NAME && !a.negated && a.length <= ARG_TEXT_MAX &&
                              !std::memchr(ce->texts + a.text, '[', a.length);
            if (j == 0) {
                // The text cut: a literal, or a STRING passed by name.
                if (to - from != 1 || a.kind == C_NUMBER || (a.kind == C_NAME && !plain_name)) return nullptr;
                if (a.kind == C_STRING) {
                    p.text = ce->texts + a.text;
                    // What the argument buffer holds of it.
                    p.length = a.length < ARG_TEXT_MAX - 2u ? a.length : ARG_TEXT_MAX - 2u;
                } else {
                    p.site = sites;
                }
                ++strings;
            } else {
                FormNumber& n = p.numbers[j - 1];
                n.least = p.code == CODE_MID && j == 1 ? 1 : 0;
                if (to - from == 1 && a.kind == C_STRING) return nullptr;
                if (to - from == 1 && a.kind == C_NAME) {
                    if (!plain_name) return nullptr;
                    n.kind = FORM_NAME;
                    n.site = sites + j;
                    p.held = true;
                    ++strings;
                } else if (to - from == 1) {
                    n.kind = FORM_CONSTANT;
                    n.number = a.negated ? -a.number : a.number;
                    ++numbers;
                } else {
                    // The arithmetic of this argument alone, its names the
                    // level's own sites.
                    CompiledLevel part{};
                    part.operand_count = static_cast<uint8_t>(to - from);
                    part.operator_count = static_cast<uint8_t>(to - from - 1);
                    std::memcpy(part.operands, args.operands + from, sizeof(CompiledOperand) * (to - from));
                    std::memcpy(part.operators, args.operators + from, static_cast<size_t>(to - from - 1));
                    CompiledExpression scratch{};
                    scratch.texts = ce->texts;
                    order_arithmetic(part, &scratch);
                    forms[form_count] = scratch.form;
                    for (int m = 0; m < to - from; ++m)
                        if (part.operands[m].kind == C_NAME) forms[form_count].sites[m] = &args.operands[from + m].site;
                    n.kind = FORM_ARITHMETIC;
                    n.form = &forms[form_count++];
                    ++numbers;
                }
            }
            from = to;
        }
    }
    // Every inner level is the arguments of a cut; they run in the order of
    // the levels, and the last number they commit is the expression's.
    int last_piece = -1, last_number = 0;
    for (uint32_t l = 0; l + 1 < ce->level_count; ++l) {
        int k = call_of_level[l];
        if (k < 0) return nullptr;
        f.checks[f.check_count++] = static_cast<uint8_t>(k);
        for (int j = 0; j < f.pieces[k].number_count; ++j)
            if (f.pieces[k].numbers[j].kind != FORM_NAME) last_piece = k, last_number = j;
    }
    for (int k = 0; k < f.piece_count; ++k)
        if (f.pieces[k].kind == STRING_VARIABLE) f.checks[f.check_count++] = static_cast<uint8_t>(k);
    // A join's text counts as one more string temporary, a comparison's
    // value as one more number.
    if (numbers + (f.compare ? 1 : 0) > NUMERIC_TEMPORARIES || strings + (f.compare ? 0 : 1) > STRING_TEMPORARIES)
        return nullptr;
    const size_t form_bytes = sizeof(ArithmeticForm) * static_cast<size_t>(form_count);
    StringForm* form = static_cast<StringForm*>(std::malloc(sizeof(StringForm) + form_bytes));
    if (!form) return nullptr;
    ArithmeticForm* kept = reinterpret_cast<ArithmeticForm*>(form + 1);
    std::memcpy(kept, forms, form_bytes);
    for (int k = 0; k < f.piece_count; ++k)
        for (FormNumber& n : f.pieces[k].numbers)
            if (n.kind == FORM_ARITHMETIC && n.form) n.form = kept + (n.form - forms);
    *form = f;
    if (last_piece >= 0) form->last = &form->pieces[last_piece].numbers[last_number];
    return form;
}

CompiledExpression* compile(Compiler& c, const char* text) {
    size_t length = std::strlen(text);
    if (length >= sizeof c.work) return nullptr;
    std::memcpy(c.work, text, length + 1);
    for (size_t i = 0; i < length; ++i) c.ref_level[i] = -1;
    c.pair_count = 0;
    c.site_count = 0;
    c.text_used = 0;
    uint32_t source = 0;
    if (!c.keep(text, static_cast<uint32_t>(length), &source)) return nullptr;
    int count = 0;
    for (;; ++count) {
        if (count == COMPILED_LEVELS) return nullptr;
        char* open = find_last_unquoted(c.work, '(');
        char* close = nullptr;
        if (!compile_level(c, open ? open : c.work, open != nullptr, c.levels[count], &close)) return nullptr;
        if (!open) break;
        write_pairs(c, count, open, close);
    }
    if (!level_results(c.levels[count])) return nullptr;  // an empty expression
    ++count;

    size_t levels_at = (sizeof(CompiledExpression) + alignof(CompiledLevel) - 1) / alignof(CompiledLevel) *
                       alignof(CompiledLevel);
    size_t pairs_at = levels_at + sizeof(CompiledLevel) * count;
    size_t sites_at = (pairs_at + sizeof(PairRef) * c.pair_count + alignof(ArgSlot) - 1) / alignof(ArgSlot) *
                      alignof(ArgSlot);
    size_t texts_at = sites_at + sizeof(ArgSlot) * c.site_count;
    char* block = static_cast<char*>(std::malloc(texts_at + c.text_used));
    if (!block) return nullptr;
    CompiledExpression* ce = reinterpret_cast<CompiledExpression*>(block);
    ce->next = nullptr;
    ce->source = source;
    ce->text_at = text;
    ce->arithmetic = count == 1 && is_arithmetic(c.levels[0]);
    ce->level_count = static_cast<uint32_t>(count);
    ce->pair_count = c.pair_count;
    ce->text_size = c.text_used;
    ce->levels = reinterpret_cast<CompiledLevel*>(block + levels_at);
    ce->pairs = reinterpret_cast<PairRef*>(block + pairs_at);
    ce->texts = block + texts_at;
    ce->sites = reinterpret_cast<ArgSlot*>(block + sites_at);
    ce->single_call = is_single_call(c.levels, count);
    ce->call_led = count > 1 && is_call_led(c.levels[count - 1]);
    std::memset(ce->sites, 0, sizeof(ArgSlot) * c.site_count);
    std::memcpy(ce->levels, c.levels, sizeof(CompiledLevel) * count);
    std::memcpy(ce->pairs, c.pairs, sizeof(PairRef) * c.pair_count);
    std::memcpy(ce->texts, c.texts, c.text_used);
    // After the levels are in place: the form points at their sites.
    ce->form.calls = false;
    ce->form.stage_count = 0;
    if (ce->arithmetic) order_arithmetic(ce->levels[0], ce);
    else if (!order_calls(ce)) order_levels(ce);
    if (ce->arithmetic && has_computed_index(ce->form)) {
        // Its elements are read by the form of one level; anything else
        // runs the level as the evaluator's steps run it.
        read_as_level(ce->form);
        ce->arithmetic = false;
    }
    for (int l = 0; l < count; ++l) {
        CompiledLevel& lv = ce->levels[l];
        lv.numeric = numeric_kind(lv);
        if (lv.numeric != NUMERIC_NONE) order_arithmetic(lv, lv.form, ce->texts);
        // The steps of a level taken from its operands (numeric_level)
        // read them from the form as it is.
        if (lv.numeric == NUMERIC_PURE && has_computed_index(lv.form)) read_as_level(lv.form);
    }
    ce->string_form = make_string_form(ce);
    ce->form_declines = 0;
    return ce;
}

// The results each level left, by level.
struct LevelResults {
    unsigned char marker[COMPILED_LEVELS][LEVEL_OPERANDS];
    unsigned char index[COMPILED_LEVELS][LEVEL_OPERANDS];
};

// The marker pair that [ref] stands for at run time.
void pair_of(const LevelResults& r, PairRef ref, unsigned char* marker, unsigned char* index) {
    if (ref.slot == EMPTY_GROUP) {
        *marker = MARKER_EMPTY;
        *index = 1;
        return;
    }
    *marker = r.marker[ref.level][ref.slot];
    *index = r.index[ref.level][ref.slot];
}

constexpr size_t CALL_TEXT_SIZE = CALL_TOKEN_MAX + 2 * CALL_PAIRS_MAX + 1;

// The statement of the call [co], built by build_call from the token
// followed by its pairs as they stand now (what it reads in the evaluator's
// work text), which is written into [call]; null with the evaluation failed.
Statement* build_compiled_call(Evaluation& ev, const CompiledExpression* ce, const LevelResults& r,
                               const CompiledOperand& co, char* call) {
    std::memcpy(call, ce->texts + co.text, co.length);
    char* q = call + co.length;
    for (int i = 0; i < co.pair_count; ++i) {
        unsigned char marker, n;
        pair_of(r, ce->pairs[co.first_pair + i], &marker, &n);
        *q++ = static_cast<char>(marker);
        *q++ = static_cast<char>(n);
    }
    *q = 0;
    Statement* st = call_statement(ev);
    if (!st) return nullptr;
    if (!build_call(ev.in, call, call + co.length, &ev.temps, st)) {
        ev.fail_passed_on();
        return nullptr;
    }
    // The call's text is the same on every run, so is what each of its
    // arguments names: its sites keep it as a kept line's do.
    if (co.sites != NO_SITES && ev.in->caches) st->slots = ce->sites + co.sites;
    return st;
}

// The label the site of the routine call [co] found, while what it found
// holds (a lookup of the name would find it again) and it is a subroutine;
// null otherwise.
Variable* known_subroutine(const Interpreter* in, const CompiledExpression* ce, const CompiledOperand& co) {
    const ArgSlot& site = ce->sites[co.sites];
    Variable* label = site.variable;
    if (!in->caches || !label || !stamp_holds(in, site.generation)) return nullptr;
    if (label->type != TYPE_LABEL_0 || label->call_copy || label->foreign) return nullptr;
    return label;
}

// The statement of the call [co] of the subroutine its site knows
// (known_subroutine), as build_call builds it from the routine's name and the
// pairs as they stand now, without the name's lookup: it would find the same
// label. Null with the evaluation failed.
Statement* build_subroutine_call(Evaluation& ev, const CompiledExpression* ce, const LevelResults& r,
                                 const CompiledOperand& co) {
    Statement* st = call_statement(ev);
    if (!st) return nullptr;
    unsigned char markers[2 * CALL_PAIRS_MAX + 1];
    unsigned char* q = markers;
    for (int i = 0; i < co.pair_count; ++i, q += 2) pair_of(r, ce->pairs[co.first_pair + i], q, q + 1);
    *q = 0;
    if (!build_routine_call(ev.in, ce->texts + co.text, co.length, markers, &ev.temps, st)) {
        ev.fail_passed_on();
        return nullptr;
    }
    st->slots = ce->sites + co.sites;
    return st;
}

// Runs the call [co] of the subroutine [label] its site knows, when every
// argument it passes is a number (the pairs as they stand now), as run_call
// runs the statement build_call would build for it: the call itself as op_call
// runs that statement, its value picked up as the statement's would be.
// False with nothing done when an argument is not a number, or the engine's
// own operation does not run calls; else as run_call.
bool run_numbers_call(Evaluation& ev, const CompiledExpression* ce, const LevelResults& r,
                      const CompiledOperand& co, Variable* label, Operand& op, bool* ran) {
    Interpreter* in = ev.in;
    if (in->handlers[CODE_CALL] != operation_table[CODE_CALL] || !in->call_subroutine) return false;
    double values[CALL_PAIRS_MAX];
    int count = 0;
    const ExpressionTemporaries& t = ev.temps;
    for (int i = 0; i < co.pair_count; ++i) {
        unsigned char marker, n;
        pair_of(r, ce->pairs[co.first_pair + i], &marker, &n);
        if (marker == MARKER_EMPTY) continue;
        // What build_call refuses, it refuses: the whole way.
        if (marker != MARKER_NUMBER || n < 1 || n > t.number_count || count + 1 == STATEMENT_ARGS) return false;
        values[count++] = t.numbers[n - 1];
    }
    int32_t result_type = NO_RESULT;
    bool done;
    {
        RecordHold hold(in);
        done = in->call_subroutine(in, label, values, count, &result_type);
    }
    *ran = take_call_value(ev, result_type, done, op);
    return true;
}

// Makes the compiled operand [co] the operand [op], running what reading it
// runs in the evaluator. False with the evaluation failed.
bool take_operand(Evaluation& ev, const CompiledExpression* ce, const LevelResults& r,
                  const CompiledOperand& co, Operand& op) {
    char* text = ce->texts + co.text;
    switch (co.kind) {
        case C_NUMBER:
            op.kind = OPERAND_NUMBER;
            op.number = co.number;
            return true;
        case C_STRING:
        case C_NAME:
            op.kind = co.kind == C_STRING ? OPERAND_STRING : OPERAND_NAME;
            op.text = text;
            op.length = co.length;
            // The compiled form is the run's own memory; only its sites change.
            if (co.kind == C_NAME) op.site = const_cast<ArgSlot*>(&co.site);
            return true;
        case C_CONSTANT: {
            uint32_t value = 0;
            if (!constant_value(ev.in, co.constant, &value)) return ev.fail(ERR_MALFORMED);
            op.kind = OPERAND_NUMBER;
            op.number = static_cast<double>(value);
            return true;
        }
        case C_NAMED_VALUE: {
            int32_t value = 0;
            if (!ev.in->named_values.find(text, &value)) return ev.fail(ERR_UNKNOWN_NAMED_VALUE);
            op.kind = OPERAND_NUMBER;
            op.number = static_cast<uint32_t>(value);
            return true;
        }
        case C_TEMPORARY: {
            unsigned char marker, n;
            pair_of(r, PairRef{co.level, co.slot}, &marker, &n);
            const ExpressionTemporaries& t = ev.temps;
            if (marker == MARKER_NUMBER) {
                op.kind = OPERAND_NUMBER;
                op.number = t.numbers[n - 1];
                return true;
            }
            op.kind = marker == MARKER_STRING ? OPERAND_STRING : OPERAND_NAME;
            op.text = t.strings[n - 1];
            op.length = t.lengths[n - 1];
            if (marker == MARKER_NAME && op.text[0] == '-') {
                ++op.text;
                --op.length;
                op.negated = !op.negated;
            }
            return true;
        }
        case C_CALL: {
            if (Variable* label = co.routine ? known_subroutine(ev.in, ce, co) : nullptr) {
                bool ran = false;
                if (run_numbers_call(ev, ce, r, co, label, op, &ran)) return ran;
                Statement* st = build_subroutine_call(ev, ce, r, co);
                return st && run_call(ev, st, op);
            }
            char call[CALL_TEXT_SIZE];
            Statement* st = build_compiled_call(ev, ce, r, co, call);
            return st && run_call(ev, st, op);
        }
        default: return ev.fail(ERR_MALFORMED);
    }
}

// An arithmetic level whose name [k] gave the string [v]: the names before it
// gave [numbers]; the level goes on as evaluate_level goes on, the names
// after it still to be resolved.
ResultValue hand_over(Interpreter* in, const CompiledExpression* ce, int k, Variable* v, const double* numbers,
                      bool* stopped) {
    Evaluation ev(in);
    ev.outermost = true;  // an arithmetic form is one level
    const CompiledLevel& cl = ce->levels[0];
    Level& lv = ev.level;
    lv.operand_count = cl.operand_count;
    lv.operator_count = cl.operator_count;
    lv.result_count = 0;
    lv.close = nullptr;
    std::memcpy(lv.operators, cl.operators, cl.operator_count);
    for (int j = 0; j < cl.operand_count; ++j) {
        const CompiledOperand& co = cl.operands[j];
        Operand& op = lv.operands[j];
        op = Operand{};
        op.negated = co.negated;
        if (j < k || co.kind == C_NUMBER) {
            op.kind = OPERAND_NUMBER;
            op.number = j < k ? numbers[j] : co.number;
        } else if (j == k) {
            if (!variable_operand(ev, v, op)) return ResultValue{false, false, 0};
        } else {
            op.kind = OPERAND_NAME;
            op.text = ce->texts + co.text;
            op.length = co.length;
            op.site = const_cast<ArgSlot*>(&co.site);
        }
    }
    double number = 0;
    if (evaluate_level(ev)) number = finish(ev, stopped);
    if (stopped) *stopped = ev.stopped;
    return ResultValue{!ev.failed, ev.is_string, ev.failed ? 0 : number};
}

// An arithmetic expression (is_arithmetic) as evaluate_level evaluates it:
// its names resolved left to right, then negation, then the operators. The
// first name that gives a string hands the level over to evaluate_level.
ResultValue run_arithmetic(Interpreter* in, const CompiledExpression* ce, bool* stopped) {
    const CompiledLevel& cl = ce->levels[0];
    double v[ARITHMETIC_VALUES];
    for (int k = 0; k < cl.operand_count; ++k) {
        const CompiledOperand& co = cl.operands[k];
        if (co.kind == C_NUMBER) {
            v[k] = co.number;
            continue;
        }
        Variable* var = resolve_at_site(in, ce->texts + co.text, const_cast<ArgSlot*>(&co.site), true);
        if (!var) {
            if (!in->error_code) in->error_code = ERR_MALFORMED;
            return ResultValue{false, false, 0};
        }
        const unsigned char* d = var->data;
        if (d && var->type == TYPE_INT) v[k] = load_value<int32_t>(d);
        else if (d && var->type == TYPE_DOUBLE) v[k] = load_value<double>(d);
        else if (!variable_number(var, &v[k])) return hand_over(in, ce, k, var, v, stopped);
    }
    if (ce->form.negations)
        for (int k = 0; k < cl.operand_count; ++k)
            if (cl.operands[k].negated) v[k] = -v[k];
    uint8_t error = ERR_NONE;
    double value = apply_steps(&ce->form, v, &error);
    if (error) {
        in->error_code = error;
        return ResultValue{false, false, 0};
    }
    return ResultValue{true, false, value};
}

// The last level when it is led by a call of a function token followed by
// nothing but string literals joined to it (is_call_led), as evaluate_level
// and finish take it: the call's value is not copied into an operand and a
// temporary before it becomes the expression's value.
double run_call_led(Evaluation& ev, const CompiledExpression* ce, const LevelResults& r, bool* stopped) {
    const CompiledLevel& cl = ce->levels[ce->level_count - 1];
    const CompiledOperand& co = cl.operands[0];
    Interpreter* in = ev.in;
    char call[CALL_TEXT_SIZE];
    Statement* st = build_compiled_call(ev, ce, r, co, call);
    Statement* done = nullptr;
    if (st) {
        RecordHold hold(in);
        done = dispatch(in, st);
    }
    if (st && in->error_code) {
        ev.failed = true;
    } else if (st && !done) {
        ev.stopped = true;
        ev.failed = true;
    }
    ResultValue value{false, false, 0};
    if (!ev.failed) {
        value = pick_up_result(in, st->result_type);
        if (!value.has_value) ev.fail(ERR_MALFORMED);
    }
    if (!ev.failed && !value.is_string) {
        // A number: alone it is the value; a string joined to it fails.
        if (cl.operand_count > 1) ev.fail(ERR_MALFORMED);
        else commit_number(ev, co.negated ? -value.number : value.number);
    } else if (!ev.failed) {
        Variable* s = in->system_string0;
        SlotText& slot = ev.slot;
        bool ok = slot.assign(reinterpret_cast<const char*>(s->data), string_length(s));
        for (int k = 1; ok && k < cl.operand_count; ++k)
            ok = slot.append(ce->texts + cl.operands[k].text, cl.operands[k].length);
        if (!ok) ev.out_of_memory();
        else if (ev.temps.string_count == STRING_TEMPORARIES) ev.fail(ERR_TOO_MANY_TEMPORARIES);
        else set_string0(in, slot.text, slot.length);
        ev.is_string = !ev.failed;
    }
    if (stopped) *stopped = ev.stopped;
    return ev.failed ? 0 : ev.last_number;
}

// The operands of the level just taken, [cl], when they are all numbers
// and names of INT or DOUBLE records whose sites hold (resolving them has no
// effect then), give its value as evaluate_level would: committed, true.
// False with nothing done when anything is otherwise or an operator fails:
// evaluate_level then does what it does.
bool numeric_level(Evaluation& ev, const CompiledLevel& cl) {
    Level& lv = ev.level;
    double v[ARITHMETIC_VALUES];
    for (int k = 0; k < lv.operand_count; ++k) {
        const Operand& op = lv.operands[k];
        double x;
        if (op.kind == OPERAND_NUMBER) {
            x = op.number;
        } else if (op.kind == OPERAND_NAME && op.site) {
            const Variable* var = site_record(ev.in, op.site);
            if (!var) return false;
            if (var->type == TYPE_INT) x = load_value<int32_t>(var->data);
            else if (var->type == TYPE_DOUBLE) x = load_value<double>(var->data);
            else return false;
        } else {
            return false;
        }
        v[k] = op.negated ? -x : x;
    }
    uint8_t error = ERR_NONE;
    double value = apply_steps(&cl.form, v, &error);
    if (error) return false;
    lv.result_count = 0;
    commit_number(ev, value);
    return true;
}

double run(Evaluation& ev, const CompiledExpression* ce, bool* stopped) {
    LevelResults r;
    uint32_t last = ce->level_count - 1;
    for (uint32_t l = 0;; ++l) {
        if (l == last && ce->call_led) return run_call_led(ev, ce, r, stopped);
        const CompiledLevel& cl = ce->levels[l];
        Level& lv = ev.level;
        double pure;
        if (cl.numeric == NUMERIC_PURE && pure_arithmetic_value(ev.in, &cl.form, &pure)) {
            // Nothing in it has an effect: its one value is all it leaves.
            lv.result_count = 0;
            if (!commit_number(ev, pure)) {
                if (stopped) *stopped = ev.stopped;
                return 0;
            }
            if (l == last) break;
            r.marker[l][0] = lv.result_marker[0];
            r.index[l][0] = lv.result_index[0];
            ev.level_pool.reset();
            continue;
        }
        lv.operand_count = 0;
        lv.operator_count = cl.operator_count;
        lv.close = nullptr;
        std::memcpy(lv.operators, cl.operators, cl.operator_count);
        ev.outermost = l == last;
        bool ok = true;
        for (int k = 0; ok && k < cl.operand_count; ++k) {
            // Made in place: the level holds it once it is taken.
            Operand& op = lv.operands[k];
            op = Operand{};
            op.negated = cl.operands[k].negated;
            ok = take_operand(ev, ce, r, cl.operands[k], op);
            if (ok) lv.operand_count = k + 1;
        }
        bool taken = ok && cl.numeric == NUMERIC_TAKEN && numeric_level(ev, cl);
        if (taken && ev.failed) ok = false;
        if (!ok || (!taken && !evaluate_level(ev))) {
            if (stopped) *stopped = ev.stopped;
            return 0;
        }
        if (l == last) break;
        std::memcpy(r.marker[l], lv.result_marker, static_cast<size_t>(lv.result_count));
        std::memcpy(r.index[l], lv.result_index, static_cast<size_t>(lv.result_count));
        ev.level_pool.reset();
    }
    return finish(ev, stopped);
}

// A single call (is_single_call) as run() evaluates it: the statement built
// as build_call builds it from the temporaries the argument level would
// leave, its text included, run at the next depth of the pool, and its value
// picked up as the outer level and finish pick it up.
ResultValue run_single_call(Interpreter* in, const CompiledExpression* ce, bool* stopped) {
    const ResultValue failed{false, false, 0};
    StatementPool* pool = &in->expression_calls;
    uint8_t earlier = in->error_code;
    Statement* st = pool_statement(in, pool);
    in->error_code = earlier;
    if (!st) {
        // The general way, which has another way to a statement.
        Evaluation ev(in);
        double number = run(ev, ce, stopped);
        return ResultValue{!ev.failed, ev.is_string, number};
    }
    struct Depth {
        StatementPool* pool;
        ~Depth() { --pool->depth; }
    } depth{pool};
    ++pool->depth;

    const CompiledLevel& args = ce->levels[0];
    const CompiledOperand& call = ce->levels[1].operands[0];
    use_own_arguments(st);
    st->result_type = NO_RESULT;
    char text[CALL_TEXT_SIZE];
    std::memcpy(text, ce->texts + call.text, call.length);
    char* q = text + call.length;
    st->code = token_code(reinterpret_cast<const unsigned char*>(text));
    if (!args.operand_count) {
        *q++ = static_cast<char>(MARKER_EMPTY);
        *q++ = 1;
    }
    unsigned char numbers = 0;
    unsigned char strings = 0;
    double last_number = 0;
    for (int k = 0; k < args.operand_count; ++k) {
        const CompiledOperand& co = args.operands[k];
        char* buffer = st->args[k];
        const char* from = ce->texts + co.text;
        if (co.kind == C_NUMBER) {
            buffer[0] = 0;
            last_number = co.negated ? -co.number : co.number;
            st->values[k] = last_number;
            st->kinds[k] = ARG_VALUE;
            *q++ = static_cast<char>(MARKER_NUMBER);
            *q++ = static_cast<char>(++numbers);
        } else if (co.kind == C_STRING) {
            st->kinds[k] = set_string_argument(buffer, from, co.length);
            *q++ = static_cast<char>(MARKER_STRING);
            *q++ = static_cast<char>(++strings);
        } else {
            // A name passed on by name, negated as an expression.
            st->kinds[k] = set_name_argument(buffer, from, co.length, co.negated);
            *q++ = static_cast<char>(MARKER_NAME);
            *q++ = static_cast<char>(++strings);
        }
    }
    *q = 0;
    st->raw_text = text;
    st->arg_count = static_cast<uint16_t>(args.operand_count);
    if (in->caches) st->slots = ce->sites + call.sites;

    Statement* done;
    {
        RecordHold hold(in);
        done = dispatch(in, st);
    }
    if (in->error_code) return failed;
    if (!done) {
        if (stopped) *stopped = true;
        return failed;
    }
    ResultValue value = pick_up_result(in, st->result_type);
    if (!value.has_value) {
        in->error_code = ERR_MALFORMED;
        return failed;
    }
    if (value.is_string) {
        // The text stays where the call left it, viewed whole again.
        Variable* s = in->system_string0;
        const unsigned char* result = s->data;
        uint32_t length = string_length(s);
        if (s->base) {
            view_whole(s);
            store_text(s->base, s->view, reinterpret_cast<const char*>(result), length);
        }
        return ResultValue{true, true, last_number};
    }
    return ResultValue{true, false, call.negated ? -value.number : value.number};
}

}  // namespace

CompiledExpression* compile_expression(const char* text) {
    Compiler* c = static_cast<Compiler*>(std::malloc(sizeof(Compiler)));
    if (!c) return nullptr;
    CompiledExpression* ce = compile(*c, text);
    std::free(c);
    return ce;
}

void free_compiled(CompiledExpression* ce) {
    if (ce == &declined) return;
    std::free(ce->string_form);
    std::free(ce);
}

ResultValue evaluate_compiled(Interpreter* in, const CompiledExpression* ce, bool* stopped) {
    if (stopped) *stopped = false;
    if (ce->arithmetic) return run_arithmetic(in, ce, stopped);
    double value = 0;
    if (ce->form.calls && ce->form_declines < FORM_DECLINES_MAX) {
        // The count is the form's one changing field: a text whose sites
        // never hold stops costing each run the attempt.
        if (pure_arithmetic_value(in, &ce->form, &value)) {
            ce->form_declines = 0;
            return ResultValue{true, false, value};
        }
        ++ce->form_declines;
    }
    ResultValue joined;
    if (ce->string_form && run_string_form(in, ce->string_form, &joined)) return joined;
    if (ce->single_call) return run_single_call(in, ce, stopped);
    Evaluation ev(in);
    double number = run(ev, ce, stopped);
    return ResultValue{!ev.failed, ev.is_string, number};
}

ResultValue evaluate_in_slot(Interpreter* in, ArgSlot* slot, const char* text, bool* stopped) {
    if (in->caches && slot) {
        if (!slot->compiled) {
            CompiledExpression* ce = compile_expression(text);
            if (ce) {
                ce->next = in->compiled_expressions;
                in->compiled_expressions = ce;
            }
            slot->compiled = ce ? ce : &declined;
        }
        const CompiledExpression* ce = static_cast<const CompiledExpression*>(slot->compiled);
        // A slot serves the text it was compiled from and no other.
        if (ce != &declined && (ce->text_at == text || std::strcmp(ce->texts + ce->source, text) == 0))
            return evaluate_compiled(in, ce, stopped);
    }
    return evaluate_expression(in, text, stopped);
}

ResultValue evaluate_argument(Interpreter* in, Statement* st, int index, const char* text, bool* stopped) {
    ArgSlot* slot = st->slots && index >= 0 && index < STATEMENT_ARGS ? &st->slots[index] : nullptr;
    return evaluate_in_slot(in, slot, text, stopped);
}

void release_compiled_expressions(Interpreter* in) {
    while (CompiledExpression* ce = in->compiled_expressions) {
        in->compiled_expressions = ce->next;
        free_compiled(ce);
    }
}

const ArithmeticForm* arithmetic_form(const CompiledExpression* ce) {
    return ce && (ce->arithmetic || ce->form.calls) ? &ce->form : nullptr;
}

namespace {

// pure_operand (with the caches on), and an element whose index is an
// expression through computed_element: the site's stamp checked once, and
// an array taken straight to its element.
inline __attribute__((always_inline)) bool level_operand(const Interpreter* in, const ArithmeticForm* f, int k,
                                                         double* value) {
    const ArgSlot* site = f->sites[k];
    if (!site) {
        *value = f->numbers[k];
        return true;
    }
    const Variable* var = site_stamped(in, site);
    if (!var) return false;
    if (var->indexed) {
        auto* at = const_cast<ArgSlot*>(site);
        var = site_element(in, f->names[k], at);
        if (!var) var = computed_element(in, f->names[k], at);
        return var && record_number(var, value);
    }
    return var->data && record_number(var, value);
}

}  // namespace

bool pure_levels_value(const Interpreter* in, const ArithmeticForm* f, double* value) {
    if (!in->caches) return false;
    double v[ARITHMETIC_VALUES];
    double* out = v + f->call_operands;
    int k = 0, i = 0;
    for (int s = 0; s < f->stage_count; ++s) {
        const ArithmeticStage& stage = f->stages[s];
        for (; k < stage.operands_end; ++k) {
            if (!level_operand(in, f, k, &v[k])) return false;
            if (f->negated[k]) v[k] = -v[k];
        }
        for (; i < stage.steps_end; ++i) {
            const ArithmeticStep& step = f->steps[i];
            if (step.code == STEP_NEGATE) {
                out[i] = -v[step.left];
                continue;
            }
            uint8_t error = ERR_NONE;
            out[i] = apply_common_operator(step.code, v[step.left], v[step.right], &error);
            if (error) return false;
        }
    }
    *value = out[f->step_count - 1];
    return true;
}

Variable* computed_element(const Interpreter* in, const char* text, ArgSlot* site) {
    if (!site || site->generation != in->generation || !in->caches) return nullptr;
    Variable* v = site->variable;
    const IndexPlan* plan = site->index;
    if (!v || !plan || plan->text_at != text || plan->given != 1 || plan->pieces[0].kind != PIECE_EXPRESSION ||
        !v->indexed || !v->base || !v->data || v->type == TYPE_STRING || v->type == TYPE_USER_0)
        return nullptr;
    uint32_t unit = v->type < TYPE_COUNT ? element_size_table[v->type] : 0;
    if (!unit) return nullptr;
    const IndexPiece& piece = plan->pieces[0];
    // The form the lookup evaluates the index through, of this very text.
    const auto* ce = static_cast<const CompiledExpression*>(piece.site.compiled);
    if (!ce || ce == &declined || ce->text_at != piece.text) return nullptr;
    const ArithmeticForm* f = arithmetic_form(ce);
    double x;
    if (!f || !pure_arithmetic_value(in, f, &x)) return nullptr;
    // Truncated toward zero as a lookup truncates it; beyond 32 bits, NaN
    // and negative indices fail there, which the lookup reports.
    if (!(x > -2147483649.0 && x < 2147483648.0)) return nullptr;
    int32_t index = static_cast<int32_t>(x);
    if (index < 0 || index >= v->dims[0]) return nullptr;
    v->data = v->base + static_cast<size_t>(index) * unit;
    return v;
}

bool pure_call_value(const Interpreter* in, const ArithmeticForm* f, double* value) {
    if (f->stage_count) return pure_levels_value(in, f, value);
    // A call of one number or name: SIN(k).
    if (f->step_count == 1) return lone_call_value(in, f, nullptr, value);
    Variable* result = in->system_double0;
    if (!in->caches || in->error_code || !result || !result->data) return false;
    unsigned char* kept = result->data;
    const ArithmeticStep* step = f->steps;
    double v[ARITHMETIC_VALUES];
    for (int k = 0; k < f->call_operands; ++k)
        if (!call_operand(in, f, k, kept, &v[k])) return false;
    double* out = v + f->call_operands;
    double last = 0;
    for (int i = 0; i < f->step_count; ++i, ++step) {
        if (step->code >= STEP_CALL) {
            if (in->handlers[step->right] != operation_table[step->right]) return false;
            last = f->kernels[i](v[step->left]);
            out[i] = step->code == STEP_CALL_NEGATED ? -last : last;
            continue;
        }
        uint8_t error = ERR_NONE;
        out[i] = apply_common_operator(step->code, v[step->left], v[step->right], &error);
        if (error) return false;
    }
    store_value<double>(kept, last);
    *value = out[f->step_count - 1];
    return true;
}

StringForm* string_form_of(CompiledExpression* ce) { return ce ? ce->string_form : nullptr; }
