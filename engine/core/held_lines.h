// Held lines: a quick line whose records are held (core/caches.h) reads and
// writes them straight, without its sites. Here, with the quick jump they
// share with core/quick_lines.cpp, so that the run loop can run a held
// assignment, jump or NEXT in line, as run_quick would.
#pragma once

#include <cstdint>

#include "core/caches.h"
#include "core/interpreter.h"
#include "core/quick_lines.h"
#include "expressions/compiled.h"
#include "expressions/conversions.h"
#include "flow/blocks.h"
#include "flow/control_stack.h"

// An operand of a held line: its record's value, or its number.
inline __attribute__((always_inline)) double held_operand(const KeptLine* k, int i) {
    const Variable* v = k->held[i + 1];
    if (!v) return k->quick_form->numbers[i];
    return load_int_or_double(v->data, v->type);
}

// The value of the held form of [k] of more than one operator or with
// negations, as pure_arithmetic_steps gives it.
inline __attribute__((always_inline)) bool held_steps(const KeptLine* k, double* value) {
    const ArithmeticForm* f = k->quick_form;
    double v[ARITHMETIC_VALUES];
    for (int i = 0; i < f->operand_count; ++i) {
        double x = held_operand(k, i);
        v[i] = f->negated[i] ? -x : x;
    }
    uint8_t error = 0;
    *value = apply_steps(f, v, &error);
    return error == 0;
}

// The value of the form of [k], held: its operators over its operands, or
// its call of its operand (with the call's one effect, pure_call_value).
// [Steps]: the form is read by its steps (HELD_STEPS), which the run loop
// takes apart from the rest, so that their call leaves the plain forms'
// code as it is.
template <bool Steps = false>
inline __attribute__((always_inline)) bool held_value(const Interpreter* in, const KeptLine* k, double* value) {
    if constexpr (Steps) return held_steps(k, value);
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

// held_steps out of line, for the quick lines of core/quick_lines.cpp.
__attribute__((noinline)) inline bool held_steps_apart(const KeptLine* k, double* value) {
    return held_steps(k, value);
}

// held_value for a form of any kind.
inline __attribute__((always_inline)) bool held_value_of_any(const Interpreter* in, const KeptLine* k, double* value) {
    return k->held_form == HELD_STEPS ? held_steps_apart(k, value) : held_value(in, k, value);
}

// name = its held form: the target's store, as quick_assign stores it. False
// with nothing done when the target is now a constant or the value fails.
template <bool Steps = false>
inline __attribute__((always_inline)) bool held_assign(const Interpreter* in, KeptLine* k) {
    Variable* target = k->held[0];
    double value;
    if (target->read_only || !held_value<Steps>(in, k, &value)) return false;
    store_int_or_double(target->data, target->type, value);
    return true;
}

// The jump to [label], as op_goto jumps: there, and the SELECT frames a
// jump ends.
inline void jump_to_label(Interpreter* in, const Variable* label) {
    in->current_line = static_cast<uint32_t>(label->line);
    while (in->control_top > 0 && in->control_stack[in->control_top - 1] == FRAME_SELECT)
        in->control_top = in->control_top >= 2 ? in->control_top - 2 : 0;
}

// GOTO label, as op_goto jumps: the label its slot found under this
// generation.
inline bool quick_goto(Interpreter* in, KeptLine* k) {
    const ArgSlot& slot = k->slots[0];
    Variable* label = slot.variable;
    if (!in->caches || !label || !stamp_holds(in, slot.generation) || label->type != TYPE_LABEL_0 ||
        label->call_copy)
        return false;
    jump_to_label(in, label);
    return true;
}

// quick_goto for the GOTO of the held IF [k], which then holds the label as
// well when the GOTO's slot was stamped with the very generation the line's
// records are held under.
__attribute__((noinline)) inline bool held_first_jump(Interpreter* in, KeptLine* k) {
    KeptLine* jump = &k->if_parts->then_line;
    if (!quick_goto(in, jump)) return false;
    if (jump->slots[0].generation == k->held_at) k->held_label = jump->slots[0].variable;
    return true;
}

// IF condition THEN GOTO label, its condition held: on, or the jump.
// False with nothing done when the condition fails or the jump's label does
// not hold.
template <bool Steps = false>
inline __attribute__((always_inline)) bool held_if_goto(Interpreter* in, KeptLine* k) {
    double value;
    if (!held_value<Steps>(in, k, &value)) return false;
    if (!is_true(value)) return true;
    if (const Variable* label = k->held_label) {
        jump_to_label(in, label);
        return true;
    }
    return held_first_jump(in, k);
}

// NEXT on its held counter, as quick_next steps it.
inline __attribute__((always_inline)) bool held_next(Interpreter* in, KeptLine* k) {
    Variable* counter = k->held[0];
    if (!counter_steps(counter)) return false;
    step_counter(in, counter);
    return true;
}

// run_held for a line whose records hold, its form read as [Steps] says.
template <bool Steps>
inline __attribute__((always_inline)) bool run_held_line(Interpreter* in, KeptLine* k) {
    uint8_t kind = k->quick;
    if (kind == QUICK_ASSIGN ? !held_assign<Steps>(in, k)
                             : kind == QUICK_IF_GOTO ? !held_if_goto<Steps>(in, k) : kind != QUICK_NEXT || !held_next(in, k))
        return false;
    if (k->quick_declines) k->quick_declines = 0;
    in->error_code = ERR_NONE;
    return true;
}

__attribute__((noinline)) inline bool run_held_steps(Interpreter* in, KeptLine* k) {
    return run_held_line<true>(in, k);
}

// The kept line [k] when it is a held assignment, a held IF that only jumps
// or a held NEXT, run as run_quick runs it: true when it ran (ErrorCode
// clear); false with nothing done.
inline __attribute__((always_inline)) bool run_held(Interpreter* in, KeptLine* k) {
    if (k->held_at != in->generation) return false;
    if (k->held_form == HELD_STEPS) return run_held_steps(in, k);
    return run_held_line<false>(in, k);
}
