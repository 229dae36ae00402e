#include "expressions/arguments.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/caches.h"
#include "core/interpreter.h"
#include "expressions/conversions.h"
#include "support/program.h"
#include "values/symbols.h"

namespace {

// A statement holding one argument of each form, decoded from a print line.
struct Fetch : ::testing::Test {
    QuietInterpreter in;
    std::string line;
    ArgValue v;

    void SetUp() override {
        ASSERT_TRUE(in.initialize());
        make("ch", TYPE_CHAR)->data[0] = 200;
        store_value<uint32_t>(make("u", TYPE_UINT)->data, 4000000000u);
        store_value<double>(make("d", TYPE_DOUBLE)->data, -2.75);
        store_value<int64_t>(make("l", TYPE_INT64)->data, -5000000000LL);
        store_value<uint16_t>(make("w", TYPE_WORD)->data, 65535);
        std::strcpy(reinterpret_cast<char*>(make("s1", TYPE_STRING)->data), "ab");
        std::strcpy(reinterpret_cast<char*>(make("s2", TYPE_STRING)->data), "cd");
        // A live block of the table, and a word that is none: never read.
        unsigned char* block = block_allocate(&in.blocks, 10);
        ASSERT_NE(block, nullptr);
        std::memcpy(block, "block text", 10);
        store_value<uint32_t>(make("mem", TYPE_MEMORY)->data,
                              static_cast<uint32_t>(reinterpret_cast<uintptr_t>(block)));
        static char not_a_block[] = "not a block";
        store_value<uint32_t>(make("loose", TYPE_MEMORY)->data,
                              static_cast<uint32_t>(reinterpret_cast<uintptr_t>(not_a_block)));
        ASSERT_NE(create_variable(&in, "lbl", TYPE_LABEL_0, 0, nullptr), nullptr);
    }
    Variable* make(const char* name, uint8_t type) {
        Variable* v = create_variable(&in, name, type, 1, nullptr);
        EXPECT_NE(v, nullptr) << name;
        return v;
    }
    // Decodes a print line with [args] and fetches argument 0 in [mode].
    ArgValue* fetch(const std::string& args, int mode, int index = 0) {
        line = "\xFF\xE0\xE0 " + args;
        in.error_code = ERR_NONE;
        EXPECT_TRUE(decode_statement(&in, in.statement, line.data())) << args;
        in.error_code = ERR_NONE;
        return fetch_arg(&in, &v, in.statement, index, mode);
    }
};

TEST_F(Fetch, LiteralsNamesAndExpressionsInEveryRepresentation) {
    struct Case {
        const char* text;
        int mode;
        uint8_t type;
        int32_t int_value;
        double double_value;
        int64_t int64_value;
    } cases[] = {
        {"3.7", FETCH_NUMBER, TYPE_FLOAT, 3, 3.7, 3},
        {"-3.7", FETCH_NUMBER, TYPE_DOUBLE, -3, -3.7, -3},
        {"0x1F", FETCH_NUMBER, TYPE_INT, 31, 31, 31},
        {"0xFFFFFFFF", FETCH_NUMBER, TYPE_INT, -1, -1, 4294967295LL},
        {"3000000000", FETCH_NUMBER, TYPE_INT64, -1294967296, 3000000000.0, 3000000000LL},
        {"12", TYPE_INT, TYPE_INT, 12, 12, 12},
        {"12", FETCH_WINDOW, TYPE_WINDOW, 12, 12, 12},
        {"ch", FETCH_NUMBER, TYPE_CHAR, 200, 200, 200},
        {"u", FETCH_NUMBER, TYPE_UINT, -294967296, 4000000000.0, 4000000000LL},
        {"d", FETCH_NUMBER, TYPE_DOUBLE, -2, -2.75, -2},
        {"l", FETCH_NUMBER, TYPE_INT64, -705032704, -5000000000.0, -5000000000LL},
        {"w", FETCH_NUMBER, TYPE_WORD, 65535, 65535, 65535},
        {"ch + 0", FETCH_NUMBER, TYPE_DOUBLE, -56, -56, -56},
        {"  7", TYPE_INT, TYPE_INT, 7, 7, 7},
    };
    for (const Case& c : cases) {
        ASSERT_NE(fetch(c.text, c.mode), nullptr) << c.text << " error " << int(in.error_code);
        EXPECT_EQ(v.type, c.type) << c.text;
        EXPECT_EQ(v.int_value, c.int_value) << c.text;
        EXPECT_DOUBLE_EQ(v.double_value, c.double_value) << c.text;
        EXPECT_EQ(v.int64_value, c.int64_value) << c.text;
    }
    ASSERT_NE(fetch("12", FETCH_WINDOW), nullptr);
    EXPECT_EQ(v.raw, 12u);
    ASSERT_NE(fetch("ch", FETCH_ANY), nullptr);
    EXPECT_EQ(v.char_value, 200);
    EXPECT_EQ(v.variable, resolve_name(&in, "ch", nullptr, false));
    EXPECT_EQ(v.data, v.variable->data);
}

TEST_F(Fetch, StringsFromLiteralsVariablesExpressionsAndBlocks) {
    struct Case {
        const char* text;
        const char* expected;
    } cases[] = {
        {"\"plain\"", "plain"},
        {"\"say \"hi\" now\"", "say \"hi\" now"},
        {"  \"after blanks\"", "after blanks"},
        {"\"\"", ""},
        {"s1", "ab"},
        {"  s1", "ab"},
        {"s1 + s2", "abcd"},
        {"mem", "block text"},
        {"loose", ""},
    };
    for (const Case& c : cases) {
        ASSERT_NE(fetch(c.text, TYPE_STRING), nullptr) << c.text << " error " << int(in.error_code);
        EXPECT_EQ(v.type, TYPE_STRING) << c.text;
        EXPECT_STREQ(v.text, c.expected) << c.text;
    }
    ASSERT_NE(fetch("s1 + s2", TYPE_STRING), nullptr);
    EXPECT_EQ(v.text, reinterpret_cast<const char*>(in.system_string0->base));
    ASSERT_NE(fetch("mem", FETCH_ANY), nullptr);
    EXPECT_EQ(v.type, TYPE_MEMORY);
    EXPECT_EQ(v.length, 10u);
    ASSERT_NE(fetch("loose", FETCH_ANY), nullptr);
    EXPECT_EQ(v.type, TYPE_MEMORY);
    EXPECT_EQ(v.length, 0u);
    ASSERT_NE(fetch("s1 + s2", TYPE_STRING), nullptr);
    EXPECT_EQ(v.length, 4u);
}

// A string's length ends at its first zero byte within its view and within
// its storage, wherever an index left its data: a single string and one of
// an array alike, up to the last byte of the storage and no further (the
// storage is moved into a buffer whose bytes after it are no zero bytes).
TEST_F(Fetch, StringLengthStaysWithinViewAndStorage) {
    Variable* one = make("one", TYPE_STRING);
    Variable* rows = create_variable(&in, "rows[3]", TYPE_STRING, 1, nullptr);
    ASSERT_NE(rows, nullptr);
    for (Variable* v : {one, rows}) {
        SCOPED_TRACE(v->name);
        unsigned char* own_base = v->base;
        unsigned char* own_data = v->data;
        int32_t own_view = v->view;
        const int32_t capacity = v->stride == 1 ? v->dims[0] : v->stride;
        const size_t bytes = static_cast<size_t>(storage_end(v) - v->base);
        ASSERT_GT(capacity, 8);
        std::string buffer(bytes + 64, 'x');
        unsigned char* base = reinterpret_cast<unsigned char*>(buffer.data());
        unsigned char* end = base + bytes;
        v->base = base;
        struct Case {
            unsigned char* data;
            int32_t view;
            uint32_t length;
        } cases[] = {
            {base, capacity, static_cast<uint32_t>(capacity)},  // no zero byte: the whole view
            {base, 5, 5},
            {base + 3, capacity - 3, static_cast<uint32_t>(capacity - 3)},
            {base, 0, 0},
            {base, -1, 0},
            {end - 4, 100, 4},  // the view reaches past the storage
            {end, 100, 0},
        };
        for (const Case& c : cases) {
            v->data = c.data;
            v->view = c.view;
            EXPECT_EQ(string_length(v), c.length) << (c.data - base) << " " << c.view;
        }
        base[2] = 0;
        v->data = base;
        v->view = capacity;
        EXPECT_EQ(string_length(v), 2u);
        v->base = own_base;
        v->data = own_data;
        v->view = own_view;
    }
}

TEST_F(Fetch, ModesAndFailures) {
    struct Case {
        const char* text;
        int mode;
        int index;
        uint8_t error;
    } cases[] = {
        {"12", TYPE_FLOAT, 0, ERR_WRONG_TYPE},
        {"u", TYPE_INT, 0, ERR_WRONG_TYPE},
        {"d", TYPE_INT, 0, ERR_INTEGER_REQUIRED},
        {"3.5", TYPE_INT, 0, ERR_INTEGER_REQUIRED},
        {"s1 + s2", FETCH_NUMBER, 0, ERR_NUMBER_REQUIRED},
        {"\"x\"", FETCH_NUMBER, 0, ERR_NUMBER_REQUIRED},
        {"mem", FETCH_NUMBER, 0, ERR_NUMBER_REQUIRED},
        {"1, 2, 3", FETCH_ANY, 3, ERR_ARGUMENT_COUNT},
        {"1, 2, 3", FETCH_ANY, -1, ERR_ARGUMENT_COUNT},
        {"\"open", TYPE_STRING, 0, ERR_MALFORMED},
        {"lbl", FETCH_ANY, 0, ERR_MALFORMED},
        {"nosuch", FETCH_ANY, 0, ERR_UNKNOWN_NAME},
        {"1, , 3", FETCH_ANY, 1, ERR_MALFORMED},
        {"9223372036854775808", FETCH_ANY, 0, ERR_MALFORMED},
        {"1 / 0", FETCH_ANY, 0, ERR_DIVISION_BY_ZERO},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fetch(c.text, c.mode, c.index), nullptr) << c.text;
        EXPECT_EQ(in.error_code, c.error) << c.text;
    }
    ASSERT_NE(fetch("1, 2, 3", FETCH_NUMBER, 2), nullptr);
    EXPECT_EQ(v.int_value, 3);
}

}  // namespace

