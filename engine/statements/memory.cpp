// Memory blocks. A MEMORY variable holds an address word and, in recorded_size,
// the recorded size of the block it allocated; the block table is what
// knows whether the address is a live block and how big it is, so a block
// resized or freed through a copy of its address is never used afterwards.
#include "statements/memory.h"

#include <cstring>

#include "core/interpreter.h"
#include "expressions/arguments.h"
#include "statements/binary_layout.h"
#include "values/symbols.h"

namespace {

Statement* fail(Interpreter* in, uint8_t code) {
    in->error_code = code;
    return nullptr;
}

unsigned char* address_at(const unsigned char* slot) {
    unsigned char* address;
    std::memcpy(&address, slot, sizeof address);
    return address;
}

void store_address(unsigned char* slot, unsigned char* address) { std::memcpy(slot, &address, sizeof address); }

// Copies between a value and the bytes of a block, from [cursor] on,
// never past [end].
struct BlockCursor {
    unsigned char* cursor;
    unsigned char* end;
    bool into_value;
};

size_t move_block_bytes(void* context, unsigned char* bytes, size_t count) {
    auto* c = static_cast<BlockCursor*>(context);
    size_t room = static_cast<size_t>(c->end - c->cursor);
    if (count > room) count = room;
    // A record's MEMORY field may name the very block being read or written.
    if (c->into_value) std::memmove(bytes, c->cursor, count);
    else std::memmove(c->cursor, bytes, count);
    c->cursor += count;
    return count;
}

// Get ([get]) or put: one record of the block into or out of a variable.
Statement* block_transfer(Interpreter* in, Statement* st, bool get) {
    if (st->arg_count != 3 && st->arg_count != 4) return fail(in, ERR_ARGUMENT_COUNT);
    ArgValue value;
    if (!fetch_arg(in, &value, st, 0, TYPE_MEMORY)) return nullptr;
    if (!value.data) return fail(in, ERR_WRONG_TYPE);
    unsigned char* address = address_at(value.data);
    if (!address) return st;  // no block: nothing to do, nothing reported
    if (!fetch_arg(in, &value, st, 1, FETCH_NUMBER)) return nullptr;
    int64_t number = value.int_value;
    if (number < 1) return fail(in, ERR_INDEX_RANGE);
    Variable* target = resolve_name(in, skip_blanks(st->args[2]), nullptr, false);
    if (!target) return in->error_code == ERR_NONE ? fail(in, ERR_UNKNOWN_NAME) : nullptr;
    int64_t offset = 0;
    if (st->arg_count == 4) {
        if (!fetch_arg(in, &value, st, 3, FETCH_NUMBER)) return nullptr;
        offset = value.int_value;
    }
    if (target->type == TYPE_USER_0) {
        Variable* head = nullptr;
        if (target->data) std::memcpy(&head, target->data, sizeof head);
        if (!head) return st;  // a record that is not set up transfers nothing
    }
    LayoutSize size;
    if (!layout_measure(in, target, LAYOUT_BLOCK_RECORD, &size)) return nullptr;
    if (get && size.read_only) return fail(in, ERR_READ_ONLY);
    // Looked up only now: an argument may have run code that freed or moved it.
    MemoryBlock* block = block_find(&in->blocks, address);
    if (!block) return fail(in, ERR_WRONG_TYPE);
    // A get reads what the program asked for, a put may use the whole
    // allocation; neither ever leaves the block.
    const int64_t limit = get ? block->size : block->capacity;
    if (size.record > static_cast<uint64_t>(limit)) return fail(in, ERR_INDEX_RANGE);
    const int64_t unit = static_cast<int64_t>(size.record);
    const int64_t start = (number - 1) * unit + offset;
    if (number * unit > limit || start < 0 || start + static_cast<int64_t>(size.transfer) > limit)
        return fail(in, ERR_INDEX_RANGE);
    BlockCursor cursor{block->bytes + start, block->bytes + limit, get};
    LayoutMover mover{move_block_bytes, &cursor};
    if (layout_transfer(in, target, LAYOUT_BLOCK_RECORD, get, mover) == LAYOUT_FAILED) return nullptr;
    return st;
}

}  // namespace

Statement* op_mem_alloc(Interpreter* in, Statement* st) {
    if (st->arg_count != 3) return fail(in, ERR_ARGUMENT_COUNT);
    ArgValue value;
    if (!fetch_arg(in, &value, st, 0, TYPE_MEMORY)) return nullptr;
    Variable* variable = value.variable;
    unsigned char* slot = value.data;
    if (!variable || !slot) return fail(in, ERR_WRONG_TYPE);
    if (variable->read_only) return fail(in, ERR_READ_ONLY);
    if (!fetch_arg(in, &value, st, 1, FETCH_NUMBER)) return nullptr;
    const int64_t count = value.int_value;
    if (!fetch_arg(in, &value, st, 2, FETCH_NUMBER)) return nullptr;
    const int64_t unit = value.int_value;

    unsigned char* address = address_at(slot);
    MemoryBlock* block = address ? block_find(&in->blocks, address) : nullptr;
    if (address && !block) return fail(in, ERR_WRONG_TYPE);
    int32_t result = -1;
    // Both factors are 32-bit, so their product is exact in 64 bits.
    const int64_t requested = count * unit;
    if (count >= 0 && unit >= 0 && requested <= static_cast<int64_t>(BLOCK_SIZE_MAX)) {
        uint32_t size = static_cast<uint32_t>(requested);
        unsigned char* moved = block ? block_resize(&in->blocks, address, size)
                                     : block_allocate(&in->blocks, size);
        if (moved) {
            store_address(slot, moved);
            variable->recorded_size = static_cast<int32_t>(size);
            result = static_cast<int32_t>(size);
        }
    }
    // A failed resize keeps the old block, and the recorded size with it.
    if (result < 0) {
        MemoryBlock* kept = block_find(&in->blocks, address_at(slot));
        variable->recorded_size = kept ? static_cast<int32_t>(kept->size) : 0;
    }
    std::memcpy(in->system_int0->data, &result, sizeof result);
    st->result_type = TYPE_INT;
    return st;
}

Statement* op_mem_free(Interpreter* in, Statement* st) {
    if (st->arg_count != 1) return st;
    ArgValue value;
    if (!fetch_arg(in, &value, st, 0, TYPE_MEMORY)) return nullptr;
    if (!value.variable || !value.data) return fail(in, ERR_WRONG_TYPE);
    if (value.variable->read_only) return fail(in, ERR_READ_ONLY);
    unsigned char* address = address_at(value.data);
    if (!address) return st;
    if (!block_free(&in->blocks, address)) return fail(in, ERR_WRONG_TYPE);
    store_address(value.data, nullptr);
    value.variable->recorded_size = 0;
    return st;
}

Statement* op_mem_get(Interpreter* in, Statement* st) { return block_transfer(in, st, true); }

Statement* op_mem_put(Interpreter* in, Statement* st) { return block_transfer(in, st, false); }
