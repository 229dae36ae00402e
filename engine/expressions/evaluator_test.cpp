#include "expressions/evaluator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include "core/interpreter.h"
#include "expressions/arguments.h"
#include "expressions/compiled.h"
#include "expressions/conversions.h"
#include "expressions/temporaries.h"
#include "flow/lifetime.h"
#include "support/program.h"
#include "values/symbols.h"

namespace {

// Function-like operations bound to unused codes for these tests. The sum:
// with no arguments the INT 7, with string arguments their concatenation,
// otherwise the sum of its numbers as a DOUBLE.
constexpr int TEST_FUNCTION_CODE = 230;
constexpr int NO_RESULT_FUNCTION_CODE = 231;
constexpr int ECHO_FUNCTION_CODE = 232;

Statement* op_test_sum(Interpreter* in, Statement* st) {
    double sum = 0;
    std::string joined;
    bool strings = false;
    for (int i = 0; i < st->arg_count; ++i) {
        ArgValue v;
        if (!fetch_arg(in, &v, st, i, FETCH_ANY)) return nullptr;
        if (v.type == TYPE_STRING) {
            strings = true;
            joined += v.text;
        } else {
            sum += v.double_value;
        }
    }
    if (st->arg_count == 0) {
        store_value<int32_t>(in->system_int0->data, 7);
        st->result_type = TYPE_INT;
    } else if (strings) {
        std::strcpy(reinterpret_cast<char*>(in->system_string0->data), joined.c_str());
        st->result_type = TYPE_STRING;
    } else {
        store_value<double>(in->system_double0->data, sum);
        st->result_type = TYPE_DOUBLE;
    }
    return st;
}

Statement* op_no_result(Interpreter*, Statement* st) { return st; }

// Records the argument texts and kinds it received, and yields 0.
std::string echoed;
Statement* op_echo(Interpreter* in, Statement* st) {
    echoed.clear();
    for (int i = 0; i < st->arg_count; ++i) {
        if (i) echoed += "|";
        if (st->kinds[i] != ARG_VALUE) {
            echoed += std::to_string(st->kinds[i]) + ":" + st->args[i];
            continue;
        }
        // A number arrives as its value: what the callee fetches.
        ArgValue v;
        if (!fetch_arg(in, &v, st, i, FETCH_ANY)) return nullptr;
        char text[64];
        std::snprintf(text, sizeof text, "v:%d=%.17g", v.type, v.double_value);
        echoed += text;
    }
    store_value<int32_t>(in->system_int0->data, 0);
    st->result_type = TYPE_INT;
    return st;
}

// [n] copies of [part] joined by [glue].
std::string repeat(const std::string& part, int n, const std::string& glue) {
    std::string s;
    for (int i = 0; i < n; ++i) s += (i ? glue : "") + part;
    return s;
}

struct Evaluator : ::testing::Test {
    QuietInterpreter in;

    void SetUp() override {
        ASSERT_TRUE(in.initialize());
        in.handlers[TEST_FUNCTION_CODE] = op_test_sum;
        in.handlers[NO_RESULT_FUNCTION_CODE] = op_no_result;
        in.handlers[ECHO_FUNCTION_CODE] = op_echo;
        set_int("a", 4);
        set_int("b", 4);
        set_int("i", 1);
        set_int("x", 3);
        set_string("s1", "ab");
        set_string("s2", "cd");
        set_string("s3", "abcd");
        Variable* c = make("c", TYPE_CHAR);
        c->data[0] = 200;
        Variable* arr = make("arr[5]", TYPE_INT);
        for (int k = 0; k < 5; ++k) store_value<int32_t>(arr->base + 4 * k, 10 * k);
        store_value<uint32_t>(make("u", TYPE_UINT)->data, 4000000000u);
        store_value<uint16_t>(make("w", TYPE_WORD)->data, 65535);
        store_value<int64_t>(make("big", TYPE_INT64)->data, -5000000000LL);
        store_value<double>(make("d", TYPE_DOUBLE)->data, 2.5);
        ASSERT_TRUE(in.named_values.set("FOO", 12));
        ASSERT_TRUE(in.named_values.set("NEG", -1));
    }

    Variable* make(const char* name, uint8_t type) {
        in.error_code = ERR_NONE;
        Variable* v = create_variable(&in, name, type, 1, nullptr);
        EXPECT_NE(v, nullptr) << name;
        return v;
    }
    void set_int(const char* name, int32_t value) { store_value<int32_t>(make(name, TYPE_INT)->data, value); }
    void set_string(const char* name, const char* text) {
        std::strcpy(reinterpret_cast<char*>(make(name, TYPE_STRING)->data), text);
    }

