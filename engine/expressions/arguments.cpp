// Not yet built.
#include "expressions/arguments.h"
#include "core/interpreter.h"

ArgValue* fetch_arg(Interpreter* in, ArgValue* out, Statement*, int, int) {
    *out = ArgValue{};
    in->error_code = ERR_MALFORMED;
    return nullptr;
}
