/*
 * Runs built-in functions through the interpreter's own decode and dispatch, then checks the
 * system variable that receives the result, its type, or the error code left behind. The fixture
 * turns a function code and argument text into a statement, and its helpers create the variables
 * those arguments name. Results share a few system variables, so a test must read one before the
 * next call overwrites it. Some tests also run the same calls as expressions, to show that both
 * routes agree. The random generator, the number reader, the date pictures and the clock are
 * tested directly, without a statement.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/interpreter.h"
#include "core/statement_codes.h"
#include "expressions/compiled.h"
#include "expressions/evaluator.h"
#include "expressions/conversions.h"
#include "functions/conversions.h"
#include "functions/function_args.h"
#include "functions/random.h"
#include "functions/strings.h"
#include "platform/platform.h"
#include "support/program.h"
#include "values/liveness.h"
#include "values/streams.h"
#include "values/symbols.h"

namespace {

// Runs one function line [code] with the argument text [args] on a fresh
// decode, as the run loop would.
struct FunctionTest : StatementTest {
    // Returns what dispatch returns, null when the function failed. The error code is cleared
    // after decoding, so what a test reads afterwards comes from the dispatch alone.
    Statement* call(int code, const std::string& args) {
        EXPECT_TRUE(decode(token(code, args))) << args;
        in.error_code = ERR_NONE;
        return dispatch(&in, st);
    }
    // Reads from base, the start of the buffer, because an index can leave data pointing further
    // in.
    std::string text() const { return reinterpret_cast<const char*>(in.system_string0->base); }
    int32_t integer() const { return load_value<int32_t>(in.system_int0->data); }

    Variable* string_variable(const char* name, const char* value) {
        Variable* v = create_variable(&in, name, TYPE_STRING, 1, nullptr);
        EXPECT_NE(v, nullptr);
        // The copy is not bounded, so the value and its terminator must fit the variable's
        // storage.
        std::strcpy(reinterpret_cast<char*>(v->data), value);
        return v;
    }
    // A MEMORY variable holding [address].
    Variable* memory_variable(const char* name, const void* address) {
        Variable* v = create_variable(&in, name, TYPE_MEMORY, 1, nullptr);
        EXPECT_NE(v, nullptr);
        // The variable stores a 32-bit word, so on a 64-bit host the low half of the address is
        // what remains.
        store_value<uint32_t>(v->data, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(address)));
        return v;
    }
};

TEST(RandomGenerator, FixedSequenceFromAKnownState) {
    uint32_t state = 0;
    // The first step from 0 leaves 2531011 in the state, and 2531011 / 65536 is 38 with a
    // remainder: the value is the state's upper part.
    EXPECT_EQ(random_next(&state), 38u);
    EXPECT_EQ(state, 2531011u);
    EXPECT_EQ(random_next(&state), 7719u);
    EXPECT_EQ(random_next(&state), 21238u);
    // Bits 16 to 30 only: the top bit of the state never shows.
    state = 0xFFFFFFFFu;
    EXPECT_LE(random_next(&state), 32767u);
}

TEST(RandomGenerator, SeedShiftsTheClockAndDropsOneValue) {
    uint32_t seeded = 0;
    random_seed(&seeded, 1000);
    // The clock value 1000 shifted right by one is 500. One draw is then thrown away, so the
    // expected state is the one after that draw.
    uint32_t expected = 500;
    random_next(&expected);
    EXPECT_EQ(seeded, expected);
    // After 2106 the clock is taken modulo 2^32 before the shift.
    random_seed(&seeded, (INT64_C(1) << 32) + 1000);
    EXPECT_EQ(seeded, expected);
}

TEST(RandomGenerator, InitialisationSeedsFromTheClock) {
    QuietInterpreter in;
    // The clock may tick during initialisation, so it is read on both sides and the state may
    // match either reading.
    int64_t before = platform::current_time();
    ASSERT_TRUE(in.initialize());
    int64_t after = platform::current_time();
    uint32_t first = 0, second = 0;
    random_seed(&first, before);
    random_seed(&second, after);
    EXPECT_TRUE(in.random_state == first || in.random_state == second);
}

TEST_F(FunctionTest, RandomOfTheRangeGivesTheDrawnValue) {
    in.random_state = 0;
    // A range of 32768 equals the number of possible draws, so the drawn value comes back
    // unscaled: 38, the first of the sequence from state 0.
    ASSERT_NE(call(CODE_RANDOM, "32768"), nullptr);
    EXPECT_EQ(st->result_type, TYPE_DOUBLE);
    EXPECT_EQ(load_value<double>(in.system_double0->data), 38.0);
    ASSERT_NE(call(CODE_RANDOM, "0"), nullptr);  // a value is still drawn
    EXPECT_EQ(load_value<double>(in.system_double0->data), 0.0);
    // This gives 21238, the third value of the sequence, because the call with range 0 used up the
    // second, 7719.
    ASSERT_NE(call(CODE_RANDOM, "32768"), nullptr);
    EXPECT_EQ(load_value<double>(in.system_double0->data), 21238.0);
}

// The one-number functions read their argument as fetch_arg reads it,
// whether it is a value passed by the expression, a name whose site holds
// its record, or any other name: the same value or failure with the caches
// off (every argument fetched) and on (the sites used from the second run
// on), for every type a name can have.
TEST_F(FunctionTest, MathArgumentsReadAsFetched) {
    store_value<int32_t>(create_variable(&in, "i", TYPE_INT, 1, nullptr)->data, -7);
    store_value<double>(create_variable(&in, "d", TYPE_DOUBLE, 1, nullptr)->data, 2.25);
    // The values sit where a wrong width or sign would show: 200 is negative as a signed char,
    // 65535 as a signed word, 4000000000 as a signed int, and -5000000000 does not fit 32 bits.
    create_variable(&in, "c", TYPE_CHAR, 1, nullptr)->data[0] = 200;
    store_value<float>(create_variable(&in, "f", TYPE_FLOAT, 1, nullptr)->data, 1.5f);
    store_value<uint16_t>(create_variable(&in, "w", TYPE_WORD, 1, nullptr)->data, 65535);
    store_value<uint32_t>(create_variable(&in, "u", TYPE_UINT, 1, nullptr)->data, 4000000000u);
    store_value<int64_t>(create_variable(&in, "big", TYPE_INT64, 1, nullptr)->data, -5000000000LL);
    Variable* arr = create_variable(&in, "arr[3]", TYPE_INT, 3, nullptr);
    ASSERT_NE(arr, nullptr);
    // Four bytes past the base is element 1 of an int array, so arr[1] is -2 while the other
    // elements are left as created.
    store_value<int32_t>(arr->base + 4, -2);
    string_variable("s", "ab");
    const int codes[] = {CODE_SIN, CODE_ABS, CODE_LOG, CODE_SIGN, CODE_SQRT};
    // The last entries are there for their failures or odd shapes: a string, a name never created,
    // two arguments and none.
    const char* arguments[] = {"2.5", "-3", "0", "i", "-i", "d", "c", "f", "w", "u", "big", "arr[1]", "arr",
                               "s", "nope", "i, 1", ""};
    struct Seen {
        uint8_t error;
        bool has_value;
        double number;
    };
    auto run = [&](CompiledExpression* ce) {
        // Cleared before each run, otherwise the failure of one pass would be read as the result
        // of the next.
        in.error_code = ERR_NONE;
        ResultValue v = evaluate_compiled(&in, ce);
        return Seen{in.error_code, v.has_value, v.number};
    };
    for (int code : codes) {
        for (const char* argument : arguments) {
            std::string text = token(code) + "(" + argument + ")";
            SCOPED_TRACE(std::to_string(code) + " " + argument);
            CompiledExpression* ce = compile_expression(text.c_str());
            ASSERT_NE(ce, nullptr);
            // The run without caches is the reference. The same compiled expression then runs
            // three times with caches on, so both the pass that may fill a site and the passes
            // that use it are compared.
            in.caches = false;
            Seen fetched = run(ce);
            in.caches = true;
            for (int pass = 0; pass < 3; ++pass) {
                Seen seen = run(ce);
                EXPECT_EQ(seen.error, fetched.error);
                EXPECT_EQ(seen.has_value, fetched.has_value);
                // NaN is not equal to itself, so two matching NaN results need a test of their
                // own.
                if (std::isnan(fetched.number)) {
                    EXPECT_TRUE(std::isnan(seen.number));
                } else {
                    EXPECT_EQ(seen.number, fetched.number);
                }
            }
            free_compiled(ce);
        }
    }
    // What the table compares: the values a fetch gives, and its failures.
    struct Expected {
        int code;
        const char* argument;
        double number;
        uint8_t error;
    } expected[] = {
        {CODE_ABS, "i", 7, 0},       {CODE_SIN, "i", std::sin(-7.0), 0}, {CODE_ABS, "c", 200, 0},
        {CODE_SIGN, "-i", 1, 0},     {CODE_ABS, "d", 2.25, 0},           {CODE_ABS, "arr[1]", 2, 0},
        {CODE_ABS, "u", 4e9, 0},     {CODE_ABS, "s", 0, ERR_NUMBER_REQUIRED},
        {CODE_ABS, "i, 1", 0, ERR_MALFORMED},
    };
    // Agreement alone would also hold if both routes were wrong in the same way, so these cases
    // pin actual values. The caches are still on here, left so by the loop above.
    for (const Expected& e : expected) {
        std::string text = token(e.code) + "(" + e.argument + ")";
        SCOPED_TRACE(e.argument);
        CompiledExpression* ce = compile_expression(text.c_str());
        ASSERT_NE(ce, nullptr);
        for (int pass = 0; pass < 2; ++pass) {
            Seen seen = run(ce);
            EXPECT_EQ(seen.error, e.error);
            // On a failure the code alone is compared, as the number has no meaning then.
            if (!e.error) {
                EXPECT_EQ(seen.number, e.number);
            }
        }
        free_compiled(ce);
    }
}

// An integer argument that an expression passes as a value reads as the
// same number written as a literal: truncated toward zero, then its low 32
// bits, its range errors alike.
TEST_F(FunctionTest, IntegerArgumentsPassedAsValuesReadAsLiterals) {
    // Positions count from 1. 4294967298 is 2^32 + 2, so its low 32 bits are 2 and the text starts
    // at "b"; -4294967295 becomes 1 the same way. 2147483649.5 is cut to 2147483649, negative as a
    // signed 32-bit number, hence the range error. The character code is reduced further: 321 is
    // 256 + 65, which gives "A".
    struct Case {
        int code;
        const char* args;
        const char* result;  // null: fails with [error]
        uint8_t error;
    } cases[] = {
        {CODE_MID, "\"abcdef\", 2.9, 1.5", "b", 0},
        {CODE_MID, "\"abcdef\", 4294967298, 2", "bc", 0},
        {CODE_MID, "\"abcdef\", -4294967295, 2", "ab", 0},
        {CODE_MID, "\"abcdef\", 5", "ef", 0},
        {CODE_MID, "\"abcdef\", 0, 2", nullptr, ERR_OUT_OF_RANGE},
        {CODE_MID, "\"abcdef\", 2, -1", nullptr, ERR_OUT_OF_RANGE},
        {CODE_MID, "\"abcdef\", 2147483649.5, 2", nullptr, ERR_OUT_OF_RANGE},
        {CODE_LEFT, "\"abcdef\", 2147483648", nullptr, ERR_OUT_OF_RANGE},
        {CODE_RIGHT, "\"abcdef\", 4294967297", "f", 0},
        {CODE_CHAR_FROM_CODE, "321", "A", 0},
        {CODE_CHAR_FROM_CODE, "65.9", "A", 0},
        {CODE_SPACES, "3", "   ", 0},
        {CODE_MID, "\"abcdef\", \"2\", 1", nullptr, ERR_NUMBER_REQUIRED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        // The returned statement is ignored because some cases are meant to fail; the error code
        // decides.
        call(c.code, c.args);
        EXPECT_EQ(in.error_code, c.error) << "as a line";
        if (c.result) {
            EXPECT_EQ(text(), c.result) << "as a line";
        }
        // The same call now goes through the expression evaluator, which passes its arguments as
        // values and must give the same text or the same error.
        std::string expression = token(c.code) + "(" + c.args + ")";
        in.error_code = ERR_NONE;
        ResultValue v = evaluate_expression(&in, expression.c_str());
        EXPECT_EQ(in.error_code, c.error) << "in an expression";
        EXPECT_EQ(v.has_value, c.result != nullptr);
        if (c.result) {
            EXPECT_EQ(text(), c.result) << "in an expression";
        }
    }
}

// A leading 0 or - is a flag and adds no width: "0###" prints 5 as "005", three wide, and "-###|"
// prints "5  |", aligned left. Given together, as in "-0##.#|", the left alignment wins and no
// zeros appear.
TEST_F(FunctionTest, FormatPictures) {
    struct Case {
        const char* args;
        const char* expected;
    };
    // Without decimals a number is truncated, so 2.7 prints as 2; with decimals it is rounded, so
    // 12345.678 in "###.#" ends in .7. Rounding comes before grouping: 999999.96 grows to
    // 1,000,000.0 with its separators right. A number wider than its field is printed whole, and
    // arguments beyond the last field are ignored.
    const Case cases[] = {
        {"\"###\", 5", "  5"},
        {"\"0###\", 5", "005"},
        {"\"-###|\", 5", "5  |"},
        {"\"#,###,###\", 1234567", "1,234,567"},
        {"\"##.##\", 3.14159", " 3.14"},
        {"\"0##.##\", 3.14159", "03.14"},
        {"\"###\", 2.7", "  2"},
        {"\"Total: &, ####.## EUR\", \"net\", 1234.5", "Total: net 1,234.50 EUR"},
        {"\"##\", 5, 6", " 5"},
        {"\"###.#\", 12345.678", "12345.7"},
        {"\"-0##.#|\", 2.71", "2.7 |"},
        {"\",##########\", 1234567", "   1,234,567"},
        {"\",###\", -1234", "-1,234"},
        {"\",#.#\", 999999.96", "1,000,000.0"},
        {"\",#\", 123", "123"},
        {"\"&/&\", \"a\", \"\"", "a/"}, {"\"&-&\", \"a\", \"b\"", "ab"},
        {"\"[#]\", 4294967296", "[4294967296]"},
        {"\"#\", -2147483648", "-2147483648"},
        {"\"0#####\", 4294967296", "4294967296"},
        {"\"literal only\", 1", "literal only"},
        {"\"# #\", 1.5, 2.5", "1 2"},
    };
    for (const Case& c : cases) {
        // Stops the test on a failure, since the text would still be that of the previous case.
        ASSERT_NE(call(CODE_FORMAT, c.args), nullptr) << c.args << " error " << int(in.error_code);
        EXPECT_EQ(text(), c.expected) << c.args;
        EXPECT_EQ(st->result_type, TYPE_STRING);
    }
}

TEST_F(FunctionTest, FormatOfSixtyFourBitValues) {
    Variable* i64 = create_variable(&in, "i64", TYPE_INT64, 1, nullptr);
    Variable* u64 = create_variable(&in, "u64", TYPE_UINT64, 1, nullptr);
    Variable* u = create_variable(&in, "u", TYPE_UINT, 1, nullptr);
    store_value<int64_t>(i64->data, -5);
    store_value<uint64_t>(u64->data, UINT64_MAX);
    store_value<uint32_t>(u->data, 0x80000000u);
    // The sign takes one place of the width, giving " -5". The largest unsigned value is printed
    // to its last digit, which a double could not hold, and 0x80000000 must not be read as
    // negative.
    ASSERT_NE(call(CODE_FORMAT, "\"### ## ,#\", i64, u64, u"), nullptr);
    EXPECT_EQ(text(), " -5 18446744073709551615 2,147,483,648");
}

TEST_F(FunctionTest, FormatFailureLeavesTheResultAndTheLastCode) {
    // Leaves " 7" in SYSTEM_STRING0, the space standing where a sign would go, so that the failing
    // call below has something to preserve.
    ASSERT_NE(call(CODE_STR, "7"), nullptr);
    // The text "a" meets a number field and the 5 meets a text field. Formatting goes on after the
    // first error, so the second code replaces it.
    EXPECT_EQ(call(CODE_FORMAT, "\"# & x\", \"a\", 5"), nullptr);
    EXPECT_EQ(in.error_code, ERR_WRONG_TYPE);  // 19 first, then 14
    EXPECT_EQ(text(), " 7");
}

TEST_F(FunctionTest, StrIsBoundedWhateverThePrecision) {
    // Digits asked for far beyond the result's bound: the text must stop at STRING_RESULT_MAX
    // characters instead of running past the buffer.
    in.decimal_precision = 2000000000;
    ASSERT_NE(call(CODE_STR, "0.5"), nullptr);
    EXPECT_EQ(std::strlen(text().c_str()), STRING_RESULT_MAX);
    EXPECT_EQ(text().substr(0, 5), " 0.50");
}

// A string argument that lives in SYSTEM_STRING0 is kept while the next
// argument's expression overwrites SYSTEM_STRING0.
TEST_F(FunctionTest, StringArgumentsSurviveLaterExpressions) {
    // The joined text is "xabc" and "bc" is found at position 3. Had the first argument been lost
    // to the second, "bc" would be searched in itself and the answer would be 1.
    ASSERT_NE(call(CODE_FIND, "\"xa\" + \"bc\", \"b\" + \"c\""), nullptr);
    EXPECT_EQ(integer(), 3);
    ASSERT_NE(call(CODE_MID, "\"ab\" + \"cd\", 1 + 1, 4 - 2"), nullptr);
    EXPECT_EQ(text(), "bc");
    ASSERT_NE(call(CODE_LEFT, "\"ab\" + \"cd\", 1 + 2"), nullptr);
    EXPECT_EQ(text(), "abc");
    // The picture and the first text must both outlive the evaluation of the arguments after them.
    ASSERT_NE(call(CODE_FORMAT, "\"&/&\" + \"\", \"x\" + \"y\", \"z\" + \"w\""), nullptr);
    EXPECT_EQ(text(), "xy/zw");
    ASSERT_NE(call(CODE_CONCAT, "\"a\" + \"b\", \"c\" + \"d\""), nullptr);
    EXPECT_EQ(text(), "abcd");
}

TEST_F(FunctionTest, ResultTakenFromSystemStringItself) {
    std::strcpy(reinterpret_cast<char*>(in.system_string0->base), "0123456789");
    // Source and destination are the same buffer, so the result has to be moved over text it
    // overlaps. Position 4 is the character '3'.
    ASSERT_NE(call(CODE_MID, "SYSTEM_STRING0, 4, 5"), nullptr);
    EXPECT_EQ(text(), "34567");
    ASSERT_NE(call(CODE_RIGHT, "SYSTEM_STRING0, 2"), nullptr);
    EXPECT_EQ(text(), "67");
    ASSERT_NE(call(CODE_UPPER, "SYSTEM_STRING0"), nullptr);
    EXPECT_EQ(text(), "67");
    // A view left by an index does not shrink the next result.
    ASSERT_NE(resolve_name(&in, "SYSTEM_STRING0[65000]", nullptr, false), nullptr);
    ASSERT_NE(call(CODE_SPACES, "2000"), nullptr);
    EXPECT_EQ(text().size(), 2000u);
    ASSERT_NE(resolve_name(&in, "SYSTEM_STRING0[65000]", nullptr, false), nullptr);
    ASSERT_NE(call(CODE_CONCAT, "\"a\", \"b\""), nullptr);
    EXPECT_EQ(in.system_string0->data, in.system_string0->base);
    EXPECT_EQ(text(), "ab");
}

TEST_F(FunctionTest, MemoryBlocksReadAsTextWithinTheirRecordedSize) {
    unsigned char* block = block_allocate(&in.blocks, 5);
    ASSERT_NE(block, nullptr);
    // No zero byte within the recorded size, and bytes beyond it up to the
    // allocation: the text still ends at the size.
    std::memset(block, 'm', 16);
    std::memcpy(block, "abcde", 5);
    memory_variable("blk", block);
    ASSERT_NE(call(CODE_SIZE_OF, "blk"), nullptr);
    EXPECT_EQ(integer(), 5);
    ASSERT_NE(call(CODE_MID, "blk, 2"), nullptr);
    EXPECT_EQ(text(), "bcde");
    // 'e' is the block's last byte and 'm' the first one past it; a match would mean the search
    // had read beyond the recorded size.
    ASSERT_NE(call(CODE_FIND, "blk, \"em\""), nullptr);
    EXPECT_EQ(integer(), 0);
    ASSERT_NE(call(CODE_CONCAT, "blk, blk"), nullptr);
    EXPECT_EQ(text(), "abcdeabcde");
    ASSERT_NE(call(CODE_VAL, "blk"), nullptr);
    // A zero byte inside the block ends the text there.
    block[2] = 0;
    ASSERT_NE(call(CODE_UPPER, "blk"), nullptr);
    EXPECT_EQ(text(), "AB");
    ASSERT_NE(call(CODE_SIZE_OF, "blk"), nullptr);
    EXPECT_EQ(integer(), 5);  // the recorded size, not the text

    // Overwriting stops at the text's end inside the block.
    block[2] = 'c';
    // Position 4 leaves two characters before the block's end, so X and Y are written and Z is
    // dropped, although ten were allowed.
    ASSERT_NE(call(CODE_OVERWRITE, "blk, 4, 10, \"XYZ\""), nullptr);
    // Six bytes are compared to include the one after the block's recorded end, which must still
    // be 'm'.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(block), 6), "abcXYm");
}

TEST_F(FunctionTest, MemoryWordThatIsNoLiveBlockIsNeverRead) {
    unsigned char* block = block_allocate(&in.blocks, 8);
    ASSERT_NE(block, nullptr);
    std::memcpy(block, "live", 5);
    memory_variable("inside", block + 1);  // not the start of a block
    static char not_a_block[] = "outside";
    memory_variable("outside", not_a_block);
    memory_variable("zero", nullptr);
    // Each of these reads as an empty text of size 0, and overwriting it succeeds without writing
    // anywhere. The two checks after the loop confirm that the memory pointed at is unchanged.
    for (const char* name : {"inside", "outside", "zero"}) {
        ASSERT_NE(call(CODE_CONCAT, std::string("\"<\", ") + name + ", \">\""), nullptr) << name;
        EXPECT_EQ(text(), "<>") << name;
        ASSERT_NE(call(CODE_SIZE_OF, name), nullptr);
        EXPECT_EQ(integer(), 0) << name;
        ASSERT_NE(call(CODE_OVERWRITE, std::string(name) + ", 1, 3, \"XYZ\""), nullptr);
    }
    EXPECT_STREQ(not_a_block, "outside");
    EXPECT_STREQ(reinterpret_cast<char*>(block), "live");
    // A freed block is no longer read either.
    memory_variable("freed", block);
    // The variable keeps the old address after the block is freed, so the word must be checked
    // against the live blocks at the time of use.
    ASSERT_TRUE(block_free(&in.blocks, block));
    ASSERT_NE(call(CODE_CONCAT, "\"<\", freed, \">\""), nullptr);
    EXPECT_EQ(text(), "<>");
}

TEST_F(FunctionTest, OverwriteRefusesAConstant) {
    Variable* v = string_variable("fixed", "HELLO");
    // Set after the value is stored, so the text is in place before the variable becomes constant.
    v->read_only = 1;
    EXPECT_EQ(call(CODE_OVERWRITE, "fixed, 1, 1, \"J\""), nullptr);
    EXPECT_EQ(in.error_code, ERR_READ_ONLY);
    EXPECT_STREQ(reinterpret_cast<char*>(v->data), "HELLO");
}

TEST_F(FunctionTest, OverwriteOfAnArrayElementWritesTheFetchedElement) {
    Variable* names = create_variable(&in, "names[3]", TYPE_STRING, 1, nullptr);
    ASSERT_NE(names, nullptr);
    std::strcpy(reinterpret_cast<char*>(names->base), "first");
    // String elements lie 255 bytes apart, so this is names[1].
    std::strcpy(reinterpret_cast<char*>(names->base + 255), "second");
    // The source selects another element of the same array after the target.
    ASSERT_NE(call(CODE_OVERWRITE, "names[1], 1, 3, names[0]"), nullptr);
    EXPECT_STREQ(reinterpret_cast<char*>(names->base + 255), "firond");
    EXPECT_STREQ(reinterpret_cast<char*>(names->base), "first");
}

TEST_F(FunctionTest, SizeOfAnOpenFileAndARecord) {
    FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    std::fputs("0123456789", f);
    // Written out so that the ten bytes count in the file's size and do not wait in the stream's
    // buffer.
    std::fflush(f);
    Variable* file = create_variable(&in, "f", TYPE_FILE, 1, nullptr);
    store_value<FILE*>(file->data, f);
    // A stream the engine did not open itself is no open file.
    EXPECT_EQ(call(CODE_SIZE_OF, "f"), nullptr);
    EXPECT_EQ(in.error_code, ERR_FILE_NOT_OPEN);
    // Registers the stream with the interpreter; the same variable that failed above now gives a
    // size.
    OpenStream* open = stream_add(&in, f, file, false);
    ASSERT_NE(open, nullptr);
    ASSERT_NE(call(CODE_SIZE_OF, "f"), nullptr);
    EXPECT_EQ(integer(), 10);
    EXPECT_TRUE(stream_close(&in, open));
    EXPECT_EQ(call(CODE_SIZE_OF, "f"), nullptr);  // the word now names a closed stream
    EXPECT_EQ(in.error_code, ERR_FILE_NOT_OPEN);
}

TEST_F(FunctionTest, PointerQuestionsGoThroughTheDesignation) {
    Variable* d = create_variable(&in, "d", TYPE_DOUBLE, 1, nullptr);
    Variable* p = create_variable(&in, "p", TYPE_POINTER, 1, nullptr);
    ASSERT_NE(call(CODE_POINTER_TARGET_TYPE, "p"), nullptr);
    EXPECT_EQ(integer(), -1);
    p->target = d;  // set behind the designation's back: designates nothing
    ASSERT_NE(call(CODE_POINTER_TARGET_TYPE, "p"), nullptr);
    EXPECT_EQ(integer(), -1);
    // Pointing through designate() is what makes the target count, unlike the bare assignment
    // above.
    designate(p, d);
    ASSERT_NE(call(CODE_POINTER_TARGET_TYPE, "p"), nullptr);
    EXPECT_EQ(integer(), TYPE_DOUBLE);
    ASSERT_NE(call(CODE_IS_INDEXED, "p"), nullptr);
    EXPECT_EQ(integer(), 0);
}

TEST(CConversion, ReadsTheWindowsDecimalFormWithinItsLength) {
    // The leading space is skipped and reading stops at the first character that cannot belong to
    // the number.
    EXPECT_EQ(read_c_double(" 12.5abc", 8), 12.5);
    // The letter d introduces an exponent just as e does: -1.5 times 100.
    EXPECT_EQ(read_c_double("-1.5d2", 6), -150.0);
    EXPECT_EQ(read_c_double("1e5", 2), 1.0);  // the exponent lies past the length
    EXPECT_EQ(read_c_double("123", 2), 12.0);
    // Names of infinities and hexadecimal digits are not read: the first gives 0 for want of
    // digits, the second stops after its leading 0.
    EXPECT_EQ(read_c_double("inf", 3), 0.0);
    EXPECT_EQ(read_c_double("0x10", 4), 0.0);
    // An exponent letter without digits is left out, and the number before it stands.
    EXPECT_EQ(read_c_double("1e", 2), 1.0);
    // The digits alone mean 1e-401, too small for a double, and 1e401 is too large for one. The
    // result 1 needs the exponent combined with the position of the point before converting.
    std::string zeros = "0." + std::string(400, '0') + "1e401";
    EXPECT_EQ(read_c_double(zeros.c_str(), zeros.size()), 1.0);
}

#if !defined(_WIN32)
// The Linux date picture language, against the Windows formatter's rules.
TEST(DatePicture, EveryElement) {
    // The two dates contrast one-digit and two-digit days and months, so leading zeros show.
    // Weekdays count from Sunday as 0, which makes Monday 1 and Thursday 4.
    const platform::CalendarTime monday{2005, 3, 7, 1, 0, 0, 0};
    const platform::CalendarTime thursday{2009, 12, 31, 4, 23, 59, 59};
    struct Case {
        const char* picture;
        const char* first;
        const char* second;
    };
    // Runs longer than the longest form act like it: "ddddd" as "dddd", "yyyyy" as "yyyy". Inside
    // quotes a doubled quote gives one quote, outside them an empty pair gives nothing, and an
    // unclosed quote runs to the end. Time letters are copied as they stand.
    const Case cases[] = {
        {"d", "7", "31"},
        {"dd", "07", "31"},
        {"ddd", "Mon", "Thu"},
        {"dddd", "Monday", "Thursday"},
        {"ddddd", "Monday", "Thursday"},
        {"M", "3", "12"},
        {"MM", "03", "12"},
        {"MMM", "Mar", "Dec"},
        {"MMMM", "March", "December"},
        {"y", "5", "9"},
        {"yy", "05", "09"},
        {"yyy", "2005", "2009"},
        {"yyyy", "2005", "2009"},
        {"yyyyy", "2005", "2009"},
        {"g", "A.D.", "A.D."},
        {"gg", "A.D.", "A.D."},
        {"'dd MM'", "dd MM", "dd MM"},
        {"'it''s' d", "it's 7", "it's 31"},
        {"a''b", "ab", "ab"},
        {"'unclosed d", "unclosed d", "unclosed d"},
        {"hh:mm:ss tt", "hh:mm:ss tt", "hh:mm:ss tt"},
        {"dd.MM.yyyy", "07.03.2005", "31.12.2009"},
        {"dddd, MMMM d, yyyy gg", "Monday, March 7, 2005 A.D.", "Thursday, December 31, 2009 A.D."},
        {"ddd',' MMM dd yy", "Mon, Mar 07 05", "Thu, Dec 31 09"},
        {"", "", ""},
    };
    char out[256];
    for (const Case& c : cases) {
        // The returned length does not count the terminator.
        EXPECT_EQ(platform::format_calendar_date(out, sizeof out, c.picture, monday), std::strlen(c.first));
        EXPECT_STREQ(out, c.first) << c.picture;
        platform::format_calendar_date(out, sizeof out, c.picture, thursday);
        EXPECT_STREQ(out, c.second) << c.picture;
    }
}

TEST(DatePicture, ResultLongerThanTheBufferGivesNothing) {
    const platform::CalendarTime day{2005, 3, 7, 1, 0, 0, 0};
    char out[256];
    // 255 characters and the terminator fill the 256 bytes exactly; one more character is refused
    // whole, not cut.
    std::string fits(255, 'x');
    EXPECT_EQ(platform::format_calendar_date(out, sizeof out, fits.c_str(), day), 255u);
    std::string over(256, 'x');
    // Filled with another character so that the empty text below proves the terminator was written
    // by the call.
    std::memset(out, '?', sizeof out);
    EXPECT_EQ(platform::format_calendar_date(out, sizeof out, over.c_str(), day), 0u);
    EXPECT_STREQ(out, "");
    std::string names;
    for (int i = 0; i < 30; ++i) names += "dddd ";  // 30 x "Monday " = 210
    EXPECT_EQ(platform::format_calendar_date(out, sizeof out, names.c_str(), day), 210u);
    // Doubled, the picture would give 420 characters. The limit applies to the expanded text,
    // which is longer than the picture itself.
    names += names;
    EXPECT_EQ(platform::format_calendar_date(out, sizeof out, names.c_str(), day), 0u);
    EXPECT_STREQ(out, "");
}
#endif

TEST(Clock, SixtyFourBitsAndALocalCalendar) {
    int64_t now = platform::current_time();
    // This moment lies in November 2023, so the year check below holds in any time zone on a host
    // whose clock is set.
    EXPECT_GT(now, INT64_C(1700000000));
    platform::CalendarTime local;
    ASSERT_TRUE(platform::current_local_time(&local));
    EXPECT_GE(local.year, 2023);
    EXPECT_GE(local.month, 1);
    EXPECT_LE(local.month, 12);
    EXPECT_GE(local.weekday, 0);
    EXPECT_LE(local.weekday, 6);
    EXPECT_LE(local.hour, 23);
}

}  // namespace
