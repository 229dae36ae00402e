// Building the statement of a call inside an expression, and picking up the
// value the called operation left in a system variable.
#include "expressions/calls.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/characters.h"
#include "core/interpreter.h"
#include "core/statement_codes.h"
#include "expressions/conversions.h"
#include "expressions/temporaries.h"
#include "flow/subroutines.h"
#include "values/liveness.h"
#include "values/results.h"
#include "values/symbols.h"

namespace {

// Copies [length] bytes of [text] into the argument buffer [buffer], cut to
// what the buffer holds.
void set_argument_text(char* buffer, const char* text, uint32_t length) {
    if (length > static_cast<uint32_t>(ARG_TEXT_MAX)) length = ARG_TEXT_MAX;
    std::memcpy(buffer, text, length);
    buffer[length] = 0;
}

// Writes the arguments of the marker pairs at [m] into [st] from argument
// [arg] on, as build_call does. Returns the bytes the pairs occupy, or 0
// with the ErrorCode set.
inline __attribute__((always_inline)) int fill_arguments(Interpreter* in, const unsigned char* m,
                                                       const ExpressionTemporaries* temps, Statement* st, int arg) {
    int pairs = 0;
    for (; is_marker(m[0]); m += 2, ++pairs) {
        int n = m[1];
        if (m[0] == MARKER_EMPTY) continue;
        bool valid = m[0] == MARKER_NUMBER ? n >= 1 && n <= temps->number_count
                                           : n >= 1 && n <= temps->string_count;
        if (!valid || arg == STATEMENT_ARGS) {
            in->error_code = ERR_MALFORMED;
            return 0;
        }
        char* buffer = st->args[arg];
        if (m[0] == MARKER_NUMBER) {
            // Evaluated once: the value itself is the argument.
            buffer[0] = 0;
            st->values[arg] = temps->numbers[n - 1];
            st->kinds[arg] = ARG_VALUE;
        } else if (m[0] == MARKER_STRING) {
            st->kinds[arg] = set_string_argument(buffer, temps->strings[n - 1], temps->lengths[n - 1]);
        } else {
            st->kinds[arg] = set_name_argument(buffer, temps->strings[n - 1], temps->lengths[n - 1], false);
        }
        ++arg;
    }
    st->arg_count = static_cast<uint16_t>(arg);
    return 2 * pairs;
}

}  // namespace

int build_call(Interpreter* in, const char* token, const char* markers,
               const ExpressionTemporaries* temps, Statement* st) {
    use_own_arguments(st);
    st->result_type = NO_RESULT;
    int arg = 0;
    if (static_cast<unsigned char>(token[0]) == TOKEN_BYTE) {
        if (markers - token < 3) {
            in->error_code = ERR_MALFORMED;
            return 0;
        }
        st->code = token_code(reinterpret_cast<const unsigned char*>(token));
        st->raw_text = const_cast<char*>(token);
    } else {
        uint32_t length = static_cast<uint32_t>(markers - token);
        while (length && is_blank(token[length - 1])) --length;
        set_argument_text(st->args[0], token, length);
        // The target table knows a routine called before; any other name
        // is looked up in full, for the ErrorCode its lookup sets.
        Variable* routine = known_routine(in, st->args[0]);
        if (!routine) routine = resolve_name(in, st->args[0], nullptr, false);
        if (!routine || routine->type != TYPE_LABEL_0) {
            if (!in->error_code) in->error_code = ERR_MALFORMED;
            return 0;
        }
        st->code = routine->foreign ? CODE_CALL_FOREIGN : CODE_CALL;
        st->kinds[0] = ARG_NAME;
        st->raw_text = st->args[0];
        arg = 1;
    }
    return fill_arguments(in, reinterpret_cast<const unsigned char*>(markers), temps, st, arg);
}

int build_routine_call(Interpreter* in, const char* name, uint32_t length, const unsigned char* markers,
                       const ExpressionTemporaries* temps, Statement* st) {
    use_own_arguments(st);
    st->result_type = NO_RESULT;
    while (length && is_blank(name[length - 1])) --length;
    set_argument_text(st->args[0], name, length);
    st->code = CODE_CALL;
    st->kinds[0] = ARG_NAME;
    st->raw_text = st->args[0];
    return fill_arguments(in, markers, temps, st, 1);
}


Variable* run_name_as_call(Interpreter* in, const char* text) {
    size_t n = std::strlen(text);
    char* line = static_cast<char*>(std::malloc(n + 1));
    if (!line) {
        in->error_code = ERR_NO_MEMORY;
        return nullptr;
    }
    std::memcpy(line, text, n + 1);
    Statement* st = new_statement(in);
    if (!st) {
        std::free(line);
        return nullptr;
    }
    Variable* result = nullptr;
    char* start = line;
    while (is_blank(*start)) ++start;
    LineEnd end;
    Statement* ran = nullptr;
    {
        RecordHold hold(in);
        end = run_line(in, st, start, &ran);
    }
    if (end == LineEnd::UNDECODED) {
        in->error_code = ERR_UNKNOWN_NAME;
    } else {
        if (end == LineEnd::RAN && in->error_code == ERR_NONE) {
            result = result_variable(in, ran->result_type);
            if (!result) in->error_code = ERR_UNKNOWN_NAME;
        } else if (in->error_code == ERR_NONE) {
            in->error_code = ERR_UNKNOWN_NAME;
        }
    }
    free_statement(st);
    std::free(line);
    return result;
}
