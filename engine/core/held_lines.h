// Held lines: a quick line whose records are held (core/caches.h) reads and
// writes them straight, without its sites. Here so that the run loop can
// run a held assignment in line, as run_quick would.
#pragma once

#include <cstdint>

#include "core/caches.h"
#include "core/interpreter.h"
#include "core/quick_lines.h"
#include "expressions/compiled.h"
#include "expressions/conversions.h"

// An operand of a held line: its record's value, or its number.
inline __attribute__((always_inline)) double held_operand(const KeptLine* k, int i) {
    const Variable* v = k->held[i + 1];
    if (!v) return k->quick_form->numbers[i];
    return v->type == TYPE_INT ? load_value<int32_t>(v->data) : load_value<double>(v->data);
}

// The value of the form of [k], held: its operator over its operands, or
// its call of its operand (with the call's one effect, pure_call_value).
inline __attribute__((always_inline)) bool held_value(const Interpreter* in, const KeptLine* k, double* value) {
    const ArithmeticForm* f = k->quick_form;
    if (f->calls) return lone_call_value(in, f, k->held[1], value);
    double a = held_operand(k, 0), b = held_operand(k, 1);
    uint8_t code = f->steps[0].code;
    // A power, which cannot fail, without the jump through apply_operator's table.
    if (code == evaluation::OP_POW) {
        *value = evaluation::power(a, b);
        return true;
    }
    uint8_t error = 0;
    *value = apply_common_operator(code, a, b, &error);
    return !error;
}

// name = its held form: the target's store, as quick_assign stores it. False
// with nothing done when the target is now a constant or the value fails.
inline __attribute__((always_inline)) bool held_assign(const Interpreter* in, KeptLine* k) {
    Variable* target = k->held[0];
    double value;
    if (target->read_only || !held_value(in, k, &value)) return false;
    store_int_or_double(target->data, target->type, value);
    return true;
}

// The kept line [k] when it is a held assignment, run as run_quick runs it:
// true when it ran (ErrorCode clear); false with nothing done.
inline __attribute__((always_inline)) bool run_held(Interpreter* in, KeptLine* k) {
    if (k->held_at != in->generation || k->quick != QUICK_ASSIGN || !held_assign(in, k)) return false;
    if (k->quick_declines) k->quick_declines = 0;
    in->error_code = ERR_NONE;
    return true;
}
