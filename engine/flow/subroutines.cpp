// Labels, jumps, the program end and subroutines.
#include "flow/subroutines.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "core/caches.h"
#include "core/interpreter.h"
#include "core/statement_codes.h"
#include "expressions/arguments.h"
#include "expressions/compiled.h"
#include "flow/blocks.h"
#include "flow/control_stack.h"
#include "values/acceptance.h"
#include "values/liveness.h"
#include "values/scopes.h"
#include "values/symbols.h"

namespace {

constexpr size_t NAME_SIGNIFICANT = 30;

inline char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// True when the record name [a] is the [len] characters at [text] (a name
// already cut), without regard to case.
inline bool same_name(const char* a, const char* text, size_t len) {
    for (size_t i = 0; i < len; ++i)
        if (a[i] != text[i] && (a[i] == 0 || upper(a[i]) != upper(text[i]))) return false;
    return a[len] == 0;
}

// True when the record names [a] and [b] are equal without regard to case.
inline bool equal_names(const char* a, const char* b) {
    for (;; ++a, ++b) {
        if (*a != *b && upper(*a) != upper(*b)) return false;
        if (*a == 0) return true;
    }
}

// The name a target text gives lookup, read once: its significant length
// and its hash, which picks its entry of the target table. False for a text
// whose lookup depends on more than the chains: a designation, a member or
// an index part.
struct TargetName {
    size_t length;
    uint32_t hash;
};

// How read_target_name takes each character: part of the name, the end of
// the name (a blank or tab: the rest is ignored), or the mark of a text that
// is not cached.
enum : unsigned char { NAME_CHARACTER = 0, NAME_END = 1, NOT_CACHED = 2 };

struct CharacterKinds {
    unsigned char kind[256] = {};
    constexpr CharacterKinds() {
        kind[static_cast<unsigned char>(' ')] = kind[static_cast<unsigned char>('\t')] = NAME_END;
        kind[static_cast<unsigned char>('#')] = kind[static_cast<unsigned char>('.')] = NOT_CACHED;
        kind[static_cast<unsigned char>('[')] = NOT_CACHED;
    }
};
constexpr CharacterKinds character_kinds;

bool read_target_name(const char* text, TargetName* out) {
    // Case folded by one bit: the hash only picks an entry, the name is
    // compared in full before the entry is used.
    uint32_t h = 0;
    size_t n = 0;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    for (; *p; ++p) {
        unsigned char kind = character_kinds.kind[*p];
        if (kind == NAME_END) break;
        if (kind == NOT_CACHED) return false;
        h = h * 31 + (*p | 0x20u);
        ++n;
    }
    for (; *p; ++p)
        if (character_kinds.kind[*p] == NOT_CACHED) return false;
    if (n > NAME_SIGNIFICANT) {
        n = NAME_SIGNIFICANT;
        h = 0;
        for (size_t i = 0; i < n; ++i) h = h * 31 + (static_cast<unsigned char>(text[i]) | 0x20u);
    }
    out->length = n;
    out->hash = h ^ (h >> 7);
    return n != 0;
}

TargetEntry* target_entry(Interpreter* in, const TargetName& name) {
    return &in->targets.entries[name.hash & (TARGET_ENTRIES - 1)];
}

// True when [label] is a record of the current scope.
bool in_current_scope(const Interpreter* in, const Variable* label) {
    for (const Variable* r = in->decimal_prec.next; r; r = r->next)
        if (r == label) return true;
    return false;
}

// True when the lookup of [label]'s name would find [label] again now
// (core/caches.h: jump and call targets).
bool still_found(Interpreter* in, const TargetEntry& e) {
    if (stamp_holds(in, e.generation)) return true;
    if (!e.top_level || !live_id(&in->live_records, e.id) || in->live_records.entries[e.id.slot].record != e.label)
        return false;
    if (in->scopes.count == 0) return true;
    const char* name = e.label->name;
    const char first = upper(name[0]);
    for (const Variable* r = in->decimal_prec.next; r; r = r->next)
        if (upper(r->name[0]) == first && equal_names(r->name, name)) return r == e.label;
    return in->scopes.first() != nullptr;
}

// The label [text] names, from the target table, or null when it does not
// know it now; [slot] (null for a line decoded for one run) is stamped.
Variable* cached_target(Interpreter* in, const char* text, const TargetName& name, ArgSlot* slot) {
    TargetEntry* e = target_entry(in, name);
    if (!e->label || !still_found(in, *e)) return nullptr;
    // Compared once the label is known to be alive.
    if (!same_name(e->label->name, text, name.length)) return nullptr;
    e->generation = lookup_stamp(in);
    if (slot) {
        slot->variable = e->label;
        slot->generation = e->generation;
    }
    in->targets.last = e->label;
    in->targets.last_stamp = e->generation;
    return e->label;
}

// Keeps [label], just found for [text] by a full lookup, in the caches.
void keep_target(Interpreter* in, const TargetName& name, ArgSlot* slot, Variable* label) {
    TargetEntry* e = target_entry(in, name);
    e->label = label;
    e->id = label->id;
    e->generation = lookup_stamp(in);
    e->top_level = in->scopes.count == 0 || !in_current_scope(in, label);
    if (slot) {
        slot->variable = label;
        slot->generation = e->generation;
    }
    in->targets.last = label;
    in->targets.last_stamp = e->generation;
}

// The label the table gave last, when [text] is exactly its name and the
// stamp it was given under holds (core/caches.h); [slot] is stamped.
Variable* last_target(Interpreter* in, const char* text, ArgSlot* slot) {
    TargetCache& t = in->targets;
    if (!t.last || !stamp_holds(in, t.last_stamp) || !equal_names(t.last->name, text)) return nullptr;
    if (slot) {
        slot->variable = t.last;
        slot->generation = lookup_stamp(in);
    }
    return t.last;
}

// The label the name [text] names, or null: with [other] the record of
// another type it names, else with the ErrorCode the lookup set. [slot] may
// be null; without [may_cache] the lookup is made in full.
Variable* find_label(Interpreter* in, const char* text, ArgSlot* slot, bool may_cache, Variable** other) {
    *other = nullptr;
    bool cached = may_cache && in->caches;
    // A slot is stamped only for a text that passed read_target_name, and
    // its text never changes.
    if (cached && slot && slot->variable && stamp_holds(in, slot->generation) &&
        slot->variable->type == TYPE_LABEL_0 && !slot->variable->call_copy)
        return slot->variable;
    if (cached) {
        if (Variable* label = last_target(in, text, slot)) return label;
    }
    TargetName name;
    cached = cached && read_target_name(text, &name);
    if (cached) {
        if (Variable* label = cached_target(in, text, name, slot)) return label;
    }
    Variable* found = resolve_name(in, text, nullptr, false);
    if (!found) return nullptr;
    if (found->type != TYPE_LABEL_0) {
        *other = found;
        return nullptr;
    }
    if (cached && found->id.serial != 0) keep_target(in, name, slot, found);
    return found;
}

}  // namespace

