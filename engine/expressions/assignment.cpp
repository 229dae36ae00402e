// Assignment: finding or creating the target, then storing each value into
// consecutive elements by the conversion rules of its kind (number literal,
// string literal, name, expression), and copying record instances member by
// member.
#include "expressions/assignment.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "core/characters.h"
#include "core/interpreter.h"
#include "expressions/compiled.h"
#include "expressions/conversions.h"
#include "expressions/evaluator.h"
#include "values/acceptance.h"
#include "values/liveness.h"
#include "values/symbols.h"

namespace {

// Where one value goes: the element's address and, for a STRING, the bytes
// it may take (terminator included).
struct Element {
    unsigned char* address;
    int64_t capacity;
};

// What storing a value can end in besides success.
enum class Stored { DONE, FAILED, STOPPED };

bool fail(Interpreter* in, uint8_t code) {
    in->error_code = code;
    return false;
}

// The integer form of a number value for storing: floating values
// truncated toward zero, CHAR, WORD and UINT unsigned.
struct Number {
    bool floating;
    int64_t integer;
    double real;
};

Number read_number(const Variable* v) {
    const unsigned char* d = v->data;
    switch (v->type) {
        case TYPE_CHAR: return {false, d[0], 0};
        case TYPE_WORD: return {false, load_value<uint16_t>(d), 0};
        case TYPE_INT: return {false, load_value<int32_t>(d), 0};
        case TYPE_UINT: return {false, load_value<uint32_t>(d), 0};
        case TYPE_INT64:
        case TYPE_UINT64: return {false, load_value<int64_t>(d), 0};
        case TYPE_FLOAT: return {true, 0, load_value<float>(d)};
        default: return {true, 0, load_value<double>(d)};
    }
}

int64_t as_integer(const Number& n) { return n.floating ? truncate_to_int64(n.real) : n.integer; }
double as_real(const Number& n) { return n.floating ? n.real : static_cast<double>(n.integer); }

// Stores a number into a numeric element of [type], cut to its width.
void store_number(unsigned char* p, uint8_t type, const Number& n) {
    switch (type) {
        case TYPE_CHAR: p[0] = static_cast<unsigned char>(as_integer(n)); break;
        case TYPE_WORD: store_value<uint16_t>(p, static_cast<uint16_t>(as_integer(n))); break;
        case TYPE_FLOAT: store_value<float>(p, to_float(as_real(n))); break;
        case TYPE_DOUBLE: store_value<double>(p, as_real(n)); break;
        case TYPE_INT64:
        case TYPE_UINT64: store_value<int64_t>(p, as_integer(n)); break;
        default: store_value<uint32_t>(p, static_cast<uint32_t>(static_cast<uint64_t>(as_integer(n)))); break;
    }
}

void store_address(unsigned char* p, const void* address) {
    store_value<uint32_t>(p, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(address)));
}

// The member-chain head that USER_0 element [p] points to.
Variable* instance_at(const unsigned char* p) {
    Variable* head;
    std::memcpy(&head, p, sizeof head);
    return head;
}

bool store_number_literal(Interpreter* in, Variable* target, const Element& e, const char* text) {
    unsigned char* p = e.address;
    switch (target->type) {
        case TYPE_CHAR: p[0] = static_cast<unsigned char>(std::strtol(text, nullptr, 0)); return true;
        case TYPE_WORD: store_value<uint16_t>(p, static_cast<uint16_t>(std::strtol(text, nullptr, 0))); return true;
        case TYPE_UINT:
            store_value<uint32_t>(p, static_cast<uint32_t>(std::strtoul(text, nullptr, 0)));
            return true;
        case TYPE_FLOAT: store_value<float>(p, to_float(text_to_double(text))); return true;
        case TYPE_DOUBLE: store_value<double>(p, text_to_double(text)); return true;
        case TYPE_INT64:
        case TYPE_UINT64: {
            if (text[0] && text[1] == 'x') {
                double value = evaluate_expression(in, text).number;
                if (in->error_code) return false;
                store_value<int64_t>(p, truncate_to_int64(value));
                return true;
            }
            int64_t value = 0;
            uint64_t unsigned_value = 0;
            bool fits = target->type == TYPE_INT64 ? read_decimal64(text, &value, nullptr)
                                                   : read_unsigned_decimal64(text, &unsigned_value, nullptr);
            if (!fits) return fail(in, ERR_MALFORMED);  // beyond 64 bits
            if (target->type == TYPE_UINT64) value = static_cast<int64_t>(unsigned_value);
            store_value<int64_t>(p, value);
            return true;
        }
        case TYPE_INT:
        case TYPE_ARRAY_0:
        case TYPE_MEMORY:
        case TYPE_FILE:
        case TYPE_SYSTEM_0:
        case TYPE_WINDOW:
        case TYPE_DIALOG:
        case TYPE_BFILE:
        case TYPE_POINTER:
            store_value<int32_t>(p, static_cast<int32_t>(std::strtol(text, nullptr, 0)));
            return true;
        default: return fail(in, ERR_CANNOT_ASSIGN);
    }
}

