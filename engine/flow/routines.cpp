// Routine declarations and foreign-library routines: attaching a parameter
// list to a subroutine, declaring exports of dynamic libraries, calling them
// with argument words assembled from the declared list, and releasing
// libraries.
//
// Results of a foreign call, by the declared result type: STRING copies the
// text at the returned address into SYSTEM_STRING0 (null leaves it as it
// was); CHAR, INT, WORD and UINT store the 32-bit result in SYSTEM_INT0;
// FLOAT takes it as the float's bit pattern into SYSTEM_FLOAT0; DOUBLE takes
// the x87 result register into SYSTEM_DOUBLE0; INT64 and UINT64 take the
// register pair EDX:EAX into SYSTEM_INT64. Every other type stores nothing.
#include "flow/routines.h"

#include <cstdlib>
#include <cstring>

#include "core/characters.h"
#include "core/interpreter.h"
#include "core/statement_codes.h"
#include "expressions/arguments.h"
#include "platform/platform.h"
#include "values/liveness.h"
#include "values/scopes.h"
#include "values/symbols.h"

namespace {

constexpr size_t ROUTINE_WORK_SIZE = 255;  // token, blank, parameter text and terminator
constexpr size_t PARAMETER_TEXT_MAX = ROUTINE_WORK_SIZE - 5;
constexpr StatementToken DECLARE_TOKEN = statement_token(CODE_DECLARE);
constexpr size_t LIBRARY_FILE_MAX = sizeof(Variable::library_file) - 1;
constexpr size_t EXPORT_NAME_SIZE = 30;
constexpr uint32_t RECORD_SLOT = 8;  // buffer bytes per record member

static_assert(FOREIGN_WORDS_MAX == platform::FOREIGN_MAX_WORDS);

// Parameters of these types, and every array parameter, designate the
// caller's storage and have none of their own.
bool borrows_storage(int type) {
    return type == TYPE_STRING || type == TYPE_FILE || type == TYPE_WINDOW || type == TYPE_DIALOG ||
           type == TYPE_BFILE || type == TYPE_POINTER;
}

// Declares one entry "name : type" of a parameter list into [head]. False
// with the ErrorCode set.
bool declare_parameter(Interpreter* in, Variable* head, const char* entry_text) {
    char entry[ARG_BUFFER_SIZE];
    bounded_copy(entry, entry_text, ARG_TEXT_MAX);
    char* colon = std::strchr(entry, ':');
    if (!colon) {
        in->error_code = ERR_MALFORMED;
        return false;
    }
    *colon = '\0';
    char* name = trim_blanks(entry);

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
            if (p->type == TYPE_STRING && !array) p->stride = 1;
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

// The TypeCode named by the result-type text [text], or -1.
int result_type_of(char* text) {
    text = trim_blanks(text);
    int type = find_type_name(text);
    if (type >= 0) return type;
    if (is_lone_token(text, CODE_INT_FUNCTION)) return TYPE_INT;
    return -1;
}

// Creates the foreign routine [name] of [library] (a leading "!" selects
// the caller-cleans convention) with the optional [export_name], and loads
// its library once for the declaration. Null with the ErrorCode set.
Variable* declare_foreign(Interpreter* in, const char* name, const char* export_name,
                          const char* library) {
    Variable* routine = create_variable(in, name, TYPE_LABEL_0, 0, globals(in));
    if (!routine) return nullptr;
    if (export_name && *export_name) {
        char* text = static_cast<char*>(std::calloc(1, EXPORT_NAME_SIZE));
        if (!text) {
            in->error_code = ERR_NO_MEMORY;
            return nullptr;
        }
        bounded_copy(text, export_name, static_cast<int32_t>(EXPORT_NAME_SIZE - 1));
        // Also the base: a name with a bracket makes the record indexed, and
        // lookups and teardown put data back to base.
        routine->data = routine->base = reinterpret_cast<unsigned char*>(text);
        routine->count = 1;  // so that teardown frees the export name
    }
    routine->foreign = 1;
    routine->cdecl_call = library[0] == '!' ? 1 : 0;
    if (routine->cdecl_call) ++library;
    bounded_copy(routine->library_file, library, static_cast<int32_t>(LIBRARY_FILE_MAX));
    // The handle is not kept: the declaration's load lasts until a release.
    if (!platform::load_library(routine->library_file)) {
        in->error_code = ERR_LIBRARY_NOT_LOADED;
        return nullptr;
    }
    return routine;
}

// ---------------------------------------------------------------------------
// Record arguments

// Where member [m] goes in a record buffer under [pack]: its alignment and
// size. False for a member type that cannot cross.
bool member_slot(const Variable* m, int32_t pack, uint32_t* alignment, uint32_t* size) {
    uint32_t p = static_cast<uint32_t>(pack);
    auto limit = [p](uint32_t a) { return p < a ? p : a; };
    if (m->indexed) {
        *alignment = limit(4);
        *size = 4;
        return true;
    }
    switch (m->type) {
        case TYPE_CHAR: *alignment = 1; *size = 1; return true;
        case TYPE_INT:
        case TYPE_UINT:
        case TYPE_MEMORY:
        case TYPE_POINTER: *alignment = limit(4); *size = 4; return true;
        case TYPE_WORD: *alignment = limit(2); *size = 2; return true;
        case TYPE_INT64:
        case TYPE_UINT64: *alignment = limit(8); *size = 8; return true;
        default: return false;
    }
}

// The offsets of the members of a record, in member order, for one pass.
// Returns the offset after [m] and writes [m]'s offset into [at]; false for
// a member that cannot cross (it takes no space).
bool place_member(const Variable* m, int32_t pack, uint32_t* offset, uint32_t* at, uint32_t* size) {
    uint32_t alignment;
    if (!member_slot(m, pack, &alignment, size)) return false;
    uint32_t o = *offset;
    if (alignment > 1) o = (o + alignment - 1) / alignment * alignment;
    *at = o;
    *offset = o + *size;
    return true;
}

// The first member of the record instance [v] (its current element).
Variable* first_member(const Variable* v) {
    if (!v->data) return nullptr;
    Variable* head;
    std::memcpy(&head, v->data, sizeof head);
    return head ? head->next : nullptr;
}

// Lays out the record [v] in a new zero-filled buffer. Null with ErrorCode
// 57 when a member cannot cross, the pack is below 1 or there are no
// members; ErrorCode 2 when memory ran out.
unsigned char* lay_out_record(Interpreter* in, const Variable* v) {
    int32_t pack = v->pack;
    Variable* first = first_member(v);
    if (pack < 1 || !first) {
        in->error_code = ERR_FOREIGN_ARGUMENT;
        return nullptr;
    }
    // The slots of 8 bytes hold every layout of a power-of-two pack; another
    // pack may need more, so the end is measured first.
    uint32_t members = 0, end = 0, at, size;
    bool refused = false;
    for (Variable* m = first; m; m = m->next) {
        ++members;
        if (!place_member(m, pack, &end, &at, &size)) refused = true;
    }
    if (refused) {
        in->error_code = ERR_FOREIGN_ARGUMENT;
        return nullptr;
    }
    uint32_t bytes = members * RECORD_SLOT;
    if (end > bytes) bytes = (end + RECORD_SLOT - 1) / RECORD_SLOT * RECORD_SLOT;
    unsigned char* buffer = static_cast<unsigned char*>(std::calloc(bytes, 1));
    if (!buffer) {
        in->error_code = ERR_NO_MEMORY;
        return nullptr;
    }
    uint32_t offset = 0;
    for (Variable* m = first; m; m = m->next) {
        place_member(m, pack, &offset, &at, &size);
        if (m->indexed) {
            uint32_t address = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(m->base));
            std::memcpy(buffer + at, &address, sizeof address);
        } else if (m->data) {
            std::memcpy(buffer + at, m->data, size);
        }
    }
    return buffer;
}

// Copies the values of [v]'s members back from [buffer], laid out as
// lay_out_record did, and frees it. Address slots are not taken back: the
// engine never adopts foreign storage.
void copy_back_record(const Variable* v, unsigned char* buffer) {
    uint32_t offset = 0, at, size;
    for (Variable* m = first_member(v); m; m = m->next) {
        if (place_member(m, v->pack, &offset, &at, &size) && !m->indexed && m->data)
            std::memcpy(m->data, buffer + at, size);
    }
    std::free(buffer);
}

// ---------------------------------------------------------------------------
// Argument words

// The words and per-call storage of one foreign call.
struct CallFrame {
    uint32_t words[FOREIGN_WORDS_MAX];
    int count = 0;
    const Variable* records[STATEMENT_ARGS] = {};
    unsigned char* buffers[STATEMENT_ARGS] = {};
    char* texts[STATEMENT_ARGS] = {};  // copies of string expression results
    int laid_out = 0;
};

bool add_word(Interpreter* in, CallFrame* f, uint32_t word) {
    if (f->count == FOREIGN_WORDS_MAX) {
        in->error_code = ERR_FOREIGN_ARGUMENT;
        return false;
    }
    f->words[f->count++] = word;
    return true;
}

uint32_t address_word(const void* p) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p)); }

