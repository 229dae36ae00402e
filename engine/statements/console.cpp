// Console operations. A print assembles its whole line in output_scratch
// before anything is written; prints that run while another print is still
// fetching its arguments (a function or subroutine inside an argument that
// prints itself) assemble after the outer line's text, so the outer line
// survives them and is written whole after theirs.
#ifndef __USE_MINGW_ANSI_STDIO
#define __USE_MINGW_ANSI_STDIO 1  // C99 formats ("%lld", "%.*f") with the same text on both hosts
#endif
#include "statements/console.h"

#include <cstdarg>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/characters.h"
#include "core/interpreter.h"
#include "expressions/arguments.h"
#include "expressions/conversions.h"
#include "platform/platform.h"
#include "statements/files.h"
#include "values/symbols.h"

namespace {

// An argument text that holds nothing but blanks counts as left empty.
bool arg_is_empty(const Statement* st, int index) {
    const char* text = st->args[index];
    return text == nullptr || *skip_blanks(text) == '\0';
}

// Room for the final "\n" and the terminator stays free at the end of
// output_scratch whatever the printed text: a longer line is cut there.
constexpr uint32_t LINE_TEXT_LIMIT = OUTPUT_SCRATCH_SIZE - 2;

size_t format_into(char* out, size_t capacity, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

size_t format_into(char* out, size_t capacity, const char* format, ...) {
    if (capacity == 0) return 0;
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(out, capacity, format, args);
    va_end(args);
    if (n < 0) {
        out[0] = '\0';
        return 0;
    }
    return static_cast<size_t>(n) < capacity ? static_cast<size_t>(n) : capacity - 1;
}

// The fractional rule: a value without a fractional part prints as an
// integer and a blank, any other with [precision] decimals after a blank.
// Integral values beyond the 64-bit range print in full and infinities and
// NaN by name, instead of the one meaningless number the hardware
// conversion gives for all of them.
size_t format_fractional(double value, int32_t precision, char* out, size_t capacity) {
    if (std::isnan(value)) return format_into(out, capacity, "nan ");
    if (std::isinf(value)) return format_into(out, capacity, value < 0 ? "-inf " : "inf ");
    double integral = 0;
    double fraction = std::modf(value, &integral);
    if (fraction == 0.0) {
        // 2^63 is exact as a double; the range check keeps the conversion defined.
        if (value >= -9223372036854775808.0 && value < 9223372036854775808.0)
            return format_into(out, capacity, "%lld ", static_cast<long long>(value));
        return format_into(out, capacity, "%.0f ", value);
    }
    // Decimals beyond the longest line change nothing that is printed, and
    // the Windows formatter faults on a precision near the largest integer.
    if (precision > static_cast<int32_t>(LINE_TEXT_LIMIT)) precision = static_cast<int32_t>(LINE_TEXT_LIMIT);
    return format_into(out, capacity, " %.*f", static_cast<int>(precision), value);
}

}  // namespace

size_t print_value_text(const ArgValue& value, int32_t precision, char* out, size_t capacity) {
    if (capacity == 0) return 0;
    out[0] = '\0';
    switch (value.type) {
    case TYPE_STRING:
    case TYPE_ISTRING:
        return value.text ? format_into(out, capacity, "%s", value.text) : 0;
    case TYPE_CHAR:
        // A NUL character would end the printed line at this point; it adds nothing.
        return value.char_value ? format_into(out, capacity, "%c", value.char_value) : 0;
    case TYPE_INT:
        return format_into(out, capacity, "%d ", value.int_value);
    case TYPE_WORD:
        return format_into(out, capacity, "%d", value.int_value);
    case TYPE_UINT:
        return format_into(out, capacity, "%u ", static_cast<uint32_t>(value.int_value));
    case TYPE_INT64:
        return format_into(out, capacity, "%lld ", static_cast<long long>(value.int64_value));
    case TYPE_UINT64:
        return format_into(out, capacity, "%llu ",
                           static_cast<unsigned long long>(static_cast<uint64_t>(value.int64_value)));
    case TYPE_FLOAT:
    case TYPE_DOUBLE:
        return format_fractional(value.double_value, precision, out, capacity);
    case TYPE_ARRAY_0:
    case TYPE_FILE:
        return format_into(out, capacity, "%%");
    case TYPE_MEMORY:
    case TYPE_WINDOW:
    case TYPE_DIALOG:
    case TYPE_BFILE:
    case TYPE_USER_0:
    case TYPE_POINTER:
        // The 32-bit pointer form, eight upper-case hex digits, on both hosts.
        return format_into(out, capacity, "%08X ", value.raw);
    default:
        return 0;  // SYSTEM_0 prints nothing
    }
}

Statement* print_line(Interpreter* in, Statement* st, int count, PrintTo to) {
    if (!in->output_scratch) {
        in->error_code = ERR_NO_MEMORY;
        return nullptr;
    }
    const bool to_file = to == PrintTo::FILE;
    const bool prompt = to == PrintTo::PROMPT;
    const bool last_empty = count > 0 && arg_is_empty(st, count - 1);

    const uint32_t start = in->output_used < LINE_TEXT_LIMIT ? in->output_used : LINE_TEXT_LIMIT;
    char* const scratch = in->output_scratch;
    uint32_t pos = start;
    ArgValue value;
    for (int i = to_file ? 1 : 0; i < count; ++i) {
        if (arg_is_empty(st, i)) continue;
        in->output_used = pos;
        ArgValue* got = fetch_arg(in, &value, st, i, FETCH_ANY);
        if (!got) {
            in->output_used = start;
            return nullptr;
        }
        pos += static_cast<uint32_t>(
            print_value_text(value, in->decimal_precision, scratch + pos, LINE_TEXT_LIMIT - pos + 1));
    }
    in->output_used = start;

    if (to_file) {
        Variable* file = resolve_name(in, skip_blanks(st->args[0]), nullptr, false);
        if (!file) {
            if (in->error_code == ERR_NONE) in->error_code = ERR_UNKNOWN_NAME;
            return nullptr;
        }
        if (file->type != TYPE_FILE || !file->data) {
            in->error_code = ERR_WRONG_TYPE;
            return nullptr;
        }
        scratch[pos++] = '\n';
        scratch[pos] = '\0';
        return write_text_line(in, file, scratch + start) ? st : nullptr;
    }
    if (count == 0 || (!prompt && !last_empty)) scratch[pos++] = '\n';
    scratch[pos] = '\0';
    std::fwrite(scratch + start, 1, pos - start, stdout);
    return st;
}

Statement* op_print(Interpreter* in, Statement* st) { return print_line(in, st, st->arg_count, PrintTo::CONSOLE); }

#if !defined(_WIN32)
namespace {
// Windows reads a Ctrl-Z in redirected standard input as its end, for good.
constexpr char END_OF_TEXT_INPUT = '\x1a';
}  // namespace
#endif

bool read_input_line([[maybe_unused]] Interpreter* in, FILE* stream, char* line) {
#if !defined(_WIN32)
    if (stream == stdin && in->stdin_ended) {
        line[0] = '\0';
        return false;
    }
#endif
    if (!std::fgets(line, INPUT_LINE_SIZE, stream)) {
        line[0] = '\0';
        return false;
    }
    size_t length = std::strlen(line);
#if !defined(_WIN32)
    if (char* end = stream == stdin ? static_cast<char*>(std::memchr(line, END_OF_TEXT_INPUT, length)) : nullptr) {
        in->stdin_ended = true;
        *end = '\0';
        return end != line;
    }
#endif
    if (length > 0 && line[length - 1] == '\n') {
        line[--length] = '\0';
#if !defined(_WIN32)
        // A text-mode stream on Windows reads CR LF as the newline; the same
        // input must give the same line here.
        if (length > 0 && line[length - 1] == '\r') line[length - 1] = '\0';
#endif
        return true;
    }
    // The buffer filled before the newline: drop the rest of that line.
    if (length == static_cast<size_t>(INPUT_LINE_SIZE - 1)) {
        int c = std::fgetc(stream);
#if !defined(_WIN32)
        // The buffer ends with the CR of a CR LF newline.
        if (c == '\n' && line[length - 1] == '\r') line[length - 1] = '\0';
#endif
        while (c != '\n' && c != EOF) {
#if !defined(_WIN32)
            if (c == END_OF_TEXT_INPUT && stream == stdin) {
                in->stdin_ended = true;
                break;
            }
#endif
            c = std::fgetc(stream);
        }
    }
    return true;
}

bool standard_input_ended_at_ctrl_z([[maybe_unused]] const Interpreter* in) {
#if !defined(_WIN32)
    return in->stdin_ended;
#else
    return false;
#endif
}

namespace {

// strtol in base 0, clamped to the signed 32-bit range whatever the width
// of long on the host.
int32_t convert_int32(const char* line) {
    long long v = std::strtoll(line, nullptr, 0);
    if (v > 2147483647LL) return 2147483647;
    if (v < -2147483647LL - 1) return -2147483647 - 1;
    return static_cast<int32_t>(v);
}

// Leading blanks, an optional sign, decimal digits; wraps modulo 2^64.
uint64_t convert_int64(const char* line) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(line);
    while (is_white(*p)) ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    uint64_t v = 0;
    while (is_digit(*p)) v = v * 10 + (*p++ - '0');
    return negative ? 0 - v : v;
}

}  // namespace

