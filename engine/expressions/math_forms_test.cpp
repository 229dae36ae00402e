// Calls of math functions inside compiled expressions, computed from their
// kernels without their statements: everything they give (value, failure,
// SYSTEM_DOUBLE0, the element an array is on) is what the text gives with
// the caches off, where every call runs its operation.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/interpreter.h"
#include "core/statement_codes.h"
#include "expressions/compiled.h"
#include "expressions/conversions.h"
#include "expressions/evaluator.h"
#include "flow/lifetime.h"
#include "support/program.h"
#include "values/symbols.h"

namespace {

constexpr double UNTOUCHED = 12345.25;  // SYSTEM_DOUBLE0 before each evaluation

struct MathForms : ::testing::Test {
    QuietInterpreter in;
    Variable* arr = nullptr;

    void SetUp() override {
        ASSERT_TRUE(in.initialize());
        store_value<int32_t>(make("a", TYPE_INT)->data, 4);
        store_value<int32_t>(make("i", TYPE_INT)->data, 1);
        store_value<int32_t>(make("z", TYPE_INT)->data, 0);
        store_value<double>(make("x", TYPE_DOUBLE)->data, -2.75);
        store_value<double>(make("d", TYPE_DOUBLE)->data, 0.5);
        make("c", TYPE_CHAR)->data[0] = 200;
        store_value<float>(make("f", TYPE_FLOAT)->data, 1.5f);
        store_value<uint32_t>(make("u", TYPE_UINT)->data, 4000000000u);
        std::strcpy(reinterpret_cast<char*>(make("s", TYPE_STRING)->data), "ab");
        arr = make("arr[5]", TYPE_INT);
        for (int k = 0; k < 5; ++k) store_value<int32_t>(arr->base + 4 * k, 3 * k - 5);
    }