bool store_string_literal(Interpreter* in, Variable* target, const Element& e, const char* text) {
    const char* open = std::strchr(text, '"');
    const char* close = open ? std::strrchr(open, '"') : nullptr;
    if (!open || close == open) return fail(in, ERR_MALFORMED);
    uint32_t length = static_cast<uint32_t>(close - open - 1);
    if (target->type == TYPE_STRING) {
        store_text(e.address, e.capacity, open + 1, length);
        return true;
    }
    if (target->type == TYPE_CHAR) {
        e.address[0] = length ? static_cast<unsigned char>(open[1]) : 0;
        return true;
    }
    return fail(in, ERR_CANNOT_ASSIGN);
}

// Copies the value of [source] into [e], an element of [target] of the
// same type: the one copy that assignment from a name and record copies
// share. A record instance is copied member by member into the target's
// own; one without an instance cannot be copied. False with ErrorCode 11
// for a type that no assignment copies.
bool copy_same_type(Interpreter* in, Variable* target, const Element& e, const Variable* source) {
    const unsigned char* from = source->data;
    switch (target->type) {
        case TYPE_STRING:
            store_text(e.address, e.capacity, reinterpret_cast<const char*>(from), string_length(source));
            return true;
        case TYPE_CHAR: e.address[0] = from[0]; return true;
        case TYPE_WORD: std::memcpy(e.address, from, 2); return true;
        case TYPE_INT:
        case TYPE_FLOAT:
        case TYPE_UINT:
        case TYPE_MEMORY:
        case TYPE_FILE:
        case TYPE_BFILE: std::memcpy(e.address, from, 4); return true;
        case TYPE_DOUBLE:
        case TYPE_INT64:
        case TYPE_UINT64: std::memcpy(e.address, from, 8); return true;
        case TYPE_POINTER:
            std::memcpy(e.address, from, 4);
            copy_designation(target, source);
            return true;
        case TYPE_USER_0: {
            Variable* destination = instance_at(e.address);
            Variable* instance = instance_at(from);
            if (!destination || !instance) return fail(in, ERR_CANNOT_ASSIGN);
            return destination == instance || copy_record(in, destination, instance);
        }
        default: return fail(in, ERR_CANNOT_ASSIGN);
    }
}

bool store_name(Interpreter* in, Variable* target, const Element& e, const char* text, Statement* st, int index) {
    Variable* source = resolve_at_site(in, text, st->slots ? &st->slots[index] : nullptr, true);
    if (!source) {
        if (!in->error_code) in->error_code = ERR_UNKNOWN_NAME;
        return false;
    }
    uint8_t type = target->type;
    // A pointer given anything but a pointer designates it.
    if (type == TYPE_POINTER && source->type != TYPE_POINTER) {
        store_address(e.address, source->data);
        designate(target, source);
        return true;
    }
    if (!source->data) return fail(in, ERR_CANNOT_ASSIGN);
    if (source->type == type) return copy_same_type(in, target, e, source);
    if (type == TYPE_STRING) {
        if (source->type != TYPE_CHAR) return fail(in, ERR_CANNOT_ASSIGN);
        e.address[0] = source->data[0];  // the byte alone, no terminator
        return true;
    }
    if (type == TYPE_CHAR && source->type == TYPE_STRING) {
        if (source->stride == 0) return fail(in, ERR_CANNOT_ASSIGN);
        e.address[0] = source->data[0];
        return true;
    }
    if (!accepts_number(type, source->type, Transfer::ASSIGN)) return fail(in, ERR_CANNOT_ASSIGN);
    store_number(e.address, type, read_number(source));
    return true;
}

