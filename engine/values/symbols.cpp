// Not yet built.
#include "values/symbols.h"
#include "core/interpreter.h"

Variable* create_variable(Interpreter* in, const char*, uint8_t, uint32_t, Variable*) {
    in->error_code = ERR_NO_MEMORY;
    return nullptr;
}
Variable* resolve_name(Interpreter* in, const char*, Variable*, bool) {
    in->error_code = ERR_UNKNOWN_NAME;
    return nullptr;
}
Variable* result_variable(Interpreter*, int32_t) { return nullptr; }
Variable* current_scope(Interpreter* in) { return in->decimal_prec.next; }