bool store_input_line(Interpreter* in, Variable* target, const char* line) {
    unsigned char* data = target->data;
    if (!data) {
        in->error_code = ERR_WRONG_TYPE;  // no storage to write the line into
        return false;
    }
    switch (target->type) {
    case TYPE_STRING: {
        int32_t capacity = target->view;
        if (capacity > 0) bounded_copy(reinterpret_cast<char*>(data), line, capacity - 1);
        return true;
    }
    case TYPE_CHAR:
        data[0] = static_cast<unsigned char>(line[0]);
        return true;
    case TYPE_INT:
    case TYPE_UINT: {
        int32_t v = convert_int32(line);
        std::memcpy(data, &v, sizeof v);
        return true;
    }
    case TYPE_WORD: {
        uint16_t v = static_cast<uint16_t>(convert_int32(line));
        std::memcpy(data, &v, sizeof v);
        return true;
    }
    case TYPE_FLOAT: {
        float v = static_cast<float>(read_c_double(line, std::strlen(line)));
        std::memcpy(data, &v, sizeof v);
        return true;
    }
    case TYPE_DOUBLE: {
        double v = read_c_double(line, std::strlen(line));
        std::memcpy(data, &v, sizeof v);
        return true;
    }
    case TYPE_INT64:
    case TYPE_UINT64: {
        uint64_t v = convert_int64(line);
        std::memcpy(data, &v, sizeof v);
        return true;
    }
    default:
        in->error_code = ERR_WRONG_TYPE;
        return false;
    }
}