    std::string string0() const { return reinterpret_cast<const char*>(in.system_string0->base); }
};

struct Case {
    std::string text;
    double number;       // expected number when no string and no error is expected
    const char* string;  // expected text in SYSTEM_STRING0, or null for a number
    uint8_t error;
};

// What one evaluation gave: its value, the ErrorCode, SYSTEM_STRING0.
struct Outcome {
    ResultValue value;
    uint8_t error;
    std::string string0;
};

Outcome outcome(Evaluator& t, ResultValue value) {
    return {value, t.in.error_code, value.is_string ? t.string0() : ""};
}

// The compiled form of [text], where the compiler takes it, gives what the
// text gave.
void check_compiled(Evaluator& t, const std::string& text, const Outcome& by_text) {
    CompiledExpression* ce = compile_expression(text.c_str());
    if (!ce) return;
    t.in.error_code = ERR_NONE;
    Outcome compiled = outcome(t, evaluate_compiled(&t.in, ce));
    free_compiled(ce);
    EXPECT_EQ(compiled.error, by_text.error) << "compiled";
    EXPECT_EQ(compiled.value.has_value, by_text.value.has_value) << "compiled";
    EXPECT_EQ(compiled.value.is_string, by_text.value.is_string) << "compiled";
    EXPECT_EQ(compiled.string0, by_text.string0) << "compiled";
    if (!std::isnan(by_text.value.number)) EXPECT_EQ(compiled.value.number, by_text.value.number) << "compiled";
    else EXPECT_TRUE(std::isnan(compiled.value.number)) << "compiled";
}

void check(Evaluator& t, const Case& c) {
    t.in.error_code = ERR_NONE;
    ResultValue value = evaluate_expression(&t.in, c.text.c_str());
    SCOPED_TRACE("expression: " + c.text);
    Outcome by_text = outcome(t, value);
    check_compiled(t, c.text, by_text);
    t.in.error_code = by_text.error;
    ASSERT_EQ(t.in.error_code, c.error);
    if (c.error) {
        EXPECT_FALSE(value.has_value);
        EXPECT_EQ(value.number, 0);
        return;
    }
    EXPECT_TRUE(value.has_value);
    if (c.string) {
        EXPECT_TRUE(value.is_string);
        EXPECT_EQ(t.string0(), c.string);
    } else {
        EXPECT_FALSE(value.is_string);
        EXPECT_DOUBLE_EQ(value.number, c.number);
    }
}

TEST_F(Evaluator, OperatorsPrecedenceAndNumbers) {
    const Case cases[] = {
        {"2 + 3 * 4 ^ 2", 50, nullptr, 0},
        {"(2 + 3) * 4", 20, nullptr, 0},
        {"10 - 4 - 3", 3, nullptr, 0},
        {"2 ^ 3 ^ 2", 64, nullptr, 0},
        {"100 / 10 / 5", 2, nullptr, 0},
        {"1 + 2 = 3", 1, nullptr, 0},
        {"1 = 1 & 2", 0, nullptr, 0},
        {"1 < 2 < 3", 1, nullptr, 0},
        {"3 > 2 > 1", 0, nullptr, 0},
        {"2 <= 2", 1, nullptr, 0},
        {"3 >= 4", 0, nullptr, 0},
        {"1 <> 2", 1, nullptr, 0},
        {"1 ~ 1", 0, nullptr, 0},
        {"a == b", 1, nullptr, 0},
        {"a = b + 1", 0, nullptr, 0},
        {"7 % 3", 1, nullptr, 0},
        {"-7 % 3", -1, nullptr, 0},
        {"7 % -3", 1, nullptr, 0},
        {"7.9 % 3", 1, nullptr, 0},
        {"5 / 0", 0, nullptr, ERR_DIVISION_BY_ZERO},
        {"5 % 0", 0, nullptr, ERR_DIVISION_BY_ZERO},
        {"5 % 0.5", 0, nullptr, ERR_DIVISION_BY_ZERO},
        {"5 / (a - 4)", 0, nullptr, ERR_DIVISION_BY_ZERO},
        {"6 || 3", 5, nullptr, 0},
        {"4294967295 || 0", -1, nullptr, 0},
        {"6 | 3", 7, nullptr, 0},
        {"6 & 3", 2, nullptr, 0},
        {"4294967296 | 1", 4294967297.0, nullptr, 0},
        {"-1 & 255", 255, nullptr, 0},
        {"&HFF", 255, nullptr, 0},
        {"0xFF", 255, nullptr, 0},
        {"0xFFFFFFFF", 4294967295.0, nullptr, 0},
        {"0x1FFFFFFFF", 4294967295.0, nullptr, 0},
        {"1.5", 1.5, nullptr, 0},
        {".5", 0.5, nullptr, 0},
        {"010", 10, nullptr, 0},
        {"9223372036854775807", 9223372036854775807.0, nullptr, 0},
        {"9223372036854775808", 0, nullptr, ERR_MALFORMED},
        {"--5", -5, nullptr, 0},
        {"+5", 5, nullptr, 0},
        {"2 * -3", -6, nullptr, 0},
        {"-2 ^ 2", 4, nullptr, 0},
        {"-(2 + 3)", -5, nullptr, 0},
        {"-(-x)", 3, nullptr, 0},
        {"-(x)", -3, nullptr, 0},
        {"((((1))))", 1, nullptr, 0},
        {"  7  ", 7, nullptr, 0},
    };
    for (const Case& c : cases) check(*this, c);
}

// The remainder works on the operands truncated toward zero to 64 bits,
// whatever their size; a divisor that truncates to 0 divides by zero.
TEST_F(Evaluator, RemainderOfSmallAndLargeOperands) {
    const Case cases[] = {
        {"7 % 3", 1, nullptr, 0},
        {"-7 % 3", -1, nullptr, 0},
        {"7 % -3", 1, nullptr, 0},
        {"7.9 % 3.9", 1, nullptr, 0},
        {"-7.9 % 3.9", -1, nullptr, 0},
        {"2147483647 % 2", 1, nullptr, 0},
        {"-2147483648 % 3", -2, nullptr, 0},
        {"2147483648 % 7", 2, nullptr, 0},
        {"-2147483649 % 10", -9, nullptr, 0},
        {"7 % 2147483648", 7, nullptr, 0},
        {"4294967296 % 2147483649", 2147483647, nullptr, 0},
        {"5 % -1", 0, nullptr, 0},
        {"-2147483648 % -1", 0, nullptr, 0},
        {"-9223372036854775807 % -1", 0, nullptr, 0},
        // Beyond 64 bits a value truncates to the least 64-bit integer.
        {"10 ^ 19 % 3", -2, nullptr, 0},
        {"5 % 0.5", 0, nullptr, ERR_DIVISION_BY_ZERO},
        {"5 % 0", 0, nullptr, ERR_DIVISION_BY_ZERO},
        {"x % 2 + arr[i % 5]", 11, nullptr, 0},
    };
    for (const Case& c : cases) check(*this, c);
}

TEST_F(Evaluator, VariablesConstantsAndNamedValues) {
    const Case cases[] = {
        {"a", 4, nullptr, 0},
        {"A + 1", 5, nullptr, 0},
        {"-a", -4, nullptr, 0},
        {"c", -56, nullptr, 0},
        {"c + 0", -56, nullptr, 0},
        {"u", 4000000000.0, nullptr, 0},
        {"w + 1", 65536, nullptr, 0},
        {"big", -5000000000.0, nullptr, 0},
        {"d * 2", 5, nullptr, 0},
        {"arr[2]", 20, nullptr, 0},
        {"arr[i + 1] * 2", 40, nullptr, 0},
        {"arr[(i + 1) * 2] + 1", 41, nullptr, 0},
        {"arr[5]", 0, nullptr, ERR_INDEX_RANGE},
        {"nope + 1", 0, nullptr, ERR_UNKNOWN_NAME},
        {constant_ref(5), 131072, nullptr, 0},
        {constant_ref(12), 2147483648.0, nullptr, 0},
        {constant_ref(237), 4294967188.0, nullptr, 0},
        {constant_ref(7) + " + 1", 3, nullptr, 0},
        {constant_ref(497), 0, nullptr, 0},
        {constant_ref(498), 0, nullptr, ERR_MALFORMED},
        {constant_ref(511), 0, nullptr, ERR_MALFORMED},
        {"@FOO * 2", 24, nullptr, 0},
        {"@foo", 12, nullptr, 0},
        {"@NEG", 4294967295.0, nullptr, 0},
        {"@NOPE", 0, nullptr, ERR_UNKNOWN_NAMED_VALUE},
        {"1 + @", 0, nullptr, ERR_UNKNOWN_NAMED_VALUE},
    };
    for (const Case& c : cases) check(*this, c);
}

TEST_F(Evaluator, StringsJoinAndCompareLeftToRight) {
    const Case cases[] = {
        {"\"ab\" + \"cd\"", 0, "abcd", 0},
        {"s1 + s2", 0, "abcd", 0},
        {"s1", 0, "ab", 0},
        {"(s1)", 0, "ab", 0},
        {"s1 + \"(x)\" + s2", 0, "ab(x)cd", 0},
        {"\"a)b\"", 0, "a)b", 0},
        {"(\"a)b\" + \"(\")", 0, "a)b(", 0},
        {"\"ab\" = \"ab\"", 1, nullptr, 0},
        {"\"ab\" < \"b\"", 1, nullptr, 0},
        {"\"b\" <= \"ab\"", 0, nullptr, 0},
        {"\"\xC0\" > \"a\"", 1, nullptr, 0},
        {"s1 + s2 = s3", 1, nullptr, 0},
        {"s1 = s3", 0, nullptr, 0},
        {"s1 = \"ab\" + \"x\"", 0, "abx", 0},
        {"s1 - s2", 0, "ab", 0},
        {"(s1 + s2) + \"!\"", 0, "abcd!", 0},
        {"\"\"", 0, "", 0},
        {"\"a\" = 1", 0, nullptr, ERR_MALFORMED},
        {"s1 + 1", 0, nullptr, ERR_MALFORMED},
        {"1 + \"a\"", 0, nullptr, ERR_MALFORMED},
        {"1 + s1", 0, nullptr, ERR_MALFORMED},
        {"\"abc", 0, nullptr, ERR_MALFORMED},
        {"s1[0]", 0, "a", 0},
        {"s1[1] + s1[0]", 0, "ba", 0},
    };
    for (const Case& c : cases) check(*this, c);
}

// A joined text longer than SYSTEM_STRING0 holds is cut to its 65535
// characters, in a level and when the final result is a lone name.
TEST_F(Evaluator, LongJoinsAreCutToSystemString0) {
    Variable* lt = make("lt[30000]", TYPE_ISTRING);
    std::memset(lt->base, 'x', 30000);
    check(*this, {"lt + lt + lt", 0, std::string(65535, 'x').c_str(), 0});
    check(*this, {"(lt + lt) + (lt + \"y\")", 0, std::string(65535, 'x').c_str(), 0});
    check(*this, {"lt", 0, std::string(30000, 'x').c_str(), 0});
}

// Malformed texts fail with a code and never loop or read past the text.
TEST_F(Evaluator, MalformedTextsFail) {
    const Case cases[] = {
        {"", 0, nullptr, ERR_MALFORMED},
        {"   ", 0, nullptr, ERR_MALFORMED},
        {"()", 0, nullptr, ERR_MALFORMED},
        {"1 + ()", 0, nullptr, ERR_MALFORMED},
        {"1 != 2", 0, nullptr, ERR_MALFORMED},
        {"1 ! 2", 0, nullptr, ERR_MALFORMED},
        {"1 [ 2", 0, nullptr, ERR_MALFORMED},
        {"1 . 2", 0, nullptr, ERR_MALFORMED},
        {"1 2", 0, nullptr, ERR_MALFORMED},
        {"1 +", 0, nullptr, ERR_MALFORMED},
        {"(1 + 2", 0, nullptr, ERR_MALFORMED},
        {"arr[(1 + 2]", 0, nullptr, ERR_MALFORMED},
        {"\x04\x01", 0, nullptr, ERR_MALFORMED},
        {"\x05\x09 + 1", 0, nullptr, ERR_MALFORMED},
        {"\x04", 0, nullptr, ERR_MALFORMED},
        {"\xFE", 0, nullptr, ERR_MALFORMED},
        {"\xFE\xE0", 0, nullptr, ERR_MALFORMED},
        {"a(1)", 0, nullptr, ERR_MALFORMED},
        {"nosuch(1)", 0, nullptr, ERR_UNKNOWN_NAME},
        {std::string(1100, '1'), 0, nullptr, ERR_MALFORMED},
    };
    for (const Case& c : cases) check(*this, c);
}

// The outermost level, like every other, ends at its first ): what follows
// a ) without ( is not read.
TEST_F(Evaluator, StrayClosingParenthesisEndsTheOutermostLevel) {
    const Case cases[] = {
        {"1 + 2)", 3, nullptr, 0},
        {"1 + 2) * 10", 3, nullptr, 0},
        {"(1 + 2)) * 10", 3, nullptr, 0},
        {"s1 + s2) + \"x\"", 0, "abcd", 0},
        {"\")\" + s1) + s2", 0, ")ab", 0},
        {"a)", 4, nullptr, 0},
        {")", 0, nullptr, ERR_MALFORMED},
        {"1 +) 2", 0, nullptr, ERR_MALFORMED},
    };
    for (const Case& c : cases) check(*this, c);
}

// A list at the outermost level gives its last element: the last number, or
// for a list that starts with a string, its last string.
TEST_F(Evaluator, OutermostListGivesItsLastElement) {
    const Case cases[] = {
        {"1 + 1, 5", 5, nullptr, 0},
        {"\"a\" + \"b\", \"c\"", 0, "c", 0},
        {"\"s\" + s1, 7, s2 + \"!\", 8", 0, "cd!", 0},
        {"\"a\", x", 0, "a", 0},
        {"4, \"z\"", 4, nullptr, 0},
    };
    for (const Case& c : cases) check(*this, c);
}

TEST_F(Evaluator, OperandAndOperatorLimitsPerLevel) {
    // 14 operators and 15 operands fit one level; the 15th operator does not.
    check(*this, {repeat("1", 15, "+"), 15, nullptr, 0});
    check(*this, {repeat("1", 16, "+"), 0, nullptr, ERR_TOO_MANY_OPERATORS});
    check(*this, {repeat("1", 30, "+"), 0, nullptr, ERR_TOO_MANY_OPERATORS});
    // Split by parentheses, each level stays within the limit.
    check(*this, {"(" + repeat("1", 8, "+") + ")+(" + repeat("1", 8, "+") + ")", 16, nullptr, 0});
    // Fifteen operands separated by commas still count as operators.
    check(*this, {token(TEST_FUNCTION_CODE) + "(" + repeat("1", 15, ",") + ")", 15, nullptr, 0});
    check(*this, {token(TEST_FUNCTION_CODE) + "(" + repeat("1", 16, ",") + ")", 0, nullptr,
                  ERR_TOO_MANY_OPERATORS});
}

TEST_F(Evaluator, TemporaryLimits) {
    // Each (1) is one numeric temporary, each group of ten another one, and
    // the result of the whole expression the last.
    // 2 x 13 + 2 + 1 = 29 numeric temporaries: the limit.
    std::string g13 = "(" + repeat("(1)", 13, "+") + ")";
    check(*this, {g13 + "+" + g13, 26, nullptr, 0});
    // 30 numeric temporaries fail.
    std::string g14 = "(" + repeat("(1)", 14, "+") + ")";
    check(*this, {g13 + "+" + g14, 0, nullptr, ERR_TOO_MANY_TEMPORARIES});
    // 28 string temporaries pass, 29 fail: 27 inner ("x") and the result.
    std::string s9 = "(" + repeat("(\"x\")", 9, "+") + ")";
    check(*this, {s9 + "+" + s9 + "+(" + repeat("(\"x\")", 6, "+") + ")", 0, std::string(24, 'x').c_str(), 0});
    check(*this, {s9 + "+" + s9 + "+(" + repeat("(\"x\")", 7, "+") + ")", 0, nullptr, ERR_TOO_MANY_TEMPORARIES});
}

TEST_F(Evaluator, CallsPassNumbersStringsAndNames) {
    const std::string echo = token(ECHO_FUNCTION_CODE);
    struct CallCase {
        std::string text;
        const char* received;
    } cases[] = {
        {echo + "(2, 2.5)", "v:2=2|v:3=2.5"},
        {echo + "(\"ab\")", "1:\"ab\""},
        {echo + "(x)", "2:x"},
        {echo + "(-x)", "3:-x"},
        {echo + "(x + 1, s1 + s2)", "v:2=4|1:\"abcd\""},
        {echo + "()", ""},
        {echo + "(-2147483648, 2147483648)", "v:2=-2147483648|v:3=2147483648"},
        {echo + "(" + constant_ref(12) + ")", "v:3=2147483648"},
        // The full double value, beyond sixteen decimals and beyond any text.
        {echo + "(1 / 3, 10 ^ 300)", "v:3=0.33333333333333331|v:3=1.0000000000000001e+300"},
    };
    for (const CallCase& c : cases) {
        in.error_code = ERR_NONE;
        echoed = "unset";
        evaluate_expression(&in, c.text.c_str());
        EXPECT_EQ(in.error_code, 0) << c.received;
        EXPECT_EQ(echoed, c.received);
    }
}

TEST_F(Evaluator, CallResultsBecomeOperands) {
    const std::string sum = token(TEST_FUNCTION_CODE);
    const Case cases[] = {
        {sum + "(2, 2.5) * 2", 9, nullptr, 0},
        // A bare token among operators runs as a call when its name is read.
        {sum + " * 2", 14, nullptr, 0},
        {"-" + sum + " + x", -4, nullptr, 0},
        {"x + " + sum + " + s1", 0, nullptr, ERR_MALFORMED},
        {"s1 + " + sum, 0, nullptr, ERR_MALFORMED},
        {sum + "() + 1", 8, nullptr, 0},
        {sum, 7, nullptr, 0},
        {sum + "(\"a\", \"b\") + \"c\"", 0, "abc", 0},
        {sum + "(" + sum + "(1, 2), " + sum + "(3))", 6, nullptr, 0},
        {sum + "(\"x\") + " + sum + "(\"y\")", 0, "xy", 0},
        {"arr[" + sum + "(2)]", 20, nullptr, 0},
        {token(NO_RESULT_FUNCTION_CODE) + "(1) + 1", 0, nullptr, ERR_MALFORMED},
        {token(NO_RESULT_FUNCTION_CODE) + "()", 0, nullptr, ERR_MALFORMED},
        {token(249) + "(1)", 0, nullptr, ERR_MALFORMED},
    };
    for (const Case& c : cases) check(*this, c);
}

// The compiler takes the forms programs are made of, and declines what it
// leaves to the evaluator of texts: texts that fail while being read, groups
// inside an index, more groups than it keeps.
TEST_F(Evaluator, CompilerTakesCommonFormsAndDeclinesTheRest) {
    const std::string sum = token(TEST_FUNCTION_CODE);
    const std::string taken[] = {
        "s + i * 2", "a[i] + i", "k / k * k + k - k", "-x", "(s1 + s2) + \"!\"", "arr[i + 1] * 2",
        sum + "(i % 10 + 1, 3) + \"x\"", sum + "(" + sum + "(1, 2), " + sum + "(3))", sum + "()",
        constant_ref(7) + " + @FOO", "1, \"a\", x", "a = b & 2 <> 1", sum, "nope + 1", "5 / 0",
        "1 + 2) * 10", sum + "(x)", sum + "(-x)",
    };
    for (const std::string& text : taken) {
        CompiledExpression* ce = compile_expression(text.c_str());
        EXPECT_NE(ce, nullptr) << text;
        free_compiled(ce);
    }
    const std::string declined[] = {
        "", "()", "1 +", "1 2", "(1 + 2", "\"abc", "1 + ()", "9223372036854775808", constant_ref(498),
        repeat("1", 16, "+"), "arr[(i + 1) * 2] + 1", "arr[" + sum + "(2)]", repeat("(1)", 32, "+"),
        std::string(1100, '1'),
    };
    for (const std::string& text : declined) EXPECT_EQ(compile_expression(text.c_str()), nullptr) << text;
}

// Calls run, and names are read, in the evaluator's order: groups from the
// last ( outward, the calls of a level left to right as it is read, then its
// names. A call that changes a variable is seen by every name of its level.
std::string call_log;
Statement* op_logged(Interpreter* in, Statement* st) {
    ArgValue v;
    if (!fetch_arg(in, &v, st, 0, FETCH_NUMBER)) return nullptr;
    call_log += std::to_string(v.int_value) + " ";
    Variable* a = resolve_name(in, "a", nullptr, false);
    store_value<int32_t>(a->data, load_value<int32_t>(a->data) + 100);
    store_value<int32_t>(in->system_int0->data, v.int_value);
    st->result_type = TYPE_INT;
    return st;
}

TEST_F(Evaluator, CompiledFormRunsCallsAndLookupsInTheTextsOrder) {
    constexpr int LOGGED = 233;
    in.handlers[LOGGED] = op_logged;
    const std::string f = token(LOGGED);
    const std::string texts[] = {
        f + "(1) + " + f + "(2) * (" + f + "(3) + " + f + "(4))",
        "a + " + f + "(1) + a",
        f + "(a) + (a + " + f + "(2))",
        f + "(" + f + "(a) + 1) - a",
        "arr[a % 5] + " + f + "(1), " + f + "(7) + arr[a % 5]",
        f + "(1) / 0 + " + f + "(2)",
        "nope + " + f + "(1)",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        int32_t start = 4;
        Variable* a = resolve_name(&in, "a", nullptr, false);
        store_value<int32_t>(a->data, start);
        call_log.clear();
        in.error_code = ERR_NONE;
        Outcome by_text = outcome(*this, evaluate_expression(&in, text.c_str()));
        std::string text_log = call_log;
        int32_t text_a = load_value<int32_t>(a->data);

        store_value<int32_t>(a->data, start);
        call_log.clear();
        CompiledExpression* ce = compile_expression(text.c_str());
        ASSERT_NE(ce, nullptr);
        check_compiled(*this, text, by_text);
        store_value<int32_t>(a->data, start);
        call_log.clear();
        in.error_code = ERR_NONE;
        evaluate_compiled(&in, ce);
        free_compiled(ce);
        EXPECT_EQ(call_log, text_log);
        EXPECT_EQ(load_value<int32_t>(a->data), text_a);
        EXPECT_FALSE(text_log.empty() && text.find("nope") == std::string::npos);
    }
}

// Texts built at random from the pieces expressions are made of, well
// formed or not: the compiled form, wherever the compiler takes the text,
// gives what the text gives, and runs the same calls in the same order with
// the same effect on the variables.
TEST_F(Evaluator, CompiledFormMatchesTheTextOnRandomExpressions) {
    constexpr int LOGGED = 233;
    in.handlers[LOGGED] = op_logged;
    const std::string sum = token(TEST_FUNCTION_CODE), f = token(LOGGED), none = token(NO_RESULT_FUNCTION_CODE);
    const std::string operands[] = {
        "1", "2.5", "0", "07", "&HF", "0x10", ".5", "a", "b", "x", "d", "c", "u", "w", "big", "s1", "s2",
        "\"ab\"", "\"\"", "arr[2]", "arr[i]", "arr[i + 1]", "arr[9]", "nope", "@FOO", "@NOPE",
        constant_ref(7), constant_ref(70), sum, sum + "()", none + "()", "S1[1]", "A",
    };
    const std::string operators[] = {"+", "-", "*", "/", "%", "^", "=", "<>", "<", ">", "<=", ">=",
                                     "&", "|", "||", "~", ",", "=="};
    uint32_t seed = 12345;
    auto next = [&](uint32_t n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % n;
    };
    std::function<std::string(int)> expression;
    // An operand, a group, or a call, [depth] levels deep at most.
    std::function<std::string(int)> operand = [&](int depth) -> std::string {
        std::string neg = next(6) == 0 ? "-" : "";
        uint32_t pick = next(10);
        if (depth > 0 && pick == 0) return neg + "(" + expression(depth - 1) + ")";
        if (depth > 0 && pick == 1) return neg + sum + "(" + expression(depth - 1) + ")";
        if (depth > 0 && pick == 2) return neg + f + "(" + expression(depth - 1) + ")";
        return neg + operands[next(sizeof operands / sizeof operands[0])];
    };
    expression = [&](int depth) {
        std::string text = operand(depth);
        for (uint32_t n = next(5); n > 0; --n)
            text += " " + operators[next(sizeof operators / sizeof operators[0])] + " " + operand(depth);
        return text;
    };
    int compiled = 0;
    Variable* a = resolve_name(&in, "a", nullptr, false);
    for (int round = 0; round < 4000; ++round) {
        std::string text = expression(3);
        if (next(20) == 0) text += ")";           // a stray ) ends the text
        if (next(30) == 0) text.insert(0, "(");   // ( without )
        SCOPED_TRACE(text);
        store_value<int32_t>(a->data, 4);
        call_log.clear();
        in.error_code = ERR_NONE;
        Outcome by_text = outcome(*this, evaluate_expression(&in, text.c_str()));
        std::string text_log = call_log;
        int32_t text_a = load_value<int32_t>(a->data);
        CompiledExpression* ce = compile_expression(text.c_str());
        if (!ce) continue;
        ++compiled;
        store_value<int32_t>(a->data, 4);
        call_log.clear();
        check_compiled(*this, text, by_text);
        EXPECT_EQ(call_log, text_log);
        EXPECT_EQ(load_value<int32_t>(a->data), text_a);
        free_compiled(ce);
    }
    // Most texts are compiled: the comparison is not an empty one.
    EXPECT_GT(compiled, 2000);
}

// What a call's operation is handed, whole: its code, its text as the
// evaluator leaves it (marker bytes shown as <marker,index>), and each
// argument's kind, text and value as fetched.
std::string statement_seen;
Statement* op_record(Interpreter* in, Statement* st) {
    std::string seen = std::to_string(st->code) + " [";
    // The text up to the end of its pairs: what follows them is the rest of
    // the work text for the evaluator of texts, and nothing for the
    // compiled form.
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(st->raw_text) + 3; is_marker(*p) && p[1];
         p += 2)
        seen += "<" + std::to_string(p[0]) + "," + std::to_string(p[1]) + ">";
    seen += "]";
    for (int i = 0; i < st->arg_count; ++i) {
        seen += " " + std::to_string(st->kinds[i]) + ":" + st->args[i];
        ArgValue v;
        if (!fetch_arg(in, &v, st, i, FETCH_ANY)) {
            seen += "=fail" + std::to_string(in->error_code);
            in->error_code = ERR_NONE;
            continue;
        }
        char value[80];
        std::snprintf(value, sizeof value, "=%d/%.17g/%s", v.type, v.double_value,
                      v.type == TYPE_STRING ? std::string(v.text, v.length).c_str() : "");
        seen += value;
    }
    statement_seen = seen;
    store_value<int32_t>(in->system_int0->data, st->arg_count);
    st->result_type = TYPE_INT;
    return st;
}

