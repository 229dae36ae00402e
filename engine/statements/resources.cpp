// Loading resources of the engine's own executable into variables. The
// resource is written into the target's storage as it stands, not assigned,
// so the target must be a variable with storage and not a constant.
#include <cstring>

#include "core/interpreter.h"
#include "expressions/arguments.h"
#include "platform/platform.h"
#include "statements/string_arguments.h"
#include "statements/system.h"

namespace {

// A name or type argument as a resource identifier: a string keeps its text
// in [copy]; a number gives the low 16 bits of its 32-bit value. False with
// ErrorCode 14 for any other type (CHAR included), or the fetch's code.
bool fetch_resource_id(Interpreter* in, Statement* st, int index, TextCopy* copy, platform::ResourceId* id) {
    ArgValue v;
    if (!fetch_arg(in, &v, st, index, FETCH_ANY)) return false;
    if (v.type == TYPE_STRING) {
        if (!copy->assign(v.text)) {
            in->error_code = ERR_NO_MEMORY;
            return false;
        }
        *id = {copy->text(), 0};
        return true;
    }
    // A CHAR is a number everywhere else, but no identifier here.
    if (!is_numeric_type(v.type) || v.type == TYPE_CHAR) {
        in->error_code = ERR_WRONG_TYPE;
        return false;
    }
    *id = {nullptr, static_cast<uint16_t>(v.int_value & 0xFFFF)};
    return true;
}

// The target's storage, or null with ErrorCode 1 (none) or 58 (a constant).
unsigned char* writable_storage(Interpreter* in, const ArgValue& target) {
    const Variable* v = target.variable;
    if (!v || v->count == 0 || !target.data) {
        in->error_code = ERR_MALFORMED;
        return nullptr;
    }
    if (v->read_only) {
        in->error_code = ERR_READ_ONLY;
        return nullptr;
    }
    return target.data;
}

}  // namespace

Statement* op_load_resource(Interpreter* in, Statement* st) {
    if (st->arg_count != 3) {
        in->error_code = ERR_ARGUMENT_COUNT;
        return nullptr;
    }
    TextCopy name_text, type_text;
    platform::ResourceId name, type;
    if (!fetch_resource_id(in, st, 0, &name_text, &name) || !fetch_resource_id(in, st, 1, &type_text, &type))
        return nullptr;
    ArgValue target;
    if (!fetch_arg(in, &target, st, 2, FETCH_ANY)) return nullptr;
    platform::ResourceView resource;
    if (!platform::find_own_resource(name, type, &resource)) {
        int_result(in, st, 0);
        return st;
    }
    int32_t loaded = 0;
    if (target.type == TYPE_STRING || target.type == TYPE_INT || target.type == TYPE_MEMORY) {
        unsigned char* storage = writable_storage(in, target);
        if (!storage) return nullptr;
        Variable* v = target.variable;
        if (target.type == TYPE_STRING) {
            // Room for the bytes and the terminator; a view of one byte
            // takes only the terminator.
            uint32_t capacity = v->view > 0 ? static_cast<uint32_t>(v->view) : 0;
            uint32_t n = capacity >= 2 ? capacity - 2 : 0;
            if (resource.size < n) n = resource.size;
            if (n) std::memcpy(storage, resource.bytes, n);
            if (n < capacity) storage[n] = 0;
            loaded = 1;
        } else if (target.type == TYPE_INT) {
            uint32_t address = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(resource.bytes));
            std::memcpy(storage, &address, sizeof address);
            loaded = 1;
        } else if (unsigned char* block = block_allocate(&in->blocks, resource.size)) {
            // The block ends in a zero byte, so it also reads as text. The
            // block the variable held before is released.
            if (resource.size) std::memcpy(block, resource.bytes, resource.size);
            uint32_t old;
            std::memcpy(&old, storage, sizeof old);
            block_free(&in->blocks, reinterpret_cast<unsigned char*>(static_cast<uintptr_t>(old)));
            uint32_t address = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(block));
            std::memcpy(storage, &address, sizeof address);
            v->recorded_size = static_cast<int32_t>(resource.size);
            loaded = 1;
        }
    }
    int_result(in, st, loaded);
    return st;
}
