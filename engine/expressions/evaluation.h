// The state of one evaluation of an expression, shared by the evaluator of
// texts and that of compiled expressions: the operands and operators of the
// level being evaluated, the temporaries of inner levels, and the steps both
// take alike (evaluating a level, running a call, the final value).
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/interpreter.h"
#include "expressions/temporaries.h"
#include "values/results.h"

struct Statement;

namespace evaluation {

enum OperatorCode : uint8_t {
    OP_COMMA, OP_OR, OP_AND, OP_EQ, OP_NE, OP_LT, OP_GT, OP_LE, OP_GE,
    OP_ADD, OP_SUB, OP_MUL, OP_DIV, OP_MOD, OP_XOR, OP_POW,
};

// Indexed by OperatorCode: 0 separates results, 1 is the lowest level.
constexpr uint8_t precedence[] = {0, 1, 1, 2, 2, 2, 2, 2, 2, 3, 3, 4, 4, 4, 4, 5};

enum OperandKind : uint8_t { OPERAND_NUMBER, OPERAND_STRING, OPERAND_NAME };

// A string or name operand's text is [length] bytes at [text]: in the work
// text, in a temporary, or in the level's pool. Name texts are terminated at
// [length] only while they are being resolved.
struct Operand {
    uint8_t kind;
    bool negated;
    uint32_t length;
    char* text;
    double number;
    struct ArgSlot* site;  // a compiled name's lookup site, or null
};

struct Level {
    Operand operands[LEVEL_OPERANDS];
    uint8_t operators[LEVEL_OPERATORS];
    int operand_count;
    int operator_count;
    unsigned char result_marker[LEVEL_OPERANDS];
    unsigned char result_index[LEVEL_OPERANDS];
    int result_count;
    char* close;  // the ) that ended an inner level
};

// The text of the result slot being built by string operators.
class SlotText {
public:
    SlotText() = default;
    SlotText(const SlotText&) = delete;
    SlotText& operator=(const SlotText&) = delete;
    ~SlotText() {
        if (text != block_) std::free(text);
    }
    bool assign(const char* source, uint32_t n) {
        length = 0;
        return append(source, n);
    }
    bool append(const char* source, uint32_t n) {
        if (capacity - length < n) {
            uint64_t wanted = static_cast<uint64_t>(length) + n + 256;
            if (wanted > UINT32_MAX) return false;
            char* grown = static_cast<char*>(std::malloc(static_cast<size_t>(wanted)));
            if (!grown) return false;
            std::memcpy(grown, text, length);
            if (text != block_) std::free(text);
            text = grown;
            capacity = static_cast<uint32_t>(wanted);
        }
        std::memcpy(text + length, source, n);
        length += n;
        return true;
    }
    char* text = block_;
    uint32_t length = 0;
    uint32_t capacity = sizeof block_;

private:
    char block_[256];
};

struct Evaluation {
    Interpreter* in;
    bool failed = false;
    bool stopped = false;
    bool is_string = false;  // the value is a string, its text in SYSTEM_STRING0
    bool outermost = false;  // the level being evaluated is the last
    double last_number = 0;
    Statement* call_statement = nullptr;  // reused by the calls of this evaluation, one after another
    bool pooled = false;                  // [call_statement] is the interpreter's, at this depth
    ExpressionTemporaries temps;
    TextPool<256> level_pool;             // copies of the running level's string operands
    SlotText slot;
    Level level;
    char work[EXPRESSION_TEXT_SIZE];

    explicit Evaluation(Interpreter* interpreter) : in(interpreter) {}
    ~Evaluation() {
        if (pooled) --in->expression_calls.depth;
        else free_statement(call_statement);
    }

