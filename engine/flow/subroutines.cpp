// Labels, jumps, the program end and subroutines.
#include "flow/subroutines.h"

#include <cstdlib>
#include <cstring>

#include "core/interpreter.h"
#include "core/statement_codes.h"
#include "expressions/arguments.h"
#include "flow/control_stack.h"
#include "values/acceptance.h"
#include "values/liveness.h"
#include "values/scopes.h"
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
    label->line = static_cast<int32_t>(in->current_line);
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
    in->current_line = static_cast<uint32_t>(label->line);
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

namespace {

constexpr uint32_t OWN_STRING_SIZE = 255;

// Makes [copy] designate [source]'s value: its own storage, if it had any,
// is freed first so that releasing the copy never frees the caller's
// storage. The copy can be used only while the storage's owner lives, and
// a constant stays one through it.
void take_over(Variable* copy, const Variable* source) {
    if (!copy->borrowed && copy->count != 0) std::free(copy->indexed && copy->base ? copy->base : copy->data);
    copy->data = source->data;
    copy->borrowed = 1;
    lend_storage(copy, source);
    copy->read_only = source->read_only;
}

// A STRING parameter declared as an array has the stride of a string array.
inline bool is_array_parameter(const Variable* p) {
    return p->type == TYPE_STRING ? p->stride != 1 : p->indexed != 0;
}

// Binds the indexed [p] to the storage of [source], an array or a string,
// by reference. False with ErrorCode 14 for another type.
bool bind_by_reference(Interpreter* in, Variable* p, Variable* source, uint8_t value_type) {
    if (value_type != p->type || !source->indexed) {
        in->error_code = ERR_WRONG_TYPE;
        return false;
    }
    // A single STRING parameter given one string of an array shares that
    // string alone: with the array's base its bare name would be the
    // array's first string.
    bool one_string = p->type == TYPE_STRING && !is_array_parameter(p) && source->stride > 1;
    take_over(p, source);
    if (one_string) {
        int32_t row = source->stride;
        p->base = source->data;
        p->dims[0] = row;
        p->dims[1] = p->dims[2] = 0;
        p->view = row;
        p->stride = 1;
        p->count = static_cast<uint32_t>(row);
        return true;
    }
    p->base = source->base;
    std::memcpy(p->dims, source->dims, sizeof p->dims);
    copy_roles(p, source);
    p->count = source->count;
    return true;
}

// Copies the string [text] into the STRING parameter [p], giving it storage
// of its own first when it has none. False with ErrorCode 2.
bool bind_string_copy(Interpreter* in, Variable* p, const char* text) {
    if (p->borrowed || !p->data) {
        unsigned char* own = static_cast<unsigned char*>(std::calloc(1, OWN_STRING_SIZE));
        if (!own) {
            in->error_code = ERR_NO_MEMORY;
            return false;
        }
        p->data = p->base = own;
        p->borrowed = 0;
        p->count = OWN_STRING_SIZE;
        p->view = OWN_STRING_SIZE;
        p->stride = 1;
        p->dims[0] = OWN_STRING_SIZE;
        p->dims[1] = p->dims[2] = 0;
        p->indexed = 1;
    }
    bounded_copy(reinterpret_cast<char*>(p->data), text ? text : "", p->view - 1);
    return true;
}

// Stores the number [v] into the numeric parameter [p] by its type. False,
// nothing stored, when [p]'s type does not accept [v]'s.
bool store_number_parameter(Variable* p, const ArgValue& v) {
    if (!accepts_number(p->type, v.type, Transfer::BIND)) return false;
    switch (p->type) {
    case TYPE_INT:
    case TYPE_UINT:
        std::memcpy(p->data, &v.int_value, sizeof(int32_t));
        return true;
    case TYPE_FLOAT:
        std::memcpy(p->data, &v.float_value, sizeof(float));
        return true;
    case TYPE_WORD: {
        uint16_t word = static_cast<uint16_t>(v.int_value);
        std::memcpy(p->data, &word, sizeof word);
        return true;
    }
    case TYPE_DOUBLE:
        std::memcpy(p->data, &v.double_value, sizeof(double));
        return true;
    case TYPE_INT64:
    case TYPE_UINT64: {
        // A number of 32 bits at most is sign-extended.
        bool small_int = v.type == TYPE_CHAR || v.type == TYPE_INT || v.type == TYPE_WORD || v.type == TYPE_UINT;
        int64_t value = small_int ? static_cast<int64_t>(v.int_value) : v.int64_value;
        std::memcpy(p->data, &value, sizeof value);
        return true;
    }
    default:
        return false;
    }
}

}  // namespace

