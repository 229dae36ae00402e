#include "expressions/string_form.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/interpreter.h"
#include "core/statement_codes.h"
#include "expressions/compiled.h"
#include "expressions/conversions.h"
#include "flow/lifetime.h"
#include "support/program.h"
#include "values/symbols.h"

namespace {

const std::string MID = token(CODE_MID), LEFT = token(CODE_LEFT), RIGHT = token(CODE_RIGHT);

// [n] copies of [part] joined by [glue].
std::string repeat(const std::string& part, int n, const std::string& glue) {
    std::string s;
    for (int i = 0; i < n; ++i) s += (i ? glue : "") + part;
    return s;
}

// What an evaluation leaves that a program can see: its value and
// ErrorCode, all of SYSTEM_STRING0, and where each variable of the fixture
// stands (its element, its view).
struct State {
    bool has_value = false, is_string = false;
    double number = 0;
    uint8_t error = 0;
    std::vector<unsigned char> string0;
    std::vector<long> positions;

    bool operator==(const State& o) const {
        return has_value == o.has_value && is_string == o.is_string && number == o.number && error == o.error &&
               string0 == o.string0 && positions == o.positions;
    }
};

std::string describe(const State& s) {
    std::string text(reinterpret_cast<const char*>(s.string0.data()));
    if (text.size() > 40) text = text.substr(0, 40) + "... (" + std::to_string(text.size()) + ")";
    std::string d = "error " + std::to_string(s.error) + (s.is_string ? " string \"" + text + "\"" : " number") +
                    " last " + std::to_string(s.number) + " at";
    for (long p : s.positions) d += " " + std::to_string(p);
    return d;
}

struct StringForms : ::testing::Test {
    QuietInterpreter in;
    std::vector<Variable*> watched;  // whose position and view the state holds

    void SetUp() override {
        ASSERT_TRUE(in.initialize());
        set_string("s", "HELLO");
        set_string("e", "");
        set_int("n", 2);
        set_int("m", 3);
        set_int("neg", -1);
        set_int("k", 20);
        store_value<double>(make("d", TYPE_DOUBLE)->data, 2.7);
        store_value<double>(make("huge", TYPE_DOUBLE)->data, 3e9);
        make("c", TYPE_CHAR)->data[0] = 2;
        store_value<float>(make("f", TYPE_FLOAT)->data, 2.0f);
        Variable* arr = make("arr[5]", TYPE_INT);
        for (int k = 0; k < 5; ++k) store_value<int32_t>(arr->base + 4 * k, k);
        std::strcpy(reinterpret_cast<char*>(make("is[4]", TYPE_ISTRING)->data), "abcd");
        Variable* sa = make("sa[3]", TYPE_STRING);
        std::strcpy(reinterpret_cast<char*>(sa->base), "row");
        // Longer than a result holds.
        Variable* lng = make("lng[70000]", TYPE_ISTRING);
        for (int k = 0; k < 70000; ++k) lng->base[k] = static_cast<unsigned char>('a' + k % 26);
        lng->base[70000] = 0;
        for (const char* name : {"s", "e", "arr", "is", "sa", "lng"}) watched.push_back(find(name));
    }

    Variable* make(const char* name, uint8_t type) {
        in.error_code = ERR_NONE;
        Variable* v = create_variable(&in, name, type, 1, nullptr);
        EXPECT_NE(v, nullptr) << name;
        return v;
    }
    Variable* find(const char* name) { return resolve_name(&in, name, nullptr, false); }
    void set_int(const char* name, int32_t value) { store_value<int32_t>(make(name, TYPE_INT)->data, value); }
    void set_string(const char* name, const char* text) {
        std::strcpy(reinterpret_cast<char*>(make(name, TYPE_STRING)->data), text);
    }

