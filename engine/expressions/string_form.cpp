// String forms: see string_form.h. A run reads every number first (the
// arithmetic in the order its levels would run, so that array elements are
// positioned in that order) and checks every site and every cut's range;
// only then does it do what the levels would do: each STRING put on its
// whole text as its lookup puts it, the pieces copied into SYSTEM_STRING0,
// cut where the calls and the join cut them.
#include "expressions/string_form.h"

#include <cstring>

#include "core/caches.h"
#include "core/interpreter.h"
#include "core/statement_codes.h"
#include "expressions/evaluation.h"
#include "expressions/compiled.h"
#include "expressions/conversions.h"
#include "values/symbols.h"

namespace {

// The single STRING a lookup at [site] finds again and only puts on its
// whole text; null otherwise. Its storage lies apart from SYSTEM_STRING0's
// [s0], which the calls write before the names of the join are read.
inline Variable* string_at(const Interpreter* in, const ArgSlot* site, const Variable* s0) {
    Variable* v = site_stamped(in, site);
    if (!v || v->type != TYPE_STRING || v->stride != 1 || !v->data || !v->base || v->borrowed || site->index ||
        v->dims[0] <= 0)
        return nullptr;
    if (v->base < s0->base + s0->dims[0] && s0->base < v->base + v->dims[0]) return nullptr;
    return v;
}

// What the lookup of a bare STRING name does to it, and its text then.
inline const char* whole_text(Variable* v, uint32_t* length) {
    v->view = v->dims[0];
    if (v->indexed) v->data = v->base;
    *length = string_length(v);
    return reinterpret_cast<const char*>(v->data);
}

// The value of the number argument [n] as the call receives it; false when
// a site in it does not hold an INT or a DOUBLE, or an operator fails.
inline bool number_value(const Interpreter* in, const FormNumber& n, double* value) {
    if (n.kind == FORM_CONSTANT) {
        *value = n.number;
        return true;
    }
    if (n.kind == FORM_ARITHMETIC) return pure_arithmetic_value(in, n.form, value);
    const Variable* v = site_record(in, n.site);
    if (!v) return false;
    if (v->type == TYPE_INT) *value = load_value<int32_t>(v->data);
    else if (v->type == TYPE_DOUBLE) *value = load_value<double>(v->data);
    else return false;
    return true;
}

// The part of [length] bytes a cut of [p] with the arguments [n] takes, as
// op_mid, op_left and op_right take it: [offset] and [take].
inline void cut(const StringPiece& p, const int32_t* n, uint32_t length, uint32_t* offset, uint32_t* take) {
    if (p.code == CODE_MID) {
        uint32_t from = static_cast<uint32_t>(n[0] - 1);
        if (from > length) from = length;
        uint32_t rest = length - from;
        uint32_t wanted = p.number_count == 2 ? static_cast<uint32_t>(n[1]) : length;
        *offset = from;
        *take = wanted < rest ? wanted : rest;
        return;
    }
    uint32_t t = static_cast<uint32_t>(n[0]) < length ? static_cast<uint32_t>(n[0]) : length;
    *offset = p.code == CODE_RIGHT ? length - t : 0;
    *take = t;
}

// Copies [n] bytes: most pieces are a few characters, which a call of the
// library's copy would cost more than.
inline void copy_bytes(unsigned char* to, const char* from, uint32_t n) {
    if (n > 16) {
        std::memcpy(to, from, n);
        return;
    }
    for (uint32_t i = 0; i < n; ++i) to[i] = static_cast<unsigned char>(from[i]);
}

// The text piece [p] gives, the lookup of its STRING [record] done: a cut's
// as its call leaves it in SYSTEM_STRING0, of at most [room] characters.
inline const char* piece_text(const StringPiece& p, Variable* record, const int32_t* arguments, uint32_t room,
                              uint32_t* length) {
    *length = p.length;
    const char* text = p.site ? whole_text(record, length) : p.text;
    if (p.kind != STRING_CUT) return text;
    // The text is held in a copy of at most a result's length while a later
    // argument, passed by name, is fetched.
    if (p.held && *length > STRING_RESULT_MAX) *length = STRING_RESULT_MAX;
    uint32_t offset, take;
    cut(p, arguments, *length, &offset, &take);
    *length = take < room ? take : room;
    return text + offset;
}

// The join of the [count] texts [texts] compared with [right] as unsigned
// bytes, a shorter text before a longer one it begins: below, at or above 0.
int compare_join(const char* const* texts, const uint32_t* lengths, int count, const char* right,
                 uint32_t right_length) {
    uint32_t at = 0;
    for (int i = 0; i < count; ++i) {
        uint32_t n = lengths[i] < right_length - at ? lengths[i] : right_length - at;
        int c = std::memcmp(texts[i], right + at, n);
        if (c) return c;
        if (n < lengths[i]) return 1;
        at += n;
    }
    return at < right_length ? -1 : 0;
}

}  // namespace

