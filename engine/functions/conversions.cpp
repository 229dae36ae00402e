// Conversions and formatted numbers. Texts are made with the C99 formatter
// on both hosts, so they are the same everywhere; every text is built in a
// work buffer bounded by SYSTEM_STRING0's capacity, whatever the precision
// or the widths asked for.
#ifndef __USE_MINGW_ANSI_STDIO
#define __USE_MINGW_ANSI_STDIO 1
#endif
#include "functions/conversions.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "core/characters.h"
#include "core/interpreter.h"
#include "expressions/arguments.h"
#include "expressions/conversions.h"
#include "functions/function_args.h"
#include "values/liveness.h"

namespace {

// Appends the printf of [format] to [out], cut at its limit. False when
// memory ran out.
bool append_formatted(WorkText& out, const char* format, ...) __attribute__((format(printf, 2, 3)));

bool append_formatted(WorkText& out, const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list again;
    va_copy(again, args);
    int needed = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    if (needed <= 0) {
        va_end(again);
        return true;
    }
    uint32_t room = 0;
    char* at = out.extend(static_cast<uint32_t>(needed), &room);
    if (!at) {
        va_end(again);
        return false;
    }
    // extend() leaves room for the terminator after [room] characters.
    std::vsnprintf(at, static_cast<size_t>(room) + 1, format, again);
    va_end(again);
    out.commit(room);
    return true;
}

// Decimals asked for beyond what a result holds change nothing that is
// kept, and the formatters misbehave near the largest precisions.
int bounded_precision(int32_t precision) {
    return precision > static_cast<int32_t>(STRING_RESULT_MAX) ? static_cast<int>(STRING_RESULT_MAX)
                                                             : static_cast<int>(precision);
}

// The pattern state of op_format: the field being read and its flags.
struct Field {
    uint32_t digits = 0;    // '#' before the point
    uint32_t decimals = 0;  // '#' after the point
    bool point = false;
    bool zero_padding = false;
    bool left = false;
    bool thousands = false;

    bool pending() const { return digits || decimals; }
};

// Inserts a ',' between every three digits of the number in [text], walking
// left from its point (or its end) over blanks and then digits.
bool insert_separators(WorkText& text) {
    const char* t = text.text();
    const char* dot = static_cast<const char*>(std::memchr(t, '.', text.length()));
    int64_t i = (dot ? dot - t : static_cast<int64_t>(text.length())) - 1;
    while (i >= 0 && is_white(static_cast<unsigned char>(t[i]))) --i;
    if (i < 0 || !is_digit(static_cast<unsigned char>(t[i]))) return true;
    // Positions before which a separator goes, from the right.
    WorkText marked(2 * STRING_RESULT_MAX + 2);
    int64_t counted = 0;
    int64_t first_digit = i;
    for (; first_digit >= 0 && is_digit(static_cast<unsigned char>(t[first_digit])); --first_digit) {}
    // Rebuild: everything up to the digits, the digits with separators, the rest.
    uint32_t run_start = static_cast<uint32_t>(first_digit + 1);
    uint32_t run_end = static_cast<uint32_t>(i + 1);
    if (!marked.append(t, run_start)) return false;
    uint32_t run = run_end - run_start;
    for (uint32_t k = 0; k < run; ++k) {
        if (!marked.append_char(t[run_start + k])) return false;
        counted = run - 1 - k;  // digits still to come on the right
        if (counted > 0 && counted % 3 == 0 && !marked.append_char(',')) return false;
    }
    if (!marked.append(t + run_end, text.length() - run_end)) return false;
    text.cut(0);
    return text.append(marked.text(), marked.length());
}

// Formats the value [v] as the numeric [field] and appends it to [out].
bool emit_field(WorkText& out, const Field& field, const ArgValue& v) {
    WorkText text(2 * STRING_RESULT_MAX + 2);
    const uint64_t wide = field.point ? static_cast<uint64_t>(field.digits) + field.decimals + 1 : field.digits;
    const int width = wide > STRING_RESULT_MAX ? static_cast<int>(STRING_RESULT_MAX) : static_cast<int>(wide);
    const int decimals = bounded_precision(static_cast<int32_t>(field.decimals > STRING_RESULT_MAX ? STRING_RESULT_MAX : field.decimals));
    const bool floating = v.type == TYPE_FLOAT || v.type == TYPE_DOUBLE;
    bool ok;
    if (const char* name = floating ? non_finite_name(v.double_value) : nullptr) {
        ok = append_formatted(text, field.left ? "%-*s" : "%*s", width, name);
    } else {
        char format[16];
        char* f = format;
        *f++ = '%';
        if (field.left) *f++ = '-';
        if (field.zero_padding) *f++ = field.point ? '0' : '.';
        *f++ = '*';
        if (field.point) {
            std::strcpy(f, ".*f");
            ok = append_formatted(text, format, width, decimals, v.double_value);
        } else if (v.type == TYPE_UINT64) {
            std::strcpy(f, "llu");
            ok = append_formatted(text, format, width, static_cast<unsigned long long>(v.int64_value));
        } else if (v.type == TYPE_INT64 || static_cast<int64_t>(v.int_value) != v.int64_value) {
            std::strcpy(f, "lld");
            ok = append_formatted(text, format, width, static_cast<long long>(v.int64_value));
        } else {
            std::strcpy(f, "d");
            ok = append_formatted(text, format, width, v.int_value);
        }
    }
    if (ok && field.thousands) ok = insert_separators(text);
    return ok && out.append(text.text(), text.length());
}

}  // namespace