Statement* op_input(Interpreter* in, Statement* st) {
    char line[INPUT_LINE_SIZE];
    if (st->arg_count == 0) {
        in->error_code = ERR_ARGUMENT_COUNT;
        return nullptr;
    }
    int target_index = 0;
    if (st->args[0][0] == '"') {
        if (st->arg_count < 2) {
            in->error_code = ERR_ARGUMENT_COUNT;
            return nullptr;
        }
        if (!print_line(in, st, 1, PrintTo::PROMPT)) return nullptr;
        target_index = 1;
    }
    Variable* target = resolve_name(in, skip_blanks(st->args[target_index]), nullptr, false);
    if (!target) {
        if (in->error_code == ERR_NONE) in->error_code = ERR_UNKNOWN_NAME;
        return nullptr;
    }
    // A constant never changes: refused before a line is taken from the input.
    if (target->read_only) {
        in->error_code = ERR_READ_ONLY;
        return nullptr;
    }
    std::fflush(stdout);
    platform::console_line_mode();
    if (!read_input_line(in, stdin, line)) {
        in->error_code = ERR_INPUT_FAILED;
        return nullptr;
    }
    return store_input_line(in, target, line) ? st : nullptr;
}

Statement* op_read_key(Interpreter* in, Statement* st) {
    if (st->arg_count > 1) {
        in->error_code = ERR_MALFORMED;
        return nullptr;
    }
    bool key_code_mode = false;
    if (st->arg_count == 1) {
        ArgValue mode;
        if (!fetch_arg(in, &mode, st, 0, FETCH_NUMBER)) return nullptr;
        key_code_mode = mode.int_value != 0;
    }
    std::fflush(stdout);
    platform::KeyEvent key{};
    platform::console_poll_key(&key);
    char c = 0;
    if (key.key_down) c = key_code_mode ? static_cast<char>(key.virtual_key & 0xFF) : key.character;
    Variable* out = in->system_string0;
    view_whole(out);
    char* result = reinterpret_cast<char*>(out->base);
    result[0] = c;
    result[1] = '\0';
    st->result_type = TYPE_STRING;
    return st;
}

