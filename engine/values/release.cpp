// Releasing chains of variables: at teardown, when a subroutine returns and
// when variables are removed.
#include <cstdlib>
#include <cstring>

#include "core/interpreter.h"
#include "values/scopes.h"
#include "values/symbols.h"

namespace {

// Elements of a record: the product of its sizes, absent sizes counting 1.
uint32_t element_count(const Variable* v) {
    uint64_t n = 1;
    for (int k = 0; k < MAX_DIMENSIONS; ++k)
        if (v->dims[k] > 0) n *= static_cast<uint64_t>(v->dims[k]);
    return n > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(n);
}

// Address of element [i] of [v]'s storage for units of [unit] bytes.
unsigned char* element_at(const Variable* v, uint32_t i, uint32_t unit) {
    unsigned char* start = v->indexed ? v->base : v->data;
    return start ? start + static_cast<size_t>(i) * unit : nullptr;
}

// The types whose storage refers to more than itself: those release_contents
// acts on.
inline bool has_contents(uint8_t type) {
    return type == TYPE_FILE || type == TYPE_BFILE || type == TYPE_USER_0 || type == TYPE_LABEL_0;
}

// The contents pass for one record: what its storage refers to, not the
// storage itself (nothing unless has_contents).
void release_contents(Interpreter* in, Variable* v) {
    switch (v->type) {
    case TYPE_FILE:
    case TYPE_BFILE:
        // Parameter lists, per-call copies and borrowed storage leave their
        // streams to teardown; a built-in record lasts as long as the
        // interpreter, so its streams wait for teardown as well.
        if (!v->builtin) stream_release_owned(in, v, !v->no_release && !v->borrowed);
        break;
    // A MEMORY variable holds only an address: the block belongs to the
    // interpreter's block table, which frees it with the run state.
    case TYPE_USER_0: {
        if (v->no_release || v->borrowed || v->count == 0) break;
        uint32_t n = element_count(v);
        for (uint32_t i = 0; i < n; ++i) {
            unsigned char* slot = element_at(v, i, sizeof(Variable*));
            if (!slot) break;
            Variable* members;
            std::memcpy(&members, slot, sizeof members);
            if (!members) continue;
            release_variables(in, members, false);
            members = nullptr;
            std::memcpy(slot, &members, sizeof members);
        }
        break;
    }
    case TYPE_LABEL_0:
        if (v->params) {
            release_variables(in, v->params, false);
            v->params = nullptr;
        }
        break;
    default:
        break;
    }
}

}  // namespace

void release_variables(Interpreter* in, Variable* record, bool stop_at_scope_head) {
    if (!record) return;
    symbols_changed(in);
    Variable* last = record;
    while (last->next) last = last->next;

    for (Variable* v = last; v; v = v->prev) release_contents(in, v);

    Variable* v = last;
    while (v) {
        Variable* before = v->prev;
        if (stop_at_scope_head && v->no_release) {
            v->next = nullptr;
            return;
        }
        if (v->count != 0) {
            if (v->indexed) v->data = v->base;
            if (v->builtin) {
                v = before;
                continue;
            }
            if (!v->borrowed && !frame_storage(v)) std::free(v->data);
            v->data = v->base = nullptr;
        }
        // A built-in record keeps its links: the walk back from a scope's
        // first local may pass DECIMAL_PREC, whose next already leads to the
        // restored scope.
        // A call's copy stays in its frame for the next call at its depth.
        if (!v->builtin) {
            live_forget(&in->live_records, v);
            if (!v->call_copy) std::free(v);
        }
        v = before;
    }
}

void release_call_copies(Interpreter* in, Variable* first) {
    if (!first) return;
    symbols_changed(in);
    for (Variable* v = first; v;) {
        Variable* next = v->next;
        // What a copy's storage refers to is its caller's (no_release): only
        // the contents pass's bookkeeping of streams applies, as for any
        // record released. A number refers to nothing.
        if (has_contents(v->type)) release_contents(in, v);
        if (v->count != 0) {
            if (v->indexed) v->data = v->base;
            if (!v->borrowed && !frame_storage(v)) std::free(v->data);
            v->data = v->base = nullptr;
        }
        live_forget(&in->live_records, v);
        v->prev = v->next = nullptr;
        v = next;
    }
}
