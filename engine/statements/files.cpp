// File operations over the C library's buffered streams. Text streams are
// read in the Windows text mode on every host: where the C library does not
// do it itself, CR LF is read as one line feed and a Ctrl-Z ends the input
// here, so a text file written on Windows reads the same on Linux. Numbers
// are scanned here as well, into a value of the target's own width, so the
// result is the same on both C libraries.
#include "statements/files.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/characters.h"
#include "core/interpreter.h"
#include "expressions/arguments.h"
#include "platform/platform.h"
#include "statements/binary_layout.h"
#include "statements/console.h"
#include "values/symbols.h"

void* Interpreter::open_stream(const char* path, const char* mode) {
    return platform::stream_open(path, mode);
}

namespace {

constexpr int END_OF_TEXT = 0x1A;  // Ctrl-Z

struct OpenMode {
    char letter;
    const char* text_mode;
    const char* binary_mode;
    int32_t failure;
};

constexpr OpenMode OPEN_MODES[] = {
    {'A', "a+", "rb+", FILE_STATUS_UPDATE_OPEN_FAILED},
    {'R', "r", "rb", FILE_STATUS_READ_OPEN_FAILED},
    {'W', "w+", "wb+", FILE_STATUS_WRITE_OPEN_FAILED},
};

Statement* fail(Interpreter* in, uint8_t code) {
    in->error_code = code;
    return nullptr;
}

void set_status(Interpreter* in, int32_t status) { in->constants[FILE_STATUS_CONSTANT] = status; }

Statement* report_status(Interpreter* in, Statement* st) {
    std::memcpy(in->system_int0->data, &in->constants[FILE_STATUS_CONSTANT], sizeof(int32_t));
    st->result_type = TYPE_INT;
    return st;
}

bool is_file_type(uint8_t type) { return type == TYPE_FILE || type == TYPE_BFILE; }

void* handle_at(const unsigned char* slot) {
    void* handle = nullptr;
    if (slot) std::memcpy(&handle, slot, sizeof handle);
    return handle;
}

void store_handle(unsigned char* slot, void* handle) { std::memcpy(slot, &handle, sizeof handle); }

FILE* file_of(const OpenStream* s) { return static_cast<FILE*>(s->file); }

// Argument [index] resolved as the name of a variable.
Variable* resolve_target(Interpreter* in, Statement* st, int index) {
    Variable* v = resolve_name(in, skip_blanks(st->args[index]), nullptr, false);
    if (!v && in->error_code == ERR_NONE) in->error_code = ERR_UNKNOWN_NAME;
    return v;
}

// The C library wants a flush or a positioning between writing and reading
// an update stream, and a positioning between reading and writing.
void prepare_read(OpenStream* s) {
    if (s->direction == STREAM_WRITING && !s->standard) std::fflush(file_of(s));
    if (s->file == stdin) {
        std::fflush(stdout);  // a prompt printed before shows first
        platform::console_line_mode();
    }
    s->direction = STREAM_READING;
}

void prepare_write(OpenStream* s) {
    if (s->direction == STREAM_READING && !s->standard) std::fseek(file_of(s), 0, SEEK_CUR);
    s->direction = STREAM_WRITING;
}

// ---------------------------------------------------------------------------
// Text reads. At most one character is ever pushed back into the C library
// stream, right after it was read, as the C library guarantees.

struct TextReader {
    const Interpreter* in;
    OpenStream* stream;
    FILE* file;
    bool native;  // the C library's text mode does the folding itself
};

int text_get(TextReader& r) {
    if (r.stream->ended) return EOF;
    if (r.file == stdin && !r.native && standard_input_ended_at_ctrl_z(r.in)) {
        r.stream->ended = 1;  // INPUT already met the Ctrl-Z
        return EOF;
    }
    int c = std::getc(r.file);
    if (c == END_OF_TEXT && !r.native) {
        // The Ctrl-Z stays in the stream, so every later read of it ends too.
        r.stream->ended = 1;
        std::ungetc(c, r.file);
        return EOF;
    }
    return c;
}

void text_unget(TextReader& r, int c) {
    if (c != EOF) std::ungetc(c, r.file);
}

// A character of a line: CR LF counts as one line feed.
int text_get_line_char(TextReader& r) {
    int c = text_get(r);
    if (c == '\r' && !r.native) {
        int next = std::getc(r.file);
        if (next == '\n') return '\n';
        if (next != EOF) std::ungetc(next, r.file);
    }
    return c;
}

int skip_white(TextReader& r) {
    int c;
    do c = text_get(r);
    while (c != EOF && is_white(static_cast<unsigned char>(c)));
    return c;
}

void skip_trailing_white(TextReader& r) { text_unget(r, skip_white(r)); }

// The rest of the line into the STRING [target], as fgets with the size of
// the target's capacity minus one reads it: at most capacity minus two
// characters, the line feed that ends them removed. False, the target
// unchanged, when nothing could be read.
bool read_line(TextReader& r, Variable* target) {
    char* out = reinterpret_cast<char*>(target->data);
    int64_t capacity = target->view;
    const unsigned char* end = (target->base ? target->base : target->data) + target->count;
    if (capacity > end - target->data) capacity = end - target->data;
    int64_t size = capacity - 1;
    if (size <= 0) return false;
    int64_t count = 0;
    int c = 0;
    while (count < size - 1) {
        c = text_get_line_char(r);
        if (c == EOF) break;
        out[count++] = static_cast<char>(c);
        if (c == '\n') break;
    }
    if (count == 0 && c == EOF) return false;
    if (count > 0 && out[count - 1] == '\n') --count;
    out[count] = '\0';
    return true;
}

// A signed or unsigned decimal integer after white space, wrapping modulo
// 2^64 as the Windows C library does; the caller keeps the bits it needs.
bool scan_integer(TextReader& r, uint64_t* out) {
    int c = skip_white(r);
    if (c == EOF) return false;
    bool negative = false;
    if (c == '+' || c == '-') {
        negative = c == '-';
        c = text_get(r);
    }
    if (c == EOF || !is_digit(static_cast<unsigned char>(c))) {
        text_unget(r, c);
        return false;
    }
    uint64_t value = 0;
    for (; c != EOF && is_digit(static_cast<unsigned char>(c)); c = text_get(r))
        value = value * 10 + static_cast<uint64_t>(c - '0');
    text_unget(r, c);
    *out = negative ? 0 - value : value;
    return true;
}

// Significant characters of a scanned number that are kept; digits beyond
// change nothing a double can hold.
constexpr size_t NUMBER_TEXT_MAX = 400;

bool is_digit_char(int c) { return c != EOF && is_digit(static_cast<unsigned char>(c)); }

// A decimal floating-point number after white space as the scanning
// conversion reads one: a sign, digits with an optional point, an optional
// exponent after e or E. No infinity, NaN or hexadecimal forms.
bool scan_decimal(TextReader& r, double* out) {
    int c = skip_white(r);
    if (c == EOF) return false;
    char text[NUMBER_TEXT_MAX + 32];
    size_t n = 0;
    if (c == '+' || c == '-') {
        text[n++] = static_cast<char>(c);
        c = text_get(r);
    }
    bool digits = false;
    int64_t shift = 0;  // integer digits beyond the kept ones
    size_t integer_start = n;
    for (; is_digit_char(c); c = text_get(r)) {
        digits = true;
        if (n == integer_start && c == '0') continue;  // leading zeros
        if (n < NUMBER_TEXT_MAX) text[n++] = static_cast<char>(c);
        else ++shift;
    }
    if (n == integer_start) text[n++] = '0';
    if (c == '.') {
        bool keep = shift == 0;
        if (keep) text[n++] = '.';
        for (c = text_get(r); is_digit_char(c); c = text_get(r)) {
            digits = true;
            if (keep && n < NUMBER_TEXT_MAX) text[n++] = static_cast<char>(c);
        }
    }
    if (!digits) {
        text_unget(r, c);
        return false;
    }
    int64_t exponent = 0;
    if (c == 'e' || c == 'E') {
        c = text_get(r);
        bool negative = false;
        if (c == '+' || c == '-') {
            negative = c == '-';
            c = text_get(r);
        }
        for (; is_digit_char(c); c = text_get(r))
            if (exponent < 100000) exponent = exponent * 10 + (c - '0');
        if (negative) exponent = -exponent;
    }
    text_unget(r, c);
    std::snprintf(text + n, sizeof text - n, "e%lld", static_cast<long long>(exponent + shift));
    *out = std::strtod(text, nullptr);
    return true;
}

// Reads one value of the text read table into [target]. Returns the file
// status, or -1 with ErrorCode 14 for a type the table has no form for.
int32_t read_text(Interpreter* in, OpenStream* s, Variable* target) {
    prepare_read(s);
    // A binary stream read as text (its handle copied into a FILE) keeps its bytes as they are.
    TextReader r{in, s, file_of(s), platform::text_mode_is_native() || s->binary};
    unsigned char* data = target->data;
    uint64_t whole = 0;
    double number = 0;
    switch (target->type) {
    case TYPE_STRING:
        return read_line(r, target) ? FILE_STATUS_OK : FILE_STATUS_NOTHING_READ;
    case TYPE_CHAR: {
        int c = text_get_line_char(r);
        if (c == EOF) return FILE_STATUS_NOTHING_READ;
        data[0] = static_cast<unsigned char>(c);
        return FILE_STATUS_OK;
    }
    case TYPE_INT:
    case TYPE_UINT:
    case TYPE_WORD:
    case TYPE_INT64:
    case TYPE_UINT64: {
        if (!scan_integer(r, &whole)) return FILE_STATUS_NOTHING_READ;
        if (target->type == TYPE_WORD) {
            uint16_t v = static_cast<uint16_t>(whole);
            std::memcpy(data, &v, sizeof v);
            return FILE_STATUS_OK;  // a WORD leaves the white space after it
        }
        if (target->type == TYPE_INT64 || target->type == TYPE_UINT64) {
            std::memcpy(data, &whole, sizeof whole);
        } else {
            uint32_t v = static_cast<uint32_t>(whole);
            std::memcpy(data, &v, sizeof v);
        }
        skip_trailing_white(r);
        return FILE_STATUS_OK;
    }
    case TYPE_FLOAT: {
        if (!scan_decimal(r, &number)) return FILE_STATUS_NOTHING_READ;
        // Beyond the float range the value is an infinity, never undefined.
        float v = std::fabs(number) <= FLT_MAX ? static_cast<float>(number) : number > 0 ? INFINITY : -INFINITY;
        std::memcpy(data, &v, sizeof v);
        skip_trailing_white(r);
        return FILE_STATUS_OK;
    }
    case TYPE_DOUBLE:
        if (!scan_decimal(r, &number)) return FILE_STATUS_NOTHING_READ;
        std::memcpy(data, &number, sizeof number);
        return FILE_STATUS_OK;  // a DOUBLE leaves the white space after it
    default:
        // A handle, record or structural value has no text form to read.
        in->error_code = ERR_WRONG_TYPE;
        return -1;
    }
}

// ---------------------------------------------------------------------------
// Binary transfers

size_t read_from_stream(void* context, unsigned char* bytes, size_t count) {
    return std::fread(bytes, 1, count, static_cast<FILE*>(context));
}

size_t write_to_stream(void* context, unsigned char* bytes, size_t count) {
    return std::fwrite(bytes, 1, count, static_cast<FILE*>(context));
}

// Moves [v] between the stream [s] and the variable in [scope]. Returns the
// file status, or -1 with the ErrorCode set.
int32_t transfer(Interpreter* in, OpenStream* s, Variable* v, LayoutScope scope, bool reading) {
    if (reading) prepare_read(s);
    else prepare_write(s);
    LayoutMover mover{reading ? read_from_stream : write_to_stream, s->file};
    switch (layout_transfer(in, v, scope, reading, mover)) {
    case LAYOUT_COMPLETE: return FILE_STATUS_OK;
    case LAYOUT_SHORT: return reading ? FILE_STATUS_NOTHING_READ : FILE_STATUS_WRITE_FAILED;
    default: return -1;
    }
}

// Measures [v] for a transfer; a read into a constant is refused (58).
bool measure(Interpreter* in, Variable* v, LayoutScope scope, bool reading, LayoutSize* size) {
    if (!layout_measure(in, v, scope, size)) return false;
    if (reading && size->read_only) {
        in->error_code = ERR_READ_ONLY;
        return false;
    }
    return true;
}

bool seek(OpenStream* s, int64_t offset) {
    if (offset < 0 || offset > FILE_POSITION_MAX || !platform::stream_seek(s->file, offset)) return false;
    s->direction = STREAM_IDLE;
    s->ended = 0;
    return true;
}

// Copies the file name [text] into [name] (FILE_NAME_MAX + 1 bytes). False
// when it is longer.
bool copy_name(char* name, const char* text) {
    if (!text) text = "";
    const void* end = std::memchr(text, 0, FILE_NAME_MAX + 1);
    if (!end) return false;
    std::memcpy(name, text, static_cast<size_t>(static_cast<const char*>(end) - text) + 1);
    return true;
}

Statement* record_transfer(Interpreter* in, Statement* st, bool get) {
    if (st->arg_count != 3) return fail(in, ERR_MALFORMED);
    ArgValue value;
    if (!fetch_arg(in, &value, st, 0, TYPE_BFILE)) return nullptr;
    void* handle = handle_at(value.data);
    if (!stream_find(in, handle)) return fail(in, ERR_FILE_NOT_OPEN);
    if (!fetch_arg(in, &value, st, 1, FETCH_NUMBER)) return nullptr;
    int64_t number = value.int_value;
    if (number <= 0) return fail(in, ERR_OUT_OF_RANGE);
    Variable* target = resolve_target(in, st, 2);
    if (!target) return nullptr;
    set_status(in, FILE_STATUS_OK);
    LayoutSize size;
    if (!measure(in, target, LAYOUT_FILE_RECORD, get, &size)) return nullptr;
    // An argument may have run code that closed the stream.
    OpenStream* s = stream_find(in, handle);
    if (!s) return fail(in, ERR_FILE_NOT_OPEN);
    uint64_t records_before = static_cast<uint64_t>(number - 1);
    bool reachable = size.record == 0 || records_before <= static_cast<uint64_t>(FILE_POSITION_MAX) / size.record;
    int32_t status = FILE_STATUS_POSITION_FAILED;
    if (reachable && seek(s, static_cast<int64_t>(records_before * size.record)))
        status = transfer(in, s, target, LAYOUT_FILE_RECORD, get);
    if (status < 0) return nullptr;
    set_status(in, status);
    return report_status(in, st);
}

}  // namespace