bool add_double(Interpreter* in, CallFrame* f, double value) {
    if (f->count + 2 > FOREIGN_WORDS_MAX) {
        in->error_code = ERR_FOREIGN_ARGUMENT;
        return false;
    }
    std::memcpy(f->words + f->count, &value, sizeof value);
    f->count += 2;
    return true;
}

// A value of one of the numeric types that cross as words. CHAR does not.
bool crosses_as_number(int type) {
    return type == TYPE_INT || type == TYPE_FLOAT || type == TYPE_WORD || type == TYPE_DOUBLE ||
           type == TYPE_INT64 || type == TYPE_UINT64 || type == TYPE_UINT;
}

// Produces the word(s) of argument [slot] with value [v] for parameter [p]
// (null when the list has none for it). False with the ErrorCode set.
bool add_argument(Interpreter* in, CallFrame* f, int slot, const ArgValue& v, const Variable* p) {
    int pt = p ? p->type : -1;
    switch (v.type) {
        case TYPE_STRING: {
            if (pt != TYPE_STRING) break;
            const char* text = v.text ? v.text : "";
            // An expression's text lives in SYSTEM_STRING0, which the next
            // argument may overwrite; the routine gets a copy of its own.
            if (!v.variable && in->system_string0 &&
                text == reinterpret_cast<const char*>(in->system_string0->base)) {
                size_t length = std::strlen(text);
                char* copy = static_cast<char*>(std::malloc(length + 1));
                if (!copy) {
                    in->error_code = ERR_NO_MEMORY;
                    return false;
                }
                std::memcpy(copy, text, length + 1);
                f->texts[slot] = copy;
                text = copy;
            }
            return add_word(in, f, address_word(text));
        }
        case TYPE_MEMORY:
            if (pt != TYPE_MEMORY) break;
            return add_word(in, f, v.raw);
        case TYPE_POINTER:
            if (pt != TYPE_POINTER) break;
            // The word of a pointer whose variable was removed is the
            // address of freed storage: no routine gets it.
            if (v.variable && v.variable->target && !pointer_designation(in, v.variable)) {
                in->error_code = ERR_UNKNOWN_NAME;
                return false;
            }
            return add_word(in, f, v.raw);
        case TYPE_USER_0: {
            if (!v.variable) break;
            unsigned char* buffer = lay_out_record(in, v.variable);
            if (!buffer) return false;
            f->records[f->laid_out] = v.variable;
            f->buffers[f->laid_out++] = buffer;
            return add_word(in, f, address_word(buffer));
        }
        default:
            if (!crosses_as_number(v.type)) break;
            bool array_parameter = p && p->indexed &&
                                   (pt == TYPE_INT || pt == TYPE_FLOAT || pt == TYPE_DOUBLE ||
                                    pt == TYPE_WORD || pt == TYPE_UINT);
            if (array_parameter) {
                if (!v.variable || !v.variable->indexed) {
                    in->error_code = ERR_WRONG_TYPE;
                    return false;
                }
                return add_word(in, f, address_word(v.variable->base));
            }
            if (pt == TYPE_FLOAT && v.type == TYPE_FLOAT) {
                uint32_t bits;
                std::memcpy(&bits, &v.float_value, sizeof bits);
                return add_word(in, f, bits);
            }
            // A DOUBLE parameter always takes the value's 8 bytes: any other
            // numeric value is converted first, never passed as one word.
            if (pt == TYPE_DOUBLE) return add_double(in, f, v.double_value);
            if (pt == TYPE_INT || pt == TYPE_WORD || pt == TYPE_UINT || pt == TYPE_FLOAT)
                return add_word(in, f, static_cast<uint32_t>(v.int_value));
            if (pt == TYPE_POINTER && v.variable && v.data) return add_word(in, f, address_word(v.data));
            break;
    }
    in->error_code = ERR_FOREIGN_ARGUMENT;
    return false;
}