    Variable* make(const char* name, uint8_t type) {
        in.error_code = ERR_NONE;
        Variable* v = create_variable(&in, name, type, 1, nullptr);
        EXPECT_NE(v, nullptr) << name;
        return v;
    }
    double double0() const { return load_value<double>(in.system_double0->data); }
};

// What one evaluation left.
struct Seen {
    uint8_t error;
    bool has_value;
    bool is_string;
    double number;
    double double0;
    const unsigned char* element;  // where arr is positioned
};

bool same_number(double a, double b) {
    if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
    return std::memcmp(&a, &b, sizeof a) == 0;  // -0 and 0 apart
}

void expect_same(const Seen& seen, const Seen& expected) {
    EXPECT_EQ(seen.error, expected.error);
    EXPECT_EQ(seen.has_value, expected.has_value);
    EXPECT_EQ(seen.is_string, expected.is_string);
    if (!expected.error && !expected.is_string) {
        EXPECT_TRUE(same_number(seen.number, expected.number)) << seen.number << " for " << expected.number;
    }
    EXPECT_TRUE(same_number(seen.double0, expected.double0)) << seen.double0 << " for " << expected.double0;
    EXPECT_EQ(seen.element, expected.element);
}

// Evaluates [evaluate] from the same state each time and notes what it left.
template <class F>
Seen seen_after(MathForms& t, F evaluate) {
    store_value<double>(t.in.system_double0->data, UNTOUCHED);
    t.arr->data = t.arr->base;
    t.in.error_code = ERR_NONE;
    ResultValue v = evaluate();
    return Seen{t.in.error_code, v.has_value, v.is_string, v.number, t.double0(), t.arr->data};
}

std::string call(int code, const std::string& argument) { return token(code) + "(" + argument + ")"; }

const int KERNEL_CODES[] = {CODE_SIN,  CODE_COS,  CODE_TAN,           CODE_ASIN, CODE_ACOS, CODE_ATAN,
                            CODE_ABS,  CODE_CEIL, CODE_FLOOR,         CODE_SQRT, CODE_EXP,  CODE_INT_FUNCTION,
                            CODE_SINH, CODE_COSH, CODE_TANH,          CODE_LOG,  CODE_LOG10, CODE_SIGN};

// The texts the table runs, and whether each has a form of calls (taken by
// quick lines) or is left to the evaluator's own steps.
struct Text {
    std::string text;
    bool form;
};

std::vector<Text> texts() {
    const std::string sin = token(CODE_SIN), cos = token(CODE_COS), log = token(CODE_LOG),
                      sqr = token(CODE_SQRT), abs = token(CODE_ABS), sgn = token(CODE_SIGN),
                      in32 = token(CODE_INT_FUNCTION), atn = token(CODE_ATAN), ex = token(CODE_EXP);
    std::vector<Text> list = {
        // Every kernel, on a name, a number and an expression.
        // (filled in below)
        // Domain edges: NaN and the infinities are values, not failures.
        {log + "(0)", true}, {log + "(-1)", true}, {sqr + "(-1)", true}, {ex + "(1000)", true},
        {sgn + "(" + sqr + "(-1))", true}, {in32 + "(3000000000 + a)", true}, {log + "(z)", true},
        // Around, inside and negated.
        {sin + "(a) * 2 + 1", true}, {"-" + log + "(x * x)", true}, {sqr + "(x * x + a * a)", true},
        {"1 - -" + abs + "(x)", true}, {cos + "(" + sin + "(d)) ^ 2", true}, {"2 ^ " + sin + "(a)", true},
        {atn + "(1) * 4", true}, {sin + "(a) < " + cos + "(a)", true}, {"a - " + sin + "(-2.5) * a", true},
        {sin + "(" + cos + "(" + log + "(a + 1) - 1) * 3) / 2", true},
        // Failures after a call: its value stays in SYSTEM_DOUBLE0.
        {sin + "(a) / z", true}, {sin + "(a) % z + " + cos + "(a)", true}, {log + "(a) + nope", true},
        // A name after a call reads what the call left.
        {sin + "(a) + SYSTEM_DOUBLE0", true}, {"SYSTEM_DOUBLE0 - " + cos + "(a) + SYSTEM_DOUBLE0", true},
        {sin + "(SYSTEM_DOUBLE0)", true}, {cos + "(a) + " + sin + "(SYSTEM_DOUBLE0)", true},
        // Elements: inside arithmetic (positioned as a lookup positions them) and alone.
        {sqr + "(arr[i] * 1 + 9) + arr[i + 2]", true}, {sqr + "(arr[i] * 1 + 9) + arr[a] * 0", true},
        {"arr[a] * 0 + " + sqr + "(arr[i] * 1 + 9)", true}, {abs + "(arr[i + 1] * 1) + " + abs + "(arr[0] + 0)", true},
        {abs + "(arr[i])", false}, {abs + "(arr[i]) + arr[3]", false},
        // Arguments the operation reads otherwise than an expression does.
        {sin + "(c)", true}, {sin + "(c * 1)", true}, {sin + "(f)", true}, {sin + "(u)", true},
        {sin + "(s)", true}, {sin + "(nope)", true}, {sin + "(-a)", false}, {sin + "(a, 1)", false},
        {sin + "()", false}, {sin + "(\"1\")", false}, {sin + "((a))", false}, {"(" + sin + "(a)) * 2", false},
        {token(CODE_RANDOM) + "(0)", false}, {token(CODE_BIT_NOT) + "(a)", false},
    };
    for (int code : KERNEL_CODES) {
        list.push_back({call(code, "d"), true});
        list.push_back({call(code, "-0.75"), true});
        list.push_back({call(code, "x / 3 - 1"), true});
    }
    return list;
}

// Each text gives, compiled and run again with the caches on (its sites
// filled by the first run), what the text gives with every call run by its
// operation, failures and SYSTEM_DOUBLE0 alike; and the texts that have a
// form do take it from their second run on.
TEST_F(MathForms, CompiledCallsGiveWhatTheirOperationsGive) {
    int taken = 0;
    for (const Text& t : texts()) {
        SCOPED_TRACE(t.text);
        in.caches = false;
        Seen by_text = seen_after(*this, [&] { return evaluate_expression(&in, t.text.c_str()); });
        in.caches = true;
        CompiledExpression* ce = compile_expression(t.text.c_str());
        ASSERT_NE(ce, nullptr);
        const ArithmeticForm* form = arithmetic_form(ce);
        EXPECT_EQ(form != nullptr, t.form);
        for (int run = 0; run < 3; ++run) {
            SCOPED_TRACE(run);
            expect_same(seen_after(*this, [&] { return evaluate_compiled(&in, ce); }), by_text);
        }
        if (form) {
            double value = 0;
            Seen pure = seen_after(*this, [&] {
                bool ok = pure_arithmetic_value(&in, form, &value);
                return ResultValue{ok, false, value};
            });
            if (pure.has_value) {
                ++taken;
                expect_same(pure, by_text);
            } else {
                // Declined: nothing done.
                EXPECT_EQ(pure.double0, UNTOUCHED);
            }
        }
        free_compiled(ce);
    }
    // Most forms run without their operations: the comparison is not an
    // empty one.
    EXPECT_GT(taken, 60);
}

// A form declines, with nothing done, whenever its calls would do anything
// but leave a number: the caches off, a failure pending, a site no longer
// valid, an argument the operation fetches otherwise, an operation not the
// engine's own.
TEST_F(MathForms, FormsDeclineWhatTheyCannotRunAsTheOperationWould) {
    const std::string text = token(CODE_SIN) + "(a) + " + token(CODE_COS) + "(x * 2)";
    CompiledExpression* ce = compile_expression(text.c_str());
    ASSERT_NE(ce, nullptr);
    const ArithmeticForm* form = arithmetic_form(ce);
    ASSERT_NE(form, nullptr);
    auto pure = [&] {
        double value = 0;
        store_value<double>(in.system_double0->data, UNTOUCHED);
        bool ok = pure_arithmetic_value(&in, form, &value);
        if (!ok) {
            EXPECT_EQ(double0(), UNTOUCHED);
        }
        return ok ? value : NAN;
    };
    in.error_code = ERR_NONE;
    evaluate_compiled(&in, ce);  // fills the sites
    double expected = std::sin(4.0) + std::cos(-5.5);
    EXPECT_EQ(pure(), expected);
    EXPECT_EQ(double0(), std::cos(-5.5));  // the last call's value

    in.caches = false;
    EXPECT_TRUE(std::isnan(pure()));
    in.caches = true;

    in.error_code = ERR_MALFORMED;
    EXPECT_TRUE(std::isnan(pure()));
    in.error_code = ERR_NONE;

    Operation own = in.handlers[CODE_COS];
    in.handlers[CODE_COS] = [](Interpreter* in, Statement* st) -> Statement* {
        store_value<double>(in->system_double0->data, 42);
        st->result_type = TYPE_DOUBLE;
        return st;
    };
    EXPECT_TRUE(std::isnan(pure()));
    in.error_code = ERR_NONE;
    EXPECT_EQ(evaluate_compiled(&in, ce).number, std::sin(4.0) + 42);
    in.handlers[CODE_COS] = own;
    EXPECT_EQ(pure(), expected);

    // Another record of the name: the sites are stale until a full run.
    ASSERT_TRUE(remove_variable(&in, "a", nullptr));
    store_value<float>(make("a", TYPE_FLOAT)->data, 4.0f);
    EXPECT_TRUE(std::isnan(pure()));
    in.error_code = ERR_NONE;
    EXPECT_EQ(evaluate_compiled(&in, ce).number, expected);
    EXPECT_TRUE(std::isnan(pure()));  // a FLOAT is fetched, never read here
    free_compiled(ce);
}

// x ^ 2 for a whole x of fewer than 27 bits is multiplied: the same bits as
// the library's pow, here and on every other build the unit tests run on;
// other operands keep pow.
TEST_F(MathForms, SquaresGiveWhatPowGives) {
    const double bases[] = {0.0,         -0.0,       1,           -1,         3,          46341,
                            -46341,      65535,      8388607,     67108863,   -67108863,  67108864,
                            -67108864,   94906267,   2147483647,  0.1,        -2.5,       1e300,
                            4503599627370497.0, INFINITY, -INFINITY, NAN};
    const double exponents[] = {2, 3, 0.5, -2};
    Variable* x = resolve_name(&in, "x", nullptr, false);
    ASSERT_NE(x, nullptr);
    for (double e : exponents) {
        for (double b : bases) {
            SCOPED_TRACE(std::to_string(b) + " ^ " + std::to_string(e));
            store_value<double>(x->data, b);
            char number[64];
            std::snprintf(number, sizeof number, "%.17g", e);
            std::string expression = "x ^ " + std::string(number);
            in.error_code = ERR_NONE;
            ResultValue v = evaluate_expression(&in, expression.c_str());
            ASSERT_EQ(in.error_code, ERR_NONE);
            EXPECT_TRUE(same_number(v.number, std::pow(b, e))) << v.number << " for " << std::pow(b, e);
        }
    }
}

}  // namespace