// ---------------------------------------------------------------------------
// The operations

Statement* op_file_open(Interpreter* in, Statement* st) {
    if (st->arg_count != 3) return fail(in, ERR_MALFORMED);
    ArgValue file;
    if (!fetch_arg(in, &file, st, 0, FETCH_ANY)) return nullptr;
    if (!is_file_type(file.type) || !file.variable || !file.data) return fail(in, ERR_WRONG_TYPE);
    if (file.variable->read_only) return fail(in, ERR_READ_ONLY);
    Variable* variable = file.variable;
    unsigned char* slot = file.data;
    const bool binary = file.type == TYPE_BFILE;

    // The name is kept before the mode is fetched: the text of a string
    // expression lasts only until the next one is evaluated.
    char name[FILE_NAME_MAX + 1];
    ArgValue text;
    if (!fetch_arg(in, &text, st, 1, TYPE_STRING)) return nullptr;
    const bool name_fits = copy_name(name, text.text);
    if (!fetch_arg(in, &text, st, 2, TYPE_STRING)) return nullptr;
    const char letter = ascii_upper(text.text ? text.text[0] : '\0');

    set_status(in, FILE_STATUS_OK);
    const OpenMode* mode = nullptr;
    for (const OpenMode& m : OPEN_MODES)
        if (m.letter == letter) mode = &m;
    if (!mode) return fail(in, ERR_MALFORMED);

    // A stream the variable still holds is closed first, never leaked; the
    // standard streams stay open for the engine's own printing and input.
    OpenStream* old = stream_find(in, handle_at(slot));
    if (old && !old->standard) stream_close(in, old);
    void* stream = name_fits ? in->open_stream(name, binary ? mode->binary_mode : mode->text_mode) : nullptr;
    if (stream && !stream_add(in, stream, variable, binary)) {
        std::fclose(static_cast<FILE*>(stream));
        stream = nullptr;
    }
    store_handle(slot, stream);
    if (!stream) set_status(in, mode->failure);
    return report_status(in, st);
}

