// String functions. Every string argument is read within its length (a
// variable's view, a block's recorded size), so nothing is read past the
// storage it came from; results are cut to SYSTEM_STRING0's capacity.
#include "functions/strings.h"

#include <cstring>

#include "core/characters.h"
#include "core/interpreter.h"
#include "values/streams.h"
#include "core/statement.h"
#include "expressions/arguments.h"
#include "expressions/conversions.h"
#include "functions/function_args.h"
#include "platform/platform.h"
#include "values/symbols.h"

namespace {

// Gives argument [index] as a 32-bit integer. On false, [out] is left as it was and the caller
// must return null without storing a result.
bool fetch_int(Interpreter* in, Statement* st, int index, int32_t* out) {
    // A value an expression passed: its 32-bit integer as fetch_arg makes it.
    if (index >= 0 && index < st->arg_count && st->kinds[index] == ARG_VALUE && !in->error_code) {
        *out = truncate_to_int32(st->values[index]);
        return true;
    }
    ArgValue v;
    if (!fetch_arg(in, &v, st, index, FETCH_NUMBER)) return false;
    *out = v.int_value;
    return true;
}

// Runs [body] on the one string argument of a function that takes exactly
// one.
template <class Body>
Statement* with_one_string(Interpreter* in, Statement* st, Body body) {
    if (st->arg_count != 1) return fail(in, ERR_ARGUMENT_COUNT);
    StringArg s;
    if (!fetch_string(in, st, 0, &s)) return nullptr;
    return body(s);
}

// Position of the first occurrence of [needle] in [hay] from [from], or -1.
int64_t find_text(const StringArg& hay, uint32_t from, const StringArg& needle) {
    // An empty needle matches where the search starts: in "abc" from offset 1 the answer is 1,
    // which op_find reports as position 2.
    if (needle.length == 0) return from;
    if (needle.length > hay.length) return -1;
    // The last offset at which the needle still fits, for example 3 for 5 characters and a needle
    // of 2. The length test above keeps this subtraction from wrapping.
    const uint32_t last = hay.length - needle.length;
    for (uint32_t at = from; at <= last;) {
        // Looks for the needle's first byte no further than [last], so the memcmp below stays
        // inside [hay].
        const void* hit = std::memchr(hay.text + at, needle.text[0], last - at + 1);
        if (!hit) return -1;
        at = static_cast<uint32_t>(static_cast<const char*>(hit) - hay.text);
        if (std::memcmp(hay.text + at, needle.text, needle.length) == 0) return at;
        // Moves on by one character, not by the needle's length, so overlapping candidates are
        // tried: "aab" in "aaab" fails at 0 and matches at 1.
        ++at;
    }
    return -1;
}

// Builds [count] copies of [c] directly in the result buffer for op_repeat_char and op_spaces. A
// count of zero or less, or a zero character, gives an empty string and no error.
Statement* repeated(Interpreter* in, Statement* st, int32_t count, char c) {
    if (count <= 0 || c == 0) return string_result(in, st, "", 0);
    uint32_t n = static_cast<uint32_t>(count) > STRING_RESULT_MAX ? STRING_RESULT_MAX : static_cast<uint32_t>(count);
    uint32_t room = 0;
    unsigned char* result = string_result_buffer(in, &room);
    if (!result) return fail(in, ERR_NO_MEMORY);
    if (n > room) n = room;
    std::memset(result, static_cast<unsigned char>(c), n);
    // The terminator goes at index n, which can equal [room], so [room] must not include the
    // terminator's byte. Since string_result is not used on this path, the result type has to be
    // set here as well.
    result[n] = 0;
    st->result_type = TYPE_STRING;
    return st;
}

// The length of the open file a FILE or BFILE value holds, or -1 with
// ErrorCode 52 when it holds no stream the engine opened.
bool open_file_length(Interpreter* in, const ArgValue& v, int64_t* length) {
    const Variable* file = v.variable;
    void* stream = nullptr;
    // The variable's data holds the stream pointer itself. Without a variable or data, [stream]
    // stays null for the lookup.
    if (file && file->data) std::memcpy(&stream, file->data, sizeof stream);
    // A number the program assigned is no stream: only the engine's own count.
    OpenStream* open = stream_find(in, stream);
    if (!open) {
        in->error_code = ERR_FILE_NOT_OPEN;
        return false;
    }
    *length = platform::stream_file_length(open->file);
    return true;
}

// Multiplies the dimensions that are above zero, so a variable with none counts as one element,
// and dimensions 3, 4, 0 give 12.
uint32_t element_count(const Variable* v) {
    uint64_t n = 1;
    for (int d = 0; d < MAX_DIMENSIONS; ++d)
        if (v->dims[d] > 0) n *= static_cast<uint32_t>(v->dims[d]);
    return n > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(n);
}

// Adds up the members of one record, calling itself for nested records. Nesting deeper than 32
// levels, or a record without data, adds 0, which also ends the recursion if records ever form a
// cycle.
uint64_t record_size(const Variable* record, int depth) {
    if (depth > 32 || !record->data) return 0;
    Variable* head = nullptr;
    std::memcpy(&head, record->data, sizeof head);
    uint64_t total = 0;
    // The record's data starts with a pointer to a head node. The head is not a member, so the
    // walk starts at the node after it.
    for (const Variable* m = head ? head->next : nullptr; m; m = m->next) {
        // A nested record is measured once and multiplied by its own dimensions; other members use
        // their stored count. A 4-byte member with count 10 and an array of 3 nested records of 8
        // bytes give 40 + 24 = 64.
        if (m->type == TYPE_USER_0) total += record_size(m, depth + 1) * element_count(m);
        else if (m->type < TYPE_COUNT) total += static_cast<uint64_t>(element_size_table[m->type]) * m->count;
    }
    return total;
}

}  // namespace