// Ends the run as an operation that returns nothing without an ErrorCode.
Statement* op_stop(Interpreter*, Statement*) { return nullptr; }

// Fails with ErrorCode 19.
Statement* op_fail(Interpreter* in, Statement*) {
    in->error_code = ERR_NUMBER_REQUIRED;
    return nullptr;
}

// Evaluates [text] as text, then its compiled form twice (the second run
// takes the names from the call's sites): each run hands every operation the
// same statement and gives the same value, failure or end of the run, the
// last number of a string result included. False when the compiler declines
// the text.
bool expect_same_calls(Evaluator& t, const std::string& text) {
    SCOPED_TRACE(text);
    Interpreter& in = t.in;
    in.error_code = ERR_NONE;
    statement_seen = "none";
    bool text_stopped = true;
    Outcome by_text = outcome(t, evaluate_expression(&in, text.c_str(), &text_stopped));
    std::string text_seen = statement_seen;
    CompiledExpression* ce = compile_expression(text.c_str());
    if (!ce) return false;
    for (int run = 0; run < 2; ++run) {
        in.error_code = ERR_NONE;
        statement_seen = "none";
        bool stopped = !text_stopped;
        Outcome compiled = outcome(t, evaluate_compiled(&in, ce, &stopped));
        EXPECT_EQ(statement_seen, text_seen);
        EXPECT_EQ(stopped, text_stopped);
        EXPECT_EQ(compiled.error, by_text.error);
        EXPECT_EQ(compiled.value.has_value, by_text.value.has_value);
        EXPECT_EQ(compiled.value.is_string, by_text.value.is_string);
        EXPECT_EQ(compiled.string0, by_text.string0);
        EXPECT_EQ(compiled.value.number, by_text.value.number);
    }
    free_compiled(ce);
    return true;
}

