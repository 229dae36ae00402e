/*
 * Checks the console's text conversions in both directions without running a program: values to
 * printed text through print_value_text, stream bytes to lines through read_input_line, and typed
 * lines to variable storage through store_input_line. Small helpers build the ArgValue, stream or
 * Variable that a case needs, and most tests then walk a table or list of inputs and attach the
 * failing case to the message. Many buffers are filled with a marker byte beforehand, so a write
 * beyond the permitted size shows up as a changed marker. The tests share no variables, so they
 * can run in any order.
 */
#include "statements/console.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "core/interpreter.h"
#include "expressions/arguments.h"

namespace {

// Fields other than the type start at zero. NulCharacterAddsNothing relies on this: its TYPE_CHAR
// value holds character 0 without setting it.
ArgValue value_of(uint8_t type) {
    ArgValue v{};
    v.type = type;
    return v;
}

// Fills the 32-bit, 64-bit and double fields from one number, so a case works whichever of them
// its type is printed from. The narrowing keeps the low 32 bits: 4294967295 becomes -1 in
// int_value, whose bits read as unsigned give 4294967295 again.
ArgValue int_value(uint8_t type, int64_t n) {
    ArgValue v = value_of(type);
    v.int_value = static_cast<int32_t>(n);
    v.int64_value = n;
    v.double_value = static_cast<double>(n);
    return v;
}

ArgValue double_value(uint8_t type, double d) {
    ArgValue v = value_of(type);
    v.double_value = d;
    v.float_value = static_cast<float>(d);
    return v;
}

// Checking the returned count against strlen here covers the count and the terminator for every
// table case. The buffer is far longer than any expected text, so cutting at the capacity is left
// to the tests that call print_value_text directly.
std::string printed(const ArgValue& v, int32_t precision = 2) {
    char out[512];
    size_t n = print_value_text(v, precision, out, sizeof out);
    EXPECT_EQ(n, std::strlen(out));
    return out;
}

TEST(ConsolePrintFormat, EveryTypeAsProgramsSeeIt) {
    ArgValue text = value_of(TYPE_STRING);
    text.text = "x";
    ArgValue character = value_of(TYPE_CHAR);
    character.char_value = 'A';
    ArgValue pointer = value_of(TYPE_POINTER);
    // Six significant digits, so the expected "001234AB " also proves the padding to eight.
    pointer.raw = 0x1234ABu;
    ArgValue memory = value_of(TYPE_MEMORY);
    memory.raw = 0xDEADBEEFu;
    // The blank after a number belongs to the expected text; WORD is the numeric type here that
    // gets none. The uint64 case passes -1 because all 64 bits set is the largest unsigned value.
    struct Case {
        const char* what;
        ArgValue value;
        const char* expected;
    } cases[] = {
        {"string, nothing added", text, "x"},
        {"char, nothing added", character, "A"},
        {"int with a blank", int_value(TYPE_INT, 5), "5 "},
        {"negative int", int_value(TYPE_INT, -2147483647 - 1), "-2147483648 "},
        {"word without a blank", int_value(TYPE_WORD, 65535), "65535"},
        {"uint unsigned", int_value(TYPE_UINT, 4294967295LL), "4294967295 "},
        {"int64 low end", int_value(TYPE_INT64, std::numeric_limits<int64_t>::min()),
         "-9223372036854775808 "},
        {"int64 beyond 32 bits", int_value(TYPE_INT64, 12345678901234LL), "12345678901234 "},
        {"uint64 top", int_value(TYPE_UINT64, -1), "18446744073709551615 "},
        {"array marker", value_of(TYPE_ARRAY_0), "%"},
        {"file marker", value_of(TYPE_FILE), "%"},
        {"system value prints nothing", value_of(TYPE_SYSTEM_0), ""},
        {"pointer form", pointer, "001234AB "},
        {"memory address", memory, "DEADBEEF "},
    };
    for (const Case& c : cases) EXPECT_EQ(printed(c.value), c.expected) << c.what;
}

TEST(ConsolePrintFormat, FractionalRule) {
    // A value with a fraction gets a blank in front and none behind; an integral one prints
    // without decimals and with a blank behind, so 3.0 gives "3 " but 3.25 gives " 3.25". With
    // precision 0, 2.5 still counts as fractional and rounds to the even digit, giving " 2".
    // 9007199254740993 is 2^53 + 1, which a double cannot hold, so the literal is already ...992
    // before printing.
    struct Case {
        double value;
        int32_t precision;
        uint8_t type;
        const char* expected;
    } cases[] = {
        {2.5, 2, TYPE_DOUBLE, " 2.50"},
        {3.0, 2, TYPE_DOUBLE, "3 "},
        {3.25, 2, TYPE_DOUBLE, " 3.25"},
        {-0.5, 2, TYPE_DOUBLE, " -0.50"},
        {-7.0, 2, TYPE_DOUBLE, "-7 "},
        {-0.0, 2, TYPE_DOUBLE, "0 "},
        {2.5, 4, TYPE_DOUBLE, " 2.5000"},
        {2.5, 0, TYPE_DOUBLE, " 2"},
        {2.5, -1, TYPE_DOUBLE, " 2.500000"},  // a negative precision: six decimals
        {1.5, 2, TYPE_FLOAT, " 1.50"},
        {4294967296.0, 2, TYPE_DOUBLE, "4294967296 "},
        {9007199254740993.0, 2, TYPE_DOUBLE, "9007199254740992 "},
        // Integral values beyond 64 bits, infinities and NaN: printed for what they are.
        {1e20, 2, TYPE_DOUBLE, "100000000000000000000 "},
        {9223372036854775808.0, 2, TYPE_DOUBLE, "9223372036854775808 "},
        {-9223372036854775808.0, 2, TYPE_DOUBLE, "-9223372036854775808 "},
        {HUGE_VAL, 2, TYPE_DOUBLE, "inf "},
        {-HUGE_VAL, 2, TYPE_DOUBLE, "-inf "},
        {std::nan(""), 2, TYPE_DOUBLE, "nan "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(printed(double_value(c.type, c.value), c.precision), c.expected)
            << c.value << " precision " << c.precision;
}

TEST(ConsolePrintFormat, NulCharacterAddsNothing) {
    ArgValue nul = value_of(TYPE_CHAR);
    EXPECT_EQ(printed(nul), "");
}

TEST(ConsolePrintFormat, CutAtCapacityAndAlwaysTerminated) {
    ArgValue text = value_of(TYPE_STRING);
    text.text = "hello";
    char out[8];
    std::memset(out, 'z', sizeof out);
    // Capacity 4 leaves room for three characters and the terminator at out[3], so out[4] is the
    // first byte that must stay untouched.
    EXPECT_EQ(print_value_text(text, 2, out, 4), 3u);
    EXPECT_STREQ(out, "hel");
    EXPECT_EQ(out[4], 'z');  // nothing past the capacity
    // The huge precision must not disturb the cut: five characters fill out[0] to out[4], the
    // terminator goes to out[5], and out[6] keeps its marker.
    EXPECT_EQ(print_value_text(double_value(TYPE_DOUBLE, 0.5), 100000, out, 6), 5u);
    EXPECT_STREQ(out, " 0.50");
    EXPECT_EQ(out[6], 'z');
    EXPECT_EQ(print_value_text(text, 2, out, 0), 0u);
    // The blank is left over from " 0.50" above, so this check depends on the order of the calls.
    EXPECT_EQ(out[0], ' ');  // capacity 0 writes nothing at all
}

// Any precision too large for one line prints the same cut line: the
// formatter is never asked for billions of decimals, which fails on Linux
// and faults on Windows.
TEST(ConsolePrintFormat, HugePrecisionsPrintTheLongestLine) {
    std::string line(OUTPUT_SCRATCH_SIZE, 'z');
    ASSERT_EQ(print_value_text(double_value(TYPE_DOUBLE, 2.5), 70000, &line[0], 300), 299u);
    const std::string expected = line.substr(0, 299);
    EXPECT_EQ(expected.substr(0, 8), " 2.50000");
    // Index 4 is the first place after " 2.5"; from there to the cut, only zeros may follow.
    EXPECT_EQ(expected.find_first_not_of('0', 4), std::string::npos);
    for (int32_t precision : {1000000000, 2147483647}) {
        // Wiping the previous result makes sure the comparison sees text written by this call. The
        // terminator lands at index 299, so index 300 is the first byte beyond the capacity.
        std::fill(line.begin(), line.end(), 'z');
        EXPECT_EQ(print_value_text(double_value(TYPE_DOUBLE, 2.5), precision, &line[0], 300), 299u) << precision;
        EXPECT_EQ(line.substr(0, 299), expected) << precision;
        EXPECT_EQ(line[300], 'z') << precision;
    }
}

// A stream holding [text], positioned at its start.
FILE* stream_of(const std::string& text) {
    // tmpfile opens in binary update mode, so the bytes come back exactly as written, without
    // newline translation. The rewind is also required between writing and reading the same
    // stream. The caller closes the stream, which deletes the file.
    FILE* f = std::tmpfile();
    std::fwrite(text.data(), 1, text.size(), f);
    std::rewind(f);
    return f;
}

TEST(ConsoleInputLine, LinesAndTheEndOfInput) {
    Interpreter in;
    char line[INPUT_LINE_SIZE];
    FILE* f = stream_of("abc\n\nlast");
    ASSERT_TRUE(read_input_line(&in, f, line));
    EXPECT_STREQ(line, "abc");
    // An empty line is still a successful read; only the return value tells it apart from the end
    // of input.
    ASSERT_TRUE(read_input_line(&in, f, line));
    EXPECT_STREQ(line, "");
    ASSERT_TRUE(read_input_line(&in, f, line));  // the end of input after some characters
    EXPECT_STREQ(line, "last");
    EXPECT_FALSE(read_input_line(&in, f, line));  // before any character
    std::fclose(f);
}

TEST(ConsoleInputLine, LongLinesKeep254CharactersAndDropTheRest) {
    Interpreter in;
    // The lengths surround the limit: 254 characters plus the terminator fill the 255 bytes
    // exactly, and 255 is the first length that loses a character.
    for (size_t length : {253u, 254u, 255u, 256u, 1000u}) {
        std::string typed(length, 'a');
        // A cycling alphabet instead of one repeated letter, so a skipped or shifted character
        // changes the comparison.
        for (size_t i = 0; i < length; ++i) typed[i] = static_cast<char>('a' + i % 26);
        FILE* f = stream_of(typed + "\nnext\n");
        char line[INPUT_LINE_SIZE + 8];
        std::memset(line, '#', sizeof line);
        ASSERT_TRUE(read_input_line(&in, f, line)) << length;
        EXPECT_EQ(std::string(line), typed.substr(0, 254)) << length;
        EXPECT_EQ(line[INPUT_LINE_SIZE], '#') << "written past the buffer, length " << length;
        ASSERT_TRUE(read_input_line(&in, f, line)) << length;
        EXPECT_STREQ(line, "next") << "the following line must survive, length " << length;
        std::fclose(f);
    }
}

#if !defined(_WIN32)
// Windows reads standard input in text mode, where CR LF is the newline; the
// Linux engine reads the same bytes as the same lines.
TEST(ConsoleInputLine, CarriageReturnBeforeTheNewlineIsPartOfIt) {
    Interpreter in;
    char line[INPUT_LINE_SIZE];
    // These lengths put the carriage return at the edge of the buffer. After 253 characters it
    // would still fit as the 254th, yet must go when a newline follows and stay when "z" follows,
    // with the "z" dropped. After 254 characters it is already beyond what is kept. In "end\r\r\n"
    // only the last carriage return belongs to the newline.
    std::string cut(253, 'c'), full(254, 'f');
    FILE* f = stream_of("abc\r\nx\ry\r\n\r\n" + cut + "\r\n" + full + "\r\n" + cut + "\rz\nend\r\r\n");
    const std::string expected[] = {"abc", "x\ry", "", cut, full, cut + "\r", "end\r"};
    for (const std::string& want : expected) {
        ASSERT_TRUE(read_input_line(&in, f, line)) << want;
        EXPECT_EQ(std::string(line), want);
    }
    EXPECT_FALSE(read_input_line(&in, f, line));
    std::fclose(f);
}
#endif

// A variable of [type] whose storage is [storage].
Variable variable_of(uint8_t type, void* storage, int32_t capacity = 0) {
    // The variable only points at the caller's storage, which must outlive it. The capacity goes
    // into view and matters for the TYPE_STRING case, where it counts the terminator.
    Variable v;
    std::memset(&v, 0, sizeof v);
    v.type = type;
    v.data = static_cast<unsigned char*>(storage);
    v.base = v.data;
    v.view = capacity;
    return v;
}

TEST(ConsoleInputStore, IntegerConversions) {
    Interpreter in;
    // INT and UINT lines accept octal and hexadecimal prefixes and clamp to the signed 32-bit
    // range, so "010" gives 8 and "99999999999" gives 2147483647. WORD keeps the low 16 bits:
    // 70000 becomes 4464. The 64-bit types read decimal digits only, so "0x10" stops at the x and
    // gives 0, and they wrap: 2^64 + 1 becomes 1.
    struct Case {
        uint8_t type;
        const char* line;
        int64_t expected;
    } cases[] = {
        {TYPE_INT, "010", 8},
        {TYPE_INT, "0x1F", 31},
        {TYPE_INT, "0X1f", 31},
        {TYPE_INT, "12abc", 12},
        {TYPE_INT, "  -42", -42},
        {TYPE_INT, "", 0},
        {TYPE_INT, "99999999999", 2147483647},
        {TYPE_INT, "-99999999999", -2147483647LL - 1},
        {TYPE_UINT, "4294967295", 2147483647},
        {TYPE_UINT, "-1", -1},
        {TYPE_WORD, "70000", 70000 & 0xFFFF},
        {TYPE_WORD, "-1", 65535},
        {TYPE_INT64, "9223372036854775807", 9223372036854775807LL},
        {TYPE_INT64, "18446744073709551617", 1},  // wraps modulo 2^64
        {TYPE_INT64, " -5x", -5},
        {TYPE_INT64, "0x10", 0},                  // decimal only
        {TYPE_UINT64, "+42", 42},
        {TYPE_UINT64, "18446744073709551615", -1},
    };
    for (const Case& c : cases) {
        unsigned char storage[8];
        // The marker shows in the checks below whether a narrow store spilled into the next byte.
        std::memset(storage, 0xAA, sizeof storage);
        Variable v = variable_of(c.type, storage);
        ASSERT_TRUE(store_input_line(&in, &v, c.line)) << c.line;
        int64_t got = 0;
        // Reads back exactly the width the type stores. The unsigned 16-bit step keeps "-1" as
        // 65535, while the signed 32-bit one widens with its sign.
        if (c.type == TYPE_WORD) {
            uint16_t w;
            std::memcpy(&w, storage, 2);
            got = w;
            EXPECT_EQ(storage[2], 0xAA) << "a WORD stores two bytes";
        } else if (c.type == TYPE_INT64 || c.type == TYPE_UINT64) {
            std::memcpy(&got, storage, 8);
        } else {
            int32_t i;
            std::memcpy(&i, storage, 4);
            got = i;
            EXPECT_EQ(storage[4], 0xAA) << "a 32-bit target stores four bytes";
        }
        EXPECT_EQ(got, c.expected) << "type " << int(c.type) << " line '" << c.line << "'";
    }
}

TEST(ConsoleInputStore, FloatingCharAndString) {
    Interpreter in;
    float f = 0;
    Variable fv = variable_of(TYPE_FLOAT, &f);
    ASSERT_TRUE(store_input_line(&in, &fv, "2.5e1xyz"));
    // Exact comparison works because 25 and -0.125 have exact binary forms.
    EXPECT_EQ(f, 25.0f);
    double d = 0;
    Variable dv = variable_of(TYPE_DOUBLE, &d);
    ASSERT_TRUE(store_input_line(&in, &dv, " -0.125"));
    EXPECT_EQ(d, -0.125);

    // The second element guards against a terminator being written after the single character.
    char c[2] = {'q', 'q'};
    Variable cv = variable_of(TYPE_CHAR, c);
    ASSERT_TRUE(store_input_line(&in, &cv, "xyz"));
    EXPECT_EQ(c[0], 'x');
    ASSERT_TRUE(store_input_line(&in, &cv, ""));
    EXPECT_EQ(c[0], '\0');
    EXPECT_EQ(c[1], 'q');

    char s[16];
    std::memset(s, '#', sizeof s);
    Variable sv = variable_of(TYPE_STRING, s, 11);
    ASSERT_TRUE(store_input_line(&in, &sv, "hello world, again"));
    EXPECT_STREQ(s, "hello worl");  // capacity 11 keeps ten characters
    EXPECT_EQ(s[11], '#');
    ASSERT_TRUE(store_input_line(&in, &sv, "hi"));
    EXPECT_STREQ(s, "hi");
}

TEST(ConsoleInputStore, TypesWithoutConversionFailWith14) {
    Interpreter in;
    uint32_t word = 0x55555555u;
    for (uint8_t type : {TYPE_FILE, TYPE_BFILE, TYPE_MEMORY, TYPE_POINTER, TYPE_USER_0,
                         TYPE_WINDOW, TYPE_SYSTEM_0, TYPE_LABEL_0, TYPE_ARRAY_0}) {
        // Without this reset, the code left by the previous type would satisfy the check even if
        // this call set none.
        in.error_code = ERR_NONE;
        Variable v = variable_of(type, &word);
        EXPECT_FALSE(store_input_line(&in, &v, "123")) << int(type);
        EXPECT_EQ(in.error_code, ERR_WRONG_TYPE) << int(type);
        EXPECT_EQ(word, 0x55555555u) << int(type);
    }
    in.error_code = ERR_NONE;
    // INT does have a conversion, so here the missing storage alone causes the refusal, reported
    // with the same code.
    Variable no_storage = variable_of(TYPE_INT, nullptr);
    EXPECT_FALSE(store_input_line(&in, &no_storage, "1"));
    EXPECT_EQ(in.error_code, ERR_WRONG_TYPE);
}

}  // namespace