Stored store_expression(Interpreter* in, Variable* target, const Element& e, Statement* st, int index,
                        const char* text) {
    bool stopped = false;
    ResultValue result = evaluate_argument(in, st, index, text, &stopped);
    if (in->error_code) return Stored::FAILED;
    if (stopped) return Stored::STOPPED;
    double value = result.number;
    uint8_t type = target->type;
    bool is_string = result.is_string;
    // The two stores of most lines, as store_number makes them.
    if (!is_string && (type == TYPE_DOUBLE || type == TYPE_INT)) {
        store_int_or_double(e.address, type, value);
        return Stored::DONE;
    }
    switch (type) {
        case TYPE_STRING: {
            if (!is_string) break;
            Variable* s = in->system_string0;
            if (e.address != s->base)
                store_text(e.address, e.capacity, reinterpret_cast<const char*>(s->base), string_length(s));
            return Stored::DONE;
        }
        case TYPE_POINTER: {
            Variable* p = in->system_pointer0;
            std::memcpy(e.address, p->data, 4);
            copy_designation(target, p);
            return Stored::DONE;
        }
        case TYPE_MEMORY:
        case TYPE_WINDOW:
        case TYPE_DIALOG:
            if (is_string) break;
            store_value<int32_t>(e.address, truncate_to_int32(value));
            return Stored::DONE;
        default:
            if (is_string || !is_numeric_type(type)) break;
            store_number(e.address, type, Number{true, 0, value});
            return Stored::DONE;
    }
    in->error_code = ERR_CANNOT_ASSIGN;
    return Stored::FAILED;
}

// The type an implicitly created target gets from the kind of its first
// value, or -1 when that kind creates nothing.
int implicit_type(int kind, const char* value, const char* name) {
    bool dollar = std::strchr(name, '$') != nullptr;
    switch (kind) {
        case ARG_NUMBER: return std::strchr(value, '.') ? TYPE_FLOAT : TYPE_INT;
        case ARG_STRING: return TYPE_STRING;
        case ARG_NAME: return dollar ? TYPE_STRING : TYPE_INT;
        case ARG_EXPRESSION: return dollar ? TYPE_STRING : TYPE_FLOAT;
        default: return -1;
    }
}

// The target of the assignment [st] by its name, created when it is a plain
// name the program has not declared; null with the ErrorCode set.
Variable* assignment_target(Interpreter* in, Statement* st, ArgSlot* site) {
    // The target text without the blanks around it, so an implicit creation
    // gets the plain name.
    // A text without such blanks is taken as it stands, where the site's
    // index plan finds it again.
    char buffer[ARG_BUFFER_SIZE];
    const char* start = skip_blanks(st->args[0]);
    size_t full = std::strlen(start);
    size_t length = full;
    while (length && is_blank(start[length - 1])) --length;
    if (length > static_cast<size_t>(ARG_TEXT_MAX)) length = ARG_TEXT_MAX;
    const char* name = start;
    if (length != full) {
        std::memcpy(buffer, start, length);
        buffer[length] = 0;
        name = buffer;
    }

    Variable* target = resolve_at_site(in, name, site, true);
    if (target) return target;
    uint8_t code = in->error_code ? in->error_code : static_cast<uint8_t>(ERR_UNKNOWN_NAME);
    // A designation (#p) names no variable that could be created.
    if (!in->implicit_declare || code == ERR_INDEX_RANGE || std::strpbrk(name, "[.#")) {
        in->error_code = code;
        return nullptr;
    }
    int type = implicit_type(st->kinds[1], skip_blanks(st->args[1]), name);
    if (type < 0) {
        in->error_code = ERR_MALFORMED;
        return nullptr;
    }
    in->error_code = ERR_NONE;
    target = create_variable(in, name, static_cast<uint8_t>(type), 1, nullptr);
    if (!target) {
        // The name is taken by a record the lookup refused (a parameter
        // whose variable was removed): the lookup's code is the error.
        if (in->error_code == ERR_DUPLICATE_NAME) in->error_code = code;
        return nullptr;
    }
    in->error_code = ERR_NONE;
    return target;
}

}  // namespace

