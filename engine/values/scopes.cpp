// The scopes of the variable chain: see values/scopes.h.
#include "values/scopes.h"

#include "core/interpreter.h"

Variable* current_scope(const Interpreter* in) { return in->decimal_prec.next; }

Variable* globals(const Interpreter* in) {
    if (in->scopes.count > 0 && in->scopes.first && in->scopes.first->value)
        return static_cast<Variable*>(in->scopes.first->value);
    return nullptr;
}

bool enter_scope(Interpreter* in) {
    if (in->scopes.add_tail(in->decimal_prec.next)) return true;
    in->error_code = ERR_NO_MEMORY;
    return false;
}

void make_current(Interpreter* in, Variable* first) {
    symbols_changed(in);
    in->decimal_prec.next = first;
    if (first) first->prev = &in->decimal_prec;
}

Variable* leave_scope(Interpreter* in) {
    Variable* left = in->decimal_prec.next;
    if (in->scopes.count == 0) return left;
    make_current(in, static_cast<Variable*>(in->scopes.remove_tail()));
    return left;
}

void scope_start_removed(Interpreter* in, const Variable* v, Variable* next) {
    symbols_changed(in);
    if (in->decimal_prec.next == v) in->decimal_prec.next = next;
    for (PointerNode* n = in->scopes.first; n; n = n->next)
        if (n->value == v) n->value = next;
}
