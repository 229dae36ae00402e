// Arithmetic over parenthesised levels and elements indexed by arithmetic,
// computed from one form while every site holds: everything they give
// (value, failure and its code, the element each array is on) is what the
// text gives with the caches off.
#include <gtest/gtest.h>

#include <cmath>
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

struct LevelForms : ::testing::Test {
    QuietInterpreter in;
    Variable* arr = nullptr;   // INT arr[5]: -5 -2 1 4 7
    Variable* darr = nullptr;  // DOUBLE darr[4]: 0.5 1.5 2.5 3.5
    Variable* m = nullptr;     // INT m[3, 3]: 10 * row + column
    Variable* t = nullptr;     // INT t[2, 2, 2]

    void SetUp() override {
        ASSERT_TRUE(in.initialize());
        store_value<int32_t>(make("a", TYPE_INT)->data, 4);
        store_value<int32_t>(make("i", TYPE_INT)->data, 1);
        store_value<int32_t>(make("z", TYPE_INT)->data, 0);
        store_value<int32_t>(make("big", TYPE_INT)->data, 2147483647);
        store_value<double>(make("x", TYPE_DOUBLE)->data, -2.75);
        store_value<double>(make("d", TYPE_DOUBLE)->data, 0.5);
        store_value<double>(make("huge", TYPE_DOUBLE)->data, 1e300);
        make("c", TYPE_CHAR)->data[0] = 200;
        store_value<float>(make("f", TYPE_FLOAT)->data, 1.5f);
        store_value<uint32_t>(make("u", TYPE_UINT)->data, 4000000000u);
        std::strcpy(reinterpret_cast<char*>(make("s", TYPE_STRING)->data), "ab");
        arr = make("arr[5]", TYPE_INT);
        for (int k = 0; k < 5; ++k) store_value<int32_t>(arr->base + 4 * k, 3 * k - 5);
        darr = make("darr[4]", TYPE_DOUBLE);
        for (int k = 0; k < 4; ++k) store_value<double>(darr->base + 8 * k, k + 0.5);
        m = make("m[3, 3]", TYPE_INT);
        for (int k = 0; k < 9; ++k) store_value<int32_t>(m->base + 4 * k, 10 * (k % 3) + k / 3);
        t = make("t[2, 2, 2]", TYPE_INT);
        for (int k = 0; k < 8; ++k) store_value<int32_t>(t->base + 4 * k, k * k);
        make("sarr[3]", TYPE_STRING);
    }

    Variable* make(const char* name, uint8_t type) {
        in.error_code = ERR_NONE;
        Variable* v = create_variable(&in, name, type, 1, nullptr);
        EXPECT_NE(v, nullptr) << name;
        return v;
    }
};

// What one evaluation left.
struct Seen {
    uint8_t error;
    bool has_value;
    bool is_string;
    double number;
    const unsigned char* elements[4];  // where arr, darr, m and t are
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
    for (int k = 0; k < 4; ++k) EXPECT_EQ(seen.elements[k], expected.elements[k]) << "array " << k;
}

// Evaluates [evaluate] from the same state each time (every array on an
// element no text here selects last) and notes what it left.
template <class F>
Seen seen_after(LevelForms& f, F evaluate) {
    Variable* arrays[4] = {f.arr, f.darr, f.m, f.t};
    for (Variable* v : arrays) v->data = v->base + element_size_table[v->type];
    f.in.error_code = ERR_NONE;
    ResultValue v = evaluate();
    Seen seen{f.in.error_code, v.has_value, v.is_string, v.number, {}};
    for (int k = 0; k < 4; ++k) seen.elements[k] = arrays[k]->data;
    return seen;
}

struct Text {
    std::string text;
    bool form;  // it has an arithmetic form (quick lines take it)
};

