// Constants, anonymous variables and the removal of variables.
//
// A constant never changes: assignment refuses it (58), and so does every
// operation that writes a variable without assignment (FOR and NEXT, INPUT,
// DELETE of a constant pointer, file reads, memory gets, resource loads,
// overwrites). A parameter bound by reference to a constant is one too.
//
// A removed variable leaves no way back to its memory: a POINTER that
// designated it designates nothing (values/liveness.h), a parameter that
// borrowed its storage fails with ErrorCode 10, and while an expression's
// call runs, nothing that existed before it may be removed, since the
// statement evaluating it may hold it.
#include "flow/lifetime.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "core/characters.h"
#include "core/interpreter.h"
#include "core/statement_codes.h"
#include "expressions/arguments.h"
#include "expressions/assignment.h"
#include "expressions/conversions.h"
#include "statements/declarations.h"
#include "values/liveness.h"
#include "values/scopes.h"
#include "values/symbols.h"

namespace {

// The product of [v]'s sizes, absent sizes counting 1.
uint64_t element_count(const Variable* v) {
    uint64_t n = 1;
    for (int k = 0; k < MAX_DIMENSIONS; ++k)
        if (v->dims[k] > 0) n *= static_cast<uint64_t>(v->dims[k]);
    return n;
}

// Marks [v] read-only; a record instance with every member of every
// element, so that no member of a constant record changes either.
void mark_read_only(Variable* v) {
    v->read_only = 1;
    if (v->type != TYPE_USER_0 || v->count == 0) return;
    const unsigned char* start = v->indexed && v->base ? v->base : v->data;
    if (!start) return;
    uint64_t n = v->indexed ? element_count(v) : 1;
    for (uint64_t i = 0; i < n; ++i) {
        Variable* head;
        std::memcpy(&head, start + i * sizeof head, sizeof head);
        for (Variable* m = head ? head->next : nullptr; m; m = m->next) mark_read_only(m);
    }
}

// True for the variables the engine itself keeps pointers to, which no
// program may remove or make constant: the three built-in records, the six
// system variables, and any record create_variable did not make.
bool engine_owns(const Interpreter* in, const Variable* v) {
    if (v->builtin || v->id.serial == 0) return true;
    return v == in->system_string0 || v == in->system_int0 || v == in->system_float0 ||
           v == in->system_double0 || v == in->system_pointer0 || v == in->system_int64;
}

// Takes [v] out of its chain and out of every place that points at it as
// the start of a scope: DECIMAL_PREC's next (the current scope) and the
// scopes saved by active calls.
void unlink(Interpreter* in, Variable* v) {
    Variable* prev = v->prev;
    Variable* next = v->next;
    scope_start_removed(in, v, next);
    // The first record of a saved scope has DECIMAL_PREC as its prev while
    // DECIMAL_PREC's next leads to another scope; only a prev that leads to
    // [v] is changed.
    if (prev && prev->next == v) prev->next = next;
    if (next) next->prev = prev;
    v->prev = v->next = nullptr;
}

// SYSTEM_POINTER0 designating [v] (null: nothing), with its value word the
// address of [v]'s value.
void set_result_pointer(Interpreter* in, Statement* st, Variable* v) {
    Variable* p = in->system_pointer0;
    uintptr_t address = v ? reinterpret_cast<uintptr_t>(v->data) : 0;
    store_value<uint32_t>(p->data, static_cast<uint32_t>(address));
    designate(p, v);
    st->result_type = TYPE_POINTER;
}

// The type name argument of NEW: blanks skipped, cut at the first blank or
// tab, the INT function's token read as INT.
void read_type_name(const char* text, char* out) {
    text = skip_blanks(text);
    size_t n = 0;
    while (text[n] && !is_blank(text[n]) && n < static_cast<size_t>(ARG_TEXT_MAX)) ++n;
    std::memcpy(out, text, n);
    out[n] = 0;
    if (is_lone_token(out, CODE_INT_FUNCTION)) std::strcpy(out, "INT");
}

// The four type codes that describe structure rather than a value.
bool is_structural(int type) {
    return type == TYPE_ARRAY_0 || type == TYPE_SYSTEM_0 || type == TYPE_LABEL_0 || type == TYPE_USER_0;
}

}  // namespace

bool remove_variable(Interpreter* in, const char* name, Variable* record) {
    Variable* v = record;
    if (!v) {
        v = resolve_name(in, name ? skip_blanks(name) : nullptr, nullptr, true);
        if (!v) {
            if (in->error_code == ERR_NONE) in->error_code = ERR_UNKNOWN_NAME;
            return false;
        }
    }
    // What the statement evaluating the running expression may hold is
    // the engine's as well, until that statement is done.
    if (engine_owns(in, v) || live_held(in, v)) {
        in->error_code = ERR_BUILTIN_REMOVAL;
        return false;
    }
    unlink(in, v);
    // A stream or block the variable held may have been copied into another
    // variable: it stays open (or allocated) until the program closes it or
    // the run state is released.
    if (v->type == TYPE_FILE || v->type == TYPE_BFILE || v->type == TYPE_MEMORY) v->no_release = 1;
    // Alone in a chain of its own, it is released as a scope's variable is:
    // member and parameter lists first, then storage it did not borrow.
    release_variables(in, v, false);
    return true;
}