uint32_t record_byte_size(const Variable* record) {
    uint64_t size = record_size(record, 0);
    return size > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(size);
}

Statement* op_mid(Interpreter* in, Statement* st) {
    if (st->arg_count != 2 && st->arg_count != 3) return fail(in, ERR_ARGUMENT_COUNT);
    // A HeldString is used here because another argument is fetched while the string is still
    // needed, and a fetch may run code.
    HeldString s;
    int32_t start = 0;
    if (!fetch_held_string(in, st, 0, &s) || !fetch_int(in, st, 1, &start)) return nullptr;
    // Without a third argument the whole length is asked for, and the last line cuts it to what
    // follows the start.
    uint32_t wanted = s.arg.length;
    if (st->arg_count == 3) {
        int32_t n = 0;
        if (!fetch_int(in, st, 2, &n)) return nullptr;
        if (n < 0) return fail(in, ERR_OUT_OF_RANGE);
        wanted = static_cast<uint32_t>(n);
    }
    if (start < 1) return fail(in, ERR_OUT_OF_RANGE);
    uint32_t offset = static_cast<uint32_t>(start - 1);
    // A start beyond the end gives an empty string, not an error. For "HELLO", start 2 and count 3
    // give offset 1, rest 4 and "ELL"; start 9 gives offset 5, rest 0 and "".
    if (offset > s.arg.length) offset = s.arg.length;
    uint32_t rest = s.arg.length - offset;
    return string_result(in, st, s.arg.text + offset, wanted < rest ? wanted : rest);
}

namespace {
// LEFT$ and RIGHT$: [n] characters from one end of the string.
Statement* string_end(Interpreter* in, Statement* st, bool from_right) {
    if (st->arg_count != 2) return fail(in, ERR_ARGUMENT_COUNT);
    HeldString s;
    int32_t n = 0;
    if (!fetch_held_string(in, st, 0, &s) || !fetch_int(in, st, 1, &n)) return nullptr;
    if (n < 0) return fail(in, ERR_OUT_OF_RANGE);
    // A count larger than the string takes all of it. RIGHT$ of "HELLO" with 2 starts at 5 - 2 = 3
    // and gives "LO"; with 9 it gives "HELLO".
    uint32_t take = static_cast<uint32_t>(n) < s.arg.length ? static_cast<uint32_t>(n) : s.arg.length;
    return string_result(in, st, s.arg.text + (from_right ? s.arg.length - take : 0), take);
}
}  // namespace

Statement* op_left(Interpreter* in, Statement* st) { return string_end(in, st, false); }
Statement* op_right(Interpreter* in, Statement* st) { return string_end(in, st, true); }

Statement* op_concat(Interpreter* in, Statement* st) {
    if (st->arg_count < 1) return fail(in, ERR_ARGUMENT_COUNT);
    WorkText joined(CONCAT_MAX);
    for (int i = 0; i < st->arg_count; ++i) {
        StringArg s;
        if (!fetch_string(in, st, i, &s)) return nullptr;
        // Each piece is added to the work buffer before the next argument is fetched, as that
        // fetch may run code. SYSTEM_STRING0 is written only after the last piece, so a failure
        // midway leaves it alone.
        if (!joined.append(s.text, s.length)) return fail(in, ERR_NO_MEMORY);
    }
    return string_result(in, st, joined.text(), joined.length());
}