// A call whose arguments are lone numbers, strings and names is built into
// the statement the evaluator of texts builds, text and argument buffers
// alike, and gives the same value, failure or end of the run, the last
// number of a string result included.
TEST_F(Evaluator, LoneCallsHandTheOperationWhatTheTextDoes) {
    constexpr int RECORD = 234, STOP = 235, FAIL = 236;
    in.handlers[RECORD] = op_record;
    in.handlers[STOP] = op_stop;
    in.handlers[FAIL] = op_fail;
    const std::string r = token(RECORD), sum = token(TEST_FUNCTION_CODE);
    std::string many;
    // As many operands as a level holds.
    for (int k = 0; k < 15; ++k) many += (k ? ", " : "") + std::string(k % 3 == 0 ? "x" : k % 3 == 1 ? "-7" : "\"s\"");
    const std::string texts[] = {
        r + "()", r + "(1)", r + "(-2, 2.5, 0x10, &HF, .5)", r + "(\"ab\", \"\", \"a b\")",
        r + "(x, -x, d, c, u, w, big, s1)", r + "(arr[i], arr[i + 1], arr[9], S1[1])", r + "(nope, -nope)",
        r + "(\"" + std::string(300, 'q') + "\")", r + "(" + std::string(300, 'n') + ")",
        r + "(-" + std::string(300, 'n') + ")", r + "(" + many + ")", r + "(" + many + ", 1)",
        "-" + r + "(1, 2)", r + "(a)",
        sum + "(x, 2)", sum + "(s1, s2)", sum + "(s1, 5)", "-" + sum + "(s1)", sum + "()", sum + "(nope)",
        token(NO_RESULT_FUNCTION_CODE) + "(1)", token(249) + "(1)", token(STOP) + "(1)", token(FAIL) + "(x)",
    };
    for (const std::string& text : texts) {
        // Only the text of more operands than a level holds is left to the evaluator.
        EXPECT_EQ(expect_same_calls(*this, text), text != r + "(" + many + ", 1)") << text;
    }
    // The table reaches the operation with what matters in it.
    in.error_code = ERR_NONE;
    evaluate_expression(&in, (r + "(-x, \"ab\", 2.5)").c_str());
    EXPECT_EQ(statement_seen, std::to_string(RECORD) + " [<6,1><5,2><4,1>] 3:-x=14/-3/ 1:\"ab\"=0/0/ab 5:=3/2.5/");
}

