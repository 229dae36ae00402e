// Documents, sounds, message boxes, the engine directory, named values and
// the interpreter switches.
#include "statements/system.h"

#include <cstdio>
#include <cstring>

#include "core/characters.h"
#include "core/interpreter.h"
#include "expressions/arguments.h"
#include "platform/platform.h"
#include "statements/directories.h"
#include "statements/string_arguments.h"

namespace {

Statement* fail(Interpreter* in, uint8_t code) {
    in->error_code = code;
    return nullptr;
}

uint32_t get32(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

// The length of the WAV image at the start of [bytes] ([size] of them): the
// RIFF length and every chunk inside it must fit in [size], and the image
// must have a format and a data chunk. 0 when it does not hold.
uint32_t wave_image_size(const unsigned char* bytes, uint32_t size) {
    if (size < 12 || std::memcmp(bytes, "RIFF", 4) != 0 || std::memcmp(bytes + 8, "WAVE", 4) != 0) return 0;
    uint32_t riff = get32(bytes + 4);
    if (riff < 4 || riff > size - 8) return 0;
    uint32_t image = riff + 8;
    bool format = false, data = false;
    uint32_t at = 12;
    while (at < image) {
        if (image - at < 8) return 0;
        uint32_t length = get32(bytes + at + 4);
        uint32_t body = at + 8;
        if (length > image - body) return 0;
        if (std::memcmp(bytes + at, "fmt ", 4) == 0) format = length >= 16;
        if (std::memcmp(bytes + at, "data", 4) == 0) data = true;
        // The pad byte after an odd chunk may be missing at the very end.
        at = body + length;
        if ((length & 1) && at < image) ++at;
    }
    return format && data ? image : 0;
}

}  // namespace

Statement* op_shell_open(Interpreter* in, Statement* st) {
    if (st->arg_count != 1 && st->arg_count != 2) return fail(in, ERR_ARGUMENT_COUNT);
    TextCopy document, parameters;
    if (!fetch_text_copy(in, st, 0, &document)) return nullptr;
    if (st->arg_count == 2 && !fetch_text_copy(in, st, 1, &parameters)) return nullptr;
    bool started = platform::shell_open(document.text(), st->arg_count == 2 ? parameters.text() : nullptr);
    int_result(in, st, started ? 0 : 1);
    return st;
}

Statement* op_play_sound(Interpreter* in, Statement* st) {
    if (st->arg_count != 2) return fail(in, ERR_ARGUMENT_COUNT);
    ArgValue sound;
    if (!fetch_arg(in, &sound, st, 0, FETCH_ANY)) return nullptr;
    if (sound.type != TYPE_STRING && sound.type != TYPE_MEMORY) return fail(in, ERR_WRONG_TYPE);
    TextCopy file;
    if (sound.type == TYPE_STRING && !file.assign(sound.text)) return fail(in, ERR_NO_MEMORY);
    const void* block_address = sound.text;
    ArgValue flags_value;
    if (!fetch_arg(in, &flags_value, st, 1, FETCH_NUMBER)) return nullptr;
    uint32_t flags = static_cast<uint32_t>(flags_value.int_value);
    // A loop that waits for its own end would never end.
    if (!(flags & platform::SOUND_ASYNC)) flags &= ~platform::SOUND_LOOP;
    if (sound.type == TYPE_STRING) {
        flags |= platform::SOUND_NODEFAULT | platform::SOUND_FILENAME;
        platform::play_sound(file.empty() ? nullptr : file.text(), 0, flags);
        return st;
    }
    flags |= platform::SOUND_NODEFAULT | platform::SOUND_MEMORY;
    if (!block_address) {
        platform::play_sound(nullptr, 0, flags);  // no block: stops the sound playing
        return st;
    }
    // The block is looked up after the flags: fetching them may have freed it.
    const MemoryBlock* block = block_find(&in->blocks, block_address);
    if (!block) return st;
    uint32_t image = wave_image_size(block->bytes, block->size);
    if (image) platform::play_sound(block->bytes, image, flags);
    return st;
}

Statement* op_message_box(Interpreter* in, Statement* st) {
    if (st->arg_count != 3 && st->arg_count != 4) return fail(in, ERR_ARGUMENT_COUNT);
    ArgValue owner;
    if (!fetch_arg(in, &owner, st, 0, FETCH_WINDOW)) return nullptr;
    TextCopy text, caption;
    if (!fetch_text_copy(in, st, 1, &text) || !fetch_text_copy(in, st, 2, &caption)) return nullptr;
    constexpr uint32_t EXCLAMATION_OK = 48;
    uint32_t style = EXCLAMATION_OK;
    bool style_failed = false;
    if (st->arg_count == 4) {
        ArgValue v;
        if (fetch_arg(in, &v, st, 3, FETCH_NUMBER)) style = static_cast<uint32_t>(v.int_value);
        else style_failed = true;
    }
    std::fflush(stdout);
    int button = platform::message_box(text.text(), caption.text(), style);
    int_result(in, st, button);
    return style_failed ? nullptr : st;
}

Statement* op_engine_dir(Interpreter* in, Statement* st) {
    if (st->arg_count != 0) return fail(in, ERR_ARGUMENT_COUNT);
    string_result(in, st, in->engine_directory.c_str(), static_cast<uint32_t>(strnlen(in->engine_directory.c_str(), ENGINE_DIRECTORY_MAX)));
    return st;
}

Statement* op_define_constant(Interpreter* in, Statement* st) {
    if (st->arg_count != 2) return fail(in, ERR_ARGUMENT_COUNT);
    TextCopy name;
    if (!fetch_text_copy(in, st, 0, &name)) return nullptr;
    ArgValue value;
    if (!fetch_arg(in, &value, st, 1, FETCH_NUMBER)) return nullptr;
    // Upper-cased in place: the copy is the operation's own.
    for (char* p = name.text(); *p; ++p) *p = ascii_upper(*p);
    if (!in->named_values.set(name.text(), value.int_value)) return fail(in, ERR_NO_MEMORY);
    return st;
}

Statement* op_set_implicit_declare(Interpreter* in, Statement* st) {
    if (st->arg_count != 1) return fail(in, ERR_ARGUMENT_COUNT);
    ArgValue v;
    if (!fetch_arg(in, &v, st, 0, TYPE_STRING)) return nullptr;
    if (!v.text || !*v.text) return st;
    if (equals_upper_word(v.text, "ON")) {
        in->implicit_declare = 1;
    } else if (equals_upper_word(v.text, "OFF")) {
        in->implicit_declare = 0;
    } else {
        return fail(in, ERR_BAD_SWITCH);
    }
    return st;
}

Statement* op_constant_zero(Interpreter* in, Statement* st) {
    if (st->arg_count != 0) return fail(in, ERR_MALFORMED);
    int_result(in, st, 0);
    return st;
}

void release_system_state(Interpreter* in) {
    release_listings(in);
    platform::stop_sound();
}
