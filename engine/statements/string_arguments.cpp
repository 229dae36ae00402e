// Copies of string arguments and the results of the operating-system
// operations.
#include "statements/string_arguments.h"

#include <cstdlib>
#include <cstring>

#include "core/interpreter.h"
#include "expressions/arguments.h"
#include "values/symbols.h"

TextCopy::~TextCopy() { std::free(heap); }

bool TextCopy::assign(const char* source) {
    if (!source) source = "";
    size_t length = std::strlen(source);
    char* into = local;
    // A length of 255 plus the terminator just fills the 256-byte array; 256 goes to the heap as
    // 257 bytes.
    if (length >= sizeof local) {
        into = static_cast<char*>(std::malloc(length + 1));
        if (!into) return false;
    }
    std::memcpy(into, source, length + 1);
    // Freed only after the copy, so [source] may point into the old heap text, and a failed
    // allocation above leaves the old text in place.
    std::free(heap);
    heap = into == local ? nullptr : into;
    return true;
}

const char* fetch_text(Interpreter* in, Statement* st, int index) {
    ArgValue v;
    if (!fetch_arg(in, &v, st, index, TYPE_STRING)) return nullptr;
    // A number stored in a MEMORY variable is no block to read.
    if (v.variable && v.variable->type == TYPE_MEMORY && !block_find(&in->blocks, v.text)) return "";
    // Null is kept for a failed fetch, so a missing text becomes the empty string.
    return v.text ? v.text : "";
}

bool fetch_text_copy(Interpreter* in, Statement* st, int index, TextCopy* out) {
    const char* text = fetch_text(in, st, index);
    if (!text) return false;
    // Copied before anything else is fetched, while the text is still valid.
    if (!out->assign(text)) {
        in->error_code = ERR_NO_MEMORY;
        return false;
    }
    return true;
}