// A call leading the last level, alone or joined to string literals, after
// arguments of any form: its value becomes the expression's as the levels
// and the final step make it, with every failure and limit on the way.
TEST_F(Evaluator, CallsLeadingTheLastLevelGiveWhatTheTextGives) {
    constexpr int RECORD = 234, STOP = 235, FAIL = 236;
    in.handlers[RECORD] = op_record;
    in.handlers[STOP] = op_stop;
    in.handlers[FAIL] = op_fail;
    const std::string r = token(RECORD), sum = token(TEST_FUNCTION_CODE);
    // 28 numeric temporaries before the call's arguments are committed.
    std::string g13 = "(" + repeat("(1)", 13, "+") + ")";
    // 28 string temporaries once the call's argument is committed.
    std::string s28 = "(" + repeat("(\"x\")", 9, "+") + ")+(" + repeat("(\"x\")", 9, "+") + ")+(" +
                      repeat("(\"x\")", 6, "+") + ")";
    const std::string texts[] = {
        sum + "(" + s28 + ")", sum + "(" + s28 + ") + \"y\"", sum + "(i % 10 + 1, 3)",
        sum + "(s1, x + 1) + \"!\" + \"\"", sum + "(s1 + s2) + \"x\"",
        sum + "(x + 1) + \"a\"", "-" + sum + "(x * 2)", "-" + sum + "(s1 + \"\")", sum + "(x + nope) + \"a\"",
        sum + "(a = b, s1 + s2, 1) + \"z\"", sum + "(" + sum + "(1), 2) + \"a\"", sum + "((x))",
        r + "(x + 1, -x, arr[i], \"q\" + \"r\")", r + "(x + 1) + \"a\"",
        token(NO_RESULT_FUNCTION_CODE) + "(x + 1) + \"a\"", token(249) + "(x + 1)",
        token(STOP) + "(x + 1) + \"a\"", token(FAIL) + "(x * 1)", sum + "(1 / 0) + \"a\"",
        sum + "(" + g13 + "+" + g13 + ")", sum + "(" + g13 + "+" + g13 + ", \"a\") + \"b\"",
        sum + "(s1 + \"" + std::string(300, 'y') + "\") + \"" + std::string(600, 'z') + "\"",
    };
    for (const std::string& text : texts) EXPECT_TRUE(expect_same_calls(*this, text)) << text;
    // The table has the failures it means to have.
    in.error_code = ERR_NONE;
    evaluate_expression(&in, (sum + "(" + s28 + ")").c_str());
    EXPECT_EQ(in.error_code, ERR_TOO_MANY_TEMPORARIES);
    in.error_code = ERR_NONE;
    evaluate_expression(&in, s28.c_str());
    EXPECT_EQ(in.error_code, ERR_NONE);
    in.error_code = ERR_NONE;
    evaluate_expression(&in, (sum + "(" + g13 + "+" + g13 + ")").c_str());
    EXPECT_EQ(in.error_code, ERR_TOO_MANY_TEMPORARIES);
    in.error_code = ERR_NONE;
    evaluate_expression(&in, (sum + "(x + 1) + \"a\"").c_str());
    EXPECT_EQ(in.error_code, ERR_MALFORMED);
}