Statement* op_file_close(Interpreter* in, Statement* st) {
    if (st->arg_count != 1) return fail(in, ERR_MALFORMED);
    Variable* v = resolve_target(in, st, 0);
    if (!v) return nullptr;
    if (!is_file_type(v->type)) return fail(in, ERR_WRONG_TYPE);
    if (v->read_only) return fail(in, ERR_READ_ONLY);
    void* handle = handle_at(v->data);
    if (!handle) return st;
    OpenStream* s = stream_find(in, handle);
    if (s && s->standard) return st;
    // A word that names no live stream (a closed copy, a number) is only
    // emptied: the C library never sees it.
    if (s) stream_close(in, s);
    void* after = nullptr;
    if (v == &in->system_stdout) after = stdout;
    else if (v == &in->system_stdin) after = stdin;
    store_handle(v->data, after);
    return st;
}

Statement* op_file_eof(Interpreter* in, Statement* st) {
    ArgValue file;
    if (!fetch_arg(in, &file, st, 0, FETCH_ANY)) return nullptr;
    if (!is_file_type(file.type) || !file.data) return fail(in, ERR_WRONG_TYPE);
    OpenStream* s = stream_find(in, handle_at(file.data));
    if (!s) return fail(in, ERR_FILE_NOT_OPEN);
    int32_t at_end = std::feof(file_of(s)) || s->ended ? 16 : 0;
    std::memcpy(in->system_int0->data, &at_end, sizeof at_end);
    st->result_type = TYPE_INT;
    return st;
}