    bool fail(uint8_t code) {
        if (!failed) in->error_code = code;
        failed = true;
        return false;
    }
    // A failure whose ErrorCode was set by someone else (1 when nobody did).
    bool fail_passed_on() {
        if (!in->error_code) in->error_code = ERR_MALFORMED;
        failed = true;
        return false;
    }
    bool out_of_memory() { return fail(ERR_NO_MEMORY); }
};

// The characters that end a name token outside square brackets.
bool ends_name(unsigned char c);

// A character of a named value's name.
bool is_named_value_char(unsigned char c);

// Reads a number literal at [p] into [number]; returns the byte after it, or
// null when a decimal literal does not fit 64 bits.
char* scan_number(char* p, double* number);

// Reads the operator at [p] into [code]; returns the byte after it, or null
// when [p] holds no operator.
char* scan_operator(char* p, uint8_t* code);

// The statement the calls of [ev] are built into, or null when there is no
// memory for one (the evaluation then has stopped).
Statement* call_statement(Evaluation& ev);

// Makes the value a call left in the system variable of [result_type] the
// operand [op], as the value of a call's statement is taken; [ran] is false
// when the call stopped the run. False with the evaluation failed.
inline bool take_call_value(Evaluation& ev, int32_t result_type, bool ran, Operand& op);

// Runs [st], already built, and makes its picked-up value the operand [op].
bool run_call(Evaluation& ev, Statement* st, Operand& op);

// Stores [value] as the level's next result, a numeric temporary.
bool commit_number(Evaluation& ev, double value);

// The number variable [v] stands for by the evaluator's rule: CHAR as a
// signed byte, the numeric types by value, anything else but a STRING its
// first 32-bit word unsigned. False for a STRING.
bool variable_number(const Variable* v, double* number);

// Copies [length] bytes of [text] into SYSTEM_STRING0, cut to its capacity.
void set_string0(Interpreter* in, const char* text, uint32_t length);

// [a] [code] [b]; on failure 0 with [error] set to its ErrorCode.
double apply_operator(uint8_t code, double a, double b, uint8_t* error);

// [a] / [b]; 0 with [error] set for a division by zero.
inline double divide(double a, double b, uint8_t* error) {
    if (b == 0) return *error = ERR_DIVISION_BY_ZERO, 0;
    return a / b;
}

// [a] ^ [b]: the standard library's pow. A whole number of fewer than 27
// bits squared is exact, and so is what pow gives for it (within an ulp of
// the exact value), so it is multiplied.
inline double power(double a, double b) {
    if (b == 2 && a > -67108864.0 && a < 67108864.0 && a == static_cast<int32_t>(a)) return a * a;
    return std::pow(a, b);
}

// Makes variable [v] the value of [op] by the evaluator's rule.
bool variable_operand(Evaluation& ev, Variable* v, Operand& op);

// Applies the operators of ev.level from [k] on to [left] while they bind at
// least as tightly as [min_level]; [k] ends at the operand before the
// operator that stopped it.
double climb(Evaluation& ev, int& k, double left, int min_level);

// Evaluates ev.level: resolves names next to operators, applies negation,
// evaluates each comma-separated slot and stores the results as temporaries.
bool evaluate_level(Evaluation& ev);

// The value of the evaluation once ev.level holds the outermost level's
// results: the final-name rule, a string list's last string, or the number.
double finish(Evaluation& ev, bool* stopped);

inline bool take_call_value(Evaluation& ev, int32_t result_type, bool ran, Operand& op) {
    Interpreter* in = ev.in;
    if (in->error_code) {
        ev.failed = true;
        return false;
    }
    if (!ran) {
        ev.stopped = true;
        ev.failed = true;
        return false;
    }
    // The two results most calls give, read as pick_up_result reads them.
    const Variable* source = result_type == TYPE_DOUBLE ? in->system_double0
                             : result_type == TYPE_INT  ? in->system_int0
                                                        : nullptr;
    if (source && source->data) {
        op.kind = OPERAND_NUMBER;
        if (result_type == TYPE_DOUBLE) {
            std::memcpy(&op.number, source->data, sizeof op.number);
        } else {
            int32_t number;
            std::memcpy(&number, source->data, sizeof number);
            op.number = number;
        }
        return true;
    }
    ResultValue value = pick_up_result(in, result_type);
    if (!value.has_value) return ev.fail(ERR_MALFORMED);
    // A string is no number: the variable's rule makes it a string operand.
    if (value.is_string) return variable_operand(ev, in->system_string0, op);
    op.kind = OPERAND_NUMBER;
    op.number = value.number;
    return true;
}

}  // namespace evaluation
