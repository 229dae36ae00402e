// Results: see values/results.h.
#include "values/results.h"

#include <cstring>

#include "core/interpreter.h"

namespace {

template <typename T>
T load(const unsigned char* data) {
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
    if (!source || !source->data) return v;
    v.has_value = true;
    switch (result_type) {
        case TYPE_STRING: v.is_string = true; break;
        case TYPE_INT:
        case TYPE_UINT:
        case TYPE_POINTER: v.number = load<int32_t>(source->data); break;
        case TYPE_FLOAT: v.number = load<float>(source->data); break;
        case TYPE_DOUBLE: v.number = load<double>(source->data); break;
        default: v.number = static_cast<double>(load<int64_t>(source->data)); break;
    }
    return v;
}