Variable* find_routine(Interpreter* in, const char* name, ArgSlot* slot) {
    uint8_t earlier = in->error_code;
    Variable* other = nullptr;
    Variable* label = find_label(in, name, slot, true, &other);
    in->error_code = earlier;
    return label;
}

Variable* known_routine(Interpreter* in, const char* name) {
    if (!in->caches) return nullptr;
    if (Variable* label = last_target(in, name, nullptr)) return label;
    TargetName target;
    if (!read_target_name(name, &target)) return nullptr;
    return cached_target(in, name, target, nullptr);
}

Statement* op_label(Interpreter* in, Statement* st) {
    if (st->arg_count != 1) {
        in->error_code = ERR_MALFORMED;
        return nullptr;
    }
    Variable* other = nullptr;
    Variable* found = find_label(in, st->raw_text, st->slots, true, &other);
    if (found) return st;
    if (other) {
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
    ArgSlot* slot = st->slots ? &st->slots[index] : nullptr;
    bool dynamic = false;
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
        // The text changes with the variable: looked up every time.
        name = reinterpret_cast<const char*>(holder->data);
        slot = nullptr;
        dynamic = true;
    }
    Variable* other = nullptr;
    Variable* label = find_label(in, name, slot, !dynamic, &other);
    if (label) return label;
    in->error_code = other ? ERR_WRONG_TYPE : ERR_NO_SUCH_TARGET;
    return nullptr;
}

