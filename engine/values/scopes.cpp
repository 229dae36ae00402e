// The scopes of the variable chain: see values/scopes.h.
#include "values/scopes.h"

#include <cstdlib>

#include "core/interpreter.h"

Variable* current_scope(const Interpreter* in) { return in->decimal_prec.next; }

Variable* globals(const Interpreter* in) {
    return in->scopes.first();
}

bool enter_scope(Interpreter* in) {
    if (in->scopes.add_tail(in->decimal_prec.next)) return true;
    in->error_code = ERR_NO_MEMORY;
    return false;
}

void make_current(Interpreter* in, Variable* first) {
    scope_changed(in);
    in->decimal_prec.next = first;
    if (first) first->prev = &in->decimal_prec;
}

CallStamp open_call_scope(Interpreter* in, Variable* first, const Variable* label, ParameterFrame* frame) {
    CallStamp stamp{in->generation, in->shared_changes, in->shape, in->shape_frame};
    make_current(in, first);
    ++in->scopes.entered;
    if (!in->caches) return stamp;
    // Every call of [label] begins with copies of the same parameters in
    // the same order, and sees the same other chains while nothing shared
    // changed: one shape for all of them.
    uint32_t pick = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(label) >> 4) * 2654435761u;
    CallShape& s = in->parameter_frames.shapes[(pick >> 16) & (CALL_SHAPES - 1)];
    if (s.label != label || s.serial != label->id.serial || s.changes != in->shared_changes) {
        s.label = label;
        s.serial = label->id.serial;
        s.changes = in->shared_changes;
        s.shape = ++in->generation_issued;
    }
    in->shape = s.shape;
    in->shape_frame = frame;
    return stamp;
}

Variable* close_call_scope(Interpreter* in) {
    if (in->scopes.entered > 0) --in->scopes.entered;
    return leave_scope(in);
}

void restore_caller_generation(Interpreter* in, const CallStamp& stamp) {
    // Every record the call made in its own scope is gone again and every
    // other chain is as the caller left it: its lookups find what they
    // found at [stamp]. Otherwise the generation stays a new one.
    if (in->shared_changes != stamp.shared_changes) return;
    in->generation = stamp.generation;
    in->shape = stamp.shape;
    in->shape_frame = stamp.shape_frame;
}

Variable* leave_scope(Interpreter* in) {
    Variable* left = in->decimal_prec.next;
    if (in->scopes.count == 0) return left;
    make_current(in, in->scopes.remove_tail());
    return left;
}

void scope_start_removed(Interpreter* in, const Variable* v, Variable* next) {
    symbols_changed(in);
    if (in->decimal_prec.next == v) in->decimal_prec.next = next;
    ScopeList& saved = in->scopes;
    for (uint32_t i = saved.head; i < saved.head + saved.count; ++i)
        if (saved.items[i] == v) saved.items[i] = next;
}

ParameterFrame* open_parameter_frame(Interpreter* in, uint32_t copies) {
    ParameterFrames& frames = in->parameter_frames;
    if (frames.depth >= frames.capacity) {
        uint32_t capacity = frames.capacity ? frames.capacity * 2 : 8;
        auto* grown = static_cast<ParameterFrame**>(std::realloc(frames.items, capacity * sizeof(ParameterFrame*)));
        if (!grown) {
            in->error_code = ERR_NO_MEMORY;
            return nullptr;
        }
        for (uint32_t i = frames.capacity; i < capacity; ++i) grown[i] = nullptr;
        frames.items = grown;
        frames.capacity = capacity;
    }
    ParameterFrame*& frame = frames.items[frames.depth];
    if (!frame) {
        frame = static_cast<ParameterFrame*>(std::calloc(1, sizeof(ParameterFrame)));
        if (!frame) {
            in->error_code = ERR_NO_MEMORY;
            return nullptr;
        }
        // The head only links the copies; nothing else ever writes it.
        frame->head.no_release = 1;
        frame->head.call_copy = 1;
    }
    if (copies > frame->capacity) {
        // No copy of this frame is in use: its call has not begun. Lookups
        // may still remember its copies where they were (sites kept under a
        // shape): they are stale from now on.
        auto* grown = static_cast<CallCopy*>(std::realloc(frame->copies, copies * sizeof(CallCopy)));
        if (!grown) {
            in->error_code = ERR_NO_MEMORY;
            return nullptr;
        }
        symbols_changed(in);
        for (uint32_t i = frame->capacity; i < copies; ++i) {
            grown[i].string = nullptr;
            grown[i].index = i;
        }
        frame->copies = grown;
        frame->capacity = copies;
    }
    ++frames.depth;
    return frame;
}

void close_parameter_frame(Interpreter* in) {
    if (in->parameter_frames.depth > 0) --in->parameter_frames.depth;
}

void release_parameter_frames(Interpreter* in) {
    ParameterFrames& frames = in->parameter_frames;
    for (uint32_t i = 0; i < frames.capacity; ++i) {
        ParameterFrame* frame = frames.items[i];
        if (!frame) continue;
        for (uint32_t k = 0; k < frame->capacity; ++k) std::free(frame->copies[k].string);
        std::free(frame->copies);
        std::free(frame);
    }
    std::free(frames.items);
    frames = ParameterFrames{};
}

bool ScopeList::add_tail(Variable* scope) {
    if (head + count >= capacity) {
        if (head > 0) {
            // Entries were taken from the head: move the rest down first.
            for (uint32_t i = 0; i < count; ++i) items[i] = items[head + i];
            head = 0;
        }
        if (count >= capacity) {
            uint32_t grown_capacity = capacity ? capacity * 2 : 16;
            auto* grown = static_cast<Variable**>(std::realloc(items, grown_capacity * sizeof(Variable*)));
            if (!grown) return false;
            items = grown;
            capacity = grown_capacity;
        }
    }
    items[head + count++] = scope;
    return true;
}

Variable* ScopeList::remove_head() {
    if (count == 0) return nullptr;
    Variable* scope = items[head++];
    if (--count == 0) head = 0;
    return scope;
}

Variable* ScopeList::remove_tail() {
    if (count == 0) return nullptr;
    Variable* scope = items[head + --count];
    if (count == 0) head = 0;
    return scope;
}

void ScopeList::clear() {
    std::free(items);
    items = nullptr;
    head = count = capacity = entered = 0;
}