Statement* op_assign(Interpreter* in, Statement* st) {
    if (st->arg_count < 2) {
        in->error_code = ERR_MALFORMED;
        return nullptr;
    }
    ArgSlot* site = st->slots ? &st->slots[0] : nullptr;
    Variable* target = site_record(in, site);
    if (!target && site && site->index) target = site_element(in, st->args[0], site);
    if (!target && !(target = assignment_target(in, st, site))) return nullptr;
    if (target->read_only) {
        in->error_code = ERR_READ_ONLY;
        return nullptr;
    }
    int values = st->arg_count - 1;
    if (values > 1 && !target->indexed) {
        in->error_code = ERR_MALFORMED;
        return nullptr;
    }
    if (!target->data) {
        in->error_code = ERR_CANNOT_ASSIGN;  // a record without storage (label, routine)
        return nullptr;
    }
    // Taken before any value is read: evaluating a value may reposition the
    // same variable (a[1] = a[2]).
    unsigned char* first = target->data;
    bool is_string = target->type == TYPE_STRING;
    int64_t stride = is_string ? target->view : element_size_table[target->type < TYPE_COUNT ? target->type : 0];
    // One number stored at the element a lookup selected always fits.
    bool fits = values == 1 && !is_string && target->type < TYPE_COUNT && element_size_table[target->type] != 0;
    const unsigned char* end = target->indexed && !fits ? storage_end(target) : nullptr;
    for (int k = 0; k < values; ++k) {
        Element e{first + k * stride, is_string ? target->view : 0};
        if (end && e.address >= end) {
            in->error_code = ERR_LIST_TOO_LONG;
            return nullptr;
        }
        if (is_string && end && e.capacity > end - e.address) e.capacity = end - e.address;
        const char* text = skip_blanks(st->args[k + 1]);
        bool ok = false;
        switch (st->kinds[k + 1]) {
            case ARG_NUMBER:
                ok = is_string ? fail(in, ERR_CANNOT_ASSIGN) : store_number_literal(in, target, e, text);
                break;
            case ARG_STRING: ok = store_string_literal(in, target, e, text); break;
            case ARG_NAME: ok = store_name(in, target, e, text, st, k + 1); break;
            case ARG_EXPRESSION: {
                Stored s = store_expression(in, target, e, st, k + 1, text);
                if (s == Stored::STOPPED) return nullptr;
                ok = s == Stored::DONE;
                break;
            }
            default: ok = fail(in, ERR_MALFORMED); break;
        }
        if (!ok || in->error_code) return nullptr;
    }
    return st;
}

bool copy_record(Interpreter* in, Variable* destination, Variable* source) {
    Variable* d = destination->next;
    Variable* s = source->next;
    for (; d && s; d = d->next, s = s->next) {
        if (d->type != s->type) return fail(in, ERR_CANNOT_ASSIGN);
        if (d->read_only) return fail(in, ERR_READ_ONLY);
        view_whole(d);
        view_whole(s);
        if (!d->data || !s->data) return fail(in, ERR_CANNOT_ASSIGN);
        if (d->type != TYPE_USER_0) {
            if (!copy_same_type(in, d, Element{d->data, d->view}, s)) return false;
            continue;
        }
        // A record member: element i from element i, as far as both have
        // elements; an element without an instance is passed over.
        uint32_t n = d->count < s->count ? d->count : s->count;
        for (uint32_t i = 0; i < n; ++i) {
            Variable* to = instance_at(d->data + sizeof(Variable*) * i);
            Variable* from = instance_at(s->data + sizeof(Variable*) * i);
            if (to && from && to != from && !copy_record(in, to, from)) return false;
        }
    }
    return true;
}