std::vector<Text> texts() {
    const std::string sin = token(CODE_SIN);
    return {
        // The benchmark's line, and every operator across levels.
        {"(x + i * 3 - arr[i % 4]) % 1000 + (i & 7)", true},
        {"(a + i) * (a - i) / (d + 1)", true},
        {"((a + 1) * (i + 2) - 3) % (a - 1)", true},
        {"(a ^ (i + 1)) ^ (d * 2)", true},
        {"(a > i) & (x < 0) | (a = 4)", true},
        {"(a <> i) + (a >= 4) * 2 + (a <= 3) * 4 + (i ~ 1) * 8", true},
        {"(a || 6) - (big || -1) + (7 | (a & 2))", true},
        {"a - (i - (d - (x - 1)))", true},
        {"((((a + 1) * 2 + 1) * 2 + 1) * 2 + 1) * 2", true},
        // Negated groups and operands.
        {"-(a + i) * 2", true},
        {"2 - -(x * 2)", true},
        {"-(-(a - 4) * 1) + 0", true},
        {"-(z * 1) + 0", true},
        {"(-a + -x) * -(i - d)", true},
        // Wrap and overflow are the operators' own.
        {"(big + 1) * 2", true},
        {"(big * big) % 7", true},
        {"(10000000000 + a) % 7 + (-big - 2) % 3", true},
        {"(huge * 10) - (huge * 10)", true},
        {"(x & 3) + (big | 1)", true},
        // Failures: the first one the evaluator meets, elements positioned
        // up to it.
        {"(a / z) + 1", true},
        {"(a % z) + (arr[2] + 1)", true},
        {"(arr[2] + 1) * (a % (i - 1))", true},
        {"(d % (z * d)) - 1", true},
        // Elements: indices that are expressions, positioned in the order the
        // levels are evaluated.
        {"arr[a - 1] + (arr[i + 1] * 1)", true},
        {"(arr[i + 1] * 1) + arr[a - 1]", true},
        {"(arr[arr[i] + 4] + 0) * 1", true},
        {"(darr[i + 1] + 1) * 2", true},
        {"(arr[d * 3] + 1) * 2", true},
        {"(arr[-0.5 + d] + 1) * 2", true},
        {"(arr[big + 1 - big] + 1) * 2", true},
        {"(arr[i - 2] + 1) * 2", true},
        {"(arr[a + 1] + 1) * 2", true},
        {"(arr[i * 10000000000] + 1) * 2", true},
        {"(arr[z / z] + 1) * 2", true},
        {"(arr[x] + 1) * 2", true},
        {"(arr[nope + 1] + 1) * 2", true},
        {"(arr[2] + arr[i]) * (arr[i + 2] - 1)", true},
        // One level with such elements.
        {"arr[i % 4] + a", true},
        {"x - arr[a - 2] * 2", true},
        {"arr[i + 1] * darr[a - 2]", true},
        {"arr[i + 9] + 1", true},
        {"-arr[i + 1] - 1", true},
        // Elements of two and three dimensions, and of strings.
        {"(m[i + 1, a - 2] + 1) * 2", true},
        {"(m[1, 2] - m[i, 0]) * 2", true},
        {"(t[1, i, z + 1] - 1) * 3", true},
        {"(m[i + 5, 0] + 1) * 2", true},
        {"(sarr[i + 1] + 1) * 2", true},
        // Operands the evaluator reads otherwise: left to it.
        {"(c + 1) * (f - 1)", true},
        {"(u + 1) * 2", true},
        {"(s + 1) * 2", true},
        {"(nope + 1) * 2", true},
        {"(SYSTEM_DOUBLE0 + 1) * 2", true},
        // Not taken: strings, calls, lone groups, lists, too many operands.
        {"(s + \"x\") + (a + 1)", false},
        {"(" + sin + "(a) + 1) * 2", false},
        {"((a)) + 1", false},
        {"(a) + 1", false},
        {"-(a) * 2", false},
        {"-(-(a - 4) * 1)", false},
        {"a + 1, (i + 1) * 2", false},
        {"(a+a+a+a+a+a+a+a) + (a+a+a+a+a+a+a+a)", false},
    };
}

// Each text gives, compiled and run again with the caches on (its sites
// filled by the first run), what the text gives evaluated as text with the
// caches off; its form, where it has one, gives the same or declines.
TEST_F(LevelForms, FormsGiveWhatTheTextGives) {
    int taken = 0, declined = 0;
    for (const Text& text : texts()) {
        SCOPED_TRACE(text.text);
        in.caches = false;
        Seen by_text = seen_after(*this, [&] { return evaluate_expression(&in, text.text.c_str()); });
        in.caches = true;
        CompiledExpression* ce = compile_expression(text.text.c_str());
        ASSERT_NE(ce, nullptr);
        const ArithmeticForm* form = arithmetic_form(ce);
        EXPECT_EQ(form != nullptr, text.form);
        for (int run = 0; run < 3; ++run) {
            SCOPED_TRACE(run);
            expect_same(seen_after(*this, [&] { return evaluate_compiled(&in, ce); }), by_text);
        }
        if (form) {
            double value = 0;
            bool ok = false;
            Seen pure = seen_after(*this, [&] {
                ok = pure_arithmetic_value(&in, form, &value);
                if (ok) return ResultValue{true, false, value};
                // Declined, with no failure of its own: the full evaluation
                // after it, from what it left, gives what the text gives.
                EXPECT_EQ(in.error_code, ERR_NONE);
                return evaluate_compiled(&in, ce);
            });
            ++(ok ? taken : declined);
            expect_same(pure, by_text);
        }
        free_compiled(ce);
    }
    // Both ways are exercised: neither comparison is an empty one.
    EXPECT_GT(taken, 30);
    EXPECT_GT(declined, 15);
}