bool bind_parameter(Interpreter* in, Variable* p, const ArgValue& v) {
    Variable* source = v.variable;
    if (source && p->indexed) return bind_by_reference(in, p, source, v.type);
    // An array parameter has no storage of its own to receive a value.
    if (is_array_parameter(p)) {
        in->error_code = ERR_WRONG_TYPE;
        return false;
    }
    uint8_t t = p->type;
    uint8_t vt = v.type;
    switch (t) {
    case TYPE_STRING:
        if (vt != TYPE_STRING) break;
        return bind_string_copy(in, p, v.text);
    case TYPE_INT:
    case TYPE_UINT:
    case TYPE_FLOAT:
    case TYPE_WORD:
    case TYPE_DOUBLE:
    case TYPE_INT64:
    case TYPE_UINT64:
        if (!store_number_parameter(p, v)) break;
        return true;
    case TYPE_MEMORY:
    case TYPE_FILE:
    case TYPE_BFILE:
        if (vt != t || !source) break;
        take_over(p, source);
        return true;
    case TYPE_USER_0:
        if (vt != TYPE_USER_0 || !source) break;
        take_over(p, source);
        p->pack = source->pack;
        return true;
    case TYPE_POINTER:
        if (!source) break;
        take_over(p, source);
        if (vt == TYPE_POINTER) copy_designation(p, source);
        else designate(p, source);
        return true;
    default:
        in->error_code = ERR_PARAMETER_TYPE;
        return false;
    }
    in->error_code = ERR_WRONG_TYPE;
    return false;
}

namespace {

// Makes the copies of [label]'s parameters in a fresh head list. Returns
// the head, null when there are no parameters; false with ErrorCode 2 (or
// the creation's code) when a copy cannot be made.
bool make_copies(Interpreter* in, Variable* label, Variable** head_out) {
    *head_out = nullptr;
    if (!label->params || !label->params->next) return true;
    Variable* head = static_cast<Variable*>(std::calloc(1, sizeof(Variable)));
    if (!head) {
        in->error_code = ERR_NO_MEMORY;
        return false;
    }
    head->no_release = 1;
    for (Variable* t = label->params->next; t; t = t->next) {
        // An ISTRING template keeps its type (it cannot be bound); created
        // as STRING, since a copy's name carries no size.
        uint8_t type = t->type == TYPE_ISTRING ? static_cast<uint8_t>(TYPE_STRING) : t->type;
        Variable* c = create_variable(in, t->name, type, t->count, head);
        if (!c) {
            release_variables(in, head, false);
            return false;
        }
        c->type = t->type;
        copy_roles(c, t);
        c->borrowed = t->borrowed;
        c->no_release = t->no_release;
        std::memcpy(c->dims, t->dims, sizeof c->dims);
        c->count = t->count;
        c->indexed = t->indexed;
    }
    *head_out = head;
    return true;
}

// Ends the current call's scope: releases the variables the call created,
// then its parameter copies and their head, and makes the saved scope
// current again.
void end_call_scope(Interpreter* in, Variable* head) {
    Variable* scope = leave_scope(in);
    Variable* last_copy = nullptr;
    for (Variable* r = scope; r; r = r->next)
        if (r->no_release) last_copy = r;
    if (scope) release_variables(in, scope, true);
    if (head) {
        if (last_copy) {
            // Only copies are left, from the scope's start to the last one.
            head->next = scope;
            scope->prev = head;
            last_copy->next = nullptr;
            release_variables(in, head, false);
        } else {
            std::free(head);
        }
    }
}

// Makes the parameter copies of [label] in [*head] and binds arguments 1 on
// of [st] to them. False with the ErrorCode set.
bool bind_arguments(Interpreter* in, Statement* st, Variable* label, Variable** head) {
    if (!make_copies(in, label, head)) return false;
    Variable* p = *head ? (*head)->next : nullptr;
    for (int i = 1; p && i < st->arg_count; ++i, p = p->next) {
        ArgValue value;
        if (!fetch_arg(in, &value, st, i, FETCH_ANY) || !bind_parameter(in, p, value)) return false;
    }
    return true;
}

// How a subroutine body ended.
struct BodyEnd {
    bool stop;        // the run ends
    bool released;    // memory ran out and the run state is gone, the call's scope with it
    Statement* last;  // the statement that completed last (its result type is the call's)
};

// Runs the body of [label] from the line after it, decoding into [body],
// until a RETURN, an error, a stop or the end of the program.
BodyEnd run_body(Interpreter* in, Variable* label, Statement* body) {
    BodyEnd end{false, false, body};
    bool returned = false;
    in->current_line = static_cast<uint32_t>(label->line) + 1;
    while (in->current_line < in->line_count) {
        if (in->lines[in->current_line][0] != '\0') {
            Statement* ran = nullptr;
            LineEnd line_end = run_program_line(in, body, in->current_line, &ran);
            if (line_end == LineEnd::STOPPED) end.stop = true;
            if (line_end != LineEnd::UNDECODED) {
                end.last = ran ? ran : body;
                returned = end.last->code == CODE_RETURN;
            }
        }
        ++in->current_line;
        if (!in->lines) {
            end.released = true;
            return end;
        }
        if (end.stop || returned || in->error_code != ERR_NONE) break;
    }
    // Running off the end of the program ends the run; a RETURN to a call
    // on the last line does not, or the rest of that line would be lost.
    if (!returned && in->current_line >= in->line_count) end.stop = true;
    return end;
}

}  // namespace

