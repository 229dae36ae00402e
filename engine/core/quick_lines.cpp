// Quick lines: see core/caches.h. Each shape is run only when every record
// it reads or writes comes from a site still valid (a lookup would find it
// again and do nothing to it the operation would not do again the same
// way), so that running it has exactly the effect its operation would have:
// one store, one jump, one frame. Anything else declines before the first
// effect, but for an assignment's value evaluated as its operation
// evaluates it, which from then on ends as the operation would.
#include "core/quick_lines.h"

#include <cstring>

#include "core/caches.h"
#include "core/held_lines.h"
#include "core/interpreter.h"
#include "core/scan.h"
#include "core/statement_codes.h"
#include "expressions/arguments.h"
#include "expressions/compiled.h"
#include "expressions/conversions.h"
#include "flow/blocks.h"
#include "flow/control_stack.h"
#include "values/symbols.h"

namespace {

constexpr uint8_t QUICK_DECLINES_MAX = 16;
constexpr uint8_t HOLD_MISSES_MAX = 8;

// The arithmetic form of slot [slot]'s compiled expression, or null.
inline const ArithmeticForm* arithmetic_in(const ArgSlot& slot) {
    return arithmetic_form(static_cast<const CompiledExpression*>(slot.compiled));
}

// The shape of [k], or QUICK_UNKNOWN while its first runs have not yet made
// what the shape needs (a compiled expression, the IF's parts). A quick run
// does what the engine's own operation for the code does: a line whose code
// runs another operation in [in] is never quick.
uint8_t shape_of(const Interpreter* in, KeptLine* k) {
    if (k->code >= HANDLER_SLOTS || in->handlers[k->code] != operation_table[k->code]) return QUICK_NONE;
    switch (k->code) {
        case CODE_ASSIGN:
            if (k->arg_count == 2 && (k->kinds[1] == ARG_NUMBER || k->kinds[1] == ARG_NAME)) return QUICK_ASSIGN_PLAIN;
            if (k->arg_count != 2 || k->kinds[1] != ARG_EXPRESSION) return QUICK_NONE;
            if (!k->slots[1].compiled) return QUICK_UNKNOWN;
            k->target_indexed = std::strchr(k->args[0], '[') != nullptr;
            k->quick_form = arithmetic_in(k->slots[1]);
            return k->quick_form ? QUICK_ASSIGN : QUICK_ASSIGN_VALUE;
        case CODE_IF:
            if (!k->if_parts) return QUICK_UNKNOWN;
            if (!k->if_parts->is_single) {
                // A block IF: its condition is its argument.
                if (k->arg_count == 0) return QUICK_NONE;
                if (!k->slots[0].compiled) return QUICK_UNKNOWN;
                k->quick_form = arithmetic_in(k->slots[0]);
                return k->quick_form ? QUICK_IF_BLOCK : QUICK_NONE;
            }
            if (!k->if_parts->condition_slot.compiled) return QUICK_UNKNOWN;
            k->quick_form = arithmetic_in(k->if_parts->condition_slot);
            return k->quick_form ? QUICK_IF : QUICK_NONE;
        case CODE_WHILE:
            if (k->arg_count == 0) return QUICK_NONE;
            if (!k->slots[0].compiled) return QUICK_UNKNOWN;
            k->quick_form = arithmetic_in(k->slots[0]);
            return k->quick_form ? QUICK_WHILE : QUICK_NONE;
        case CODE_WEND: return QUICK_WEND;
        case CODE_NEXT: return k->arg_count >= 1 ? QUICK_NEXT : QUICK_NONE;
        case CODE_ELSE: return QUICK_ELSE;
        case CODE_END_IF:
            // Only a scan partner: its operation does nothing.
            return in->handlers[k->code] == op_no_operation ? QUICK_END_IF : QUICK_NONE;
        case CODE_GOTO:
            // A $name target is looked up on every run.
            return k->arg_count >= 1 && k->args[0][0] != '$' ? QUICK_GOTO : QUICK_NONE;
        default: return QUICK_NONE;
    }
}

// The numeric target of an assignment whose site holds: a single record, or
// an element of one index positioned as the target's lookup positions it.
inline Variable* number_target(Interpreter* in, KeptLine* k) {
    Variable* target = site_record(in, &k->slots[0]);
    return target ? target : site_element(in, k->args[0], &k->slots[0]);
}

// Held records (core/caches.h): the record [site] holds when it is stamped
// with the current generation itself, outside any call's shape, on a single
// record of storage of its own, INT or DOUBLE (or UINT for a counter).
inline Variable* exact_record(const Interpreter* in, const ArgSlot* site, bool counter) {
    Variable* v = site->variable;
    if (!v || site->generation != in->generation || v->call_copy || v->borrowed || !v->data || v->indexed)
        return nullptr;
    bool number = v->type == TYPE_INT || v->type == TYPE_DOUBLE || (counter && v->type == TYPE_UINT);
    return number ? v : nullptr;
}

// Holds the records of [k] after a run through its sites: [first]'s (its
// target or counter; null for none) and those of its form's operands (when
// it has a form of at most HELD_OPERANDS, or one call of one operand);
// nothing when any is not exact.
__attribute__((noinline)) void hold_records(const Interpreter* in, KeptLine* k, const ArgSlot* first, bool counter) {
    Variable* records[1 + HELD_OPERANDS] = {};
    const ArithmeticForm* f = k->quick_form;
    // Arithmetic of a few operands, or one call of one operand; no form of
    // levels, whose value is read as a call's.
    bool lone_call = f && f->calls && !f->stage_count && f->step_count == 1;
    bool exact = in->shape == 0 && (!f || lone_call || (!f->calls && f->operand_count <= HELD_OPERANDS)) &&
                 (!first || (records[0] = exact_record(in, first, counter)));
    int operands = !f ? 0 : lone_call ? 1 : f->operand_count;
    for (int i = 0; exact && i < operands; ++i)
        if (f->sites[i] && !(records[i + 1] = exact_record(in, f->sites[i], false))) exact = false;
    if (!exact) {
        ++k->hold_misses;
        return;
    }
    for (int i = 0; i <= HELD_OPERANDS; ++i) k->held[i] = records[i];
    k->held_label = nullptr;
    k->held_form = lone_call ? HELD_CALL : f && (f->step_count != 1 || f->negations) ? HELD_STEPS : HELD_ONE_OPERATOR;
    k->held_at = in->generation;
}

// Holds [k]'s records unless they are held already or it has missed too often.
inline void hold(const Interpreter* in, KeptLine* k, const ArgSlot* first, bool counter) {
    if (k->held_at != in->generation && k->hold_misses < HOLD_MISSES_MAX) hold_records(in, k, first, counter);
}

// The value of [k]'s form: from its held records while they hold, else
// through its sites, and then held when it can be. False with nothing done
// when it has no value that way (pure_arithmetic_value).
inline __attribute__((always_inline)) bool line_value(const Interpreter* in, KeptLine* k, double* value) {
    if (k->held_at == in->generation && held_value_of_any(in, k, value)) return true;
    if (!pure_arithmetic_value(in, k->quick_form, value)) return false;
    hold(in, k, nullptr, false);
    return true;
}

// name = arithmetic expression, as op_assign stores a number into an INT or
// a DOUBLE: the target's storage taken before the value is read (reading it
// may reposition the same array).
bool quick_assign(Interpreter* in, KeptLine* k) {
    if (k->held_at == in->generation &&
        (k->held_form == HELD_STEPS ? held_assign<true>(in, k) : held_assign(in, k)))
        return true;
    double value;
    Variable* target = number_target(in, k);
    if (!target || target->read_only) return false;
    uint8_t type = target->type;
    if (type != TYPE_INT && type != TYPE_DOUBLE) return false;
    unsigned char* address = target->data;
    if (!pure_arithmetic_value(in, k->quick_form, &value)) return false;
    store_int_or_double(address, type, value);
    hold(in, k, &k->slots[0], false);
    return true;
}

QuickRun quick_assign_string(Interpreter* in, KeptLine* k, Variable* target);

// name = number literal or plain name into an INT or a DOUBLE, as op_assign
// stores it (store_number_literal, store_name): the target's site and the
// value's must hold, so that nothing but the store happens.
bool quick_assign_plain(Interpreter* in, KeptLine* k) {
    Variable* target = number_target(in, k);
    if (!target || target->read_only) return false;
    uint8_t type = target->type;
    if (type != TYPE_INT && type != TYPE_DOUBLE) return false;
    ArgSlot& slot = k->slots[1];
    if (k->kinds[1] == ARG_NUMBER) {
        const KeptNumber* literal = kept_number(in, &slot, k->args[1]);
        if (!literal) return false;
        if (type == TYPE_INT) store_value<int32_t>(target->data, literal->as_int);
        else store_value<double>(target->data, literal->as_double);
        return true;
    }
    const Variable* source = site_record(in, &slot);
    if (!source || (source->type != TYPE_INT && source->type != TYPE_DOUBLE)) return false;
    // Read whole before the store, since both may be one storage (a = a). An
    // INT goes to an INT as it is; any other pair as copy_same_type or a
    // conversion would store it (a double holds every INT exactly).
    if (type == TYPE_INT && source->type == TYPE_INT)
        store_value<int32_t>(target->data, load_value<int32_t>(source->data));
    else
        store_int_or_double(target->data, type, load_int_or_double(source->data, source->type));
    return true;
}

// name = expression, as op_assign and store_expression store the value of
// an expression into an INT or a DOUBLE: the target's storage taken before
// the value is evaluated (evaluating may reposition it), its type read after.
QuickRun quick_assign_value(Interpreter* in, KeptLine* k) {
    // A STRING's site: its lookup would put it on its whole storage. No
    // number target is a STRING.
    Variable* v = in->caches ? site_stamped(in, &k->slots[0]) : nullptr;
    if (v && v->type == TYPE_STRING)
        return !v->read_only && !k->target_indexed ? quick_assign_string(in, k, v) : QuickRun::DECLINED;
    Variable* target = number_target(in, k);
    if (!target) return QuickRun::DECLINED;
    if (target->read_only) return QuickRun::DECLINED;
    if (target->type != TYPE_INT && target->type != TYPE_DOUBLE) return QuickRun::DECLINED;
    unsigned char* address = target->data;
    in->error_code = ERR_NONE;
    bool stopped = false;
    ResultValue result = evaluate_in_slot(in, &k->slots[1], skip_blanks(k->args[1]), &stopped);
    if (in->error_code || stopped) return QuickRun::FAILED;
    uint8_t type = target->type;
    if (result.is_string || (type != TYPE_INT && type != TYPE_DOUBLE)) {
        in->error_code = ERR_CANNOT_ASSIGN;
        return QuickRun::FAILED;
    }
    store_int_or_double(address, type, result.number);
    return QuickRun::DONE;
}

// name = expression for a STRING target named without an index, as
// op_assign and store_expression store a string value: the target put on
// its whole storage as its lookup puts it (which the operation would do
// again the same way, should this decline), the value evaluated, its text
// copied in unless it is the target's own.
QuickRun quick_assign_string(Interpreter* in, KeptLine* k, Variable* target) {
    if (target->stride == 1) target->view = target->dims[0];
    if (target->indexed) target->data = target->base;
    unsigned char* address = target->data;
    if (!address) return QuickRun::DECLINED;
    int64_t capacity = target->view;
    if (target->indexed) {
        const unsigned char* end = storage_end(target);
        if (address >= end) return QuickRun::DECLINED;
        if (capacity > end - address) capacity = end - address;
    }
    in->error_code = ERR_NONE;
    bool stopped = false;
    ResultValue result = evaluate_in_slot(in, &k->slots[1], skip_blanks(k->args[1]), &stopped);
    if (in->error_code || stopped) return QuickRun::FAILED;
    if (!result.is_string || target->type != TYPE_STRING) {
        in->error_code = ERR_CANNOT_ASSIGN;
        return QuickRun::FAILED;
    }
    Variable* s = in->system_string0;
    if (address != s->base) store_text(address, capacity, reinterpret_cast<const char*>(s->base), string_length(s));
    return QuickRun::DONE;
}

// WHILE, as op_while runs it once its WEND is known: on past the WEND when
// the condition is false, else the loop's frame pushed.
bool quick_while(Interpreter* in, KeptLine* k) {
    if (k->partner < 0 || in->control_top + 2 > CONTROL_STACK_SLOTS) return false;
    double value;
    if (!line_value(in, k, &value)) return false;
    if (!is_true(value)) {
        in->current_line = static_cast<uint32_t>(k->partner);
        return true;
    }
    in->control_stack[in->control_top++] = static_cast<int32_t>(in->current_line - 1);
    in->control_stack[in->control_top++] = FRAME_WHILE;
    return true;
}

// WEND, as op_wend runs it when the WHILE frame is on top.
bool quick_wend(Interpreter* in) {
    uint32_t top = in->control_top;
    if (top < 2 || in->control_stack[top - 1] != FRAME_WHILE) return false;
    in->current_line = static_cast<uint32_t>(in->control_stack[top - 2]);
    in->control_top = top - 2;
    return true;
}

// NEXT, as op_next steps a counter its site holds, when it has a FOR to go
// back to and no failure to report.
inline bool quick_next(Interpreter* in, KeptLine* k) {
    bool held = k->held_at == in->generation;
    Variable* counter = held ? k->held[0] : site_record(in, &k->slots[0]);
    if (!counter || !counter_steps(counter)) return false;
    step_counter(in, counter);
    if (!held) hold(in, k, &k->slots[0], true);
    return true;
}

// A block IF, as op_if runs it: on into the block when the condition holds,
// else to the ELSE or END IF its first false run found.
inline bool quick_if_block(Interpreter* in, KeptLine* k) {
    double value;
    if (!line_value(in, k, &value)) return false;
    if (is_true(value)) return true;
    if (k->partner < 0) return false;
    in->current_line = static_cast<uint32_t>(k->partner);
    return true;
}

// ELSE, as op_else goes on at the END IF its first run found.
inline bool quick_else(Interpreter* in, KeptLine* k) {
    if (k->partner < 0) return false;
    in->current_line = static_cast<uint32_t>(k->partner);
    return true;
}

// A single-line IF: its condition, then the part it chose as a quick line of
// its own. The condition has no effect, so a part that is not quick now
// declines the whole line.
QuickRun quick_if(Interpreter* in, KeptLine* k) {
    KeptIf* parts = k->if_parts;
    double value;
    if (!line_value(in, k, &value)) return QuickRun::DECLINED;
    KeptLine* chosen = is_true(value) ? &parts->then_line : parts->else_text ? &parts->else_line : nullptr;
    if (!chosen) return QuickRun::DONE;
    if (chosen->state != KEPT_READY || chosen->bare_call) return QuickRun::DECLINED;
    if (chosen->quick == QUICK_NONE) {
        // A part that is never quick makes the IF quick only on the other.
        KeptLine* other = chosen == &parts->then_line ? (parts->else_text ? &parts->else_line : nullptr)
                                                      : &parts->then_line;
        if (!other || other->quick == QUICK_NONE) k->quick = QUICK_NONE;
        return QuickRun::DECLINED;
    }
    // A jump as the only part: the IF is that jump under its condition.
    if (chosen->quick == QUICK_GOTO && !parts->else_text) k->quick = QUICK_IF_GOTO;
    return run_quick(in, chosen);
}

// IF condition THEN GOTO label, with no ELSE part.
inline QuickRun quick_if_goto(Interpreter* in, KeptLine* k) {
    double value;
    if (!line_value(in, k, &value)) return QuickRun::DECLINED;
    if (!is_true(value)) return QuickRun::DONE;
    return quick_goto(in, &k->if_parts->then_line) ? QuickRun::DONE : QuickRun::DECLINED;
}

}  // namespace