// The label argument 0 of [st] names, when its slot found it under a stamp
// that holds (as find_label takes it); null when only find_target can tell.
inline Variable* kept_label(const Interpreter* in, const Statement* st) {
    if (!st->slots || !in->caches || st->args[0][0] == '$') return nullptr;
    const ArgSlot& slot = st->slots[0];
    Variable* label = slot.variable;
    if (!label || !stamp_holds(in, slot.generation) || label->type != TYPE_LABEL_0 || label->call_copy) return nullptr;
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

constexpr uint32_t OWN_STRING_SIZE = COPY_STRING_BYTES;

// Makes [copy] designate [source]'s value: its own storage, if it had any,
// is freed first so that releasing the copy never frees the caller's
// storage. The copy can be used only while the storage's owner lives, and
// a constant stays one through it.
void take_over(Variable* copy, const Variable* source) {
    if (!copy->borrowed && copy->count != 0) {
        if (copy->indexed && copy->base) copy->data = copy->base;
        if (!frame_storage(copy)) std::free(copy->data);
    }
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
        unsigned char* own = nullptr;
        if (p->call_copy) {
            // A copy's string storage stays with its frame between calls.
            CallCopy* c = reinterpret_cast<CallCopy*>(p);
            if (!c->string) c->string = static_cast<unsigned char*>(std::malloc(OWN_STRING_SIZE));
            own = c->string;
            if (own) std::memset(own, 0, OWN_STRING_SIZE);
        } else {
            own = static_cast<unsigned char*>(std::calloc(1, OWN_STRING_SIZE));
        }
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

// Bytes of storage a copy of the template [t] gets, as creation would give
// it: a STRING 255, any other type its count of units (a record instance a
// pointer to its members, a handle without an element size four bytes).
uint32_t copy_storage_bytes(const Variable* t) {
    if (t->count == 0) return 0;
    if (t->type == TYPE_STRING) return OWN_STRING_SIZE;
    uint32_t unit = t->type == TYPE_USER_0 ? static_cast<uint32_t>(sizeof(Variable*)) : element_size_table[t->type];
    if (unit == 0) unit = 4;
    return t->count * unit;
}

// Releases the copies made so far in [frame] (the chain on its head).
void release_copies(Interpreter* in, ParameterFrame* frame) {
    release_call_copies(in, frame->head.next);
    frame->head.next = nullptr;
}

// Makes the copies of [label]'s parameters in [frame], chained on its head:
// each a fresh record of the template's name, type, roles, flags and sizes,
// with zero-filled storage of its own unless the template has none. Returns
// the first copy, null when there are none; false with ErrorCode 2 when a
// copy cannot be given an identity or storage.
bool make_copies(Interpreter* in, Variable* label, ParameterFrame* frame, Variable** first) {
    *first = nullptr;
    Variable* head = &frame->head;
    head->next = nullptr;
    Variable* last = head;
    uint32_t i = 0;
    for (const Variable* t = label->params ? label->params->next : nullptr; t; t = t->next, ++i) {
        CallCopy* slot = &frame->copies[i];
        Variable* c = &slot->record;
        // Every word a copy does not take from its template starts as zero
        // (a library file belongs to foreign routines alone, and no copy is
        // one: only its first byte is cleared). Word by word: the record is
        // made at every call.
        std::memcpy(c->name, t->name, sizeof c->name);
        c->prev = c->next = c->params = c->target = nullptr;
        c->type = t->type;
        copy_roles(c, t);
        c->data = c->base = nullptr;
        c->builtin = c->foreign = c->read_only = c->cdecl_call = 0;
        c->library_file[0] = 0;
        c->target_id = c->lender_id = RecordId{0, 0};
        c->borrowed = t->borrowed;
        c->no_release = t->no_release;
        std::memcpy(c->dims, t->dims, sizeof c->dims);
        c->count = t->count;
        c->indexed = t->indexed;
        c->call_copy = 1;
        uint32_t bytes = copy_storage_bytes(t);
        unsigned char* storage = nullptr;
        if (bytes > COPY_VALUE_BYTES) {
            storage = static_cast<unsigned char*>(std::calloc(1, bytes));
        } else if (bytes) {
            std::memset(slot->value, 0, sizeof slot->value);
            storage = slot->value;
        }
        if ((bytes && !storage) || !live_track(&in->live_records, c)) {
            if (storage != slot->value) std::free(storage);
            release_copies(in, frame);
            in->error_code = ERR_NO_MEMORY;
            return false;
        }
        if (storage) {
            c->data = storage;
            if (t->type == TYPE_STRING) c->base = storage;
        }
        c->prev = last;
        last->next = c;
        last = c;
    }
    *first = head->next;
    return true;
}

// The number of parameters [label] declares.
uint32_t parameter_count(const Variable* label) {
    uint32_t n = 0;
    for (const Variable* t = label->params ? label->params->next : nullptr; t; t = t->next) ++n;
    return n;
}

// Ends the current call's scope: makes the saved scope current again,
// releases the variables the call created, then its parameter copies, and
// gives the caller back its generation when nothing else changed.
void end_call_scope(Interpreter* in, ParameterFrame* frame, const CallStamp& stamp) {
    Variable* scope = close_call_scope(in);
    // Only the call's own records go: no caller could see them.
    uint64_t shared = in->shared_changes;
    // The copies that were not removed come first, the call's own
    // variables after them.
    Variable* last_copy = nullptr;
    Variable* locals = scope;
    while (locals && locals->call_copy) {
        last_copy = locals;
        locals = locals->next;
    }
    if (locals) {
        if (last_copy) last_copy->next = nullptr;
        locals->prev = nullptr;
        release_variables(in, locals, false);
    }
    if (last_copy && frame) {
        frame->head.next = scope;
        release_copies(in, frame);
    }
    in->shared_changes = shared;
    restore_caller_generation(in, stamp);
}

// Binds the number [value] a call inside an expression passed to the
// single INT or DOUBLE copy [p] as bind_parameter binds what fetch_arg
// makes of it (a whole number of 32 bits an INT, any other a FLOAT with the
// full value). False, nothing done, for any other copy or an INT copy
// given a number that is not such a whole one.
inline bool bind_passed_number(Variable* p, double value) {
    if (p->indexed || !p->data || (p->type != TYPE_INT && p->type != TYPE_DOUBLE)) return false;
    bool whole = false;
    int32_t n = 0;
    if (value >= -2147483648.0 && value <= 2147483647.0) {
        n = static_cast<int32_t>(value);
        whole = static_cast<double>(n) == value;
    }
    if (p->type == TYPE_INT) {
        if (!whole) return false;
        std::memcpy(p->data, &n, sizeof n);
        return true;
    }
    double stored = whole ? static_cast<double>(n) : value;
    std::memcpy(p->data, &stored, sizeof stored);
    return true;
}

// Binds the fetched number [v] to the single INT or DOUBLE copy [p] of the
// same type, or a DOUBLE given an INT, as bind_parameter binds it. False,
// nothing done, for any other pair.
inline bool bind_fetched_number(Variable* p, const ArgValue& v) {
    if (p->indexed || !p->data) return false;
    if (p->type == TYPE_INT && v.type == TYPE_INT) {
        std::memcpy(p->data, &v.int_value, sizeof(int32_t));
        return true;
    }
    if (p->type == TYPE_DOUBLE && (v.type == TYPE_INT || v.type == TYPE_DOUBLE)) {
        std::memcpy(p->data, &v.double_value, sizeof(double));
        return true;
    }
    return false;
}

// Binds the number [value] a call inside an expression passed to the copy
// [p], as fetch_arg fetches it and bind_parameter binds it.
inline bool bind_number(Interpreter* in, Variable* p, double value) {
    if (in->error_code) return false;  // as fetch_arg fails on a code set before
    if (bind_passed_number(p, value)) return true;
    ArgValue fetched;
    passed_number(&fetched, value);
    return bind_parameter(in, p, fetched);
}

// The arguments of a call: arguments 1 on of [st], or without a statement
// the [count] numbers [values] a call inside an expression passed.
struct CallArguments {
    Statement* st;
    const double* values;
    int count;
};

// Binds [args] to the copies from [p] on. False with the ErrorCode set.
bool bind_arguments(Interpreter* in, const CallArguments& args, Variable* p) {
    if (!args.st) {
        for (int i = 0; p && i < args.count; ++i, p = p->next)
            if (!bind_number(in, p, args.values[i])) return false;
        return true;
    }
    Statement* st = args.st;
    for (int i = 1; p && i < st->arg_count; ++i, p = p->next) {
        // A number a call inside an expression passed: fetched as fetch_arg
        // fetches it, without reading its text.
        if (st->kinds[i] == ARG_VALUE) {
            if (!bind_number(in, p, st->values[i])) return false;
            continue;
        }
        // A literal of a kept line: what fetch_arg would give, read once.
        if (st->kinds[i] == ARG_NUMBER && !in->error_code) {
            const KeptNumber* literal = kept_number(in, st->slots ? &st->slots[i] : nullptr, st->args[i]);
            if (literal && literal->fetches) {
                if (!bind_fetched_number(p, literal->fetched) && !bind_parameter(in, p, literal->fetched)) return false;
                continue;
            }
        }
        ArgValue value;
        if (!fetch_arg(in, &value, st, i, FETCH_ANY) || !bind_parameter(in, p, value)) return false;
    }
    return true;
}

// The statement of the call bodies' pool at its depth (pool_statement).
inline Statement* body_statement(Interpreter* in) {
    StatementPool& pool = in->call_bodies;
    if (pool.depth < pool.capacity && pool.items[pool.depth]) return pool.items[pool.depth];
    return pool_statement(in, &pool);
}

// Stores the value [v] a RETURN gives where its type's value is picked up
// (the system variable of its result type) and returns that result type;
// NO_RESULT, nothing stored, for a type that gives none.
int32_t store_return_value(Interpreter* in, const ArgValue& v) {
    switch (v.type) {
    case TYPE_STRING: {
        Variable* out = in->system_string0;
        char* text = reinterpret_cast<char*>(out->base ? out->base : out->data);
        // The whole capacity, not the view an earlier index may have left.
        if (v.text != text) bounded_copy(text, v.text ? v.text : "", static_cast<int32_t>(out->count) - 1);
        return TYPE_STRING;
    }
    case TYPE_CHAR:
    case TYPE_INT:
    case TYPE_WORD:
    case TYPE_UINT:
        std::memcpy(in->system_int0->data, &v.int_value, sizeof(int32_t));
        return TYPE_INT;
    case TYPE_FLOAT:
        std::memcpy(in->system_float0->data, &v.float_value, sizeof(float));
        return TYPE_FLOAT;
    case TYPE_DOUBLE:
        std::memcpy(in->system_double0->data, &v.double_value, sizeof(double));
        return TYPE_DOUBLE;
    case TYPE_POINTER: {
        Variable* out = in->system_pointer0;
        void* word = nullptr;
        if (v.variable && v.variable->data) std::memcpy(&word, v.variable->data, sizeof word);
        std::memcpy(out->data, &word, sizeof word);
        if (v.variable) copy_designation(out, v.variable);
        else designate(out, nullptr);
        return TYPE_POINTER;
    }
    case TYPE_INT64:
    case TYPE_UINT64:
        std::memcpy(in->system_int64->data, &v.int64_value, sizeof(int64_t));
        return v.type;
    default:
        return NO_RESULT;
    }
}

// How a subroutine body ended.
struct BodyEnd {
    bool stop;            // the run ends
    bool released;        // memory ran out and the run state is gone, the call's scope with it
    int32_t result_type;  // the result type of the statement that completed last: the call's
};

// Leaves the current call as op_return does when the call frame is on top
// of the control stack: the frame popped, the calling line current. False,
// nothing done, when block frames or no frame are above it.
inline bool pop_call_frame(Interpreter* in) {
    uint32_t top = in->control_top;
    if (top < 2 || in->control_stack[top - 1] != FRAME_CALL) return false;
    in->current_line = static_cast<uint32_t>(in->control_stack[top - 2]);
    in->control_top = top - 2;
    return true;
}

// The value of a RETURN line [k] when reading it has no effect (nothing, a
// name whose site holds an INT or a DOUBLE, or an arithmetic form whose
// sites all hold): [type] gets its type (NO_RESULT for none), [value] the
// number. False: the line runs through its operation.
inline bool plain_return_value(const Interpreter* in, const KeptLine* k, int32_t* type, double* value) {
    if (k->arg_count == 0) {
        *type = NO_RESULT;
        return true;
    }
    if (k->kinds[0] == ARG_NAME) {
        const Variable* v = site_record(in, &k->slots[0]);
        if (!v) return false;
        if (v->type == TYPE_INT) *value = load_value<int32_t>(v->data);
        else if (v->type == TYPE_DOUBLE) *value = load_value<double>(v->data);
        else return false;
        *type = v->type;
        return true;
    }
    if (k->kinds[0] != ARG_EXPRESSION) return false;
    const ArithmeticForm* f = arithmetic_form(static_cast<const CompiledExpression*>(k->slots[0].compiled));
    if (!f || !pure_arithmetic_value(in, f, value)) return false;
    *type = TYPE_DOUBLE;  // what an expression's number is fetched as
    return true;
}

// Runs the kept RETURN line [k] as op_return does, when its value is plain
// and its call frame is on top; false, nothing done, otherwise.
inline bool quick_return(Interpreter* in, const KeptLine* k, int32_t* result_type) {
    if (k->state != KEPT_READY || k->bare_call || k->code != CODE_RETURN) return false;
    if (in->handlers[CODE_RETURN] != operation_table[CODE_RETURN]) return false;
    int32_t type = NO_RESULT;
    double value = 0;
    if (!plain_return_value(in, k, &type, &value) || !pop_call_frame(in)) return false;
    if (type == TYPE_INT) {
        int32_t n = static_cast<int32_t>(value);
        std::memcpy(in->system_int0->data, &n, sizeof n);
    } else if (type == TYPE_DOUBLE) {
        std::memcpy(in->system_double0->data, &value, sizeof value);
    }
    *result_type = type;
    return true;
}

// How a body line run by quick_body_line ended.
enum class BodyLine : uint8_t {
    NOT_RUN,   // nothing done: the line runs through its operation
    RAN,       // as its operation would have returned the statement
    STOPPED,   // as its operation would have returned nothing (ErrorCode may be set)
};

// Runs the kept RETURN line [k] of a value that is not plain, with its call
// frame on top, as op_return runs it: the frame popped, the value evaluated
// through the line's slot while the line is still current, then stored and
// the calling line made current. NOT_RUN when it is otherwise.
BodyLine return_expression(Interpreter* in, const KeptLine* k, int32_t* result_type) {
    if (k->state != KEPT_READY || k->bare_call || k->code != CODE_RETURN || k->arg_count == 0 ||
        k->kinds[0] != ARG_EXPRESSION || in->handlers[CODE_RETURN] != operation_table[CODE_RETURN])
        return BodyLine::NOT_RUN;
    uint32_t top = in->control_top;
    if (top < 2 || in->control_stack[top - 1] != FRAME_CALL) return BodyLine::NOT_RUN;
    uint32_t calling_line = static_cast<uint32_t>(in->control_stack[top - 2]);
    in->control_top = top - 2;
    in->error_code = ERR_NONE;
    *result_type = NO_RESULT;
    bool stopped = false;
    ResultValue result = evaluate_in_slot(in, &k->slots[0], skip_blanks(k->args[0]), &stopped);
    if (in->error_code || stopped) return BodyLine::STOPPED;
    // As fetch_arg gives an expression's value: of it, store_return_value
    // reads the type and the text or the number.
    ArgValue v;
    v.text = nullptr;
    if (result.is_string) {
        Variable* s = in->system_string0;
        v.text = s ? reinterpret_cast<const char*>(s->base) : "";
        v.type = TYPE_STRING;
    } else {
        v.double_value = result.number;
        v.type = TYPE_DOUBLE;
    }
    in->current_line = calling_line;
    *result_type = store_return_value(in, v);
    return BodyLine::RAN;
}

// Runs the body line [k] itself when it is a RETURN (return_expression), or
// a single-line IF whose one part is a RETURN, with a condition and a value
// that have no effect (see plain_return_value): the line's effects are
// exactly its operations'. [returned] tells whether a RETURN ran.
BodyLine quick_body_line(Interpreter* in, const KeptLine* k, bool* returned, int32_t* result_type) {
    if (k->code == CODE_RETURN) {
        if ((*returned = quick_return(in, k, result_type))) return BodyLine::RAN;
        BodyLine ran = return_expression(in, k, result_type);
        *returned = ran != BodyLine::NOT_RUN;
        return ran;
    }
    if (k->code != CODE_IF || k->state != KEPT_READY || k->bare_call) return BodyLine::NOT_RUN;
    const KeptIf* parts = k->if_parts;
    if (!parts || !parts->is_single || parts->else_text || in->handlers[CODE_IF] != operation_table[CODE_IF])
        return BodyLine::NOT_RUN;
    const KeptLine& then_line = parts->then_line;
    if (then_line.code != CODE_RETURN || then_line.state != KEPT_READY) return BodyLine::NOT_RUN;
    const ArithmeticForm* f = arithmetic_form(static_cast<const CompiledExpression*>(parts->condition_slot.compiled));
    double condition;
    if (!f || !pure_arithmetic_value(in, f, &condition)) return BodyLine::NOT_RUN;
    if (!is_true(condition)) {
        // A false IF without an ELSE part completes as itself.
        *returned = false;
        *result_type = NO_RESULT;
        return BodyLine::RAN;
    }
    *returned = quick_return(in, &then_line, result_type);
    return *returned ? BodyLine::RAN : BodyLine::NOT_RUN;
}

// Runs the body of [label] from the line after it, decoding into [body],
// until a RETURN, an error, a stop or the end of the program.
BodyEnd run_body(Interpreter* in, Variable* label, Statement* body) {
    BodyEnd end{false, false, NO_RESULT};
    bool returned = false;
    in->current_line = static_cast<uint32_t>(label->line) + 1;
    while (in->current_line < in->line_count) {
        if (in->lines[in->current_line][0] != '\0') {
            BodyLine quick = in->kept_lines ? quick_body_line(in, &in->kept_lines[in->current_line], &returned,
                                                              &end.result_type)
                                            : BodyLine::NOT_RUN;
            if (quick == BodyLine::RAN) {
                in->error_code = ERR_NONE;
            } else if (quick == BodyLine::STOPPED) {
                end.stop = true;
            } else {
                Statement* ran = nullptr;
                LineEnd line_end = run_program_line(in, body, in->current_line, &ran);
                if (line_end == LineEnd::STOPPED) end.stop = true;
                if (line_end != LineEnd::UNDECODED) {
                    const Statement* last = ran ? ran : body;
                    end.result_type = last->result_type;
                    returned = last->code == CODE_RETURN;
                }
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

// True when a call of [label], which has no parameters (so no argument is
// fetched), would do nothing but leave again: its first line is a kept bare
// RETURN that the engine's own operation runs, which quick_return would run
// at once. Its scope would be entered and left with nothing made in it, and
// the caller's generation would hold again afterwards.
inline bool returns_at_once(const Interpreter* in, const Variable* label) {
    if (!in->kept_lines) return false;
    uint32_t line = static_cast<uint32_t>(label->line) + 1;
    if (line >= in->line_count || in->lines[line][0] == '\0') return false;
    const KeptLine& k = in->kept_lines[line];
    return k.state == KEPT_READY && !k.bare_call && k.code == CODE_RETURN && k.arg_count == 0 &&
           in->handlers[CODE_RETURN] == operation_table[CODE_RETURN];
}

// Runs a call of the subroutine [label] once its frame is pushed, as op_call
// does: its scope entered, its copies made and bound to [args], its body
// run, its scope left. [result_type] gets the result type of the statement
// that completed last once the body has run. False when the run stops
// (ErrorCode set, or not when the program ended).
bool run_subroutine(Interpreter* in, Variable* label, const CallArguments& args, int32_t* result_type) {
    uint32_t copies = parameter_count(label);
    if (!copies && returns_at_once(in, label)) {
        // All the call and its RETURN do: the frame just pushed popped
        // again, the calling line current (it still is), no value.
        in->control_top -= 2;
        in->error_code = ERR_NONE;
        *result_type = NO_RESULT;
        return true;
    }
    if (!enter_scope(in)) return false;
    // Binding may run calls of its own (an argument's expression), which
    // take the frames after this one. A call without parameters has no
    // copies to keep: it takes no frame (and binds nothing, as binding
    // stops when the copies run out).
    ParameterFrame* frame = copies ? open_parameter_frame(in, copies) : nullptr;
    Variable* first = nullptr;
    Statement* body = nullptr;
    bool ready = !copies || (frame && make_copies(in, label, frame, &first) && bind_arguments(in, args, first));
    // Not new_statement, whose failure releases the whole run state while
    // the call still holds its frame, scope and copies: this failure only
    // sets ErrorCode 2.
    if (ready && !(body = body_statement(in))) ready = false;
    if (!ready) {
        // A failed allocation in an argument may have released the run
        // state, the frames and the saved scope with it.
        if (!in->lines) return false;
        if (frame) {
            release_copies(in, frame);
            close_parameter_frame(in);
        }
        leave_scope(in);
        return false;
    }

    CallStamp stamp = open_call_scope(in, first, label, frame);
    ++in->call_bodies.depth;
    BodyEnd end = run_body(in, label, body);
    --in->call_bodies.depth;
    if (end.released) return false;
    *result_type = end.result_type;
    end_call_scope(in, frame, stamp);
    if (frame) close_parameter_frame(in);
    --in->current_line;
    return !end.stop && in->error_code == ERR_NONE;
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
    Variable* label = kept_label(in, st);
    if (!label) label = find_target(in, st, 0);
    if (!label) return nullptr;
    // A foreign routine has no body in this program to run.
    if (label->foreign) {
        in->error_code = ERR_WRONG_TYPE;
        return nullptr;
    }

    int32_t result_type = st->result_type;
    bool ran = run_subroutine(in, label, CallArguments{st, nullptr, 0}, &result_type);
    st->result_type = result_type;
    return ran ? st : nullptr;
}

bool call_subroutine(Interpreter* in, Variable* label, const double* values, int count, int32_t* result_type) {
    // As op_call from its frame on.
    if (in->scopes.count >= static_cast<uint32_t>(CONTROL_STACK_SLOTS / 2) ||
        !control_push_frame(in, static_cast<int32_t>(in->current_line), FRAME_CALL)) {
        in->error_code = ERR_STACK_FULL;
        return false;
    }
    return run_subroutine(in, label, CallArguments{nullptr, values, count}, result_type);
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
    int32_t type = store_return_value(in, v);
    if (type != NO_RESULT) st->result_type = type;
    return st;
}
