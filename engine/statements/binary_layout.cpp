// The binary value layout: one walk over a value's storage serves measuring
// and moving, so the bytes a transfer moves are always the bytes its size
// promised.
#include "statements/binary_layout.h"

#include <cstring>

#include "core/interpreter.h"

namespace {

// Bytes per storage unit as variables lay their storage out: a record
// element holds one pointer to its member chain, handle types without an
// element size still one 32-bit word.
uint32_t unit_bytes(uint8_t type) {
    if (type == TYPE_USER_0) return sizeof(Variable*);
    uint32_t size = element_size_table[type];
    return size ? size : 4;
}

unsigned char* storage_start(const Variable* v) { return v->indexed ? v->base : v->data; }

// Units of [v]'s storage from [from] to its end; 0 when [from] lies outside it.
uint64_t units_from(const Variable* v, const unsigned char* from) {
    const unsigned char* start = storage_start(v);
    if (!start || !from || from < start) return 0;
    uint64_t unit = unit_bytes(v->type);
    uint64_t index = static_cast<uint64_t>(from - start) / unit;
    return index < v->count ? v->count - index : 0;
}

struct Walk {
    Interpreter* in;
    const LayoutMover* mover;  // null while measuring
    bool into_value;
    uint64_t bytes = 0;
    bool read_only = false;
    bool stopped = false;      // a piece moved short, or an error
    bool failed = false;       // ErrorCode set
};

bool piece(Walk& w, unsigned char* bytes, uint64_t count) {
    if (!w.mover) {
        w.bytes += count;
        return true;
    }
    if (count == 0) return true;
    size_t moved = w.mover->move(w.mover->context, bytes, static_cast<size_t>(count));
    w.bytes += moved;
    if (moved < count) {
        w.stopped = true;
        return false;
    }
    return true;
}

// Every string element that [bytes, bytes + count) of the STRING [v]
// reaches ends with a zero byte.
void terminate_strings(const Variable* v, const unsigned char* bytes, uint64_t count) {
    unsigned char* start = storage_start(v);
    uint64_t total = v->count;
    uint64_t stride = v->stride > 1 ? static_cast<uint64_t>(v->stride) : total;
    if (!start || stride == 0 || count == 0) return;
    uint64_t first = static_cast<uint64_t>(bytes - start) / stride;
    for (uint64_t k = first; (k + 1) * stride <= total && k * stride < static_cast<uint64_t>(bytes - start) + count; ++k)
        start[(k + 1) * stride - 1] = 0;
}

bool walk(Walk& w, Variable* v, unsigned char* from, uint64_t elements, bool blocks_as_bytes);

// The fields of one record: each whole, in declaration order.
bool walk_record(Walk& w, const unsigned char* slot) {
    Variable* head;
    std::memcpy(&head, slot, sizeof head);
    if (!head) return true;  // a record that is not set up transfers nothing
    for (Variable* field = head->next; field; field = field->next) {
        unsigned char* start = storage_start(field);
        if (!start) continue;
        if (!walk(w, field, start, field->count, true)) return false;
    }
    return true;
}

bool walk(Walk& w, Variable* v, unsigned char* from, uint64_t elements, bool blocks_as_bytes) {
    if (v->read_only) w.read_only = true;
    uint8_t type = v->type;
    // Numbers and handles: their bytes as they are.
    if (is_numeric_type(type) || type == TYPE_POINTER || type == TYPE_FILE || type == TYPE_BFILE)
        return piece(w, from, elements * element_size_table[type]);
    switch (type) {
    case TYPE_STRING: {
        bool ok = piece(w, from, elements);
        if (w.mover && w.into_value) terminate_strings(v, from, elements);
        return ok;
    }
    case TYPE_MEMORY:
        if (!blocks_as_bytes) return piece(w, from, elements * 4);
        for (uint64_t i = 0; i < elements; ++i) {
            void* address;
            std::memcpy(&address, from + i * 4, sizeof address);
            if (!address) continue;
            MemoryBlock* block = block_find(&w.in->blocks, address);
            if (!block) {
                w.in->error_code = ERR_WRONG_TYPE;
                w.failed = w.stopped = true;
                return false;
            }
            if (!piece(w, block->bytes, block->size ? block->size : block->capacity)) return false;
        }
        return true;
    case TYPE_USER_0:
        for (uint64_t i = 0; i < elements; ++i)
            if (!walk_record(w, from + i * sizeof(Variable*))) return false;
        return true;
    default:
        return true;  // WINDOW, DIALOG, SYSTEM_0 and the structural types have no bytes
    }
}

// The elements of [v] that [scope] covers from its current element.
uint64_t scope_elements(const Variable* v, LayoutScope scope) {
    uint64_t rest = units_from(v, v->data);
    if (v->type == TYPE_USER_0 && scope != LAYOUT_SEQUENTIAL) return rest ? 1 : 0;
    return rest;
}

}  // namespace

bool layout_measure(Interpreter* in, Variable* v, LayoutScope scope, LayoutSize* out) {
    *out = LayoutSize{};
    bool blocks = scope != LAYOUT_BLOCK_RECORD;
    Walk transfer{in, nullptr, false};
    walk(transfer, v, v->data, scope_elements(v, scope), blocks);
    if (transfer.failed) return false;
    out->transfer = transfer.bytes;
    out->read_only = transfer.read_only;
    if (v->type == TYPE_USER_0) {
        Walk one{in, nullptr, false};
        walk(one, v, v->data, units_from(v, v->data) ? 1 : 0, blocks);
        if (one.failed) return false;
        out->record = one.bytes;
    } else {
        Walk whole{in, nullptr, false};
        unsigned char* start = storage_start(v);
        walk(whole, v, start, units_from(v, start), blocks);
        if (whole.failed) return false;
        out->record = whole.bytes;
    }
    return true;
}

LayoutResult layout_transfer(Interpreter* in, Variable* v, LayoutScope scope, bool into_value,
                             const LayoutMover& mover) {
    Walk w{in, &mover, into_value};
    walk(w, v, v->data, scope_elements(v, scope), scope != LAYOUT_BLOCK_RECORD);
    if (w.failed) return LAYOUT_FAILED;
    return w.stopped ? LAYOUT_SHORT : LAYOUT_COMPLETE;
}