// Stores what the routine left by the declared [result_type] (see the top
// of this file).
void store_result(Interpreter* in, int32_t result_type, const platform::ForeignResult& r) {
    switch (result_type) {
        case TYPE_STRING: {
            Variable* s = in->system_string0;
            const char* text = reinterpret_cast<const char*>(static_cast<uintptr_t>(r.eax));
            if (!s || !s->base || !text) break;
            view_whole(s);
            bounded_copy(reinterpret_cast<char*>(s->base), text, s->view - 1);
            break;
        }
        case TYPE_CHAR:
        case TYPE_INT:
        case TYPE_WORD:
        case TYPE_UINT:
            if (in->system_int0) std::memcpy(in->system_int0->data, &r.eax, sizeof r.eax);
            break;
        case TYPE_FLOAT:
            if (in->system_float0) std::memcpy(in->system_float0->data, &r.eax, sizeof r.eax);
            break;
        case TYPE_DOUBLE:
            if (in->system_double0) std::memcpy(in->system_double0->data, &r.st0, sizeof r.st0);
            break;
        case TYPE_INT64:
        case TYPE_UINT64: {
            uint64_t value = static_cast<uint64_t>(r.edx) << 32 | r.eax;
            if (in->system_int64) std::memcpy(in->system_int64->data, &value, sizeof value);
            break;
        }
        default: break;
    }
}

