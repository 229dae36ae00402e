// The declaration statement and record types: names : type lines, TYPE ...
// ENDTYPE blocks, and building the member chains of record instances from
// the lines of their type's block.
#include "statements/declarations.h"

#include <cstdlib>
#include <cstring>

#include "core/characters.h"
#include "core/interpreter.h"
#include "core/statement_codes.h"
#include "expressions/arguments.h"
#include "values/symbols.h"

namespace {

// A record type may contain members of other record types, but not itself,
// directly or through others; nesting deeper than this is refused as well.

// The most bytes the member records of one record variable may take, as
// for any other variable's storage.
constexpr uint64_t RECORD_BYTES_LIMIT = 0x7FFFFFF0u;

// One declaration line, copied out of its statement so that nothing that
// runs while the names are created (size expressions with calls, the member
// lines of record types, which reuse the scratch statement) can change it.
struct Declaration {
    int count;
    char names[STATEMENT_ARGS][ARG_BUFFER_SIZE];
    char type_name[ARG_BUFFER_SIZE];
};

// Reads [st] as names : type. False when there is no argument or the last
// one has no type name after a colon.
bool read_declaration(const Statement* st, Declaration* d) {
    if (st->arg_count == 0) return false;
    const char* last = st->args[st->arg_count - 1];
    const char* colon = find_unquoted(last, ':', false, false);
    if (!colon) return false;
    const char* type = colon + 1;
    while (is_blank(*type)) ++type;
    const char* type_end = type;
    while (*type_end && !is_blank(*type_end)) ++type_end;
    if (type_end == type) return false;
    copy_trimmed(d->type_name, ARG_TEXT_MAX, type, type_end);
    // A tokeniser may turn the type name INT into the INT function's token.
    if (is_lone_token(d->type_name, CODE_INT_FUNCTION))
        std::strcpy(d->type_name, "INT");
    d->count = st->arg_count;
    for (int i = 0; i < d->count; ++i) {
        const char* text = st->args[i];
        const char* cut = find_unquoted(text, ':', false, false);
        copy_trimmed(d->names[i], ARG_TEXT_MAX, text, cut ? cut : text + std::strlen(text));
    }
    return true;
}

// Record types whose members are being built, innermost last.

// Creates the names of [d] in [chain] (null: the current scope). A name that
// cannot be created leaves its ErrorCode while the others are still made;
// an instance whose members cannot be built fails at once. False when
// anything failed.
bool declare(Interpreter* in, const Declaration* d, Variable* chain) {
    bool ok = true;
    int t = find_type_name(d->type_name);
    if (t >= 0) {
        for (int i = 0; i < d->count; ++i)
            if (!create_variable(in, d->names[i], static_cast<uint8_t>(t), 1, chain)) ok = false;
        return ok;
    }
    RecordType* type = find_record_type(in, d->type_name);
    if (!type) {
        in->error_code = ERR_UNKNOWN_TYPE;
        return false;
    }
    for (int i = 0; i < d->count; ++i) {
        Variable* v = create_variable(in, d->names[i], TYPE_USER_0, 1, chain);
        if (!v) {
            ok = false;
            continue;
        }
        v->pack = type->pack;
        if (!build_record_members(in, v, type)) return false;
    }
    return ok;
}

// True when the first word of [line] (after blanks) is [word] in any case.
bool first_word_is(const char* line, const char* word) {
    const char* p = line;
    while (*word && ascii_upper(*p) == *word) {
        ++p;
        ++word;
    }
    if (*word) return false;
    return *p == 0 || is_blank(*p) || *p == '=' || *p == '(' || *p == '"';
}

}  // namespace

RecordType* find_record_type(Interpreter* in, const char* name) {
    if (!name) return nullptr;
    RecordType* t = in->record_types;
    while (t && t->prev) t = t->prev;
    for (; t; t = t->next) {
        int i = 0;
        while (i < RECORD_TYPE_NAME_MAX && name[i] && ascii_upper(name[i]) == ascii_upper(t->name[i])) ++i;
        if (i == RECORD_TYPE_NAME_MAX || (name[i] == 0 && t->name[i] == 0)) return t;
    }
    return nullptr;
}

