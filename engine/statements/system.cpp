// Interpreter switches reached by programs.
#include "statements/system.h"

#include "core/characters.h"
#include "core/interpreter.h"
#include "expressions/arguments.h"

Statement* op_set_implicit_declare(Interpreter* in, Statement* st) {
    if (st->arg_count != 1) {
        in->error_code = ERR_ARGUMENT_COUNT;
        return nullptr;
    }
    ArgValue v;
    if (!fetch_arg(in, &v, st, 0, TYPE_STRING)) return nullptr;
    if (!v.text || !*v.text) return st;
    if (equals_upper_word(v.text, "ON")) {
        in->implicit_declare = 1;
    } else if (equals_upper_word(v.text, "OFF")) {
        in->implicit_declare = 0;
    } else {
        in->error_code = ERR_BAD_SWITCH;
        return nullptr;
    }
    return st;
}
