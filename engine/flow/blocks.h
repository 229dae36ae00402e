// Block statements: IF / ELSE / END IF, WHILE / WEND, REPEAT / UNTIL,
// SELECT / CASE / CASE ELSE / END SELECT and FOR / NEXT. Partners are found
// by scanning the line table forward and counting nesting by statement code.
#pragma once

#include <cstdint>
#include <cstring>

#include "core/interpreter.h"  // current_line
#include "core/statement_codes.h"
#include "values/types.h"

struct Interpreter;
struct Statement;

// Whether a condition's value holds: anything but zero and NaN.
inline bool is_true(double value) { return value == value && value != 0.0; }

// Whether NEXT may step [counter] straight (step_counter): a FOR runs on
// it, and it is an INT or a UINT that is no constant.
inline bool counter_steps(const Variable* counter) {
    return counter->loop.step != 0 && !counter->read_only &&
           (counter->type == TYPE_INT || counter->type == TYPE_UINT);
}

// NEXT on a counter a FOR runs on, an INT or a UINT with storage that is no
// constant: the value stepped with 32-bit wrap, then back to the FOR line
// while the limit is not passed, else the loop closed.
inline void step_counter(Interpreter* in, Variable* counter) {
    int32_t step = counter->loop.step;
    int32_t value;
    std::memcpy(&value, counter->data, sizeof value);
    value = static_cast<int32_t>(static_cast<uint32_t>(value) + static_cast<uint32_t>(step));
    std::memcpy(counter->data, &value, sizeof value);
    int32_t limit = counter->loop.limit;
    if (step > 0 ? value <= limit : value >= limit)
        in->current_line = static_cast<uint32_t>(counter->loop.line);
    else
        counter->loop = LoopState{};
}

// The three-byte THEN and ELSE markers inside a single-line IF.
constexpr StatementToken THEN_MARKER = statement_token(CODE_THEN);
constexpr StatementToken ELSE_MARKER = statement_token(CODE_ELSE);

Statement* op_if(Interpreter* in, Statement* st);          // 6
Statement* op_else(Interpreter* in, Statement* st);        // 55
Statement* op_while(Interpreter* in, Statement* st);       // 4
Statement* op_wend(Interpreter* in, Statement* st);        // 5
Statement* op_repeat(Interpreter* in, Statement* st);      // 78
Statement* op_until(Interpreter* in, Statement* st);       // 79
Statement* op_select(Interpreter* in, Statement* st);      // 41
Statement* op_case(Interpreter* in, Statement* st);        // 42 and 52
Statement* op_end_select(Interpreter* in, Statement* st);  // 43
Statement* op_for(Interpreter* in, Statement* st);         // 2
Statement* op_next(Interpreter* in, Statement* st);        // 3
