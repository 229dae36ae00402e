// Routine declarations: attaching a parameter list to a subroutine.
#include "flow/routines.h"

#include <cstdlib>
#include <cstring>

#include "core/interpreter.h"
#include "expressions/arguments.h"
#include "values/symbols.h"

namespace {

constexpr size_t ROUTINE_WORK_SIZE = 255;  // token, blank, parameter text and terminator
constexpr unsigned char DECLARE_TOKEN[3] = {0xFF, 0xE1, 0xE5};

inline bool is_blank(char c) { return c == ' ' || c == '\t'; }

// Parameters of these types, and every array parameter, designate the
// caller's storage and have none of their own.
bool borrows_storage(int type) {
    return type == TYPE_STRING || type == TYPE_FILE || type == TYPE_WINDOW || type == TYPE_DIALOG ||
           type == TYPE_BFILE || type == TYPE_POINTER;
}

// Declares one entry "name : type" of a parameter list into [head]. False
// with the ErrorCode set.
bool declare_parameter(Interpreter* in, Variable* head, char* entry) {
    char* colon = std::strchr(entry, ':');
    if (!colon) {
        in->error_code = ERR_MALFORMED;
        return false;
    }
    *colon = '\0';
    char* name = entry;
    while (is_blank(*name)) ++name;
    char* name_end = colon;
    while (name_end > name && is_blank(name_end[-1])) --name_end;
    *name_end = '\0';

    char* type_name = colon + 1;
    while (is_blank(*type_name)) ++type_name;
    char* type_end = type_name;
    while (*type_end && !is_blank(*type_end)) ++type_end;
    *type_end = '\0';

    int type = find_type_name(type_name);
    Variable* p = nullptr;
    if (type >= 0) {
        bool array = std::strchr(name, '[') != nullptr;
        bool without_storage = array || borrows_storage(type);
        p = create_variable(in, name, static_cast<uint8_t>(type), without_storage ? 0 : 1, head);
        if (p) {
            p->borrowed = without_storage ? 1 : 0;
            // A single STRING parameter has the stride of one string; a
            // string array parameter keeps the stride of its rows.
            if (p->type == TYPE_STRING && !array) p->aux[1] = 1;
        }
    }
    if (!p) {
        in->error_code = ERR_NONE;
        p = create_variable(in, name, TYPE_USER_0, 0, head);
        if (!p) return false;
        p->borrowed = 1;
    }
    p->no_release = 1;
    return true;
}

}  // namespace

Statement* op_declare_routine(Interpreter* in, Statement* st) {
    if (st->arg_count == 0) return st;
    bool with_library = st->arg_count >= 2;
    if (with_library) {
        ArgValue library;
        if (!fetch_arg(in, &library, st, 0, TYPE_STRING)) {
            in->error_code = ERR_WRONG_TYPE;
            return nullptr;
        }
    }
    char* text = st->args[with_library ? 1 : 0];
    char* open = std::strchr(text, '(');
    char* close = open ? std::strchr(open + 1, ')') : nullptr;
    if (!close) {
        in->error_code = ERR_MALFORMED;
        return nullptr;
    }
    if (with_library) {
        in->error_code = ERR_LIBRARY_NOT_LOADED;
        return nullptr;
    }

    *open = '\0';
    if (char* bar = std::strchr(text, '|')) *bar = '\0';
    Variable* label = resolve_name(in, text, nullptr, true);
    if (!label) return nullptr;
    if (label->type != TYPE_LABEL_0) return st;
    if (label->params) {
        in->error_code = ERR_PARAMS_TWICE;
        return nullptr;
    }

    Variable* head = static_cast<Variable*>(std::calloc(1, sizeof(Variable)));
    if (!head) {
        in->error_code = ERR_NO_MEMORY;
        return nullptr;
    }
    head->no_release = 1;
    label->params = head;
    label->no_release = 1;

    // The list is read as a declaration statement of its own.
    size_t list_length = static_cast<size_t>(close - (open + 1));
    char work[ROUTINE_WORK_SIZE];
    if (list_length + sizeof DECLARE_TOKEN + 1 >= sizeof work) {
        in->error_code = ERR_MALFORMED;
        return nullptr;
    }
    std::memcpy(work, DECLARE_TOKEN, sizeof DECLARE_TOKEN);
    work[sizeof DECLARE_TOKEN] = ' ';
    std::memcpy(work + sizeof DECLARE_TOKEN + 1, open + 1, list_length);
    work[sizeof DECLARE_TOKEN + 1 + list_length] = '\0';
    Statement* list = in->scratch_statement;
    if (!decode_statement(in, list, work)) return nullptr;
    for (int i = 0; i < list->arg_count; ++i) {
        if (!declare_parameter(in, head, list->args[i])) return nullptr;
    }
    return st;
}

Statement* op_call_foreign(Interpreter*, Statement* st) { return st; }
Statement* op_free_library(Interpreter*, Statement* st) { return st; }