Statement* op_file_read(Interpreter* in, Statement* st) {
    if (st->arg_count < 2) return fail(in, ERR_MALFORMED);
    Variable* file = resolve_target(in, st, 0);
    if (!file) return nullptr;
    const uint8_t file_type = file->type;
    unsigned char* slot = file->data;
    set_status(in, FILE_STATUS_OK);
    for (int i = 1; i < st->arg_count; ++i) {
        Variable* target = resolve_target(in, st, i);
        if (!target) return nullptr;
        if (!is_file_type(file_type)) return fail(in, ERR_WRONG_TYPE);
        OpenStream* s = stream_find(in, handle_at(slot));
        if (!s) return fail(in, ERR_FILE_NOT_OPEN);
        int32_t status;
        if (file_type == TYPE_FILE) {
            if (target->read_only) return fail(in, ERR_READ_ONLY);
            status = read_text(in, s, target);
        } else {
            LayoutSize size;
            if (!measure(in, target, LAYOUT_SEQUENTIAL, true, &size)) return nullptr;
            status = transfer(in, s, target, LAYOUT_SEQUENTIAL, true);
        }
        if (status < 0) return nullptr;
        set_status(in, status);
        if (status != FILE_STATUS_OK) break;
    }
    return report_status(in, st);
}

Statement* op_file_write(Interpreter* in, Statement* st) {
    if (st->arg_count < 1) return fail(in, ERR_MALFORMED);
    Variable* file = resolve_target(in, st, 0);
    if (!file) return nullptr;
    if (!is_file_type(file->type)) return fail(in, ERR_WRONG_TYPE);
    const uint8_t file_type = file->type;
    unsigned char* slot = file->data;
    if (!stream_find(in, handle_at(slot))) return fail(in, ERR_FILE_NOT_OPEN);
    set_status(in, FILE_STATUS_OK);
    if (file_type == TYPE_FILE) {
        if (!print_line(in, st, st->arg_count, PrintTo::FILE)) return nullptr;
        return report_status(in, st);
    }
    for (int i = 1; i < st->arg_count; ++i) {
        Variable* source = resolve_target(in, st, i);
        if (!source) return nullptr;
        LayoutSize size;
        if (!measure(in, source, LAYOUT_SEQUENTIAL, false, &size)) return nullptr;
        OpenStream* s = stream_find(in, handle_at(slot));
        if (!s) return fail(in, ERR_FILE_NOT_OPEN);
        int32_t status = transfer(in, s, source, LAYOUT_SEQUENTIAL, false);
        if (status < 0) return nullptr;
        set_status(in, status);
        if (status != FILE_STATUS_OK) break;
    }
    return report_status(in, st);
}

