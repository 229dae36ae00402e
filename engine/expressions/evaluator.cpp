// Not yet built.
#include "expressions/evaluator.h"
#include "core/interpreter.h"

double evaluate_expression(Interpreter* in, const char*) {
    in->string_result = 0;
    in->error_code = ERR_MALFORMED;
    return 0;
}