namespace {

// An expression argument of a statement with slots is compiled at its first
// fetch and kept; a text the compiler declines is remembered as declined;
// a slot serves only the text it was made from; with the caches off no slot
// is touched. Each fetch gives what the text gives.
TEST_F(Fetch, ExpressionArgumentsKeepTheirCompiledFormInTheirSlot) {
    ArgSlot slots[STATEMENT_ARGS] = {};
    auto fetch_with_slots = [&](const std::string& args, int index) {
        line = "\xFF\xE0\xE0 " + args;
        in.error_code = ERR_NONE;
        EXPECT_TRUE(decode_statement(&in, in.statement, line.data())) << args;
        in.statement->slots = slots;
        in.error_code = ERR_NONE;
        ArgValue* got = fetch_arg(&in, &v, in.statement, index, FETCH_ANY);
        in.statement->slots = nullptr;
        return got;
    };
    const std::string args = "d * 2 + 1, s1 + s2, s1[(1)] + s2";
    ASSERT_NE(fetch_with_slots(args, 0), nullptr);
    EXPECT_EQ(v.double_value, -4.5);
    void* compiled = slots[0].compiled;
    ASSERT_NE(compiled, nullptr);
    EXPECT_EQ(in.compiled_expressions, compiled);
    ASSERT_NE(fetch_with_slots(args, 1), nullptr);
    EXPECT_EQ(std::string(v.text, v.length), "abcd");
    // The index holds a group: declined, evaluated as text every time.
    ASSERT_NE(fetch_with_slots(args, 2), nullptr);
    EXPECT_EQ(std::string(v.text, v.length), "bcd");
    void* declined = slots[2].compiled;
    EXPECT_NE(declined, nullptr);
    EXPECT_EQ(in.compiled_expressions, slots[1].compiled);
    ASSERT_NE(fetch_with_slots(args, 2), nullptr);
    EXPECT_EQ(std::string(v.text, v.length), "bcd");
    EXPECT_EQ(slots[2].compiled, declined);
    // Fetched again: the same compiled form, nothing compiled anew.
    store_value<double>(resolve_name(&in, "d", nullptr, false)->data, 10);
    ASSERT_NE(fetch_with_slots(args, 0), nullptr);
    EXPECT_EQ(v.double_value, 21);
    EXPECT_EQ(slots[0].compiled, compiled);
    EXPECT_EQ(in.compiled_expressions, slots[1].compiled);
    // Another text, elsewhere, with the slot made for the first: the new
    // text's value.
    Statement* other = allocate_statement();
    ASSERT_NE(other, nullptr);
    std::string other_line = "\xFF\xE0\xE0 d - 1";
    ASSERT_TRUE(decode_statement(&in, other, other_line.data()));
    other->slots = slots;
    in.error_code = ERR_NONE;
    ASSERT_NE(fetch_arg(&in, &v, other, 0, FETCH_ANY), nullptr);
    free_statement(other);
    EXPECT_EQ(v.double_value, 9);
    EXPECT_EQ(slots[0].compiled, compiled);

    ArgSlot unused[STATEMENT_ARGS] = {};
    in.caches = false;
    line = "\xFF\xE0\xE0 d + 1";
    ASSERT_TRUE(decode_statement(&in, in.statement, line.data()));
    in.statement->slots = unused;
    ASSERT_NE(fetch_arg(&in, &v, in.statement, 0, FETCH_ANY), nullptr);
    in.statement->slots = nullptr;
    EXPECT_EQ(v.double_value, 11);
    EXPECT_EQ(unused[0].compiled, nullptr);
}

// A number literal of a statement with slots is read once and kept in its
// slot; every later fetch, in any mode, gives exactly what reading the text
// gives, failures and their codes included (a code already set fails the
// fetch as well). With the caches off the slot is not touched.
TEST_F(Fetch, NumberLiteralsKeptInTheirSlotFetchAsTheirText) {
    const char* const texts[] = {"7", "0", "0x1F", "0XFFFFFFFF", "010", "2.5", ".5", "4294967296",
                                 "2147483648", "9223372036854775807", "9223372036854775808", "1e3"};
    const int modes[] = {FETCH_ANY, FETCH_NUMBER, FETCH_WINDOW, TYPE_WINDOW, TYPE_INT, TYPE_FLOAT, TYPE_INT64};
    auto same = [](const ArgValue& a, const ArgValue& b) {
        return a.int_value == b.int_value && std::memcmp(&a.float_value, &b.float_value, sizeof a.float_value) == 0 &&
               std::memcmp(&a.double_value, &b.double_value, sizeof a.double_value) == 0 &&
               a.variable == b.variable && a.text == b.text && a.length == b.length && a.raw == b.raw &&
               a.data == b.data && a.int64_value == b.int64_value && a.char_value == b.char_value && a.type == b.type;
    };
    for (const char* text : texts) {
        ArgSlot slots[STATEMENT_ARGS] = {};
        for (int mode : modes) {
            for (uint8_t before : {uint8_t{ERR_NONE}, uint8_t{ERR_WRONG_TYPE}}) {
                const std::string where = std::string(text) + " mode " + std::to_string(mode) +
                                          " code before " + std::to_string(before);
                line = std::string("\xFF\xE0\xE0 ") + text;
                ASSERT_TRUE(decode_statement(&in, in.statement, line.data())) << where;
                ASSERT_EQ(in.statement->kinds[0], ARG_NUMBER) << where;
                in.error_code = before;
                ArgValue expected;
                bool expected_ok = fetch_arg(&in, &expected, in.statement, 0, mode) != nullptr;
                uint8_t expected_code = in.error_code;
                // Twice: the first reads the text into the slot, the second
                // takes what the slot kept.
                for (int run = 0; run < 2; ++run) {
                    in.statement->slots = slots;
                    in.error_code = before;
                    bool ok = fetch_arg(&in, &v, in.statement, 0, mode) != nullptr;
                    in.statement->slots = nullptr;
                    EXPECT_EQ(ok, expected_ok) << where << " run " << run;
                    EXPECT_EQ(in.error_code, expected_code) << where << " run " << run;
                    if (ok && expected_ok) {
                        EXPECT_TRUE(same(v, expected)) << where << " run " << run;
                    }
                    EXPECT_NE(slots[0].compiled, nullptr) << where;
                }
            }
        }
    }
    ArgSlot unused[STATEMENT_ARGS] = {};
    in.caches = false;
    line = "\xFF\xE0\xE0 12";
    ASSERT_TRUE(decode_statement(&in, in.statement, line.data()));
    in.statement->slots = unused;
    in.error_code = ERR_NONE;
    ASSERT_NE(fetch_arg(&in, &v, in.statement, 0, FETCH_ANY), nullptr);
    in.statement->slots = nullptr;
    EXPECT_EQ(v.int_value, 12);
    EXPECT_EQ(unused[0].compiled, nullptr);
}

}  // namespace

// Decimal literals read to the last digit the 64-bit ranges hold, and no
// further.
TEST(Decimals, ReadUpToTheEdgesOfTheirRange) {
    struct Case {
        const char* text;
        bool fits;
        uint64_t value;
    } unsigned_cases[] = {
        {"0", true, 0},
        {"18446744073709551615", true, UINT64_MAX},
        {"18446744073709551616", false, 0},
        {"18446744073709551620", false, 0},
        {"99999999999999999999", false, 0},
        {"1844674407370955161", true, 1844674407370955161ull},
    };
    for (const Case& c : unsigned_cases) {
        uint64_t v = 0;
        const char* end = nullptr;
        EXPECT_EQ(read_unsigned_decimal64(c.text, &v, &end), c.fits) << c.text;
        EXPECT_EQ(end, c.text + std::strlen(c.text)) << c.text;
        if (c.fits) {
            EXPECT_EQ(v, c.value) << c.text;
        }
    }
    int64_t s = 0;
    EXPECT_TRUE(read_decimal64("9223372036854775807", &s, nullptr));
    EXPECT_EQ(s, INT64_MAX);
    EXPECT_FALSE(read_decimal64("9223372036854775808", &s, nullptr));
}