QuickRun run_quick(Interpreter* in, KeptLine* k) {
    if (k->quick == QUICK_UNKNOWN) {
        k->quick = shape_of(in, k);
        if (k->quick == QUICK_UNKNOWN) return QuickRun::DECLINED;
    }
    // Tests in a row rather than a table: lines of different shapes follow
    // each other in every loop, and a jump through a table to another place
    // on every line is one the processor mispredicts.
    QuickRun q;
    uint8_t kind = k->quick;
    if (kind == QUICK_ASSIGN) q = quick_assign(in, k) ? QuickRun::DONE : QuickRun::DECLINED;
    else if (kind == QUICK_IF_GOTO) q = quick_if_goto(in, k);
    else if (kind == QUICK_ASSIGN_VALUE) q = quick_assign_value(in, k);
    else if (kind == QUICK_NEXT) q = quick_next(in, k) ? QuickRun::DONE : QuickRun::DECLINED;
    else if (kind == QUICK_IF_BLOCK) q = quick_if_block(in, k) ? QuickRun::DONE : QuickRun::DECLINED;
    else if (kind == QUICK_ELSE) q = quick_else(in, k) ? QuickRun::DONE : QuickRun::DECLINED;
    else if (kind == QUICK_END_IF) q = QuickRun::DONE;
    else if (kind == QUICK_WHILE) q = quick_while(in, k) ? QuickRun::DONE : QuickRun::DECLINED;
    else if (kind == QUICK_WEND) q = quick_wend(in) ? QuickRun::DONE : QuickRun::DECLINED;
    else if (kind == QUICK_IF) q = quick_if(in, k);
    else if (kind == QUICK_GOTO) q = quick_goto(in, k) ? QuickRun::DONE : QuickRun::DECLINED;
    else if (kind == QUICK_ASSIGN_PLAIN) q = quick_assign_plain(in, k) ? QuickRun::DONE : QuickRun::DECLINED;
    else return QuickRun::DECLINED;
    if (q == QuickRun::DECLINED) {
        // What stays stale from one run to the next (sites of a line that
        // runs between calls, an indexed target) would only cost each run
        // the attempt.
        // An assignment whose form keeps declining still evaluates its
        // value here, as a line without a form does.
        if (++k->quick_declines == QUICK_DECLINES_MAX) k->quick = kind == QUICK_ASSIGN ? QUICK_ASSIGN_VALUE : QUICK_NONE;
        return q;
    }
    if (k->quick_declines) k->quick_declines = 0;
    if (q == QuickRun::DONE) in->error_code = ERR_NONE;
    return q;
}