bool build_record_members(Interpreter* in, Variable* instance, RecordType* type) {
    for (int k = 0; k < in->building_depth; ++k) {
        if (in->building[k] == type) {
            in->error_code = ERR_MALFORMED;
            return false;
        }
    }
    if (in->building_depth == RECORD_NESTING_MAX || !in->scratch_statement || !in->lines ||
        instance->count == 0) {
        in->error_code = ERR_MALFORMED;
        return false;
    }
    Declaration* d = static_cast<Declaration*>(std::malloc(sizeof(Declaration)));
    if (!d) {
        in->error_code = ERR_NO_MEMORY;
        return false;
    }
    in->building[in->building_depth++] = type;
    bool ok = true;

    uint64_t elements = 1;
    for (int k = 0; k < MAX_DIMENSIONS; ++k)
        if (instance->dims[k] > 0) elements *= static_cast<uint64_t>(instance->dims[k]);
    // Every element takes a head record and a record per member line at the
    // least: a count whose records could never fit in memory fails at once
    // instead of after making millions of them.
    uint64_t records = 1;
    for (int32_t line = type->first_line; line <= type->last_line; ++line)
        if (line >= 0 && static_cast<uint32_t>(line) < in->line_count && in->lines[line] && *in->lines[line])
            ++records;
    if (records > RECORD_BYTES_LIMIT / sizeof(Variable) / elements) {
        in->error_code = ERR_NO_MEMORY;
        ok = false;
    }
    for (uint64_t e = 0; e < elements && ok; ++e) {
        if (instance->indexed) instance->data = instance->base + e * sizeof(Variable*);
        Variable* head = static_cast<Variable*>(std::calloc(1, sizeof(Variable)));
        if (!head) {
            in->error_code = ERR_NO_MEMORY;
            ok = false;
            break;
        }
        std::memcpy(instance->data, &head, sizeof head);
        for (int32_t line = type->first_line; line <= type->last_line && ok; ++line) {
            if (line < 0 || static_cast<uint32_t>(line) >= in->line_count) {
                in->error_code = ERR_MALFORMED;
                ok = false;
                break;
            }
            char* text = in->lines[line];
            // A label line of the block was blanked by the label scan; the
            // run loop would pass it by as well.
            if (!text || !*text) continue;
            Statement* st = in->scratch_statement;
            if (!decode_statement(in, st, text) || st->code != CODE_DECLARE ||
                !read_declaration(st, d)) {
                in->error_code = ERR_MALFORMED;
                ok = false;
                break;
            }
            if (!declare(in, d, head)) ok = false;
        }
    }
    if (instance->indexed) instance->data = instance->base;
    --in->building_depth;
    std::free(d);
    return ok;
}

Statement* op_declare(Interpreter* in, Statement* st) {
    Declaration* d = static_cast<Declaration*>(std::malloc(sizeof(Declaration)));
    if (!d) {
        in->error_code = ERR_NO_MEMORY;
        return nullptr;
    }
    bool ok = read_declaration(st, d);
    if (!ok) in->error_code = ERR_MALFORMED;
    else ok = declare(in, d, nullptr);
    std::free(d);
    return ok && in->error_code == ERR_NONE ? st : nullptr;
}

Statement* op_type_block(Interpreter* in, Statement* st) {
    if (st->arg_count < 1 || st->arg_count > 2) {
        in->error_code = ERR_MALFORMED;
        return nullptr;
    }
    // Blocks do not nest: the first ENDTYPE closes this one, and another
    // TYPE before it is an error.
    for (uint32_t line = in->current_line + 1; line < in->line_count; ++line) {
        const char* text = in->lines[line];
        if (!text) continue;
        while (is_blank(*text)) ++text;
        bool coded = static_cast<unsigned char>(text[0]) == TOKEN_BYTE && text[1] && text[2];
        uint16_t code = coded ? token_code(reinterpret_cast<const unsigned char*>(text)) : 0;
        bool closes = coded ? code == CODE_END_TYPE : first_word_is(text, "ENDTYPE");
        if (!closes && (coded ? code == CODE_TYPE : first_word_is(text, "TYPE"))) {
            in->error_code = ERR_TYPE_WITHOUT_END;
            return nullptr;
        }
        if (!closes) continue;

        RecordType* type = static_cast<RecordType*>(std::calloc(1, sizeof(RecordType)));
        if (!type) {
            in->error_code = ERR_NO_MEMORY;
            return nullptr;
        }
        const char* name = st->args[0];
        const char* end = name + std::strlen(name);
        while (is_blank(*name)) ++name;
        while (end > name && is_blank(end[-1])) --end;
        size_t n = static_cast<size_t>(end - name);
        if (n > RECORD_TYPE_NAME_MAX) n = RECORD_TYPE_NAME_MAX;
        std::memcpy(type->name, name, n);
        type->first_line = static_cast<int32_t>(in->current_line + 1);
        type->last_line = static_cast<int32_t>(line - 1);
        type->pack = DEFAULT_PACK;
        RecordType* last = in->record_types;
        while (last && last->next) last = last->next;
        if (last) {
            last->next = type;
            type->prev = last;
        } else {
            in->record_types = type;
        }
        if (st->arg_count == 2) {
            ArgValue pack;
            if (fetch_arg(in, &pack, st, 1, TYPE_INT)) type->pack = pack.int_value;
        }
        in->current_line = line;
        return st;
    }
    in->error_code = ERR_TYPE_WITHOUT_END;
    return nullptr;
}
