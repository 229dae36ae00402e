// The table of live records, designations and borrowed storage checked
// against it, and the hold mark.
#include "values/liveness.h"

#include <cstdlib>

#include "core/interpreter.h"

namespace {

constexpr uint32_t FIRST_SLOTS = 64;

// The first growth also fills slot 0 with serial 0 and counts it as taken, which lets 0 mean
// "none" in the free list. The limit keeps the doubling within 32 bits.
bool grow(LiveRecords* table) {
    if (table->slots >= 0x7FFFFFFFu / 2) return false;
    uint32_t slots = table->slots ? table->slots * 2 : FIRST_SLOTS;
    void* grown = std::realloc(table->entries, sizeof(LiveRecord) * static_cast<size_t>(slots));
    if (!grown) return false;
    table->entries = static_cast<LiveRecord*>(grown);
    table->slots = slots;
    if (table->count == 0) {
        table->entries[0] = LiveRecord{nullptr, 0, 0};
        table->count = 1;
    }
    return true;
}

bool is_builtin_record(const Interpreter* in, const Variable* v) {
    return v == &in->system_stdout || v == &in->system_stdin || v == &in->decimal_prec;
}

}  // namespace

// Reuses the most recently freed slot before taking a new one. In a fresh table the first record
// gets slot 1 and serial 1; a later record in slot 1 gets a higher serial, so the first identity
// stays dead.
bool live_track(LiveRecords* table, Variable* v) {
    uint32_t slot = table->free_head;
    if (slot) {
        table->free_head = table->entries[slot].next_free;
    } else {
        if (table->count >= table->slots && !grow(table)) return false;
        slot = table->count++;
    }
    uint64_t serial = table->next_serial++;
    table->entries[slot] = LiveRecord{v, serial, 0};
    v->id = RecordId{serial, slot};
    return true;
}

void live_forget(LiveRecords* table, Variable* v) {
    RecordId id = v->id;
    // Clearing the identity first means a second call finds serial 0 and cannot put the slot on
    // the free list twice.
    v->id = RecordId{0, 0};
    if (!live_id(table, id)) return;
    table->entries[id.slot] = LiveRecord{nullptr, 0, table->free_head};
    table->free_head = id.slot;
}

bool live_id(const LiveRecords* table, RecordId id) {
    // The slot is checked against count before the entry is read; after live_release_all count is
    // 0, so the freed array is not touched.
    return id.serial != 0 && id.slot != 0 && id.slot < table->count &&
           table->entries[id.slot].serial == id.serial;
}

void live_release_all(LiveRecords* table) {
    std::free(table->entries);
    table->entries = nullptr;
    table->count = table->slots = table->free_head = 0;
    table->held_below = 0;
}

void designate(Variable* pointer, Variable* target) {
    pointer->target = target;
    pointer->target_id = target ? target->id : RecordId{0, 0};
}

void copy_designation(Variable* to, const Variable* from) {
    to->target = from->target;
    to->target_id = from->target_id;
}

Variable* pointer_designation(Interpreter* in, Variable* pointer) {
    if (!pointer) return nullptr;
    Variable* t = pointer->target;
    if (!t) return nullptr;
    // The three records inside the interpreter never end; every other one
    // must still be the record the pointer was given.
    if (is_builtin_record(in, t)) return t;
    if (!live_id(&in->live_records, pointer->target_id)) return nullptr;
    return in->live_records.entries[pointer->target_id.slot].record == t ? t : nullptr;
}

void lend_storage(Variable* borrower, const Variable* owner) {
    // Chains collapse to the first owner: if B borrows from A and C from B, C keeps A's identity
    // and does not depend on B living on.
    borrower->lender_id = owner->borrowed && owner->lender_id.serial ? owner->lender_id : owner->id;
}

bool storage_alive(Interpreter* in, const Variable* v) {
    // A lender without an identity cannot be looked up, so its storage counts as alive.
    return !v->borrowed || v->lender_id.serial == 0 || live_id(&in->live_records, v->lender_id);
}

bool live_held(const Interpreter* in, const Variable* v) {
    // A record without an identity has serial 0 and so counts as held during any hold.
    return in->live_records.held_below != 0 && v->id.serial < in->live_records.held_below;
}

RecordHold::RecordHold(Interpreter* in) : in_(in), saved_(in->live_records.held_below) {
    // With next_serial at 10, serials up to 9 become held and records made later do not. A nested
    // hold may raise the mark; its destructor puts the outer one back, so holds must end in
    // reverse order.
    in->live_records.held_below = in->live_records.next_serial;
}

RecordHold::~RecordHold() { in_->live_records.held_below = saved_; }