// A text whose sites were all filled while it succeeded fails later where
// the evaluator fails, with the arrays on the elements the evaluator left
// them on: no element of a later level is positioned before an earlier
// level's operator fails.
TEST_F(LevelForms, FailuresComeWhereTheEvaluatorMeetsThem) {
    const char* failing[] = {
        "(arr[2] + 1) * (a % z)",
        "(darr[i + 1] * 2) - (a / z) + arr[3]",
        "(a % z) + (arr[3] - 1)",
        "(darr[i + 1] * 2) - (arr[5 - z] + 1)",
        "(t[1, 1, 1] + arr[2]) * (arr[i + 1] + arr[5 - z])",
        "arr[5 - z] + (darr[a - 1] + 1)",
        "(arr[i] + 1) * ((d + 1) / z - arr[i + 1])",
    };
    Variable* divisor = resolve_name(&in, "z", nullptr, false);
    ASSERT_NE(divisor, nullptr);
    for (const char* text : failing) {
        SCOPED_TRACE(text);
        CompiledExpression* ce = compile_expression(text);
        ASSERT_NE(ce, nullptr);
        const ArithmeticForm* form = arithmetic_form(ce);
        ASSERT_NE(form, nullptr);
        store_value<int32_t>(divisor->data, 1);
        for (int run = 0; run < 3; ++run) {
            in.error_code = ERR_NONE;
            evaluate_compiled(&in, ce);
            ASSERT_EQ(in.error_code, ERR_NONE);
        }
        store_value<int32_t>(divisor->data, 0);
        in.caches = false;
        Seen by_text = seen_after(*this, [&] { return evaluate_expression(&in, text); });
        in.caches = true;
        ASSERT_NE(by_text.error, ERR_NONE);
        expect_same(seen_after(*this, [&] { return evaluate_compiled(&in, ce); }), by_text);
        Seen pure = seen_after(*this, [&] {
            double value = 0;
            EXPECT_FALSE(pure_arithmetic_value(&in, form, &value));
            return evaluate_compiled(&in, ce);
        });
        expect_same(pure, by_text);
        free_compiled(ce);
    }
}

// A form declines whenever a site it reads no longer holds: the caches off,
// a name removed and made again (of another type, or of another size), and
// takes the new records once a full evaluation has found them.
TEST_F(LevelForms, FormsFollowTheRecordsTheirNamesFind) {
    const char* text = "(x + i * 3 - arr[i % 4]) % 1000 + (i & 7)";
    CompiledExpression* ce = compile_expression(text);
    ASSERT_NE(ce, nullptr);
    const ArithmeticForm* form = arithmetic_form(ce);
    ASSERT_NE(form, nullptr);
    auto pure = [&] {
        double value = 0;
        in.error_code = ERR_NONE;
        return pure_arithmetic_value(&in, form, &value) ? value : NAN;
    };
    uint8_t error = ERR_NONE;
    auto full = [&] {
        in.error_code = ERR_NONE;
        ResultValue v = evaluate_compiled(&in, ce);
        error = in.error_code;
        return error ? NAN : v.number;
    };
    // The first evaluations find the records and compile the index.
    EXPECT_TRUE(std::isnan(pure()));
    full();
    // x = -2.75, i = 1: (-2.75 + 3 - -2) % 1000 + 1 = 2 + 1
    EXPECT_EQ(full(), 3);
    EXPECT_EQ(pure(), 3);
    EXPECT_EQ(arr->data, arr->base + 4);

    in.caches = false;
    EXPECT_TRUE(std::isnan(pure()));
    in.caches = true;

    // i a DOUBLE now: 3.75 % 1000 is 3, the index 2.5 % 4 is 2, 2.5 & 7 is 2.
    ASSERT_TRUE(remove_variable(&in, "i", nullptr));
    store_value<double>(make("i", TYPE_DOUBLE)->data, 2.5);
    EXPECT_TRUE(std::isnan(pure()));
    EXPECT_EQ(full(), 5);
    EXPECT_EQ(pure(), 5);
    EXPECT_EQ(arr->data, arr->base + 8);

    // i a FLOAT, which the form never reads, for long enough that it stops
    // being tried; then an INT again.
    ASSERT_TRUE(remove_variable(&in, "i", nullptr));
    Variable* fi = make("i", TYPE_FLOAT);
    for (int run = 0; run < 40; ++run) {
        SCOPED_TRACE(run);
        float v = 0.25f * static_cast<float>(run);
        store_value<float>(fi->data, v);
        double x = -2.75 + v * 3 - load_value<int32_t>(arr->base + 4 * (static_cast<int>(v) % 4));
        double expected = static_cast<int64_t>(x) % 1000 + (static_cast<int64_t>(v) & 7);
        EXPECT_EQ(full(), expected);
        EXPECT_TRUE(std::isnan(pure()));
    }
    ASSERT_TRUE(remove_variable(&in, "i", nullptr));
    store_value<int32_t>(make("i", TYPE_INT)->data, 3);
    // (-2.75 + 9 - 4) % 1000 is 2.
    EXPECT_EQ(full(), 2 + 3);
    full();
    EXPECT_EQ(pure(), 2 + 3);

    // arr made again with two elements: its element 2 is out of range.
    ASSERT_TRUE(remove_variable(&in, "arr", nullptr));
    arr = make("arr[2]", TYPE_INT);
    EXPECT_TRUE(std::isnan(pure()));
    full();
    EXPECT_EQ(error, ERR_INDEX_RANGE);
    EXPECT_TRUE(std::isnan(pure()));

    // arr gone: the name is unknown.
    ASSERT_TRUE(remove_variable(&in, "arr", nullptr));
    full();
    EXPECT_EQ(error, ERR_UNKNOWN_NAME);
    EXPECT_TRUE(std::isnan(pure()));
    free_compiled(ce);
}

}  // namespace