Statement* op_call(Interpreter* in, Statement* st) {
    if (st->arg_count == 0) {
        in->error_code = ERR_MALFORMED;
        return nullptr;
    }
    // A RETURN pops its call frame before evaluating its value, so a call
    // inside that value holds no frame: the active calls are bounded by the
    // frames the stack could hold, or such a recursion never ends.
    if (in->scopes.count >= static_cast<uint32_t>(CONTROL_STACK_SLOTS / 2) ||
        !control_push_frame(in, static_cast<int32_t>(in->current_line), FRAME_CALL)) {
        in->error_code = ERR_STACK_FULL;
        return nullptr;
    }
    Variable* label = find_target(in, st, 0);
    if (!label) return nullptr;
    // A foreign routine has no body in this program to run.
    if (label->foreign) {
        in->error_code = ERR_WRONG_TYPE;
        return nullptr;
    }

    if (!enter_scope(in)) return nullptr;
    Variable* head = nullptr;
    // Not new_statement, whose failure releases the whole run state while
    // the call still holds its frame, scope and copies: this failure only
    // sets ErrorCode 2.
    Statement* body = nullptr;
    bool ready = bind_arguments(in, st, label, &head);
    if (ready && !(body = pool_statement(in, &in->call_bodies))) ready = false;
    if (!ready) {
        if (head) release_variables(in, head, false);
        // The caller's scope is still current; a failed allocation in an
        // argument may have released the run state, the saved scope with it.
        leave_scope(in);
        return nullptr;
    }

    make_current(in, head ? head->next : nullptr);
    ++in->call_bodies.depth;
    BodyEnd end = run_body(in, label, body);
    --in->call_bodies.depth;
    if (end.released) {
        std::free(head);
        return nullptr;
    }
    st->result_type = end.last->result_type;
    end_call_scope(in, head);
    --in->current_line;
    if (end.stop || in->error_code != ERR_NONE) return nullptr;
    return st;
}

Statement* op_return(Interpreter* in, Statement* st) {
    int32_t word;
    do {
        word = control_pop(in);
        if (word != FRAME_CALL) control_pop(in);
    } while (is_frame_marker(word) && word != FRAME_CALL);
    if (word != FRAME_CALL) {
        in->error_code = ERR_RETURN_WITHOUT_CALL;
        return nullptr;
    }
    uint32_t calling_line = static_cast<uint32_t>(control_pop(in));
    if (st->arg_count == 0) {
        in->current_line = calling_line;
        return st;
    }

    // The value is fetched with the frame already popped but while this line
    // is still current, so that an error in it names the RETURN's own line
    // (or the line inside a call it makes that failed).
    ArgValue v;
    if (!fetch_arg(in, &v, st, 0, FETCH_ANY)) return nullptr;
    in->current_line = calling_line;
    switch (v.type) {
    case TYPE_STRING: {
        Variable* out = in->system_string0;
        char* text = reinterpret_cast<char*>(out->base ? out->base : out->data);
        // The whole capacity, not the view an earlier index may have left.
        if (v.text != text) bounded_copy(text, v.text ? v.text : "", static_cast<int32_t>(out->count) - 1);
        st->result_type = TYPE_STRING;
        break;
    }
    case TYPE_CHAR:
    case TYPE_INT:
    case TYPE_WORD:
    case TYPE_UINT:
        std::memcpy(in->system_int0->data, &v.int_value, sizeof(int32_t));
        st->result_type = TYPE_INT;
        break;
    case TYPE_FLOAT:
        std::memcpy(in->system_float0->data, &v.float_value, sizeof(float));
        st->result_type = TYPE_FLOAT;
        break;
    case TYPE_DOUBLE:
        std::memcpy(in->system_double0->data, &v.double_value, sizeof(double));
        st->result_type = TYPE_DOUBLE;
        break;
    case TYPE_POINTER: {
        Variable* out = in->system_pointer0;
        void* word = nullptr;
        if (v.variable && v.variable->data) std::memcpy(&word, v.variable->data, sizeof word);
        std::memcpy(out->data, &word, sizeof word);
        if (v.variable) copy_designation(out, v.variable);
        else designate(out, nullptr);
        st->result_type = TYPE_POINTER;
        break;
    }
    case TYPE_INT64:
    case TYPE_UINT64:
        std::memcpy(in->system_int64->data, &v.int64_value, sizeof(int64_t));
        st->result_type = v.type;
        break;
    default:
        break;
    }
    return st;
}