Statement* op_size_of(Interpreter* in, Statement* st) {
    if (st->arg_count != 1) return fail(in, ERR_ARGUMENT_COUNT);
    ArgValue v;
    if (!fetch_arg(in, &v, st, 0, FETCH_ANY)) return nullptr;
    switch (v.type) {
    // A string reports the length of its current text, not the storage reserved for it.
    case TYPE_STRING: return int_result(in, st, static_cast<int32_t>(v.text ? v.length : 0));
    case TYPE_MEMORY: {
        const MemoryBlock* block = block_find(&in->blocks, v.text);
        return int_result(in, st, block ? static_cast<int32_t>(block->size) : 0);
    }
    case TYPE_FILE:
    case TYPE_BFILE: {
        int64_t length = 0;
        if (!open_file_length(in, v, &length)) return nullptr;
        return int_result(in, st, static_cast<int32_t>(length));
    }
    case TYPE_USER_0:
        if (v.variable) return int_result(in, st, static_cast<int32_t>(record_byte_size(v.variable)));
        break;
    default: break;
    }
    const Variable* var = v.variable;
    if (!var) {
        // The fetch named no variable, so the argument's text is resolved as a name. An error code
        // already set by the lookup is kept; otherwise the name counts as unknown.
        var = resolve_name(in, skip_blanks(st->args[0]), nullptr, false);
        if (!var) {
            if (!in->error_code) in->error_code = ERR_UNKNOWN_NAME;
            return nullptr;
        }
    }
    // The size covers the whole array: 8-byte elements with count 10 give 80. A type outside the
    // table gives 0.
    uint32_t size = var->type < TYPE_COUNT ? element_size_table[var->type] : 0;
    return int_result(in, st, static_cast<int32_t>(size * var->count));
}

Statement* op_char_code(Interpreter* in, Statement* st) {
    return with_one_string(in, st, [&](const StringArg& s) {
        // The cast keeps codes above 127 positive: byte 200 gives 200, not -56. An empty string
        // gives 0.
        return int_result(in, st, s.length ? static_cast<unsigned char>(s.text[0]) : 0);
    });
}

Statement* op_char_from_code(Interpreter* in, Statement* st) {
    if (st->arg_count != 1) return fail(in, ERR_ARGUMENT_COUNT);
    int32_t code = 0;
    if (!fetch_int(in, st, 0, &code)) return nullptr;
    // Only the low 8 bits count: 321 gives 65, "A", while 256 gives 0 and so an empty string.
    char c = static_cast<char>(code & 0xFF);
    return string_result(in, st, &c, c ? 1 : 0);
}

Statement* op_repeat_char(Interpreter* in, Statement* st) {
    if (st->arg_count != 2) return fail(in, ERR_ARGUMENT_COUNT);
    int32_t count = 0;
    if (!fetch_int(in, st, 0, &count)) return nullptr;
    ArgValue v;
    if (!fetch_arg(in, &v, st, 1, FETCH_ANY)) return nullptr;
    char c;
    switch (v.type) {
    // Only the first character of a string is repeated. An empty string gives 0, which repeated()
    // turns into an empty result.
    case TYPE_STRING: c = v.text && v.length ? v.text[0] : 0; break;
    case TYPE_CHAR:
    case TYPE_INT:
    case TYPE_FLOAT:
    case TYPE_DOUBLE: c = static_cast<char>(v.int_value & 0xFF); break;
    default: return fail(in, ERR_WRONG_TYPE);
    }
    return repeated(in, st, count, c);
}

Statement* op_spaces(Interpreter* in, Statement* st) {
    if (st->arg_count != 1) return fail(in, ERR_ARGUMENT_COUNT);
    int32_t count = 0;
    if (!fetch_int(in, st, 0, &count)) return nullptr;
    return repeated(in, st, count, ' ');
}

Statement* op_trim_left(Interpreter* in, Statement* st) {
    return with_one_string(in, st, [&](const StringArg& s) {
        uint32_t skip = 0;
        while (skip < s.length && is_blank(static_cast<unsigned char>(s.text[skip]))) ++skip;
        return string_result(in, st, s.text + skip, s.length - skip);
    });
}

Statement* op_trim_right(Interpreter* in, Statement* st) {
    return with_one_string(in, st, [&](const StringArg& s) {
        // The test here is is_white, while op_trim_left uses is_blank, so the two ends do not
        // share one rule. A string made up wholly of such characters shrinks to length 0.
        uint32_t length = s.length;
        while (length && is_white(static_cast<unsigned char>(s.text[length - 1]))) --length;
        return string_result(in, st, s.text, length);
    });
}