const char* non_finite_name(double value) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    return nullptr;
}

Statement* op_hex(Interpreter* in, Statement* st) {
    if (st->arg_count != 1) return fail(in, ERR_ARGUMENT_COUNT);
    ArgValue v;
    if (!fetch_arg(in, &v, st, 0, FETCH_NUMBER)) return nullptr;
    char text[24];
    int n = std::snprintf(text, sizeof text, "%llX", static_cast<unsigned long long>(v.int64_value));
    return string_result(in, st, text, static_cast<uint32_t>(n));
}

Statement* op_val(Interpreter* in, Statement* st) {
    if (st->arg_count != 1) return fail(in, ERR_ARGUMENT_COUNT);
    StringArg s;
    if (!fetch_string(in, st, 0, &s)) return nullptr;
    return double_result(in, st, read_c_double(s.text, s.length));
}

Statement* op_str(Interpreter* in, Statement* st) {
    if (st->arg_count != 1) return fail(in, ERR_ARGUMENT_COUNT);
    ArgValue v;
    if (!fetch_arg(in, &v, st, 0, FETCH_NUMBER)) return nullptr;
    WorkText text(STRING_RESULT_MAX);
    const float f = v.float_value;
    bool ok;
    // Whole when the single-precision value is an integer of the 32-bit
    // range; the test is defined for every value, infinities and NaN included.
    if (const char* name = non_finite_name(f)) {
        ok = append_formatted(text, " %s", name);
    } else if (f >= -2147483648.0f && f < 2147483648.0f && f == std::trunc(f)) {
        ok = append_formatted(text, " %d", v.int_value);
    } else {
        ok = append_formatted(text, " %.*f", bounded_precision(in->decimal_precision), static_cast<double>(f));
    }
    if (!ok) return fail(in, ERR_NO_MEMORY);
    return string_result(in, st, text.text(), text.length());
}

Statement* op_format(Interpreter* in, Statement* st) {
    if (st->arg_count < 2) return fail(in, ERR_ARGUMENT_COUNT);
    HeldString pattern;
    StringArg fetched;
    if (!fetch_string(in, st, 0, &fetched) || !pattern.hold(in, fetched, true)) return nullptr;
    WorkText out(STRING_RESULT_MAX);
    Field field;
    int next = 1;
    uint8_t failed = ERR_NONE;
    bool stopped = false;
    // A fetch that fails leaves its code and reading goes on; the code set
    // last is the one that stands. A call that ended the run ends it here.
    auto fetch = [&](ArgValue* v, int mode) {
        in->error_code = ERR_NONE;
        ArgValue* got = fetch_arg(in, v, st, next++, mode);
        if (got) return true;
        if (in->error_code) failed = in->error_code;
        else stopped = true;
        return false;
    };
    auto emit_pending = [&]() {
        if (!field.pending()) return true;
        ArgValue v;
        bool ok = true;
        if (fetch(&v, FETCH_NUMBER)) ok = emit_field(out, field, v);
        field = Field{};
        return ok;
    };
    const char* p = pattern.arg.text;
    const char* end = p + pattern.arg.length;
    bool ok = true;
    for (; p <= end && ok && !stopped; ++p) {
        char c = p < end ? *p : 0;
        switch (c) {
        case '#': ++(field.point ? field.decimals : field.digits); break;
        case '.': field.point = true; break;
        case '0': field.zero_padding = true; break;
        case '-': field.left = true; break;
        case ',': field.thousands = true; break;
        case '&': {
            ok = emit_pending();
            ArgValue v;
            if (ok && !stopped && fetch(&v, TYPE_STRING))
                ok = out.append(v.text ? v.text : "", v.text ? v.length : 0);
            break;
        }
        default:
            ok = emit_pending();
            if (ok && p < end) ok = out.append_char(c);
            break;
        }
    }
    if (stopped) {
        in->error_code = ERR_NONE;
        return nullptr;
    }
    if (!ok) return fail(in, ERR_NO_MEMORY);
    if (failed) return fail(in, failed);
    in->error_code = ERR_NONE;
    return string_result(in, st, out.text(), out.length());
}

Statement* op_pointer_target_type(Interpreter* in, Statement* st) {
    if (st->arg_count != 1) return fail(in, ERR_ARGUMENT_COUNT);
    ArgValue v;
    if (!fetch_arg(in, &v, st, 0, TYPE_POINTER)) return nullptr;
    const Variable* target = v.variable ? pointer_designation(in, v.variable) : nullptr;
    return int_result(in, st, target ? target->type : -1);
}

Statement* op_is_indexed(Interpreter* in, Statement* st) {
    if (st->arg_count != 1) return fail(in, ERR_ARGUMENT_COUNT);
    ArgValue v;
    if (!fetch_arg(in, &v, st, 0, FETCH_ANY)) return nullptr;
    Variable* var = v.variable;
    if (!var) return int_result(in, st, 0);
    if (var->type == TYPE_POINTER)
        if (Variable* target = pointer_designation(in, var)) var = target;
    return int_result(in, st, var->indexed ? 1 : 0);
}
