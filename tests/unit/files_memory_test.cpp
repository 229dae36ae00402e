// File and memory-block operations on decoded statements of a real
// interpreter: the number scanning of text reads, the refusal of constants
// as targets, and the tables that decide which handles are live.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/interpreter.h"
#include "statements/files.h"
#include "statements/memory.h"
#include "support/program.h"
#include "values/symbols.h"

namespace {

const char SCAN_FILE[] = "files_memory_test_scan.txt";

struct FileOperations : StatementTest {
    void TearDown() override {
        in.release_run_state();
        std::remove(SCAN_FILE);
        StatementTest::TearDown();
    }

    Variable* make(const char* name, uint8_t type) {
        in.error_code = ERR_NONE;
        Variable* v = create_variable(&in, name, type, 1, nullptr);
        EXPECT_NE(v, nullptr) << name;
        return v;
    }

    // Runs [op] on the statement of [code] with argument text [args];
    // returns the ErrorCode it left.
    uint8_t run(Operation op, int code, const std::string& args) {
        EXPECT_TRUE(decode(token(code, args))) << args;
        in.error_code = ERR_NONE;
        op(&in, st);
        return in.error_code;
    }

    int32_t status() const { return in.constants[FILE_STATUS_CONSTANT]; }

    void write_scan_file(const std::string& bytes) {
        FILE* f = std::fopen(SCAN_FILE, "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }

    // A fresh run state with the FILE f open on a file holding [text], the
    // CHAR c, and the target t of [type], whose bytes are all 0x5A.
    Variable* start_scan(const std::string& text, uint8_t type) {
        write_scan_file(text);
        in.release_run_state();
        EXPECT_TRUE(in.initialize());
        make("f", TYPE_FILE);
        make("c", TYPE_CHAR);
        Variable* target = make("t", type);
        std::memset(target->data, 0x5A, element_size_table[type]);
        EXPECT_EQ(run(op_file_open, 14, std::string("f,\"") + SCAN_FILE + "\",\"R\""), ERR_NONE);
        return target;
    }

    // The code of the next character of f, or -1 at the end (status 999).
    int next_char() {
        EXPECT_EQ(run(op_file_read, 16, "f,c"), ERR_NONE);
        if (status() == FILE_STATUS_NOTHING_READ) return -1;
        EXPECT_EQ(status(), 0);
        return resolve_name(&in, "c", nullptr, false)->data[0];
    }
};

template <typename T>
T value_of(const Variable* v) {
    T value;
    std::memcpy(&value, v->data, sizeof value);
    return value;
}

// Each row: the file's text, the target type, what is stored (as the
// target's bits, widened), the status, and the code of the character the
// next CHAR read gets (-1: the end of the file).
TEST_F(FileOperations, TextReadsScanEachTypeAtItsOwnWidth) {
    struct Case {
        const char* text;
        uint8_t type;
        uint64_t bits;
        int32_t status;
        int next;
    } cases[] = {
        {"  -12x", TYPE_INT, static_cast<uint32_t>(-12), 0, 'x'},
        {"+7\n\n 8", TYPE_INT, 7, 0, '8'},                        // white space after it, line ends too
        {"4294967297", TYPE_INT, 1, 0, -1},                       // wraps as the Windows library does
        {"-1", TYPE_UINT, 0xFFFFFFFFu, 0, -1},
        {"70000 ", TYPE_WORD, 70000 & 0xFFFF, 0, ' '},            // 16 bits; the blank stays
        {"-9000000000", TYPE_INT64, static_cast<uint64_t>(-9000000000LL), 0, -1},
        {"18446744073709551615", TYPE_UINT64, 0xFFFFFFFFFFFFFFFFull, 0, -1},
        {"0x10", TYPE_INT, 0, 0, 'x'},                            // decimal only
        {"-", TYPE_INT, 0x5A5A5A5A, 999, -1},                     // a sign without digits
        {"x", TYPE_INT, 0x5A5A5A5A, 999, 'x'},
        {"", TYPE_INT, 0x5A5A5A5A, 999, -1},                      // the end before any field
        {" \n ", TYPE_DOUBLE, 0x5A5A5A5A5A5A5A5Aull, 999, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Variable* target = start_scan(c.text, c.type);
        EXPECT_EQ(run(op_file_read, 16, "f,t"), ERR_NONE);
        EXPECT_EQ(status(), c.status);
        uint64_t bits = 0;
        std::memcpy(&bits, target->data, element_size_table[c.type]);
        EXPECT_EQ(bits, c.bits);
        EXPECT_EQ(next_char(), c.next);
    }
}

TEST_F(FileOperations, TextReadsOfFractionalNumbers) {
    struct Case {
        const char* text;
        double expected;
        int next;
    } cases[] = {
        {"2.5 ", 2.5, ' '},        // a DOUBLE leaves the blank
        {".5", 0.5, -1},
        {"5.", 5.0, -1},
        {"-2.25e3,", -2250.0, ','},
        {"1e+", 1.0, -1},          // an exponent without digits adds nothing
        {"1e400", INFINITY, -1},
        {"-0", -0.0, -1},
        {"inf", -7.0, 'i'},        // no infinity, NaN or hexadecimal forms
        {"0x1p3", 0.0, 'x'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Variable* d = start_scan(c.text, TYPE_DOUBLE);
        double start = -7.0;
        std::memcpy(d->data, &start, sizeof start);
        EXPECT_EQ(run(op_file_read, 16, "f,t"), ERR_NONE);
        double got = value_of<double>(d);
        EXPECT_EQ(got, c.expected);
        EXPECT_EQ(std::signbit(got), std::signbit(c.expected));
        EXPECT_EQ(next_char(), c.next);
    }
}

// Hundreds of digits: the value is still the number the digits spell, and
// a FLOAT beyond its range is an infinity.
TEST_F(FileOperations, LongNumbersAndFloatRange) {
    write_scan_file(std::string(600, '0') + "1.5 " + "1" + std::string(500, '0') + " 1e39 -1e39");
    make("f", TYPE_FILE);
    Variable* a = make("a", TYPE_DOUBLE);
    Variable* b = make("b", TYPE_DOUBLE);
    Variable* x = make("x", TYPE_FLOAT);
    Variable* y = make("y", TYPE_FLOAT);
    ASSERT_EQ(run(op_file_open, 14, std::string("f,\"") + SCAN_FILE + "\",\"R\""), ERR_NONE);
    EXPECT_EQ(run(op_file_read, 16, "f,a,b,x,y"), ERR_NONE);
    EXPECT_EQ(status(), 0);
    EXPECT_EQ(value_of<double>(a), 1.5);
    EXPECT_EQ(value_of<double>(b), INFINITY);
    EXPECT_EQ(value_of<float>(x), INFINITY);
    EXPECT_EQ(value_of<float>(y), -INFINITY);
}

// A constant never changes: every operation that would write into one
// without an assignment refuses it with 58 and leaves it as it was.
TEST_F(FileOperations, ConstantsAreNeverWritten) {
    write_scan_file("12 34\n");
    make("f", TYPE_FILE);
    make("b", TYPE_BFILE);
    make("m", TYPE_MEMORY);
    Variable* k = make("k", TYPE_INT);
    Variable* fixed_file = make("fixed_file", TYPE_FILE);
    Variable* fixed_block = make("fixed_block", TYPE_MEMORY);
    int32_t seven = 7;
    std::memcpy(k->data, &seven, sizeof seven);
    ASSERT_EQ(run(op_file_open, 14, std::string("f,\"") + SCAN_FILE + "\",\"R\""), ERR_NONE);
    ASSERT_EQ(run(op_file_open, 14, std::string("b,\"") + SCAN_FILE + "\",\"R\""), ERR_NONE);
    ASSERT_EQ(run(op_mem_alloc, 142, "m,4,4"), ERR_NONE);
    k->read_only = fixed_file->read_only = fixed_block->read_only = 1;
    struct Case {
        Operation op;
        int code;
        const char* args;
    } cases[] = {
        {op_file_read, 16, "f,k"},          {op_file_read, 16, "b,k"},
        {op_file_get_record, 118, "b,1,k"}, {op_mem_get, 144, "m,1,k"},
        {op_file_open, 14, "fixed_file,\"x\",\"R\""}, {op_file_close, 15, "fixed_file"},
        {op_mem_alloc, 142, "fixed_block,1,1"},       {op_mem_free, 143, "fixed_block"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(run(c.op, c.code, c.args), ERR_READ_ONLY) << c.args;
        EXPECT_EQ(value_of<int32_t>(k), 7) << c.args;
    }
    EXPECT_EQ(value_of<void*>(fixed_file), nullptr);
    EXPECT_EQ(in.blocks.count, 1u);
    // Reading a constant is fine.
    EXPECT_EQ(run(op_mem_put, 145, "m,1,k"), ERR_NONE);
}

// Raw bytes read over a handle: the stream and the block the variables
// held stay tracked, the new words are refused, and teardown releases both
// once (the leak check of the sanitizer build sees a leaked block).
TEST_F(FileOperations, HandlesOverwrittenByReadsStayTracked) {
    write_scan_file(std::string(12, '\x11'));
    make("b", TYPE_BFILE);
    Variable* f = make("f", TYPE_FILE);
    make("m", TYPE_MEMORY);
    Variable* v = make("v", TYPE_INT);
    ASSERT_EQ(run(op_file_open, 14, std::string("b,\"") + SCAN_FILE + "\",\"R\""), ERR_NONE);
    ASSERT_EQ(run(op_file_open, 14, std::string("f,\"") + SCAN_FILE + "\",\"R\""), ERR_NONE);
    ASSERT_EQ(run(op_mem_alloc, 142, "m,2,4"), ERR_NONE);
    EXPECT_EQ(in.streams.count, 2u);
    EXPECT_EQ(run(op_file_read, 16, "b,f"), ERR_NONE);
    EXPECT_EQ(value_of<uint32_t>(f), 0x11111111u);
    EXPECT_EQ(run(op_file_read, 16, "f,v"), ERR_FILE_NOT_OPEN);
    EXPECT_EQ(run(op_file_read, 16, "b,m"), ERR_NONE);  // a block's bytes, the address kept
    EXPECT_EQ(run(op_mem_get, 144, "m,1,v"), ERR_NONE);
    EXPECT_EQ(value_of<uint32_t>(v), 0x11111111u);
    EXPECT_EQ(run(op_mem_get, 144, "m,2,m"), ERR_NONE);  // now the address word itself
    EXPECT_EQ(run(op_mem_get, 144, "m,1,v"), ERR_WRONG_TYPE);
    EXPECT_EQ(run(op_mem_free, 143, "m"), ERR_WRONG_TYPE);
    EXPECT_EQ(in.streams.count, 2u);
    EXPECT_EQ(in.blocks.count, 1u);
    in.release_run_state();
    EXPECT_EQ(in.streams.count, 0u);
    EXPECT_EQ(in.blocks.count, 0u);
    ASSERT_TRUE(in.initialize());
}

}  // namespace