Statement* op_find(Interpreter* in, Statement* st) {
    if (st->arg_count != 2 && st->arg_count != 3) return fail(in, ERR_ARGUMENT_COUNT);
    // With three arguments the start position comes first and moves both strings along by one
    // index.
    int first = 0;
    int32_t start = 1;
    if (st->arg_count == 3) {
        if (!fetch_int(in, st, 0, &start)) return nullptr;
        // A start below 1 is raised to 1, whereas op_mid reports an error for it.
        if (start < 1) start = 1;
        first = 1;
    }
    HeldString hay;
    StringArg needle;
    if (!fetch_held_string(in, st, first, &hay) || !fetch_string(in, st, first + 1, &needle)) return nullptr;
    uint32_t from = static_cast<uint32_t>(start - 1);
    // A start past the end finds nothing, even for an empty needle, and so does any search in an
    // empty string.
    if (from >= hay.arg.length) return int_result(in, st, 0);
    int64_t at = find_text(hay.arg, from, needle);
    // Turns the offset into a position counted from 1, with 0 for not found. "an" in "banana" from
    // position 3 is found at offset 3 and gives 4.
    return int_result(in, st, at < 0 ? 0 : static_cast<int32_t>(at + 1));
}

namespace {
template <char From, char To>
Statement* change_case(Interpreter* in, Statement* st) {
    return with_one_string(in, st, [&](const StringArg& s) -> Statement* {
        // The text is put into SYSTEM_STRING0 first and changed there, up to its terminator. Only
        // the 26 letters from [From] change; accented and other bytes stay as they are.
        if (!string_result(in, st, s.text, s.length)) return nullptr;
        for (unsigned char* p = in->system_string0->base; *p; ++p)
            if (*p >= From && *p <= From + 25) *p = static_cast<unsigned char>(*p - From + To);
        return st;
    });
}
}  // namespace

Statement* op_upper(Interpreter* in, Statement* st) { return change_case<'a', 'A'>(in, st); }
Statement* op_lower(Interpreter* in, Statement* st) { return change_case<'A', 'a'>(in, st); }

Statement* op_overwrite(Interpreter* in, Statement* st) {
    if (st->arg_count != 4) return fail(in, ERR_ARGUMENT_COUNT);
    ArgValue target;
    if (!fetch_arg(in, &target, st, 0, TYPE_STRING)) return nullptr;
    Variable* v = target.variable;
    // Read-only targets are refused before the other arguments are fetched, so none of their code
    // runs.
    if (v && v->read_only) return fail(in, ERR_READ_ONLY);
    // Only a variable's own text is written: a STRING's current element, or
    // the block a MEMORY variable holds. A literal or an expression has no
    // storage a program could see again.
    unsigned char* text = v && target.text ? reinterpret_cast<unsigned char*>(const_cast<char*>(target.text)) : nullptr;
    const bool block = v && v->type == TYPE_MEMORY;
    uint32_t length = target.length;

    int32_t position = 0, count = 0;
    if (!fetch_int(in, st, 1, &position) || !fetch_int(in, st, 2, &count)) return nullptr;
    StringArg source;
    if (!fetch_string(in, st, 3, &source)) return nullptr;
    // With nowhere to write, or nothing to write, the statement succeeds and does nothing.
    if (!text || position < 1 || count <= 0) return st;
    // The fetches above may have run code: a block freed meanwhile is not
    // written, and a text that became shorter is written only within itself.
    if (block) {
        const MemoryBlock* b = block_find(&in->blocks, text);
        if (!b) return st;
        if (length > b->size) length = b->size;
    }
    // The writable part ends at the first zero byte, so the statement can replace characters but
    // not lengthen the text.
    const void* nul = std::memchr(text, 0, length);
    if (nul) length = static_cast<uint32_t>(static_cast<const unsigned char*>(nul) - text);
    uint32_t at = static_cast<uint32_t>(position - 1);
    if (at >= length) return st;
    // The smallest of three limits wins. For "ABCDEF", position 3, count 2 and source "xyz", n
    // goes from 4 to 3 to 2 and the text becomes "ABxyEF".
    uint32_t n = length - at;
    if (source.length < n) n = source.length;
    if (static_cast<uint32_t>(count) < n) n = static_cast<uint32_t>(count);
    // The source may be part of the same text, so the copy must allow overlap. No terminator is
    // added, which keeps the characters after the replaced part.
    std::memmove(text + at, source.text, n);
    return st;
}
