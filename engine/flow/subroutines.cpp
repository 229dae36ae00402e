// Labels, jumps, the program end and subroutines.
#include "flow/subroutines.h"

#include "core/interpreter.h"
#include "expressions/arguments.h"
#include "flow/control_stack.h"
#include "values/symbols.h"

Statement* op_label(Interpreter* in, Statement* st) {
    if (st->arg_count != 1) {
        in->error_code = ERR_MALFORMED;
        return nullptr;
    }
    Variable* found = resolve_name(in, st->raw_text, nullptr, false);
    if (found) {
        if (found->type == TYPE_LABEL_0) return st;
        if (in->error_code == ERR_NONE) in->error_code = ERR_MALFORMED;
        return nullptr;
    }
    // The failed lookup's "unknown name" must not outlive a successful
    // declaration.
    in->error_code = ERR_NONE;
    Variable* label = create_variable(in, st->raw_text, TYPE_LABEL_0, 0, nullptr);
    if (!label) return nullptr;
    label->aux[0] = static_cast<int32_t>(in->current_line);
    return st;
}

// The label named by argument [index] of [st]: its text, or with a leading
// "$" the text held by the variable named after it. Null with the ErrorCode
// set: the lookup's own code for the variable, 12 for no such name, 14 for a
// name that is not a label.
static Variable* find_target(Interpreter* in, Statement* st, int index) {
    const char* name = st->args[index];
    if (name[0] == '$') {
        Variable* holder = resolve_name(in, name + 1, nullptr, true);
        if (!holder) {
            if (in->error_code == ERR_NONE) in->error_code = ERR_UNKNOWN_NAME;
            return nullptr;
        }
        if (holder->type != TYPE_STRING || !holder->data) {
            in->error_code = ERR_WRONG_TYPE;
            return nullptr;
        }
        name = reinterpret_cast<const char*>(holder->data);
    }
    Variable* label = resolve_name(in, name, nullptr, false);
    if (!label) {
        in->error_code = ERR_NO_SUCH_TARGET;
        return nullptr;
    }
    if (label->type != TYPE_LABEL_0) {
        in->error_code = ERR_WRONG_TYPE;
        return nullptr;
    }
    return label;
}

Statement* op_goto(Interpreter* in, Statement* st) {
    if (st->arg_count == 0) {
        in->error_code = ERR_MALFORMED;
        return nullptr;
    }
    Variable* label = find_target(in, st, 0);
    if (!label) return nullptr;
    in->current_line = static_cast<uint32_t>(label->aux[0]);
    // Only SELECT frames end with a jump; a word is pushed back only when it
    // was really popped, or every jump on an empty stack would leak a slot.
    while (in->control_top > 0) {
        int32_t word = control_pop(in);
        if (word != FRAME_SELECT) {
            control_push(in, word);
            break;
        }
        control_pop(in);
    }
    return st;
}

Statement* op_end(Interpreter* in, Statement* st) {
    if (st->arg_count != 0) in->error_code = ERR_MALFORMED;
    return nullptr;
}

Statement* op_call(Interpreter*, Statement* st) { return st; }
Statement* op_return(Interpreter*, Statement* st) { return st; }
