// Argument evaluation: literals are read here, names resolved through the
// symbol table, expressions handed to the evaluator; the value is filled in
// every representation and checked against the fetch mode.
#include "expressions/arguments.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/caches.h"
#include "core/characters.h"
#include "core/interpreter.h"
#include "expressions/compiled.h"
#include "expressions/conversions.h"
#include "expressions/evaluator.h"
#include "values/symbols.h"

namespace {

// Declared ahead because passed_number, which sits outside this namespace, calls it before its
// definition.
bool fetch_value(ArgValue* out, double value, int mode);

// Fills the four numeric forms but leaves the type to the caller. The 32-bit form is the low half
// of the 64-bit one, not a clamped value: 3000000000.5 gives 3000000000 and then -1294967296.
void set_from_double(ArgValue* out, double value) {
    out->double_value = value;
    out->float_value = to_float(value);
    out->int64_value = truncate_to_int64(value);
    out->int_value = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(out->int64_value)));
}

// In line in fetch_arg, whose most common case it is.
inline __attribute__((always_inline)) bool fetch_number_literal(Interpreter* in, ArgValue* out, const char* text, int mode) {
    // The dot is looked for first and returns at once, so a literal containing one stays a FLOAT
    // even when a window is asked for; the mode check at the end then rejects it for TYPE_WINDOW.
    if (find_unquoted(text, '.', false, false)) {
        set_from_double(out, text_to_double(text));
        out->type = TYPE_FLOAT;
        return true;
    }
    if (find_unquoted(text, 'x', false, false) || find_unquoted(text, 'X', false, false)) {
        // The 32 bits are read unsigned, but the type is INT. 0xFFFFFFFF therefore gives -1 as
        // int, float and double, while int64_value keeps 4294967295.
        uint32_t value = static_cast<uint32_t>(std::strtoul(text, nullptr, 0));
        out->int_value = static_cast<int32_t>(value);
        out->int64_value = value;
        out->double_value = out->int_value;
        out->float_value = static_cast<float>(out->int_value);
        out->type = TYPE_INT;
    } else {
        int64_t value = 0;
        if (!read_decimal64(text, &value, nullptr)) {
            in->error_code = ERR_MALFORMED;  // beyond 64 bits
            return false;
        }
        out->int64_value = value;
        out->int_value = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value)));
        // The low 32 bits equal the full value only when it fits a signed 32-bit integer. 12
        // passes and becomes an INT; 3000000000 wraps to -1294967296, differs, and becomes an
        // INT64 with its float and double taken from the full value.
        if (value == out->int_value) {
            out->type = TYPE_INT;
            out->double_value = out->int_value;
            out->float_value = static_cast<float>(out->int_value);
        } else {
            out->type = TYPE_INT64;
            out->double_value = static_cast<double>(value);
            out->float_value = static_cast<float>(value);
        }
    }
    // Applies to INT and INT64 literals alike; a wider value passes on only its low 32 bits as the
    // raw word.
    if (mode == FETCH_WINDOW || mode == TYPE_WINDOW) {
        out->type = TYPE_WINDOW;
        out->raw = static_cast<uint32_t>(out->int_value);
    }
    return true;
}

// The literal's text is copied, terminated, into the statement's literal
// buffer [into]: the decoded argument stays as it was.
// A number a call in an expression passed: what a literal of it would give,
// a whole number in the signed 32-bit range an INT, any other a FLOAT
// carrying the full double value.
}  // namespace

void passed_number(ArgValue* out, double value) {
    *out = ArgValue{};
    // The result can be ignored, as fetch_value returns true on every path.
    fetch_value(out, value, FETCH_ANY);
}