Statement* op_file_get_record(Interpreter* in, Statement* st) { return record_transfer(in, st, true); }

Statement* op_file_put_record(Interpreter* in, Statement* st) { return record_transfer(in, st, false); }

Statement* op_file_position(Interpreter* in, Statement* st) {
    if (st->arg_count < 1 || st->arg_count > 2) return fail(in, ERR_MALFORMED);
    ArgValue value;
    if (!fetch_arg(in, &value, st, 0, TYPE_BFILE)) return nullptr;
    void* handle = handle_at(value.data);
    if (!stream_find(in, handle)) return fail(in, ERR_FILE_NOT_OPEN);
    if (st->arg_count == 1) {
        int64_t position = platform::stream_tell(stream_find(in, handle)->file);
        int32_t low = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(position)));
        std::memcpy(in->system_int0->data, &low, sizeof low);
        st->result_type = TYPE_INT;
        return st;
    }
    if (!fetch_arg(in, &value, st, 1, FETCH_NUMBER)) return nullptr;
    OpenStream* s = stream_find(in, handle);
    if (!s) return fail(in, ERR_FILE_NOT_OPEN);
    set_status(in, seek(s, value.int64_value) ? FILE_STATUS_OK : FILE_STATUS_POSITION_FAILED);
    return st;
}

bool write_text_line(Interpreter* in, Variable* file, const char* line) {
    OpenStream* s = stream_find(in, handle_at(file->data));
    if (!s) {
        in->error_code = ERR_FILE_NOT_OPEN;
        return false;
    }
    prepare_write(s);
    if (std::fputs(line, file_of(s)) < 0) set_status(in, FILE_STATUS_WRITE_FAILED);
    return true;
}