bool run_string_form(Interpreter* in, StringForm* form, ResultValue* value) {
    Variable* s0 = in->system_string0;
    if (!in->caches || form->declines == STRING_FORM_DECLINES || in->error_code || !s0 || !s0->base ||
        !s0->indexed || s0->stride != 1 || s0->dims[0] < 2 ||
        static_cast<uint32_t>(s0->dims[0]) - 1 > STRING_RESULT_MAX)
        return false;
    Variable* records[LEVEL_OPERANDS];
    int32_t arguments[LEVEL_OPERANDS][2];
    double last = 0;
    for (int c = 0; c < form->check_count; ++c) {
        const int i = form->checks[c];
        const StringPiece& p = form->pieces[i];
        if (p.site && !(records[i] = string_at(in, p.site, s0))) return ++form->declines, false;
        if (p.kind != STRING_CUT) continue;
        if (in->handlers[p.code] != operation_table[p.code]) return ++form->declines, false;
        for (int j = 0; j < p.number_count; ++j) {
            const FormNumber& n = p.numbers[j];
            double number;
            if (!number_value(in, n, &number)) return ++form->declines, false;
            if (&n == form->last) last = number;
            // A negative count, or a MID from before the first character, fails.
            int32_t a = truncate_to_int32(number);
            if (a < n.least) return ++form->declines, false;
            arguments[i][j] = a;
        }
    }

    // Nothing can fail from here on.
    form->declines = 0;
    unsigned char* out = s0->base;
    const uint32_t room = static_cast<uint32_t>(s0->dims[0]) - 1;
    const int count = form->piece_count;
    if (!form->compare) {
        view_whole(s0);
        uint32_t used = 0;
        for (int i = 0; i < count; ++i) {
            uint32_t length;
            const char* text = piece_text(form->pieces[i], records[i], arguments[i], room, &length);
            if (length > room - used) length = room - used;
            copy_bytes(out + used, text, length);
            used += length;
        }
        out[used] = 0;
        *value = ResultValue{true, true, last};
        return true;
    }
    const char* texts[LEVEL_OPERANDS];
    uint32_t lengths[LEVEL_OPERANDS];
    for (int i = 0; i < count; ++i) texts[i] = piece_text(form->pieces[i], records[i], arguments[i], room, &lengths[i]);
    // A comparison leaves SYSTEM_STRING0 as the calls left it, one after
    // another (untouched without one), and compares the join as the levels
    // build it, uncut.
    for (int i = 0; i < count; ++i) {
        if (form->pieces[i].kind != STRING_CUT) continue;
        view_whole(s0);
        copy_bytes(out, texts[i], lengths[i]);
        out[lengths[i]] = 0;
    }
    int c = compare_join(texts, lengths, count - 1, texts[count - 1], lengths[count - 1]);
    bool holds = form->compare == evaluation::OP_EQ ? c == 0 : form->compare == evaluation::OP_NE ? c != 0
               : form->compare == evaluation::OP_LT ? c < 0 : form->compare == evaluation::OP_GT ? c > 0
               : form->compare == evaluation::OP_LE ? c <= 0 : c >= 0;
    *value = ResultValue{true, false, holds ? 1.0 : 0.0};
    return true;
}
