// Releasing chains of variables: at teardown, when a subroutine returns and
// when variables are removed.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/interpreter.h"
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

// Closes or frees the handle the engine put into [v] itself. A number the
// program assigned to a handle variable never equals owned_handle, so it is
// left alone; so is a copy of another variable's handle.
void release_owned_handle(Variable* v, bool is_stream) {
    if (!v->owned_handle || v->count == 0) return;
    uint32_t n = element_count(v);
    for (uint32_t i = 0; i < n; ++i) {
        unsigned char* slot = element_at(v, i, sizeof(void*));
        if (!slot) return;
        void* handle;
        std::memcpy(&handle, slot, sizeof handle);
        if (handle != v->owned_handle) continue;
        if (is_stream) std::fclose(static_cast<FILE*>(handle));
        else std::free(handle);
        handle = nullptr;
        std::memcpy(slot, &handle, sizeof handle);
        v->owned_handle = nullptr;
        return;
    }
}

// The contents pass for one record: what its storage refers to, not the
// storage itself.
void release_contents(Interpreter* in, Variable* v) {
    switch (v->type) {
    case TYPE_FILE:
        if (!v->builtin && !v->no_release && !v->borrowed) release_owned_handle(v, true);
        break;
    case TYPE_BFILE:
        if (!v->no_release && !v->borrowed) release_owned_handle(v, true);
        break;
    case TYPE_MEMORY:
        if (!v->no_release && !v->borrowed) {
            release_owned_handle(v, false);
            if (!v->owned_handle) v->recorded_size = 0;
        }
        break;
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
            if (!v->borrowed) std::free(v->data);
            v->data = v->base = nullptr;
        }
        // A built-in record keeps its links: the walk back from a scope's
        // first local may pass DECIMAL_PREC, whose next already leads to the
        // restored scope.
        if (!v->builtin) {
            live_forget(&in->live_records, v);
            std::free(v);
        }
        v = before;
    }
}