namespace {

bool fetch_value(ArgValue* out, double value, int mode) {
    // The range is tested before the cast, which would be undefined outside it. NaN fails the
    // comparisons and, like 2.5 or 2147483648.0, goes on to become a FLOAT; 5.0 becomes the INT 5.
    if (value >= -2147483648.0 && value <= 2147483647.0 && value == std::trunc(value)) {
        out->int_value = static_cast<int32_t>(value);
        out->int64_value = out->int_value;
        out->double_value = out->int_value;
        out->float_value = static_cast<float>(out->int_value);
        out->type = TYPE_INT;
        if (mode == FETCH_WINDOW || mode == TYPE_WINDOW) {
            out->type = TYPE_WINDOW;
            out->raw = static_cast<uint32_t>(out->int_value);
        }
        return true;
    }
    set_from_double(out, value);
    out->type = TYPE_FLOAT;
    return true;
}

bool fetch_string_literal(Interpreter* in, ArgValue* out, const char* text, char* into) {
    const char* open = std::strchr(text, '"');
    // Searching for the last quote keeps inner quotes as part of the text: "say "hi" now" yields
    // say "hi" now. A lone quote makes open and close the same and is refused, while an empty pair
    // gives length 0.
    const char* close = open ? std::strrchr(open, '"') : nullptr;
    if (!open || close == open || !into) {
        in->error_code = ERR_MALFORMED;
        return false;
    }
    size_t length = static_cast<size_t>(close - open - 1);
    // Writes length + 1 bytes with the terminator; the argument's share of the literal buffer has
    // to hold them.
    std::memcpy(into, open + 1, length);
    into[length] = 0;
    out->text = into;
    out->length = static_cast<uint32_t>(length);
    out->type = TYPE_STRING;
    return true;
}

bool fetch_name(Interpreter* in, ArgValue* out, ArgSlot* site, const char* text, int mode) {
    Variable* v = resolve_at_site(in, text, site, true);
    if (!v) {
        // A code set while resolving, such as the one for an unknown name, is more precise and is
        // kept.
        if (!in->error_code) in->error_code = ERR_MALFORMED;
        return false;
    }
    out->variable = v;
    out->data = v->data;
    out->type = v->type;
    const unsigned char* d = v->data;
    // A variable without data still succeeds, with its type set and its numbers left at the zeros
    // fetch_arg put there. A label is let through so that the switch can refuse it.
    if (!d && v->type != TYPE_LABEL_0) return true;
    switch (v->type) {
        case TYPE_STRING:
            out->text = reinterpret_cast<const char*>(d);
            out->length = string_length(v);
            break;
        case TYPE_CHAR:
            out->char_value = d[0];
            out->int_value = d[0];
            out->int64_value = d[0];
            out->float_value = d[0];
            out->double_value = d[0];
            break;
        case TYPE_INT:
        case TYPE_WORD: {
            // A WORD is widened without sign, so 65535 stays 65535.
            int32_t value = v->type == TYPE_INT ? load_value<int32_t>(d) : load_value<uint16_t>(d);
            out->int_value = value;
            out->int64_value = value;
            out->float_value = static_cast<float>(value);
            out->double_value = value;
            break;
        }
        case TYPE_UINT: {
            uint32_t value = load_value<uint32_t>(d);
            // Only the 32-bit form wraps: 4000000000 reads as -294967296 here, while the wider
            // forms keep the true value.
            out->int_value = static_cast<int32_t>(value);
            out->int64_value = value;
            out->float_value = static_cast<float>(value);
            out->double_value = value;
            break;
        }
        case TYPE_FLOAT: {
            float value = load_value<float>(d);
            set_from_double(out, value);
            // Puts back the float exactly as it was stored, in place of the one converted back
            // from double.
            out->float_value = value;
            break;
        }
        case TYPE_DOUBLE: set_from_double(out, load_value<double>(d)); break;
        case TYPE_INT64:
        case TYPE_UINT64: {
            int64_t value = load_value<int64_t>(d);
            out->int64_value = value;
            out->int_value = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value)));
            out->float_value = static_cast<float>(value);
            out->double_value = static_cast<double>(value);
            break;
        }
        case TYPE_MEMORY: {
            out->raw = load_value<uint32_t>(d);
            out->text = reinterpret_cast<const char*>(static_cast<uintptr_t>(out->raw));
            // The word is looked up in the block table before anything is read through it. The
            // search for the zero byte is limited to the block's size because a block may have
            // none: ten bytes holding "block text" give length 10.
            const MemoryBlock* block = block_find(&in->blocks, out->text);
            if (block) {
                const void* nul = std::memchr(block->bytes, 0, block->size);
                out->length = nul ? static_cast<uint32_t>(static_cast<const unsigned char*>(nul) - block->bytes)
                                  : block->size;
            }
            // Changing the type here is what lets a MEMORY variable pass the exact type check at
            // the end of fetch_arg.
            if (mode == TYPE_STRING) {
                out->type = TYPE_STRING;
                if (!block) out->text = "";
            }
            break;
        }
        case TYPE_LABEL_0:
            in->error_code = ERR_MALFORMED;
            return false;
        default:
            if (v->count) out->raw = load_value<uint32_t>(d);
            break;
    }
    return true;
}

