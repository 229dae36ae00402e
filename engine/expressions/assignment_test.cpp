/*
 * Drives assignment lines through the decoder and dispatcher and checks both the ErrorCode and the
 * bytes left in the target. The fixture owns one interpreter per test, and variables made or
 * changed by one line remain for the next, so the order of lines within a test matters. Tables
 * cover creation and conversion by type, while separate sequences cover lists, string views and
 * pointers. Several cases also check what a failed assignment leaves behind.
 */
#include "expressions/assignment.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/interpreter.h"
#include "expressions/arguments.h"
#include "expressions/conversions.h"
#include "support/program.h"
#include "values/symbols.h"

namespace {

// Decodes and runs single lines as the run loop does.
struct Lines : ::testing::Test {
    QuietInterpreter in;
    // Decoding gets a writable pointer to this copy; as a member it outlives the statement's
    // execution.
    std::string line;

    void SetUp() override { ASSERT_TRUE(in.initialize()); }

    // Runs [text]; returns the ErrorCode it left.
    uint8_t run(const std::string& text) {
        // A decoding failure returns its own code and nothing is dispatched. The code is cleared
        // again before dispatch because op_assign stops after a value when error_code is set, even
        // if the store succeeded.
        line = text;
        in.error_code = ERR_NONE;
        if (!decode_statement(&in, in.statement, line.data())) return in.error_code;
        in.error_code = ERR_NONE;
        dispatch(&in, in.statement);
        return in.error_code;
    }
    // The name may carry a dimension, as in "arr[3]". Tests keep the returned record and use it
    // across later lines.
    Variable* make(const char* name, uint8_t type) {
        in.error_code = ERR_NONE;
        Variable* v = create_variable(&in, name, type, 1, nullptr);
        EXPECT_NE(v, nullptr) << name;
        return v;
    }
    // Null means the lookup failed. Looking the plain name up again also matters after an element
    // access: once s[0] has been assigned, it brings the view back to the whole string.
    Variable* find(const char* name) {
        in.error_code = ERR_NONE;
        return resolve_name(&in, name, nullptr, false);
    }
    std::string text(const char* name) {
        Variable* v = find(name);
        return v ? std::string(reinterpret_cast<const char*>(v->data)) : "<none>";
    }
    // T must match the width of the stored type, since the bytes are loaded without conversion.
    template <class T>
    T value(const char* name) {
        Variable* v = find(name);
        EXPECT_NE(v, nullptr) << name;
        return v ? load_value<T>(v->data) : T{};
    }
};

// The target is created before its first value is stored. So "s$ = a" and "e$ = 1 + 2" fail,
// because a number cannot go into a STRING, yet both leave a STRING variable behind. A dot makes a
// number literal FLOAT, whereas 1 + 1 gives FLOAT because it is an expression.
TEST_F(Lines, ImplicitCreationTakesItsTypeFromTheFirstValue) {
    make("a", TYPE_INT);
    struct Case {
        const char* line;
        const char* name;
        uint8_t type;
        uint8_t error;
    } cases[] = {
        {"x = 3", "x", TYPE_INT, 0},
        {"y = 3.5", "y", TYPE_FLOAT, 0},
        {"t = 1 + 1", "t", TYPE_FLOAT, 0},
        {"h = \"hi\"", "h", TYPE_STRING, 0},
        {"n = a", "n", TYPE_INT, 0},
        {"s$ = a", "s$", TYPE_STRING, ERR_CANNOT_ASSIGN},
        {"e$ = 1 + 2", "e$", TYPE_STRING, ERR_CANNOT_ASSIGN},
        {"j$ = \"a\" + \"b\"", "j$", TYPE_STRING, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(run(c.line), c.error) << c.line;
        Variable* v = find(c.name);
        ASSERT_NE(v, nullptr) << c.line;
        EXPECT_EQ(v->type, c.type) << c.line;
    }
    EXPECT_EQ(value<int32_t>("x"), 3);
    EXPECT_FLOAT_EQ(value<float>("y"), 3.5f);
    EXPECT_FLOAT_EQ(value<float>("t"), 2.0f);
    EXPECT_EQ(text("h"), "hi");
    EXPECT_EQ(text("j$"), "ab");
}

// A name containing a bracket or a dot is refused before creation, so r must still be unknown
// afterwards.
TEST_F(Lines, UnknownTargetsThatAreNotCreated) {
    EXPECT_EQ(run("r[1] = 3"), ERR_UNKNOWN_NAME);
    EXPECT_EQ(run("r.x = 3"), ERR_UNKNOWN_NAME);
    EXPECT_EQ(find("r"), nullptr);
    in.implicit_declare = 0;
    EXPECT_EQ(run("z = 3"), ERR_UNKNOWN_NAME);
    EXPECT_EQ(find("z"), nullptr);
    // Three elements have indexes 0 to 2, so index 3 reports the lookup's range error instead of
    // an unknown name. The read-only check then refuses a valid element before its value is
    // examined.
    Variable* arr = make("arr[3]", TYPE_INT);
    EXPECT_EQ(run("arr[3] = 1"), ERR_INDEX_RANGE);
    arr->read_only = 1;
    EXPECT_EQ(run("arr[0] = 1"), ERR_READ_ONLY);
}

// The word is matched without regard to case and must be the sole argument. The refused z = 3
// creates nothing, so the same line can create z once the switch is on again.
TEST_F(Lines, ImplicitDeclarationSwitch) {
    const std::string implicit = token(243);
    EXPECT_EQ(run(implicit + " \"off\""), 0);
    EXPECT_EQ(in.implicit_declare, 0u);
    EXPECT_EQ(run("z = 3"), ERR_UNKNOWN_NAME);
    EXPECT_EQ(run(implicit + " \"On\""), 0);
    EXPECT_EQ(in.implicit_declare, 1u);
    EXPECT_EQ(run("z = 3"), 0);
    EXPECT_EQ(run(implicit + " \"yes\""), ERR_BAD_SWITCH);
    EXPECT_EQ(run(implicit + " \"ON\", \"OFF\""), ERR_ARGUMENT_COUNT);
    EXPECT_EQ(run(implicit), ERR_ARGUMENT_COUNT);
    EXPECT_EQ(run(implicit + " 1"), ERR_WRONG_TYPE);
    EXPECT_EQ(run(implicit + " \"\""), 0);
    EXPECT_EQ(in.implicit_declare, 1u);
}

// The first list fills elements 7, 8 and 9. The second stores 4 and 5 in elements 8 and 9, then
// fails when 6 would land at index 10. Values stored before the failure stay.
TEST_F(Lines, ListAssignmentStopsAtTheEnd) {
    Variable* a = make("a[10]", TYPE_INT);
    EXPECT_EQ(run(token(20) + " a[7], 1, 2, 3"), 0);
    EXPECT_EQ(run(token(20) + " a[8], 4, 5, 6"), ERR_LIST_TOO_LONG);
    // Elements are read from base because data was moved to the element last selected.
    EXPECT_EQ(load_value<int32_t>(a->base + 4 * 7), 1);
    EXPECT_EQ(load_value<int32_t>(a->base + 4 * 8), 4);
    EXPECT_EQ(load_value<int32_t>(a->base + 4 * 9), 5);
    // A variable that was not indexed takes one value; a longer list is refused before anything is
    // stored.
    make("n", TYPE_INT);
    EXPECT_EQ(run(token(20) + " n, 1, 2"), ERR_MALFORMED);
    // String arrays step by 255 bytes and stop at their end too.
    Variable* names = make("names[2]", TYPE_STRING);
    EXPECT_EQ(run(token(20) + " names[0], \"ab\", \"cd\", \"ef\""), ERR_LIST_TOO_LONG);
    EXPECT_STREQ(reinterpret_cast<char*>(names->base), "ab");
    EXPECT_STREQ(reinterpret_cast<char*>(names->base + 255), "cd");
}

// Indexing a single string selects one byte, so s[0] = "abc" writes just the a over "hello", with
// no terminator, giving "aello". Assigning the whole string does terminate it. The ten-character
// string cuts both the long literal and the twenty-character concatenation to ten.
TEST_F(Lines, StringTargetsAreCutToTheirView) {
    make("s", TYPE_STRING);
    EXPECT_EQ(run("s = \"hello\""), 0);
    EXPECT_EQ(run("s[0] = \"abc\""), 0);
    EXPECT_EQ(text("s"), "aello");
    EXPECT_EQ(run("s = \"abc\""), 0);
    EXPECT_EQ(text("s"), "abc");
    make("short[10]", TYPE_ISTRING);
    EXPECT_EQ(run("short = \"abcdefghijklmnopqrst\""), 0);
    EXPECT_EQ(text("short"), "abcdefghij");
    EXPECT_EQ(run("short = short + short"), 0);
    EXPECT_EQ(text("short"), "abcdefghij");
    EXPECT_EQ(run("s = \"\""), 0);
    EXPECT_EQ(text("s"), "");
    EXPECT_EQ(run("s = 5"), ERR_CANNOT_ASSIGN);
    EXPECT_EQ(run("s = \"open"), ERR_MALFORMED);
    EXPECT_EQ(run(token(20) + " s, \"" + std::string(250, 'z') + "\""), 0);
    EXPECT_EQ(text("s").size(), 250u);
}

// Narrow types keep the low bits: 300 - 256 = 44 in a CHAR and 70000 - 65536 = 4464 in a WORD. A
// leading 0 means octal, so 010 is 8. The 64-bit types report a decimal beyond their range as
// malformed instead of wrapping, and take 0x10 through the expression evaluator.
TEST_F(Lines, NumberLiteralsByTargetType) {
    struct Case {
        const char* declaration;
        uint8_t type;
        const char* literal;
        int64_t expected;  // the stored bits, read at the type's width
        uint8_t error;
    } cases[] = {
        {"c", TYPE_CHAR, "0x41", 65, 0},
        {"c", TYPE_CHAR, "300", 44, 0},
        {"i", TYPE_INT, "010", 8, 0},
        {"i", TYPE_INT, "0x10", 16, 0},
        {"w", TYPE_WORD, "70000", 4464, 0},
        {"u", TYPE_UINT, "4294967295", 4294967295LL, 0},
        {"l", TYPE_INT64, "9223372036854775807", INT64_MAX, 0},
        {"l", TYPE_INT64, "0x10", 16, 0},
        {"l", TYPE_INT64, "9223372036854775808", 0, ERR_MALFORMED},
        {"q", TYPE_UINT64, "18446744073709551615", -1, 0},
        {"q", TYPE_UINT64, "18446744073709551616", 0, ERR_MALFORMED},
        {"m", TYPE_MEMORY, "12", 12, 0},
        {"p", TYPE_POINTER, "0x20", 32, 0},
        {"lbl", TYPE_LABEL_0, "1", 0, ERR_CANNOT_ASSIGN},
    };
    for (const Case& c : cases) {
        // Rows naming the same variable share it, so it is created just for the first of them.
        Variable* v = find(c.declaration);
        if (!v) v = make(c.declaration, c.type);
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(run(std::string(c.declaration) + " = " + c.literal), c.error) << c.literal;
        // The label has no storage to read, and a refused literal has no stored result to compare.
        if (c.error || !v->data) continue;
        int64_t stored = 0;
        // Widths up to four bytes are read unsigned, so the largest UINT compares as 4294967295.
        // Eight bytes are read signed, which is why the largest UINT64 is expected as -1.
        switch (element_size_table[c.type]) {
            case 1: stored = v->data[0]; break;
            case 2: stored = load_value<uint16_t>(v->data); break;
            case 4: stored = load_value<uint32_t>(v->data); break;
            default: stored = load_value<int64_t>(v->data); break;
        }
        EXPECT_EQ(stored, c.expected) << c.literal;
    }
    make("f", TYPE_FLOAT);
    make("d", TYPE_DOUBLE);
    EXPECT_EQ(run("f = 1.25"), 0);
    EXPECT_FLOAT_EQ(value<float>("f"), 1.25f);
    EXPECT_EQ(run("d = 0x10"), 0);
    EXPECT_DOUBLE_EQ(value<double>("d"), 16.0);
    // The literal reaches the interpreter's own field. The INT variable i, left by the table
    // above, is refused: a name as source follows different rules from a literal.
    EXPECT_EQ(run("DECIMAL_PREC = 4"), 0);
    EXPECT_EQ(in.decimal_precision, 4);
    EXPECT_EQ(run("DECIMAL_PREC = i"), ERR_CANNOT_ASSIGN);
}

// Name to name: the same type copies, the cross-type table converts or
// refuses.
TEST_F(Lines, NamesConvertByTheTable) {
    // Acceptance depends on the two types, not the value: huge holds -1, which would fit an INT,
    // and is still refused. Accepted values are cut to the target's width: 4000000000 - 4294967296
    // = -294967296 in an INT, and 70000 leaves 112 in a CHAR. The DOUBLE -2.7 truncates toward
    // zero to -2.
    store_value<double>(make("dbl", TYPE_DOUBLE)->data, -2.7);
    store_value<int32_t>(make("neg", TYPE_INT)->data, -1);
    store_value<int32_t>(make("wide", TYPE_INT)->data, 70000);
    store_value<uint32_t>(make("big", TYPE_UINT)->data, 4000000000u);
    store_value<int64_t>(make("huge", TYPE_INT64)->data, -1);
    store_value<uint16_t>(make("wd", TYPE_WORD)->data, 65535);
    make("ch", TYPE_CHAR)->data[0] = 'Z';
    std::strcpy(reinterpret_cast<char*>(make("str", TYPE_STRING)->data), "hi");
    struct Case {
        const char* target;
        uint8_t type;
        const char* source;
        double expected;
        uint8_t error;
    } cases[] = {
        {"ti", TYPE_INT, "dbl", -2, 0},
        {"ti", TYPE_INT, "big", -294967296, 0},
        {"ti", TYPE_INT, "wd", 65535, 0},
        {"ti", TYPE_INT, "huge", 0, ERR_CANNOT_ASSIGN},
        {"tw", TYPE_WORD, "wide", 4464, 0},
        {"tw", TYPE_WORD, "big", 0, ERR_CANNOT_ASSIGN},
        {"tu", TYPE_UINT, "neg", 4294967295.0, 0},
        {"tf", TYPE_FLOAT, "big", 4000000000.0, 0},
        {"td", TYPE_DOUBLE, "huge", -1, 0},
        {"td", TYPE_DOUBLE, "big", 4000000000.0, 0},
        {"tl", TYPE_INT64, "big", 4000000000.0, 0},
        {"tl", TYPE_INT64, "neg", -1, 0},
        {"tl", TYPE_INT64, "dbl", -2, 0},
        {"tc", TYPE_CHAR, "str", 'h', 0},
        {"tc", TYPE_CHAR, "wide", 112, 0},
        {"tc", TYPE_CHAR, "huge", 0, ERR_CANNOT_ASSIGN},
        {"ts", TYPE_STRING, "neg", 0, ERR_CANNOT_ASSIGN},
        {"ti", TYPE_INT, "str", 0, ERR_CANNOT_ASSIGN},
        {"ti", TYPE_INT, "nosuch", 0, ERR_UNKNOWN_NAME},
    };
    for (const Case& c : cases) {
        Variable* v = find(c.target);
        if (!v) v = make(c.target, c.type);
        EXPECT_EQ(run(std::string(c.target) + " = " + c.source), c.error) << c.target << " = " << c.source;
        // A refused row has no converted value to compare.
        if (c.error) continue;
        double stored = 0;
        switch (c.type) {
            case TYPE_INT: stored = load_value<int32_t>(v->data); break;
            case TYPE_WORD: stored = load_value<uint16_t>(v->data); break;
            case TYPE_UINT: stored = load_value<uint32_t>(v->data); break;
            case TYPE_FLOAT: stored = load_value<float>(v->data); break;
            case TYPE_DOUBLE: stored = load_value<double>(v->data); break;
            case TYPE_INT64: stored = static_cast<double>(load_value<int64_t>(v->data)); break;
            default: stored = v->data[0]; break;
        }
        EXPECT_DOUBLE_EQ(stored, c.expected) << c.target << " = " << c.source;
    }
    // A CHAR into a STRING writes the byte alone.
    std::strcpy(reinterpret_cast<char*>(make("word$", TYPE_STRING)->data), "abc");
    EXPECT_EQ(run("word$ = ch"), 0);
    EXPECT_EQ(text("word$"), "Zbc");
    EXPECT_EQ(run("word$ = str"), 0);
    EXPECT_EQ(text("word$"), "hi");
}

// Results arrive as doubles and are truncated toward zero, so 3.5 becomes 3 and -3.5 becomes -3,
// then cut to width: 300 leaves 44 in a CHAR and -1 becomes 65535 in a WORD. A FILE target refuses
// an expression, although store_number_literal accepts a literal for it.
TEST_F(Lines, ExpressionsByTargetType) {
    make("i", TYPE_INT);
    make("c", TYPE_CHAR);
    make("w", TYPE_WORD);
    make("l", TYPE_INT64);
    make("s", TYPE_STRING);
    make("fl", TYPE_FILE);
    EXPECT_EQ(run("i = 7 / 2"), 0);
    EXPECT_EQ(value<int32_t>("i"), 3);
    EXPECT_EQ(run("i = -7 / 2"), 0);
    EXPECT_EQ(value<int32_t>("i"), -3);
    EXPECT_EQ(run("c = 250 + 50"), 0);
    EXPECT_EQ(find("c")->data[0], 44);
    EXPECT_EQ(run("w = 0 - 1"), 0);
    EXPECT_EQ(value<uint16_t>("w"), 65535);
    EXPECT_EQ(run("l = 2 ^ 40"), 0);
    EXPECT_EQ(value<int64_t>("l"), 1LL << 40);
    EXPECT_EQ(run("i = \"a\" + \"b\""), ERR_CANNOT_ASSIGN);
    EXPECT_EQ(run("s = 1 + 1"), ERR_CANNOT_ASSIGN);
    EXPECT_EQ(run("fl = 1 + 1"), ERR_CANNOT_ASSIGN);
    EXPECT_EQ(run("i = 1 / 0"), ERR_DIVISION_BY_ZERO);
    // The target element is fixed before the value is evaluated, even when
    // the value indexes the same array.
    Variable* a = make("a[3]", TYPE_INT);
    // With four-byte elements, offset 8 is a[2]. Evaluating a[2] + 1 moves the array's data
    // pointer there; had op_assign not saved the address of a[1] first, the 8 would overwrite the
    // 7.
    store_value<int32_t>(a->base + 8, 7);
    EXPECT_EQ(run("a[1] = a[2] + 1"), 0);
    EXPECT_EQ(load_value<int32_t>(a->base + 4), 8);
    EXPECT_EQ(load_value<int32_t>(a->base + 8), 7);
    // A bare element takes the name path instead of the evaluator, with one record serving as both
    // source and target.
    EXPECT_EQ(run("a[0] = a[2]"), 0);
    EXPECT_EQ(load_value<int32_t>(a->base), 7);
}

TEST_F(Lines, PointersDesignateTheirSource) {
    Variable* x = make("x", TYPE_INT);
    Variable* p = make("p", TYPE_POINTER);
    make("q", TYPE_POINTER);
    store_value<int32_t>(x->data, 41);
    // Assigning a non-pointer stores the low 32 bits of its data address and records the variable
    // as the pointer's target.
    EXPECT_EQ(run("p = x"), 0);
    EXPECT_EQ(p->target, x);
    EXPECT_EQ(load_value<uint32_t>(p->data), static_cast<uint32_t>(reinterpret_cast<uintptr_t>(x->data)));
    // The designation resolves to x, so the number is stored there and not in p.
    EXPECT_EQ(run("#p = 42"), 0);
    EXPECT_EQ(load_value<int32_t>(x->data), 42);
    // Pointer to pointer copies the designation, so q leads to x and not to p.
    EXPECT_EQ(run("q = p"), 0);
    EXPECT_EQ(find("q")->target, x);
}

}  // namespace
