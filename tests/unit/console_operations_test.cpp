// The console operations run on decoded statements of a real interpreter,
// with standard output captured.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/interpreter.h"
#include "statements/console.h"
#include "support/program.h"
#include "values/symbols.h"

namespace {

struct ConsoleOperations : StatementTest {
    // Decodes the statement of [code] with argument text [text].
    void decode(int code, const std::string& text) { ASSERT_TRUE(StatementTest::decode(token(code, text))) << text; }

    // Runs [op] on the statement of [code] and [text]; returns what it printed.
    std::string run(Operation op, int code, const std::string& text, bool* ok = nullptr) {
        decode(code, text);
        testing::internal::CaptureStdout();
        Statement* result = op(&in, st);
        std::fflush(stdout);
        std::string out = testing::internal::GetCapturedStdout();
        if (ok) *ok = result != nullptr;
        return out;
    }
};

TEST_F(ConsoleOperations, PrintLines) {
    struct Case {
        const char* args;
        const char* expected;
    } cases[] = {
        {"5,\"x\",2.5", "5 x 2.50\n"},
        {"3.0", "3 \n"},
        {"3.25,\"|\"", " 3.25|\n"},
        {"0-0.5", " -0.50\n"},
        {"", "\n"},                 // no arguments: an empty line
        {"\"a\",", "a"},            // trailing empty argument: no newline
        {",", ""},                  // all empty: nothing at all
        {"\"a\",,\"b\"", "ab\n"},   // empty in the middle: skipped, no separator
        {"1,2,3", "1 2 3 \n"},
        {"0xFFFFFFFF", "-1 \n"},
        {"4294967296", "4294967296 \n"},
    };
    for (const Case& c : cases) {
        bool ok = false;
        EXPECT_EQ(run(op_print, 0, c.args, &ok), c.expected) << c.args;
        EXPECT_TRUE(ok) << c.args << " error " << int(in.error_code);
    }
}

TEST_F(ConsoleOperations, PrintFailureWritesNothing) {
    bool ok = true;
    EXPECT_EQ(run(op_print, 0, "\"before\",no_such_name", &ok), "");
    EXPECT_FALSE(ok);
    EXPECT_NE(in.error_code, ERR_NONE);
    EXPECT_EQ(in.output_used, 0u);
}

TEST_F(ConsoleOperations, DecimalsSetThePrecisionOfFractionalValues) {
    bool ok = false;
    run(op_set_decimals, 37, "4", &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(in.decimal_precision, 4);
    EXPECT_EQ(run(op_print, 0, "2.5"), " 2.5000\n");
    run(op_set_decimals, 37, "0-1", &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(in.decimal_precision, -1);
    EXPECT_EQ(run(op_print, 0, "2.5"), " 2.500000\n");
    run(op_set_decimals, 37, "\"x\"", &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(in.error_code, ERR_NUMBER_REQUIRED);
    EXPECT_EQ(in.decimal_precision, -1);
}

// Code 200 runs this: it prints a line of its own, as a subroutine called
// from inside an argument would, and yields the string "v".
Statement* printing_function(Interpreter* in, Statement* st) {
    Statement* inner = new_statement(in);
    std::string text = token(0, "\"inner\",7");
    std::vector<char> line(text.begin(), text.end());
    line.push_back(0);
    bool ok = inner && decode_statement(in, inner, line.data()) && op_print(in, inner);
    free_statement(inner);
    if (!ok) return nullptr;
    std::strcpy(reinterpret_cast<char*>(in->system_string0->data), "v");
    st->result_type = TYPE_STRING;
    return st;
}

TEST_F(ConsoleOperations, NestedPrintKeepsTheOuterLineWhole) {
    in.handlers[200] = printing_function;
    bool ok = false;
    std::string call = token(200);
    EXPECT_EQ(run(op_print, 0, "\"outer \"," + call + ",\" end\"", &ok), "inner7 \nouter v end\n");
    EXPECT_TRUE(ok) << int(in.error_code);
    EXPECT_EQ(in.output_used, 0u);
}

TEST_F(ConsoleOperations, LongLinesAreCutAtTheScratchBuffer) {
    char* text = reinterpret_cast<char*>(in.system_string0->data);
    std::memset(text, 'x', 65535);
    text[65535] = '\0';
    std::string out = run(op_print, 0, "SYSTEM_STRING0,SYSTEM_STRING0,\"tail\"");
    ASSERT_EQ(out.size(), OUTPUT_SCRATCH_SIZE - 1);  // the text, its newline; the terminator fits
    EXPECT_EQ(out.back(), '\n');
    EXPECT_EQ(out.find_first_not_of('x'), out.size() - 1);
    // Without the newline the cut is the same.
    out = run(op_print, 0, "SYSTEM_STRING0,SYSTEM_STRING0,");
    EXPECT_EQ(out.size(), OUTPUT_SCRATCH_SIZE - 2);
}

TEST_F(ConsoleOperations, FileOutputAlwaysEndsTheLine) {
    Variable* file = create_variable(&in, "F", TYPE_FILE, 1, nullptr);
    ASSERT_NE(file, nullptr);
    FILE* stream = std::tmpfile();
    ASSERT_NE(stream, nullptr);
    void* handle = stream;
    std::memcpy(file->data, &handle, sizeof handle);
    // Only a stream of the engine's own table is written to; teardown closes it.
    ASSERT_NE(stream_add(&in, stream, file, false), nullptr);
    decode(0, "F,\"a\",1,");
    testing::internal::CaptureStdout();
    Statement* result = print_line(&in, st, st->arg_count, PrintTo::FILE);
    std::fflush(stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    ASSERT_NE(result, nullptr) << int(in.error_code);
    std::rewind(stream);
    char buffer[32] = {};
    size_t n = std::fread(buffer, 1, sizeof buffer - 1, stream);
    EXPECT_EQ(std::string(buffer, n), "a1 \n");
}

TEST_F(ConsoleOperations, ArgumentCountsAndFetchFailures) {
    struct Case {
        Operation op;
        int code;
        const char* args;
        uint8_t error;
    } cases[] = {
        {op_input, 1, "", ERR_ARGUMENT_COUNT},
        {op_input, 1, "\"prompt only\"", ERR_ARGUMENT_COUNT},
        {op_read_key, 39, "1,2", ERR_MALFORMED},
        {op_read_key, 39, "\"x\"", ERR_NUMBER_REQUIRED},
        {op_key_state, 178, "", ERR_ARGUMENT_COUNT},
        {op_key_state, 178, "1,2", ERR_ARGUMENT_COUNT},
        {op_key_state, 178, "\"x\"", ERR_NUMBER_REQUIRED},
        {op_clear_screen, 86, "1", ERR_ARGUMENT_COUNT},
        {op_set_cursor, 27, "1", ERR_ARGUMENT_COUNT},
        {op_set_cursor, 27, "1,2,3", ERR_ARGUMENT_COUNT},
        {op_set_cursor, 27, "1,\"x\"", ERR_NUMBER_REQUIRED},
        {op_set_color, 88, "", ERR_ARGUMENT_COUNT},
        {op_set_color, 88, "1,2,3", ERR_ARGUMENT_COUNT},
        {op_set_color, 88, "\"x\",1", ERR_NUMBER_REQUIRED},
        {op_set_color, 88, "1,\"x\"", ERR_NUMBER_REQUIRED},
        {op_set_decimals, 37, "", ERR_ARGUMENT_COUNT},
        {op_set_decimals, 37, "1,2", ERR_ARGUMENT_COUNT},
    };
    for (const Case& c : cases) {
        bool ok = true;
        EXPECT_EQ(run(c.op, c.code, c.args, &ok), "") << c.code << " " << c.args;
        EXPECT_FALSE(ok) << c.code << " " << c.args;
        EXPECT_EQ(in.error_code, c.error) << c.code << " " << c.args;
    }
}

TEST_F(ConsoleOperations, InputPromptStaysPrintedWhenTheTargetIsUnknown) {
    bool ok = true;
    EXPECT_EQ(run(op_input, 1, "\"Name? \",no_such_name", &ok), "Name? ");
    EXPECT_FALSE(ok);
    EXPECT_EQ(in.error_code, ERR_UNKNOWN_NAME);
    EXPECT_EQ(st->arg_count, 2);
    EXPECT_EQ(st->result_type, NO_RESULT);
}

TEST_F(ConsoleOperations, KeysWithoutAConsoleGiveNothing) {
    // The unit tests read no console: no key is pending and none is down.
    std::strcpy(reinterpret_cast<char*>(in.system_string0->data), "old");
    for (const char* args : {"", "1", "0"}) {
        bool ok = false;
        run(op_read_key, 39, args, &ok);
        ASSERT_TRUE(ok) << args;
        EXPECT_EQ(st->result_type, TYPE_STRING);
        EXPECT_STREQ(reinterpret_cast<char*>(in.system_string0->data), "") << args;
    }
    // A one-character view an earlier index left on SYSTEM_STRING0 does not
    // take the key: the result is the whole string.
    Variable* s0 = in.system_string0;
    std::strcpy(reinterpret_cast<char*>(s0->base), "old");
    s0->data = s0->base + 2;
    s0->view = 1;
    run(op_read_key, 39, "", nullptr);
    EXPECT_EQ(s0->data, s0->base);
    EXPECT_STREQ(reinterpret_cast<char*>(s0->base), "");
    int32_t state = 12345;
    std::memcpy(in.system_int0->data, &state, sizeof state);
    bool ok = false;
    run(op_key_state, 178, "37", &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(st->result_type, TYPE_INT);
    std::memcpy(&state, in.system_int0->data, sizeof state);
    EXPECT_EQ(state, 0);
}

}  // namespace