Statement* op_key_state(Interpreter* in, Statement* st) {
    if (st->arg_count != 1) {
        in->error_code = ERR_ARGUMENT_COUNT;
        return nullptr;
    }
    ArgValue key;
    if (!fetch_arg(in, &key, st, 0, FETCH_NUMBER)) return nullptr;
    std::fflush(stdout);
    int32_t state = platform::async_key_state(key.int_value);
    std::memcpy(in->system_int0->data, &state, sizeof state);
    st->result_type = TYPE_INT;
    return st;
}

Statement* op_clear_screen(Interpreter* in, Statement* st) {
    if (st->arg_count != 0) {
        in->error_code = ERR_ARGUMENT_COUNT;
        return nullptr;
    }
    std::fflush(stdout);
    platform::console_clear();
    return st;
}

Statement* op_set_cursor(Interpreter* in, Statement* st) {
    if (st->arg_count != 2) {
        in->error_code = ERR_ARGUMENT_COUNT;
        return nullptr;
    }
    ArgValue row, column;
    if (!fetch_arg(in, &row, st, 0, FETCH_NUMBER)) return nullptr;
    if (!fetch_arg(in, &column, st, 1, FETCH_NUMBER)) return nullptr;
    std::fflush(stdout);
    // Counted from 1 and cut to 16 bits; the subtraction wraps rather than
    // overflows for the smallest integer.
    platform::console_set_cursor(static_cast<int16_t>(static_cast<uint32_t>(column.int_value) - 1u),
                                 static_cast<int16_t>(static_cast<uint32_t>(row.int_value) - 1u));
    return st;
}

Statement* op_set_color(Interpreter* in, Statement* st) {
    if (st->arg_count < 1 || st->arg_count > 2) {
        in->error_code = ERR_ARGUMENT_COUNT;
        return nullptr;
    }
    int32_t foreground = 0;
    uint8_t first_error = ERR_NONE;
    ArgValue value;
    if (!arg_is_empty(st, 0)) {
        if (fetch_arg(in, &value, st, 0, FETCH_NUMBER)) {
            foreground = value.int_value;
            std::fflush(stdout);
            platform::console_set_attribute(static_cast<uint16_t>(foreground));
        } else {
            // The background is still tried; the first failure is the one reported.
            first_error = in->error_code;
            in->error_code = ERR_NONE;
        }
    }
    if (st->arg_count == 2 && !arg_is_empty(st, 1)) {
        if (fetch_arg(in, &value, st, 1, FETCH_NUMBER)) {
            std::fflush(stdout);
            platform::console_set_attribute(
                static_cast<uint16_t>((static_cast<uint32_t>(value.int_value) << 4) |
                                      static_cast<uint32_t>(foreground)));
        }
    }
    if (first_error != ERR_NONE) in->error_code = first_error;
    return in->error_code == ERR_NONE ? st : nullptr;
}

Statement* op_set_decimals(Interpreter* in, Statement* st) {
    if (st->arg_count != 1) {
        in->error_code = ERR_ARGUMENT_COUNT;
        return nullptr;
    }
    ArgValue value;
    if (!fetch_arg(in, &value, st, 0, FETCH_NUMBER)) return nullptr;
    in->decimal_precision = value.int_value;
    return st;
}