bool fetch_expression(Interpreter* in, ArgValue* out, Statement* st, int index, const char* text) {
    bool stopped = false;
    ResultValue result = evaluate_argument(in, st, index, text, &stopped);
    // A stopped run fails without setting a code, which is how callers tell it from an error.
    if (in->error_code || stopped) return false;
    double value = result.number;
    out->double_value = value;
    if (result.is_string) {
        // The string is not copied: the result points at the storage the evaluator left it in.
        Variable* s = in->system_string0;
        out->text = s ? reinterpret_cast<const char*>(s->base) : "";
        out->length = s ? string_length(s) : 0;
        out->type = TYPE_STRING;
        return true;
    }
    out->int64_value = truncate_to_int64(value);
    out->int_value = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(out->int64_value)));
    out->float_value = to_float(value);
    // Even a whole result is a DOUBLE, so an expression giving 2 is refused in TYPE_INT mode with
    // ERR_INTEGER_REQUIRED.
    out->type = TYPE_DOUBLE;
    return true;
}

}  // namespace

const KeptNumber* read_kept_number(Interpreter* in, ArgSlot* slot, const char* text) {
    auto* kept = static_cast<KeptNumber*>(kept_allocate(in, sizeof(KeptNumber)));
    if (!kept) return nullptr;
    while (is_blank(*text)) ++text;
    // Reading ahead must not report anything. A literal that is too large sets an error code,
    // which is undone here; the failure is remembered in [fetches] instead.
    uint8_t earlier = in->error_code;
    kept->fetched = ArgValue{};
    kept->fetches = fetch_number_literal(in, &kept->fetched, text, FETCH_ANY);
    in->error_code = earlier;
    // As store_number_literal reads it for these two targets.
    kept->as_int = static_cast<int32_t>(std::strtol(text, nullptr, 0));
    kept->as_double = text_to_double(text);
    // Stored last, once all readings are complete, because kept_number returns whatever the slot
    // holds without looking further.
    slot->compiled = kept;
    return kept;
}

ArgValue* fetch_arg(Interpreter* in, ArgValue* out, Statement* st, int index, int mode) {
    *out = ArgValue{};
    // Checked before the argument arrays are indexed; [out] is already cleared by then.
    if (index < 0 || index >= st->arg_count) {
        in->error_code = ERR_ARGUMENT_COUNT;
        return nullptr;
    }
    char* text = st->args[index];
    while (is_blank(*text)) ++text;
    bool ok = false;
    switch (st->kinds[index]) {
        case ARG_NUMBER: {
            // A kept line's literal: read once (core/caches.h: kept literals).
            const KeptNumber* kept = st->slots ? kept_number(in, &st->slots[index], text) : nullptr;
            // A literal whose kept reading failed is read from its text again, so that the error
            // code is raised on this fetch too.
            if (!kept || !kept->fetches) {
                ok = fetch_number_literal(in, out, text, mode);
                break;
            }
            *out = kept->fetched;
            // As fetch_number_literal makes a whole literal a window.
            if ((mode == FETCH_WINDOW || mode == TYPE_WINDOW) && out->type != TYPE_FLOAT) {
                // Changes only the caller's copy. The kept reading stays as FETCH_ANY gave it and
                // can serve later fetches in other modes.
                out->type = TYPE_WINDOW;
                out->raw = static_cast<uint32_t>(out->int_value);
            }
            ok = true;
            break;
        }
        case ARG_STRING:
            // Each argument has its own stretch of the literal block, so fetching one string
            // literal does not overwrite that of another argument in the same statement.
            ok = fetch_string_literal(in, out, text,
                                      st->literal_block ? st->literal_block + ARG_BUFFER_SIZE * index : nullptr);
            break;
        case ARG_NAME: ok = fetch_name(in, out, st->slots ? &st->slots[index] : nullptr, text, mode); break;
        case ARG_VALUE: ok = fetch_value(out, st->values[index], mode); break;
        case ARG_EXPRESSION: ok = fetch_expression(in, out, st, index, text); break;
        default: in->error_code = ERR_MALFORMED; break;
    }
    // An error code that was already set before the call fails the fetch too, even when the value
    // itself was read.
    if (!ok || in->error_code) return nullptr;
    if (mode == FETCH_ANY || mode == FETCH_WINDOW) return out;
    if (mode == FETCH_NUMBER) {
        if (is_numeric_type(out->type)) return out;
        in->error_code = ERR_NUMBER_REQUIRED;
        return nullptr;
    }
    if (mode == TYPE_INT) {
        if (out->type == TYPE_INT) return out;
        // An unsigned integer gets the general type error; everything else that is not an INT,
        // floats and strings included, is told that an integer is required.
        in->error_code = out->type == TYPE_UINT ? ERR_WRONG_TYPE : ERR_INTEGER_REQUIRED;
        return nullptr;
    }
    // No conversion takes place here: the literal 12 is an INT and fails in TYPE_FLOAT mode. The
    // window and MEMORY cases pass because their type was changed earlier.
    if (out->type == mode) return out;
    in->error_code = ERR_WRONG_TYPE;
    return nullptr;
}