Statement* op_const(Interpreter* in, Statement* st) {
    if (st->arg_count == 0) {
        in->error_code = ERR_ARGUMENT_COUNT;
        return nullptr;
    }
    Statement* each = new_statement(in);
    if (!each) return nullptr;
    bool stopped = false;
    for (int i = 0; i < st->arg_count; ++i) {
        // Each definition decodes from a copy: decoding may write into its text.
        char text[ARG_BUFFER_SIZE];
        bounded_copy(text, skip_blanks(st->args[i]), ARG_TEXT_MAX);
        if (!std::strchr(text, '=')) {
            in->error_code = ERR_MALFORMED;
            break;
        }
        if (!decode_statement(in, each, text)) break;
        if (each->code != CODE_ASSIGN) {
            in->error_code = ERR_MALFORMED;
            break;
        }
        if (!op_assign(in, each)) {
            // Without an ErrorCode the program ended inside the value.
            stopped = in->error_code == ERR_NONE;
            break;
        }
        Variable* target = resolve_name(in, each->args[0], nullptr, true);
        if (!target) break;
        if (engine_owns(in, target)) {
            in->error_code = ERR_BUILTIN_REMOVAL;
            break;
        }
        mark_read_only(target);
    }
    free_statement(each);
    if (stopped || in->error_code != ERR_NONE) return nullptr;
    return st;
}

Statement* op_new(Interpreter* in, Statement* st) {
    if (st->arg_count != 2) {
        in->error_code = ERR_ARGUMENT_COUNT;
        return nullptr;
    }
    char type_name[ARG_BUFFER_SIZE];
    read_type_name(st->args[0], type_name);
    ArgValue count;
    if (!fetch_arg(in, &count, st, 1, FETCH_NUMBER)) return nullptr;
    int32_t n = count.int_value;

    int type = find_type_name(type_name);
    RecordType* record_type = type < 0 ? find_record_type(in, type_name) : nullptr;
    if (type < 0 && !record_type) {
        set_result_pointer(in, st, nullptr);
        return st;
    }
    // Nothing a program could hold a value in: a structural type, or a
    // count of no elements (as an array size below 1 is refused).
    if (is_structural(type)) {
        in->error_code = ERR_WRONG_TYPE;
        return nullptr;
    }
    if (n < 1) {
        in->error_code = ERR_ZERO_DIMENSION;
        return nullptr;
    }
    char name[32];
    if (n == 1) std::strcpy(name, "temp");
    else std::snprintf(name, sizeof name, "temp[%d]", n);

    // Made in a list of its own, so that no other variable's name clashes,
    // then kept in the interpreter's list of anonymous variables.
    Variable own{};
    uint8_t code = record_type ? static_cast<uint8_t>(TYPE_USER_0) : static_cast<uint8_t>(type);
    Variable* v = create_variable(in, name, code, 1, &own);
    if (!v) return nullptr;
    v->prev = nullptr;
    if (record_type) {
        v->pack = record_type->pack;
        if (!build_record_members(in, v, record_type)) {
            release_variables(in, v, false);
            return nullptr;
        }
    }
    symbols_changed(in);
    v->prev = &in->anonymous;
    v->next = in->anonymous.next;
    if (v->next) v->next->prev = v;
    in->anonymous.next = v;
    set_result_pointer(in, st, v);
    return st;
}

Statement* op_delete(Interpreter* in, Statement* st) {
    if (st->arg_count != 1) {
        in->error_code = ERR_ARGUMENT_COUNT;
        return nullptr;
    }
    ArgValue value;
    if (!fetch_arg(in, &value, st, 0, TYPE_POINTER)) return nullptr;
    Variable* pointer = value.variable;
    if (!pointer || !pointer->data) {
        in->error_code = ERR_WRONG_TYPE;
        return nullptr;
    }
    if (pointer->read_only) {
        in->error_code = ERR_READ_ONLY;
        return nullptr;
    }
    Variable* designated = pointer_designation(in, pointer);
    if (!designated) return st;
    // The removal may take the pointer with it (a pointer that designates
    // itself, or a member of the record it designates).
    RecordId pointer_id = pointer->id;
    bool removed = remove_variable(in, nullptr, designated);
    bool pointer_left = pointer_id.serial == 0 || live_id(&in->live_records, pointer_id);
    if (pointer_left && storage_alive(in, pointer)) {
        store_value<uint32_t>(pointer->data, 0);
        designate(pointer, nullptr);
    }
    return removed ? st : nullptr;
}

Statement* op_free(Interpreter* in, Statement* st) {
    for (int i = 0; i < st->arg_count; ++i)
        if (!remove_variable(in, st->args[i], nullptr)) return nullptr;
    return st;
}