// The parts of a routine declaration "name|export(parameters)", cut in
// [text] (a copy: the decoded line is only read).
struct RoutineText {
    char text[ARG_BUFFER_SIZE];
    char* name = nullptr;
    char* export_name = nullptr;  // null when there is none
    char* parameters = nullptr;
};

// Cuts [source] into [out]; false with ErrorCode 1 without parentheses.
bool read_routine_text(Interpreter* in, const char* source, RoutineText* out) {
    char* text = out->text;
    bounded_copy(text, source, ARG_TEXT_MAX);
    char* open = std::strchr(text, '(');
    char* close = open ? std::strchr(open + 1, ')') : nullptr;
    if (!close) {
        in->error_code = ERR_MALFORMED;
        return false;
    }
    *open = '\0';
    *close = '\0';
    if (char* bar = std::strchr(text, '|')) {
        *bar = '\0';
        // The bar and one character precede the export name.
        out->export_name = trim_blanks(bar[1] ? bar + 2 : bar + 1);
    }
    out->name = trim_blanks(text);
    out->parameters = open + 1;
    return true;
}

// Creates the foreign routine a declaration with a library names, with the
// result type of argument 2 when there is one. Null with the ErrorCode set.
Variable* declare_foreign_routine(Interpreter* in, Statement* st, const RoutineText& routine,
                                  const char* library_name) {
    Variable* label = declare_foreign(in, routine.name, routine.export_name, library_name);
    if (!label) return nullptr;
    label->result_type = NO_RESULT;
    if (st->arg_count == 3) {
        char type_text[ARG_BUFFER_SIZE];
        bounded_copy(type_text, st->args[2], ARG_TEXT_MAX);
        int type = result_type_of(type_text);
        if (type < 0) {
            in->error_code = ERR_UNKNOWN_TYPE;
            return nullptr;
        }
        label->result_type = type;
    }
    return label;
}

// Declares the parameter list [parameters] of [label], read as a
// declaration statement of its own. False with the ErrorCode set.
bool declare_parameters(Interpreter* in, Variable* label, const char* parameters) {
    size_t list_length = std::strlen(parameters);
    if (list_length > PARAMETER_TEXT_MAX) {
        in->error_code = label->foreign ? ERR_FOREIGN_ARGUMENT : ERR_MALFORMED;
        return false;
    }
    Variable* head = static_cast<Variable*>(std::calloc(1, sizeof(Variable)));
    if (!head) {
        in->error_code = ERR_NO_MEMORY;
        return false;
    }
    head->no_release = 1;
    label->params = head;
    label->no_release = 1;

    if (*skip_blanks(parameters) == '\0') {
        if (label->foreign) label->param_count = 0;
        return true;
    }
    char work[ROUTINE_WORK_SIZE];
    std::memcpy(work, DECLARE_TOKEN.bytes, sizeof DECLARE_TOKEN.bytes);
    work[sizeof DECLARE_TOKEN.bytes] = ' ';
    std::memcpy(work + sizeof DECLARE_TOKEN.bytes + 1, parameters, list_length);
    work[sizeof DECLARE_TOKEN.bytes + 1 + list_length] = '\0';
    Statement* list = in->scratch_statement;
    if (!decode_statement(in, list, work)) return false;
    if (label->foreign) label->param_count = list->arg_count;
    for (int i = 0; i < list->arg_count; ++i) {
        if (!declare_parameter(in, head, list->args[i])) return false;
    }
    return true;
}

}  // namespace