// The sites of a call's arguments follow the names: a record removed, made
// again with another type, or hidden is what the next run finds, as a lookup
// by text finds it; with the caches off the sites are not used at all.
TEST_F(Evaluator, CallSitesFollowTheNamesTheyHold) {
    const std::string sum = token(TEST_FUNCTION_CODE);
    const std::string texts[] = {sum + "(x)", sum + "(x, 1) * 2", sum + "(-x)", sum + "(x) + " + sum + "(x, d)"};
    for (bool caches : {true, false}) {
        in.caches = caches;
        for (const std::string& text : texts) {
            SCOPED_TRACE(text + (caches ? "" : " (caches off)"));
            CompiledExpression* ce = compile_expression(text.c_str());
            ASSERT_NE(ce, nullptr);
            auto both = [&](const char* step) {
                SCOPED_TRACE(step);
                in.error_code = ERR_NONE;
                Outcome by_text = outcome(*this, evaluate_expression(&in, text.c_str()));
                check_compiled(*this, text, by_text);
                in.error_code = ERR_NONE;
                Outcome compiled = outcome(*this, evaluate_compiled(&in, ce));
                EXPECT_EQ(compiled.error, by_text.error);
                EXPECT_EQ(compiled.value.number, by_text.value.number);
                EXPECT_EQ(compiled.string0, by_text.string0);
                return compiled.value.number;
            };
            double first = both("as it is");
            Variable* x = resolve_name(&in, "x", nullptr, false);
            ASSERT_NE(x, nullptr);
            store_value<int32_t>(x->data, 10);
            EXPECT_NE(both("changed"), first);
            ASSERT_TRUE(remove_variable(&in, nullptr, x));
            both("removed");
            store_value<double>(make("x", TYPE_DOUBLE)->data, 0.25);
            both("made again as a DOUBLE");
            free_compiled(ce);
            ASSERT_TRUE(remove_variable(&in, "x", nullptr));
            set_int("x", 3);
        }
    }
    in.caches = true;
}

// A string argument longer than the argument buffer is cut, not overrun.
TEST_F(Evaluator, LongStringArgumentsAreCut) {
    std::string long_text(300, 'q');
    std::string text = token(ECHO_FUNCTION_CODE) + "(\"" + long_text + "\")";
    in.error_code = ERR_NONE;
    evaluate_expression(&in, text.c_str());
    ASSERT_EQ(in.error_code, 0);
    EXPECT_EQ(echoed, "1:\"" + std::string(253, 'q') + "\"");
}

// Evaluating a text does not change it, and a string result survives in
// SYSTEM_STRING0 until the next evaluation.
TEST_F(Evaluator, TextIsLeftUnchanged) {
    const char text[] = "(s1 + (s2)) + \"z\"";
    char copy[sizeof text];
    std::memcpy(copy, text, sizeof text);
    evaluate_expression(&in, copy);
    EXPECT_EQ(std::memcmp(copy, text, sizeof text), 0);
    EXPECT_EQ(string0(), "abcdz");
}

}  // namespace
