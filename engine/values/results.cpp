// Results: see values/results.h.
#include "values/results.h"

#include <cstring>

#include "core/interpreter.h"
#include "values/symbols.h"

namespace {

template <typename T>
T load(const unsigned char* data) {
    // Result storage is raw bytes, so the value is copied out instead of read through a cast
    // pointer, which would assume alignment and type.
    T value;
    std::memcpy(&value, data, sizeof value);
    return value;
}

}  // namespace

Variable* result_variable(Interpreter* in, int32_t result_type) {
    switch (result_type) {
    case TYPE_STRING: return in->system_string0;
    case TYPE_INT:
    case TYPE_UINT: return in->system_int0;
    case TYPE_FLOAT: return in->system_float0;
    case TYPE_DOUBLE: return in->system_double0;
    case TYPE_POINTER: return in->system_pointer0;
    case TYPE_INT64:
    case TYPE_UINT64: return in->system_int64;
    default: return nullptr;
    }
}

ResultValue pick_up_result(Interpreter* in, int32_t result_type) {
    ResultValue v{false, false, 0};
    Variable* source = result_variable(in, result_type);
    // A missing variable and one without storage both read as no value. No ErrorCode is set here,
    // unlike when storing a result.
    if (!source || !source->data) return v;
    v.has_value = true;
    switch (result_type) {
        case TYPE_STRING: v.is_string = true; break;
        case TYPE_INT:
        case TYPE_UINT:
        // Unsigned values are read as signed too: stored bits 0xFFFFFFFF come back as -1.
        case TYPE_POINTER: v.number = load<int32_t>(source->data); break;
        case TYPE_FLOAT: v.number = load<float>(source->data); break;
        case TYPE_DOUBLE: v.number = load<double>(source->data); break;
        // Only the two 64-bit types get here, since result_variable gave null for the rest. A
        // double holds integers exactly up to 2^53, so 9007199254740993 comes back as
        // 9007199254740992.
        default: v.number = static_cast<double>(load<int64_t>(source->data)); break;
    }
    return v;
}

unsigned char* string_result_buffer(Interpreter* in, uint32_t* room) {
    Variable* s = in->system_string0;
    if (!s || !s->base) return nullptr;
    // An earlier lookup may have narrowed the view to one element; the room must be measured on
    // the whole capacity.
    view_whole(s);
    // One byte is kept for the terminator. A view of 0 would wrap the unsigned subtraction below
    // to 4294967295.
    if (s->view < 1) return nullptr;
    *room = static_cast<uint32_t>(s->view) - 1;
    if (*room > STRING_RESULT_MAX) *room = STRING_RESULT_MAX;
    return s->base;
}

Statement* string_result(Interpreter* in, Statement* st, const char* text, uint32_t length) {
    uint32_t room = 0;
    unsigned char* result = string_result_buffer(in, &room);
    if (!result) {
        in->error_code = ERR_NO_MEMORY;
        return nullptr;
    }
    if (length > room) length = room;
    // memmove copies overlapping texts as a forward copy would have to.
    std::memmove(result, text, length);
    // Written after the move: [text] may lie in this same buffer, and an earlier terminator could
    // overwrite a character not yet copied.
    result[length] = 0;
    st->result_type = TYPE_STRING;
    return st;
}

namespace {

// Copies sizeof(T) bytes whatever the target holds, so each caller must pair T with the system
// variable of the same width. On failure the statement keeps its earlier result type.
template <class T>
Statement* store_result(Interpreter* in, Statement* st, Variable* target, int32_t type, T value) {
    if (!target || !target->data) {
        in->error_code = ERR_NO_MEMORY;
        return nullptr;
    }
    std::memcpy(target->data, &value, sizeof value);
    st->result_type = type;
    return st;
}

}  // namespace

Statement* int_result(Interpreter* in, Statement* st, int32_t value) {
    return store_result(in, st, in->system_int0, TYPE_INT, value);
}

Statement* float_result(Interpreter* in, Statement* st, float value) {
    return store_result(in, st, in->system_float0, TYPE_FLOAT, value);
}

Statement* double_result(Interpreter* in, Statement* st, double value) {
    return store_result(in, st, in->system_double0, TYPE_DOUBLE, value);
}