Statement* op_declare_routine(Interpreter* in, Statement* st) {
    if (st->arg_count == 0) return st;
    bool with_library = st->arg_count >= 2;
    ArgValue library{};
    if (with_library) {
        if (!fetch_arg(in, &library, st, 0, TYPE_STRING)) {
            in->error_code = ERR_WRONG_TYPE;
            return nullptr;
        }
    }
    RoutineText routine;
    if (!read_routine_text(in, st->args[with_library ? 1 : 0], &routine)) return nullptr;

    // The library name may live in SYSTEM_STRING0, which the lookup can
    // change by running a call; it is taken before.
    char library_name[sizeof(Variable::library_file) + 1] = {};
    if (with_library)
        bounded_copy(library_name, library.text ? library.text : "", static_cast<int32_t>(LIBRARY_FILE_MAX + 1));

    Variable* label = resolve_name(in, routine.name, nullptr, true);
    if (!label) {
        if (!with_library) return nullptr;
        in->error_code = ERR_NONE;
        label = declare_foreign_routine(in, st, routine, library_name);
        if (!label) return nullptr;
    }
    if (label->type != TYPE_LABEL_0) return st;
    if (label->params) {
        in->error_code = ERR_PARAMS_TWICE;
        return nullptr;
    }
    return declare_parameters(in, label, routine.parameters) ? st : nullptr;
}

Statement* op_call_foreign(Interpreter* in, Statement* st) {
    if (st->arg_count == 0) {
        in->error_code = ERR_ARGUMENT_COUNT;
        return nullptr;
    }
    Variable* routine = resolve_name(in, st->args[0], nullptr, true);
    if (!routine) {
        if (in->error_code == ERR_NONE) in->error_code = ERR_UNKNOWN_NAME;
        return nullptr;
    }
    if (routine->type != TYPE_LABEL_0 || !routine->foreign) {
        in->error_code = ERR_WRONG_TYPE;
        return nullptr;
    }
    if (routine->param_count != 0 && st->arg_count - 1 != routine->param_count) {
        in->error_code = ERR_ARGUMENT_COUNT;
        return nullptr;
    }
    const Variable* parameter = routine->params ? routine->params->next : nullptr;

    platform::ModuleHandle module = platform::load_library(routine->library_file);
    if (!module) {
        in->error_code = ERR_LIBRARY_NOT_LOADED;
        return nullptr;
    }
    const char* export_name = routine->data ? reinterpret_cast<const char*>(routine->data) : routine->name;
    void* address = platform::find_export(module, export_name);
    if (!address) {
        in->error_code = ERR_ROUTINE_NOT_FOUND;
    } else {
        // Every argument is visited even after one fails, so that each
        // record is laid out and restored alike; the routine runs only when
        // all of them crossed. The last failure's code stands.
        CallFrame frame;
        uint8_t failure = ERR_NONE;
        for (int i = 1; i < st->arg_count; ++i) {
            in->error_code = ERR_NONE;
            ArgValue value;
            if (!fetch_arg(in, &value, st, i, FETCH_ANY)) {
                failure = in->error_code;
                break;
            }
            if (!add_argument(in, &frame, i, value, parameter)) failure = in->error_code;
            if (parameter) parameter = parameter->next;
        }
        in->error_code = failure;
        if (in->error_code == ERR_NONE) {
            platform::ForeignResult result;
            platform::call_foreign(address, frame.words, frame.count, routine->cdecl_call != 0, &result);
            store_result(in, routine->result_type, result);
            st->result_type = routine->result_type;
        }
        for (int k = 0; k < frame.laid_out; ++k) copy_back_record(frame.records[k], frame.buffers[k]);
        for (char* copy : frame.texts) std::free(copy);
    }
    platform::free_library(module);
    return in->error_code == ERR_NONE ? st : nullptr;
}

Statement* op_free_library(Interpreter* in, Statement* st) {
    if (st->arg_count != 1) {
        in->error_code = ERR_ARGUMENT_COUNT;
        return nullptr;
    }
    ArgValue library;
    if (!fetch_arg(in, &library, st, 0, TYPE_STRING)) return nullptr;
    if (platform::ModuleHandle module = platform::loaded_module(library.text)) platform::free_library(module);
    return st;
}