    // The same starting point for every evaluation: SYSTEM_STRING0 full of a
    // pattern, the strings (SYSTEM_STRING0 too) viewed one character from
    // their start, the array on its last element.
    void prepare() {
        Variable* s0 = in.system_string0;
        for (int32_t k = 0; k < s0->dims[0]; ++k) s0->base[k] = static_cast<unsigned char>('0' + k % 10);
        s0->base[70] = 0;
        for (const char* name : {"s[2]", "e[1]", "is[1]", "sa[1]", "lng[3]", "arr[4]", "SYSTEM_STRING0[3]"})
            ASSERT_NE(find(name), nullptr) << name;
        in.error_code = ERR_NONE;
    }

    State state(const ResultValue& value) {
        State s;
        s.has_value = value.has_value;
        s.is_string = value.is_string;
        s.number = value.number;
        s.error = in.error_code;
        const Variable* s0 = in.system_string0;
        s.string0.assign(s0->base, s0->base + s0->dims[0]);
        s.positions.push_back(s0->view);
        for (const Variable* v : watched) {
            s.positions.push_back(static_cast<long>(v->data - v->base));
            s.positions.push_back(v->view);
        }
        return s;
    }

    State by_text(const std::string& text) {
        prepare();
        return state(evaluate_expression(&in, text.c_str()));
    }
};

// A text the string form takes runs whole through it once its sites are
// filled, and leaves exactly what the text leaves: the value and its last
// number, every byte of SYSTEM_STRING0, and the views and elements the
// lookups put the variables on. A text it declines at run time (a cut that
// fails, a site of another kind of record, a text SYSTEM_STRING0 holds) is
// left with nothing done, and then evaluates as the text does.
TEST_F(StringForms, GiveWhatTheTextGivesOrDeclineWithNothingDone) {
    struct Case {
        std::string text;
        bool taken;  // the form runs (false: it declines)
    };
    const std::string q300(300, 'q');
    const Case cases[] = {
        {MID + "(\"abcdefghij\", n % 10 + 1, 3) + \"x\"", true},
        {MID + "(s, 2, 3)", true},
        {MID + "(s, 4)", true},
        {MID + "(s, 9)", true},
        {MID + "(s, 6)", true},
        {MID + "(s, 2, 0)", true},
        {MID + "(s, 1, 99)", true},
        {MID + "(s, n)", true},
        {MID + "(s, n, m)", true},
        {MID + "(s, d, 2)", true},
        {MID + "(s, d + 0.5, 2)", true},
        {MID + "(s, 1.9, 2.9)", true},
        {MID + "(s, arr[n] + 1, 2)", true},
        {MID + "(s, arr[1] + 1, arr[3] - 0) + " + MID + "(s, arr[2] * 1, 1)", true},
        {MID + "(e, 1, 5) + \"-\"", true},
        {MID + "(is, 2, 2) + is", true},
        {LEFT + "(s, 9)", true},
        {LEFT + "(s, 0) + \"|\"", true},
        {LEFT + "(s, m)", true},
        {RIGHT + "(s, 2)", true},
        {RIGHT + "(s, 0) + \"|\"", true},
        {RIGHT + "(s, n * 2)", true},
        {RIGHT + "(s, 99)", true},
        {"s + \"!\"", true},
        {"\"<\" + s + \">\"", true},
        {"s + e + s + \"\"", true},
        {MID + "(s, 1, 1) + " + MID + "(s, 5, 1) + " + LEFT + "(\"xyz\", n) + " + RIGHT + "(s, m) + s", true},
        // The literal as the argument buffer holds it: 253 characters.
        {MID + "(\"" + q300 + "\", 250, 10) + \"!\"", true},
        {"\"" + q300 + "\" + " + LEFT + "(\"" + q300 + "\", 300)", true},
        // Beyond a result's length: cut where the call and the join cut.
        {MID + "(lng, 65530, 20)", true},
        {MID + "(lng, 65530, m * 10)", true},
        // Held while a name is fetched: cut to a result's length first.
        {MID + "(lng, 65530, m)", true},
        {MID + "(lng, 65530, k)", true},
        {MID + "(lng, m)", true},
        {MID + "(lng, 3) + \"x\"", true},
        {RIGHT + "(lng, k)", true},
        {LEFT + "(lng, 69000) + \"x\"", true},
        {RIGHT + "(lng, 5) + lng", true},
        {"lng + \"x\"", true},
        {"s + lng + \"\"", true},
        // A join compared with one more piece.
        {"s + \"x\" > \"HELLO\"", true},
        {"s = \"HELLO\"", true},
        {"\"HELLO\" = s", true},
        {"s <> \"HELLO\"", true},
        {"s < \"HELLOA\"", true},
        {"s + \"\" <= \"HELL\"", true},
        {"s >= \"HELLO\"", true},
        {"e = \"\"", true},
        {LEFT + "(s, 2) + " + MID + "(s, 3) = s", true},
        {MID + "(s, 1, 4) + " + LEFT + "(s, 1) = \"x\"", true},  // the shorter result written over the longer
        {"s + \"!\" > " + MID + "(s, n)", true},
        {"lng + \"\" = lng", true},
        {MID + "(lng, 2) + \"\" > lng", true},
        {"lng + \"x\" > " + LEFT + "(lng, 69000)", true},
        {"s + \"\" > nope", false},
        {MID + "(s, 0) = \"x\"", false},
        // What the calls refuse.
        {MID + "(s, 0, 1) + \"x\"", false},
        {MID + "(s, n - 2) + \"x\"", false},
        {MID + "(s, 1, -1)", false},
        {MID + "(s, 1, neg)", false},
        {MID + "(s, huge, 1)", false},  // its low 32 bits are negative
        {LEFT + "(s, -1)", false},
        {RIGHT + "(s, neg) + s", false},
        {MID + "(s, 1 / 0, 1)", false},
        {MID + "(s, n % 0)", false},
        // Names the form does not read, or that are no STRING.
        {MID + "(s, c, 1)", false},
        {MID + "(s, f)", false},
        {MID + "(s, n + s)", false},
        {MID + "(n, 1, 1)", false},
        {MID + "(nope, 1, 1) + \"x\"", false},
        {MID + "(s, nope)", false},
        {"s + nope + \"\"", false},
        {"n + \"x\"", false},
        {"sa + \"x\"", false},
        {MID + "(sa, 1, 2)", false},
        // SYSTEM_STRING0 is written by the calls before the names are read.
        {"SYSTEM_STRING0 + \"x\"", false},
        {MID + "(SYSTEM_STRING0, 2, 3) + \"x\"", false},
        {LEFT + "(s, 2) + SYSTEM_STRING0", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        State expected = by_text(c.text);
        CompiledExpression* ce = compile_expression(c.text.c_str());
        ASSERT_NE(ce, nullptr);
        StringForm* form = string_form_of(ce);
        ASSERT_NE(form, nullptr);
        // The first runs fill the sites (through the levels while the form
        // declines: an element's index is a site of its own, filled by the
        // second) and give what the text gives.
        for (int run = 0; run < 2; ++run) {
            prepare();
            State first = state(evaluate_compiled(&in, ce));
            EXPECT_TRUE(first == expected) << describe(first) << "\n  text: " << describe(expected);
        }
        prepare();
        State before = state(ResultValue{});
        ResultValue value{};
        bool ran = run_string_form(&in, form, &value);
        EXPECT_EQ(ran, c.taken);
        State after = state(ran ? value : ResultValue{});
        if (ran) EXPECT_TRUE(after == expected) << describe(after) << "\n  text: " << describe(expected);
        else EXPECT_TRUE(after == before) << "a declined form did something: " << describe(after);
        // And whatever the form does, the compiled expression gives what the text gives.
        prepare();
        State again = state(evaluate_compiled(&in, ce));
        EXPECT_TRUE(again == expected) << describe(again) << "\n  text: " << describe(expected);
        free_compiled(ce);
    }
}

// Texts whose levels fail for their shape alone, or that hold anything but
// literals, names and cuts joined by +, get no form: they are evaluated as
// the levels evaluate them, failure and all.
TEST_F(StringForms, TakeOnlyJoinsOfLiteralsNamesAndCuts) {
    // The temporaries of the argument levels: 27 strings and 29 numbers fit.
    const std::string names27 = repeat(MID + "(s, n, m)", 9, " + ");
    const std::string numbers29 = repeat(MID + "(\"a\", 1, 1)", 14, " + ") + " + " + MID + "(\"a\", 1)";
    struct Case {
        std::string text;
        bool form;
        uint8_t error;  // what the text gives
    };
    const Case cases[] = {
        {names27, true, ERR_NONE},
        {names27 + " + " + MID + "(s, 1)", false, ERR_TOO_MANY_TEMPORARIES},
        {numbers29, true, ERR_NONE},
        {repeat(MID + "(\"a\", 1, 1)", 15, " + "), false, ERR_TOO_MANY_TEMPORARIES},
        {MID + "(s)", false, ERR_ARGUMENT_COUNT},
        {MID + "(s, 1, 2, 3)", false, ERR_ARGUMENT_COUNT},
        {LEFT + "(s)", false, ERR_ARGUMENT_COUNT},
        {RIGHT + "(s, 1, 2)", false, ERR_ARGUMENT_COUNT},
        {MID + "()", false, ERR_ARGUMENT_COUNT},
        {MID + "(\"a\", \"b\")", false, ERR_NUMBER_REQUIRED},
        {MID + "(1, 2)", false, ERR_WRONG_TYPE},
        {MID + "(n + 1, 2)", false, ERR_WRONG_TYPE},
        {MID + "(s + s, 2)", false, ERR_NONE},
        {MID + "(-s, 2)", false, ERR_NONE},
        {MID + "(s, -neg)", false, ERR_NONE},
        {MID + "(s[1], 1)", false, ERR_NONE},
        {MID + "(s, arr[1])", false, ERR_NONE},
        {"s[1] + \"x\"", false, ERR_NONE},
        {MID + "(" + MID + "(s, 2), 2)", false, ERR_NONE},
        {MID + "((s), 2)", false, ERR_NONE},
        {MID + "(s, -1 + 3, -(0 - 2))", false, ERR_NONE},
        {"(s + \"x\")", false, ERR_NONE},
        {"s + (\"x\")", false, ERR_NONE},
        {"s + 1", false, ERR_MALFORMED},
        {"s - \"x\"", false, ERR_NONE},
        {"s + \"x\", s", false, ERR_NONE},
        {"s = \"x\" + s", false, ERR_NONE},
        {"s + \"a\" = \"b\" + s", false, ERR_NONE},
        {"\"a\" < s < \"c\"", false, ERR_NONE},
        {"s = \"x\", s", false, ERR_NONE},
        {"s > t", false, ERR_UNKNOWN_NAME},
        // A comparison's value is one more number, its join no string temporary.
        {repeat(MID + "(\"a\", 1, 1)", 14, " + ") + " = \"a\"", true, ERR_NONE},
        {repeat(MID + "(\"a\", 1, 1)", 14, " + ") + " = " + MID + "(\"a\", 1)", false, ERR_TOO_MANY_TEMPORARIES},
        {"\"\" < e + s", false, ERR_NONE},
        {names27 + " + " + MID + "(s, 1) = s", true, ERR_NONE},
        {"s + n", false, ERR_MALFORMED},
        {"s", false, ERR_NONE},
        {token(CODE_UPPER) + "(s) + \"x\"", false, ERR_NONE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        State expected = by_text(c.text);
        EXPECT_EQ(expected.error, c.error);
        CompiledExpression* ce = compile_expression(c.text.c_str());
        if (!ce) {
            EXPECT_FALSE(c.form);
            continue;
        }
        EXPECT_EQ(string_form_of(ce) != nullptr, c.form);
        for (int run = 0; run < 2; ++run) {
            prepare();
            State compiled = state(evaluate_compiled(&in, ce));
            EXPECT_TRUE(compiled == expected) << describe(compiled) << "\n  text: " << describe(expected);
        }
        if (StringForm* form = string_form_of(ce)) {
            prepare();
            ResultValue value{};
            EXPECT_TRUE(run_string_form(&in, form, &value));
            State direct = state(value);
            EXPECT_TRUE(direct == expected) << describe(direct) << "\n  text: " << describe(expected);
        }
        free_compiled(ce);
    }
}

// The sites the form reads follow the names: a STRING removed, made again
// as another type or with another text, is what the next run finds, as the
// text finds it. The form declines on what it no longer knows, runs again
// once the levels have found it, and never runs with the caches off or
// while the function it stands for is not the engine's own.
TEST_F(StringForms, FollowTheNamesAndTheSwitches) {
    const std::string text = MID + "(s, n, 2) + t + \"!\"";
    set_string("t", "tt");
    CompiledExpression* ce = compile_expression(text.c_str());
    ASSERT_NE(ce, nullptr);
    StringForm* form = string_form_of(ce);
    ASSERT_NE(form, nullptr);
    auto compare = [&](const char* step, bool taken) {
        SCOPED_TRACE(step);
        State expected = by_text(text);
        prepare();
        ResultValue value{};
        bool ran = run_string_form(&in, form, &value);
        EXPECT_EQ(ran, taken);
        if (ran) {
            State direct = state(value);
            EXPECT_TRUE(direct == expected) << describe(direct) << "\n  text: " << describe(expected);
        }
        prepare();
        State compiled = state(evaluate_compiled(&in, ce));
        EXPECT_TRUE(compiled == expected) << describe(compiled) << "\n  text: " << describe(expected);
        return expected;
    };
    compare("sites empty", false);
    EXPECT_EQ(by_text(text).error, ERR_NONE);
    compare("sites filled", true);
    Variable* t = find("t");
    ASSERT_TRUE(remove_variable(&in, nullptr, t));
    EXPECT_EQ(compare("t removed", false).error, ERR_UNKNOWN_NAME);
    set_int("t", 5);
    EXPECT_EQ(compare("t an INT", false).error, ERR_MALFORMED);
    ASSERT_TRUE(remove_variable(&in, "t", nullptr));
    set_string("t", "new");
    compare("t a STRING again, first run", false);
    compare("t a STRING again", true);
    ASSERT_TRUE(remove_variable(&in, "n", nullptr));
    store_value<double>(make("n", TYPE_DOUBLE)->data, 3.5);
    compare("n a DOUBLE, first run", false);
    compare("n a DOUBLE", true);

    in.caches = false;
    compare("caches off", false);
    in.caches = true;
    compare("caches on again", true);
    // A join of names alone, whose sites are no lookup the caches-off path makes.
    CompiledExpression* names = compile_expression("t + s + \"\"");
    ASSERT_NE(string_form_of(names), nullptr);
    ResultValue value{};
    evaluate_compiled(&in, names);
    EXPECT_TRUE(run_string_form(&in, string_form_of(names), &value));
    in.caches = false;
    EXPECT_FALSE(run_string_form(&in, string_form_of(names), &value));
    in.caches = true;
    free_compiled(names);

    in.handlers[CODE_MID] = in.handlers[CODE_LEFT];
    State other = compare("MID bound to another operation", false);
    EXPECT_EQ(other.error, ERR_ARGUMENT_COUNT);
    in.handlers[CODE_MID] = operation_table[CODE_MID];
    compare("MID its own again", true);

    // A text declined many times in a row is not tried again.
    ASSERT_TRUE(remove_variable(&in, "t", nullptr));
    for (int k = 0; k < STRING_FORM_DECLINES; ++k) compare("t gone", false);
    set_string("t", "back");
    compare("t back, first run", false);
    compare("t back, no longer tried", false);
    free_compiled(ce);
}

}  // namespace
