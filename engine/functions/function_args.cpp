// Arguments and results of the built-in functions.
#include "functions/function_args.h"

#include <cstdlib>
#include <cstring>

#include "core/interpreter.h"
#include "expressions/conversions.h"
#include "values/symbols.h"

WorkText::~WorkText() {
    // text_ equals local_ until the first growth; that storage belongs to the object and must not
    // reach free.
    if (text_ != local_) std::free(text_);
}

bool WorkText::grow(uint32_t needed) {
    if (needed <= capacity_) return true;
    // Doubled in 64 bits so that it cannot wrap. From 256 bytes, a need of 300 gives 512 and a
    // need of 700 gives 700, then the limit plus its terminator caps it.
    uint64_t capacity = static_cast<uint64_t>(capacity_) * 2;
    if (capacity < needed) capacity = needed;
    if (capacity > static_cast<uint64_t>(limit_) + 1) capacity = static_cast<uint64_t>(limit_) + 1;
    char* grown = static_cast<char*>(std::malloc(static_cast<size_t>(capacity)));
    if (!grown) return false;
    // The extra byte carries the terminator over. Nothing changes before the allocation succeeds,
    // so a failure leaves the old text usable.
    std::memcpy(grown, text_, length_ + 1);
    if (text_ != local_) std::free(text_);
    text_ = grown;
    capacity_ = static_cast<uint32_t>(capacity);
    return true;
}

char* WorkText::extend(uint32_t n, uint32_t* room) {
    // With a limit of 10 and 8 characters present, a request for 5 is reduced to 2.
    uint32_t fits = limit_ - length_;
    if (n > fits) n = fits;
    if (!grow(length_ + n + 1)) {
        *room = 0;
        return nullptr;
    }
    *room = n;
    return text_ + length_;
}

void WorkText::commit(uint32_t n) {
    // One byte of the capacity stays reserved for the terminator.
    uint32_t fits = capacity_ - 1 - length_;
    if (n > fits) n = fits;
    length_ += n;
    text_[length_] = 0;
}

bool WorkText::append(const char* text, uint32_t n) {
    uint32_t room = 0;
    char* at = extend(n, &room);
    if (!at) return false;
    std::memmove(at, text, room);
    commit(room);
    return true;
}

void WorkText::cut(uint32_t length) {
    if (length < length_) {
        length_ = length;
        text_[length_] = 0;
    }
}

bool fetch_string(Interpreter* in, Statement* st, int index, StringArg* out) {
    ArgValue v;
    if (!fetch_arg(in, &v, st, index, TYPE_STRING)) return false;
    // Null text becomes an empty string of length 0, so callers need no null check.
    out->text = v.text ? v.text : "";
    out->length = v.text ? v.length : 0;
    return true;
}

bool later_fetch_runs_code(const Statement* st, int first) {
    for (int i = first; i < st->arg_count; ++i)
        if (st->kinds[i] != ARG_NUMBER && st->kinds[i] != ARG_STRING && st->kinds[i] != ARG_VALUE) return true;
    return false;
}

bool HeldString::hold(Interpreter* in, const StringArg& fetched, bool needed) {
    arg = fetched;
    if (!needed) return true;
    if (!copy.append(fetched.text, fetched.length)) {
        in->error_code = ERR_NO_MEMORY;
        return false;
    }
    // From here arg points into this object's own copy, cut at STRING_RESULT_MAX, and is valid as
    // long as the object lives.
    arg.text = copy.text();
    arg.length = copy.length();
    return true;
}

bool fetch_held_string(Interpreter* in, Statement* st, int index, HeldString* out) {
    StringArg fetched;
    if (!fetch_string(in, st, index, &fetched)) return false;
    return out->hold(in, fetched, later_fetch_runs_code(st, index + 1));
}

Statement* fail(Interpreter* in, uint8_t code) {
    in->error_code = code;
    return nullptr;
}
