/*
 * Checks the flow statements one line at a time: a test loads a few lines of program text, runs
 * chosen ones, then looks at the returned statement, the error code, current_line and the words on
 * the control stack. That state lasts from one run_line to the next, so an opening line has to run
 * before the line that closes it. Tables of failing lines set the interpreter up anew for each
 * row, before loading. The binding tests run no program lines but hand values straight to
 * bind_parameter. Where a jump is tested, current_line holds the line reached, and execution would
 * go on with the line after it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/interpreter.h"
#include "expressions/arguments.h"
#include "flow/blocks.h"
#include "flow/control_stack.h"
#include "flow/routines.h"
#include "flow/subroutines.h"
#include "support/program.h"
#include "values/symbols.h"

namespace {

// Put between a condition and a statement on the same line, it makes the IF a single-line one,
// which opens no block and needs no END IF.
std::string then_marker() { return token(CODE_THEN); }

using FlowTest = ProgramTest;

TEST(ControlStack, HoldsExactlyItsSlotsAndPopsZeroWhenEmpty) {
    Interpreter in;
    ASSERT_TRUE(in.initialize());
    // Popping an empty stack must leave control_top at 0 instead of counting below it, or the next
    // push would miss the first slot.
    EXPECT_EQ(control_pop(&in), 0);
    EXPECT_EQ(in.control_top, 0u);
    // The values run from 1 to 4096, so the last word pushed equals the number of slots. The pop
    // at the end must then yield 4096, which shows that the refused 7 overwrote nothing.
    for (int i = 0; i < CONTROL_STACK_SLOTS; ++i) ASSERT_TRUE(control_push(&in, i + 1));
    EXPECT_FALSE(control_push(&in, 7));
    EXPECT_EQ(in.control_top, static_cast<uint32_t>(CONTROL_STACK_SLOTS));
    EXPECT_EQ(control_pop(&in), CONTROL_STACK_SLOTS);
}

// Each closing or opening statement without its partner, run on its own.
TEST_F(FlowTest, MismatchedBlocksFailWithTheirCodes) {
    // One line per row, so a closing statement finds no frame and an opening one finds no partner
    // further down. The UNTIL with a string shows which check comes first: the missing frame is
    // reported, not the argument's type. With a REPEAT frame in place the same argument gives
    // ERR_NUMBER_REQUIRED, as a later test shows.
    struct Case {
        const char* what;
        std::string line;
        uint8_t code;
    } cases[] = {
        {"WEND without WHILE", token(5), ERR_WEND_WITHOUT_WHILE},
        {"CASE without SELECT", token(42) + " 1", ERR_CASE_WITHOUT_SELECT},
        {"CASE ELSE without SELECT", token(52), ERR_CASE_WITHOUT_SELECT},
        {"END SELECT without SELECT", token(43), ERR_END_SELECT_WITHOUT_SELECT},
        {"UNTIL without REPEAT", token(79), ERR_UNTIL_WITHOUT_REPEAT},
        {"UNTIL with a string and no REPEAT", token(79) + " \"x\"", ERR_UNTIL_WITHOUT_REPEAT},
        {"REPEAT without UNTIL", token(78), ERR_REPEAT_WITHOUT_UNTIL},
        {"WHILE without WEND", token(4) + " 1", ERR_WHILE_WITHOUT_WEND},
        {"SELECT without END SELECT", token(41) + " x", ERR_SELECT_WITHOUT_END},
        {"ELSE without END IF", token(55), ERR_ELSE_WITHOUT_END},
        {"NEXT without a name", token(3), ERR_MALFORMED},
        {"RETURN outside a call", token(45), ERR_RETURN_WITHOUT_CALL},
        {"END with an argument", token(22) + " 1", ERR_MALFORMED},
        {"GOTO without a name", token(13), ERR_MALFORMED},
        {"GOTO to no such label", token(13) + " nowhere", ERR_NO_SUCH_TARGET},
        {"GOTO to a variable", token(13) + " SYSTEM_INT0", ERR_WRONG_TYPE},
        {"CALL without a name", token(44), ERR_MALFORMED},
        {"CALL of no such label", token(44) + " nowhere", ERR_NO_SUCH_TARGET},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(in.initialize());
        load({c.line});
        // A null return alone does not tell a failure from a plain END, so the code is compared as
        // well.
        EXPECT_EQ(run_line(0), nullptr);
        EXPECT_EQ(in.error_code, c.code);
    }
}

TEST_F(FlowTest, ClosingStatementsRefuseAnotherKindOfFrame) {
    // A REPEAT frame on top is no WHILE, SELECT or call frame.
    load({token(78), token(5), token(43), token(42), token(45), token(79)});
    // REPEAT looks ahead for its partner, so the program ends with an UNTIL that is never run
    // here. Without it this line would fail and push no frame.
    ASSERT_NE(run_line(0), nullptr);
    struct Case {
        uint32_t line;
        uint8_t code;
    } cases[] = {{1, ERR_WEND_WITHOUT_WHILE},
                 {2, ERR_END_SELECT_WITHOUT_SELECT},
                 {3, ERR_CASE_WITHOUT_SELECT},
                 {4, ERR_RETURN_WITHOUT_CALL}};
    for (const Case& c : cases) {
        // Emptying the stack makes the REPEAT frame the only one for each row, whatever the
        // closing statement refused before it has popped.
        in.control_top = 0;
        ASSERT_NE(run_line(0), nullptr);
        EXPECT_EQ(run_line(c.line), nullptr);
        EXPECT_EQ(in.error_code, c.code) << "line " << c.line;
    }
}

TEST_F(FlowTest, RepeatFrameAndUntilWithoutArgumentEndsTheLoop) {
    load({token(21) + " x : INT", token(78), token(79)});
    ASSERT_NE(run_line(1), nullptr);
    ASSERT_EQ(in.control_top, 2u);
    EXPECT_EQ(in.control_stack[0], 0);  // the REPEAT line minus 1
    EXPECT_EQ(in.control_stack[1], FRAME_REPEAT);
    ASSERT_NE(run_line(2), nullptr);
    EXPECT_EQ(in.control_top, 0u);
    // The loop has ended on UNTIL's own line. A jump back would have left the 0 from the frame
    // here.
    EXPECT_EQ(in.current_line, 2u);
}

// UNTIL takes its frame off before it fetches the argument, so a failing fetch still costs the
// frame. Running the same line again would report ERR_UNTIL_WITHOUT_REPEAT. current_line stays on
// the UNTIL line, where the error arose.
TEST_F(FlowTest, UntilWithAFailedFetchKeepsItsCodeAndDropsTheFrame) {
    load({token(78), token(79) + " \"x\""});
    ASSERT_NE(run_line(0), nullptr);
    EXPECT_EQ(run_line(1), nullptr);
    EXPECT_EQ(in.error_code, ERR_NUMBER_REQUIRED);
    EXPECT_EQ(in.control_top, 0u);
    EXPECT_EQ(in.current_line, 1u);
}

TEST_F(FlowTest, RepeatWithAnArgumentIsMalformed) {
    load({token(78) + " 1", token(79)});
    EXPECT_EQ(run_line(0), nullptr);
    EXPECT_EQ(in.error_code, ERR_MALFORMED);
    // The argument is refused before anything is pushed, so no frame is left without a loop.
    EXPECT_EQ(in.control_top, 0u);
}

// Running REPEAT again without its UNTIL leaves one more frame each time. A frame takes two words,
// so 4096 / 2 = 2048 of them fill the stack exactly, and the next is refused with control_top
// unchanged.
TEST_F(FlowTest, OpenLoopsFillTheStackAtTwoThousandFortyEightFrames) {
    load({token(78), token(79)});
    for (int i = 0; i < CONTROL_STACK_SLOTS / 2; ++i) ASSERT_NE(run_line(0), nullptr) << i;
    EXPECT_EQ(run_line(0), nullptr);
    EXPECT_EQ(in.error_code, ERR_STACK_FULL);
    EXPECT_EQ(in.control_top, static_cast<uint32_t>(CONTROL_STACK_SLOTS));
}

TEST_F(FlowTest, ElseSkipsNestedBlocksAndSingleLineIfs) {
    load({
        token(55),                                       // 0 ELSE of the outer IF
        token(6) + " a",                                 // 1 nested block IF
        token(55),                                       // 2 its ELSE
        token(7),                                        // 3 its END IF
        token(6) + " a " + then_marker() + token(22),      // 4 single-line IF: no block
        token(7),                                        // 5 the outer END IF
        token(7),                                        // 6
    });
    ASSERT_NE(run_line(0), nullptr);
    EXPECT_EQ(in.current_line, 5u);
}

// No variable x is created, so the jump to CASE ELSE must not depend on the selector's value. The
// frame keeps index 3, the END SELECT line, and running that line takes both words off again.
TEST_F(FlowTest, SelectWithOnlyCaseElseGoesThere) {
    load({token(41) + " x", token(52), token(22), token(43)});
    ASSERT_NE(run_line(0), nullptr);
    EXPECT_EQ(in.current_line, 1u);
    ASSERT_EQ(in.control_top, 2u);
    EXPECT_EQ(in.control_stack[0], 3);  // the END SELECT line
    EXPECT_EQ(in.control_stack[1], FRAME_SELECT);
    ASSERT_NE(run_line(3), nullptr);
    EXPECT_EQ(in.control_top, 0u);
}

// 5000 jumps are more than the 4096 slots, so a GOTO that left even one word behind each time
// would fail before the loop ends.
TEST_F(FlowTest, GotoOnAnEmptyStackLeavesItEmpty) {
    load({"top:", token(13) + " top"});
    for (int i = 0; i < 5000; ++i) ASSERT_NE(run_line(1), nullptr);
    EXPECT_EQ(in.control_top, 0u);
    EXPECT_EQ(in.current_line, 0u);
}

TEST_F(FlowTest, GotoDiscardsSelectFramesOnlyAndTakesANameFromAString) {
    // The $ makes GOTO read the label's name out of the string variable, so the target is known
    // only when the line runs.
    load({"top:", token(13) + " $where"});
    Variable* where = create_variable(&in, "where", TYPE_STRING, 1, nullptr);
    ASSERT_NE(where, nullptr);
    std::strcpy(reinterpret_cast<char*>(where->data), "top");
    // Listed from the bottom up, value before marker, as control_push_frame leaves them. GOTO
    // drops the two SELECT frames on top and stops at the WHILE frame, so 6 words become 2.
    const int32_t frames[] = {7, FRAME_WHILE, 3, FRAME_SELECT, 4, FRAME_SELECT};
    for (int32_t w : frames) ASSERT_TRUE(control_push(&in, w));
    ASSERT_NE(run_line(1), nullptr);
    EXPECT_EQ(in.current_line, 0u);
    ASSERT_EQ(in.control_top, 2u);
    EXPECT_EQ(in.control_stack[1], FRAME_WHILE);
}

TEST_F(FlowTest, LabelsKeepTheirFirstLineAndClashWithVariables) {
    load({"twice:", token(23) + " twice"});
    Variable* label = resolve_name(&in, "twice", nullptr, false);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->type, TYPE_LABEL_0);
    EXPECT_EQ(label->line, 0);
    EXPECT_EQ(in.error_code, ERR_NONE);
    ASSERT_NE(run_line(1), nullptr);
    EXPECT_EQ(label->line, 0);

    char fresh[] = "fresh";
    char taken[] = "SYSTEM_INT0";
    // A statement filled in by hand goes straight to op_label, so these names are not entered by
    // loading first.
    Statement st{};
    st.arg_count = 1;
    st.raw_text = fresh;
    // op_label records the current line as the label's line, hence the 1 expected below.
    in.current_line = 1;
    in.error_code = ERR_NONE;
    ASSERT_EQ(op_label(&in, &st), &st);
    EXPECT_EQ(in.error_code, ERR_NONE);  // the failed lookup leaves nothing behind
    Variable* made = resolve_name(&in, "fresh", nullptr, false);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->line, 1);
    st.raw_text = taken;
    // The name already belongs to a variable, which a label may not replace.
    EXPECT_EQ(op_label(&in, &st), nullptr);
    EXPECT_EQ(in.error_code, ERR_MALFORMED);
    // The name is a known label by now, and declaring a label again is allowed, so only the
    // argument count can cause this refusal.
    st.arg_count = 2;
    st.raw_text = fresh;
    in.error_code = ERR_NONE;
    EXPECT_EQ(op_label(&in, &st), nullptr);
    EXPECT_EQ(in.error_code, ERR_MALFORMED);
}

// END returns null just as a failing statement does. ERR_NONE is what marks it as a normal stop.
TEST_F(FlowTest, EndStopsTheRunWithoutAnError) {
    load({token(22)});
    EXPECT_EQ(run_line(0), nullptr);
    EXPECT_EQ(in.error_code, ERR_NONE);
}

// ---------------------------------------------------------------------------
// Parameter lists

TEST_F(FlowTest, ParameterListNamesEntriesWithoutBlanks) {
    // The entries cover the kinds of parameter: plain numbers, a string, an array and a type name
    // that is not known. NOSUCH is no error here; the entry is kept as TYPE_USER_0.
    load({"f:", token(83) + " f(a : INT, b : INT, s : STRING, v[] : DOUBLE, r : NOSUCH)"});
    ASSERT_NE(run_line(1), nullptr) << int(in.error_code);
    Variable* f = resolve_name(&in, "f", nullptr, false);
    ASSERT_NE(f, nullptr);
    ASSERT_NE(f->params, nullptr);
    EXPECT_EQ(f->no_release, 1u);
    struct Expected {
        const char* name;
        uint8_t type;
        bool storage;
        bool indexed;
    } expected[] = {
        {"a", TYPE_INT, true, false},     {"b", TYPE_INT, true, false},
        {"s", TYPE_STRING, false, true},  {"v", TYPE_DOUBLE, false, true},
        {"r", TYPE_USER_0, false, false},
    };
    // params points to a list head that is no parameter itself, so the first entry is the one
    // after it.
    Variable* p = f->params->next;
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.name);
        ASSERT_NE(p, nullptr);
        EXPECT_STREQ(p->name, e.name);
        EXPECT_EQ(p->type, e.type);
        // A parameter either has storage of its own or borrows it. Numbers get theirs at the
        // declaration, while the string, the array and the unknown type wait for the caller's.
        EXPECT_EQ(p->count != 0, e.storage);
        EXPECT_EQ(p->borrowed != 0, !e.storage);
        EXPECT_EQ(p->indexed != 0, e.indexed);
        EXPECT_EQ(p->no_release, 1u);
        p = p->next;
    }
    EXPECT_EQ(p, nullptr);
    // The same line a second time is refused, since f already has its list.
    EXPECT_EQ(run_line(1), nullptr);
    EXPECT_EQ(in.error_code, ERR_PARAMS_TWICE);
}

TEST_F(FlowTest, ParameterListErrors) {
    std::string long_list(251, ' ');
    // The closing parenthesis is looked for after the opening one, so "f)(a : INT" has none. The
    // name g is unknown in both rows that use it, but with a library named the failed load is what
    // gets reported.
    struct Case {
        const char* what;
        std::string text;
        uint8_t code;
    } cases[] = {
        {"no parenthesis", "f", ERR_MALFORMED},
        {"no closing parenthesis after the opening one", "f)(a : INT", ERR_MALFORMED},
        {"entry without a colon", "f(a : INT, b)", ERR_MALFORMED},
        {"no such subroutine", "g(a : INT)", ERR_UNKNOWN_NAME},
        {"list beyond the work text", "f(" + long_list + ")", ERR_MALFORMED},
        {"with a library that cannot be loaded", "\"lib.so\", g(a : INT)", ERR_LIBRARY_NOT_LOADED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(in.initialize());
        load({"f:", token(83) + " " + c.text});
        EXPECT_EQ(run_line(1), nullptr);
        EXPECT_EQ(in.error_code, c.code);
    }
    // 250 characters of list still fit.
    ASSERT_TRUE(in.initialize());
    // The declaration is 9 characters up to INT, 240 blanks and the closing parenthesis, 250 in
    // all; between the parentheses there are 247.
    load({"f:", token(83) + " f(a : INT" + std::string(240, ' ') + ")"});
    EXPECT_NE(run_line(1), nullptr) << int(in.error_code);
}

TEST_F(FlowTest, EmptyParameterListDeclaresNone) {
    load({"f:", token(83) + " f()", token(44) + " f, 1, 2", token(45)});
    ASSERT_NE(run_line(1), nullptr);
    Variable* f = resolve_name(&in, "f", nullptr, false);
    // An empty list still gets its head, so params is set while the head has no entry after it.
    ASSERT_NE(f->params, nullptr);
    EXPECT_EQ(f->params->next, nullptr);
}

// ---------------------------------------------------------------------------
// Parameter binding

ArgValue number(uint8_t type, double d) {
    // Fills all the numeric fields from one number, so a binding may read whichever its type calls
    // for. The casts to integer cut toward zero, 2.9 to 2 and -2.9 to -2, and d must fit 64 bits.
    // The variable and the text stay null, which makes this a bare value with no storage behind
    // it.
    ArgValue v{};
    v.type = type;
    v.double_value = d;
    v.float_value = static_cast<float>(d);
    v.int64_value = static_cast<int64_t>(d);
    v.int_value = static_cast<int32_t>(v.int64_value);
    return v;
}

TEST_F(FlowTest, BindingTableAcceptsAndRefusesByType) {
    const uint8_t numeric[] = {TYPE_CHAR, TYPE_INT, TYPE_WORD, TYPE_UINT, TYPE_FLOAT, TYPE_DOUBLE,
                               TYPE_INT64, TYPE_UINT64};
    // Which value types each numeric parameter type accepts, in the order
    // of [numeric].
    struct Row {
        uint8_t param;
        // INT, UINT, WORD and FLOAT refuse both 64-bit types, and FLOAT and DOUBLE refuse CHAR.
        // The two 64-bit integer parameters take all eight.
        bool accepts[8];
    } rows[] = {
        {TYPE_INT, {true, true, true, true, true, true, false, false}},
        {TYPE_UINT, {true, true, true, true, true, true, false, false}},
        {TYPE_FLOAT, {false, true, true, true, true, true, false, false}},
        {TYPE_WORD, {true, true, true, true, true, true, false, false}},
        {TYPE_DOUBLE, {false, true, true, true, true, true, true, true}},
        {TYPE_INT64, {true, true, true, true, true, true, true, true}},
        {TYPE_UINT64, {true, true, true, true, true, true, true, true}},
    };
    for (const Row& r : rows) {
        for (int k = 0; k < 8; ++k) {
            SCOPED_TRACE(std::string(type_name_table[r.param]) + " given " + type_name_table[numeric[k]]);
            unsigned char storage[8] = {};
            Variable p{};
            p.type = r.param;
            p.count = 1;
            p.data = storage;
            // A refusal leaves its code behind, so it is cleared before each pair; otherwise the
            // next accepted value would seem to fail.
            in.error_code = ERR_NONE;
            bool bound = bind_parameter(&in, &p, number(numeric[k], 7));
            EXPECT_EQ(bound, r.accepts[k]);
            EXPECT_EQ(in.error_code, r.accepts[k] ? ERR_NONE : ERR_WRONG_TYPE);
        }
    }
    // These cannot be parameter types at all, which has a code of its own, ERR_PARAMETER_TYPE.
    // CHAR is in both lists: a CHAR value binds to an INT, but a CHAR parameter takes nothing.
    const uint8_t unbindable[] = {TYPE_CHAR, TYPE_ARRAY_0, TYPE_SYSTEM_0, TYPE_LABEL_0, TYPE_WINDOW,
                                  TYPE_DIALOG};
    for (uint8_t t : unbindable) {
        SCOPED_TRACE(type_name_table[t]);
        Variable p{};
        p.type = t;
        in.error_code = ERR_NONE;
        EXPECT_FALSE(bind_parameter(&in, &p, number(TYPE_INT, 1)));
        EXPECT_EQ(in.error_code, ERR_PARAMETER_TYPE);
    }
}

TEST_F(FlowTest, BindingStoresTheConvertedValue) {
    // The fields are set by hand because they disagree: int_value is -1 where int64_value is
    // 4294967295. An INT64 parameter ends up with -1, which shows that it widens int_value for a
    // UINT.
    ArgValue big_uint = number(TYPE_UINT, 0);
    big_uint.int_value = -1;  // 0xFFFFFFFF
    big_uint.int64_value = 4294967295LL;
    big_uint.double_value = 4294967295.0;
    // int_value stays 0 here, so a binding that read the 32-bit field would store 0 instead of
    // 1099511627776.
    ArgValue wide = number(TYPE_INT64, 0);
    wide.int64_value = 1LL << 40;
    wide.double_value = 1099511627776.0;
    // The WORD row keeps 70000 - 65536 = 4464. The FLOAT row expects 0.1f widened back to double,
    // which is not equal to the double 0.1.
    struct Case {
        const char* what;
        uint8_t param;
        ArgValue value;
        int64_t as_integer;  // for integer parameters
        double as_double;    // for floating parameters
    } cases[] = {
        {"INT given 2.9", TYPE_INT, number(TYPE_DOUBLE, 2.9), 2, 0},
        {"INT given -2.9", TYPE_INT, number(TYPE_FLOAT, -2.9), -2, 0},
        {"WORD keeps the low 16 bits", TYPE_WORD, number(TYPE_INT, 70000), 70000 & 0xFFFF, 0},
        {"INT64 sign-extends a large UINT", TYPE_INT64, big_uint, -1, 0},
        {"INT64 copies an INT64", TYPE_INT64, wide, 1LL << 40, 0},
        {"DOUBLE converts an INT64", TYPE_DOUBLE, wide, 0, 1099511627776.0},
        {"FLOAT rounds a DOUBLE", TYPE_FLOAT, number(TYPE_DOUBLE, 0.1), 0, static_cast<double>(0.1f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        alignas(8) unsigned char storage[8] = {};
        Variable p{};
        p.type = c.param;
        p.count = 1;
        p.data = storage;
        in.error_code = ERR_NONE;
        ASSERT_TRUE(bind_parameter(&in, &p, c.value));
        // The storage is plain bytes, so each type is copied out at its own width before
        // comparing. Reading a WORD as four bytes would take in bytes that do not belong to it.
        switch (c.param) {
        case TYPE_INT: {
            int32_t v;
            std::memcpy(&v, storage, 4);
            EXPECT_EQ(v, c.as_integer);
            break;
        }
        case TYPE_WORD: {
            uint16_t v;
            std::memcpy(&v, storage, 2);
            EXPECT_EQ(v, c.as_integer);
            break;
        }
        case TYPE_INT64: {
            int64_t v;
            std::memcpy(&v, storage, 8);
            EXPECT_EQ(v, c.as_integer);
            break;
        }
        case TYPE_DOUBLE: {
            double v;
            std::memcpy(&v, storage, 8);
            EXPECT_EQ(v, c.as_double);
            break;
        }
        case TYPE_FLOAT: {
            float v;
            std::memcpy(&v, storage, 4);
            EXPECT_EQ(static_cast<double>(v), c.as_double);
            break;
        }
        }
    }
}

TEST_F(FlowTest, StringsAndArraysBindByReferenceLiteralsAreCopied) {
    Variable* caller = create_variable(&in, "caller", TYPE_STRING, 1, nullptr);
    Variable* numbers = create_variable(&in, "numbers[4]", TYPE_INT, 1, nullptr);
    Variable* single = create_variable(&in, "single", TYPE_INT, 1, nullptr);
    ASSERT_TRUE(caller && numbers && single);

    // A string variable: the parameter shares the caller's storage.
    Variable s{};
    s.type = TYPE_STRING;
    s.indexed = 1;
    s.borrowed = 1;
    s.view = 255;
    s.stride = 1;
    // The variable behind the value is what makes the binding share storage. The literal further
    // down has text but no variable, and so is copied.
    ArgValue from_caller{};
    from_caller.type = TYPE_STRING;
    from_caller.variable = caller;
    from_caller.text = reinterpret_cast<char*>(caller->data);
    ASSERT_TRUE(bind_parameter(&in, &s, from_caller));
    EXPECT_EQ(s.data, caller->data);
    EXPECT_EQ(s.borrowed, 1u);

    // A literal: a private copy of at most 254 characters.
    Variable t{};
    t.type = TYPE_STRING;
    t.indexed = 1;
    t.borrowed = 1;
    t.view = 255;
    t.stride = 1;
    std::string long_text(300, 'x');
    ArgValue literal{};
    literal.type = TYPE_STRING;
    literal.text = long_text.c_str();
    ASSERT_TRUE(bind_parameter(&in, &t, literal));
    ASSERT_NE(t.data, nullptr);
    EXPECT_EQ(t.borrowed, 0u);
    // 300 characters are cut to 254, which leaves room for the terminator in 255 bytes.
    EXPECT_EQ(std::strlen(reinterpret_cast<char*>(t.data)), 254u);
    // borrowed went to 0, so t owns the copy, and t is in no variable list that could release it.
    std::free(t.data);

    // An array parameter: only an array variable of its type binds.
    auto array_param = [] {
        Variable a{};
        a.type = TYPE_INT;
        a.indexed = 1;
        a.borrowed = 1;
        return a;
    };
    Variable a = array_param();
    ArgValue whole{};
    // Whole array and single variable both carry TYPE_INT, so the type cannot tell them apart; the
    // variable behind the value has to be an array.
    whole.type = TYPE_INT;
    whole.variable = numbers;
    ASSERT_TRUE(bind_parameter(&in, &a, whole));
    EXPECT_EQ(a.base, numbers->base);
    EXPECT_EQ(a.dims[0], 4);

    Variable b = array_param();
    ArgValue scalar{};
    scalar.type = TYPE_INT;
    scalar.variable = single;
    EXPECT_FALSE(bind_parameter(&in, &b, scalar));
    EXPECT_EQ(in.error_code, ERR_WRONG_TYPE);

    Variable c = array_param();
    // The refusal just before left the same code, so it is cleared to make sure this one sets it
    // again.
    in.error_code = ERR_NONE;
    EXPECT_FALSE(bind_parameter(&in, &c, number(TYPE_INT, 3)));
    EXPECT_EQ(in.error_code, ERR_WRONG_TYPE);
    EXPECT_EQ(c.data, nullptr);
}

TEST_F(FlowTest, HandleParametersShareTheCallersValue) {
    Variable* block = create_variable(&in, "block", TYPE_MEMORY, 1, nullptr);
    Variable* x = create_variable(&in, "x", TYPE_INT, 1, nullptr);
    ASSERT_TRUE(block && x);
    // A MEMORY parameter has storage of its own, freed when it takes the
    // caller's: releasing the copy must then leave the caller's alone.
    Variable* head = static_cast<Variable*>(std::calloc(1, sizeof(Variable)));
    // A list head built by hand, so that m and p form a list of their own, which is released below
    // apart from the caller's variables.
    head->no_release = 1;
    Variable* m = create_variable(&in, "m", TYPE_MEMORY, 1, head);
    Variable* p = create_variable(&in, "p", TYPE_POINTER, 0, head);
    ASSERT_TRUE(m && p);
    m->no_release = p->no_release = 1;
    // p was created with a count of 0 and has no storage, so it starts out as borrowed, unlike m.
    p->borrowed = 1;
    ArgValue mem{};
    mem.type = TYPE_MEMORY;
    mem.variable = block;
    ASSERT_TRUE(bind_parameter(&in, m, mem));
    EXPECT_EQ(m->data, block->data);
    EXPECT_EQ(m->borrowed, 1u);
    ArgValue from_x = number(TYPE_INT, 0);
    // What a POINTER parameter needs is the variable, not the number: it shares the data and keeps
    // the variable itself in target.
    from_x.variable = x;
    ASSERT_TRUE(bind_parameter(&in, p, from_x));
    EXPECT_EQ(p->data, x->data);
    EXPECT_EQ(p->target, x);
    // A number without a variable cannot be designated.
    EXPECT_FALSE(bind_parameter(&in, p, number(TYPE_INT, 1)));
    EXPECT_EQ(in.error_code, ERR_WRONG_TYPE);
    release_variables(&in, head, false);
    // The caller's storage is still its own.
    int32_t seven = 7;
    // If releasing the list had freed the shared storage, these two writes would go to freed
    // memory.
    std::memcpy(x->data, &seven, 4);
    std::memcpy(block->data, &seven, 4);
}

}  // namespace

namespace {

// RETURN leaves its value in the system variable of its type and its type
// on the calling statement; a value of another kind, or none, leaves 99.
TEST_F(FlowTest, ReturnValuesReachTheCallingStatementByType) {
    // The WORD variable w comes back as TYPE_INT, so it also travels in the INT system variable.
    // SYSTEM_STDOUT0 is neither number nor string and gives the same NO_RESULT as a bare RETURN.
    struct Case {
        const char* value;
        uint8_t result_type;
    } cases[] = {
        {"5", TYPE_INT},           {"w", TYPE_INT},         {"\"text\"", TYPE_STRING},
        {"1.5", TYPE_FLOAT},       {"d", TYPE_DOUBLE},      {"big", TYPE_INT64},
        {"ubig", TYPE_UINT64},     {"", NO_RESULT},         {"SYSTEM_STDOUT0", NO_RESULT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        ASSERT_TRUE(in.initialize());
        std::string ret = token(45);
        if (*c.value) ret += std::string(" ") + c.value;
        load({token(44) + " f", token(22), "f:", ret});
        Variable* w = create_variable(&in, "w", TYPE_WORD, 1, nullptr);
        Variable* d = create_variable(&in, "d", TYPE_DOUBLE, 1, nullptr);
        Variable* big = create_variable(&in, "big", TYPE_INT64, 1, nullptr);
        Variable* ubig = create_variable(&in, "ubig", TYPE_UINT64, 1, nullptr);
        ASSERT_TRUE(w && d && big && ubig);
        const uint16_t seven = 7;
        const double half = 0.5;
        // -(2^40) does not fit 32 bits, so passing it through the INT variable would lose it. The
        // UINT64 variable gets the same bits, and both types come back through the one 64-bit
        // system variable.
        const int64_t wide = -(int64_t{1} << 40);
        std::memcpy(w->data, &seven, sizeof seven);
        std::memcpy(d->data, &half, sizeof half);
        std::memcpy(big->data, &wide, sizeof wide);
        std::memcpy(ubig->data, &wide, sizeof wide);

        ASSERT_NE(run_line(0), nullptr) << int(in.error_code);
        EXPECT_EQ(in.error_code, ERR_NONE);
        EXPECT_EQ(in.current_line, 0u);  // back on the calling line
        EXPECT_EQ(in.control_top, 0u);
        ASSERT_EQ(in.statement->result_type, c.result_type);
        int32_t i = 0;
        float f = 0;
        double dv = 0;
        int64_t l = 0;
        std::memcpy(&i, in.system_int0->data, sizeof i);
        std::memcpy(&f, in.system_float0->data, sizeof f);
        std::memcpy(&dv, in.system_double0->data, sizeof dv);
        std::memcpy(&l, in.system_int64->data, sizeof l);
        switch (c.result_type) {
        // Two rows give TYPE_INT, and the first letter tells them apart: w holds 7, the literal is
        // 5.
        case TYPE_INT: EXPECT_EQ(i, c.value[0] == 'w' ? 7 : 5); break;
        case TYPE_STRING: EXPECT_STREQ(reinterpret_cast<char*>(in.system_string0->base), "text"); break;
        case TYPE_FLOAT: EXPECT_EQ(f, 1.5f); break;
        case TYPE_DOUBLE: EXPECT_EQ(dv, 0.5); break;
        case TYPE_INT64:
        case TYPE_UINT64: EXPECT_EQ(l, wide); break;
        // With no result, the INT system variable must still hold 0.
        default: EXPECT_EQ(i, 0); break;
        }
    }
}

}  // namespace

namespace {

// The comparison selector "=" case text must fit the 256-byte work text whole;
// one character more is refused rather than cut.
TEST_F(FlowTest, SelectComparisonFitsTheWorkTextOrIsRefused) {
    // The comparison is "x", "=", the case text and a terminator: 1 + 1 + 253 + 1 = 256 bytes just
    // fit, and 254 would need 257.
    for (size_t case_length : {size_t{253}, size_t{254}}) {
        SCOPED_TRACE(case_length);
        ASSERT_TRUE(in.initialize());
        // Blanks in front of the 1 bring the text to the wanted length without changing its value.
        // They count toward the limit, so they are not trimmed first.
        std::string case_text = std::string(case_length - 1, ' ') + "1";
        load({token(41) + " x", token(42) + case_text, token(22), token(43)});
        Variable* x = create_variable(&in, "x", TYPE_INT, 1, nullptr);
        ASSERT_NE(x, nullptr);
        const int32_t one = 1;
        std::memcpy(x->data, &one, sizeof one);
        Statement* done = run_line(0);
        if (case_length == 253) {
            ASSERT_NE(done, nullptr) << int(in.error_code);
            EXPECT_EQ(in.current_line, 1u);  // the body after the matching case
        } else {
            EXPECT_EQ(done, nullptr);
            EXPECT_EQ(in.error_code, ERR_MALFORMED);
        }
    }
}

}  // namespace

namespace {

// NaN compares unordered with zero and counts as false, like zero.
TEST_F(FlowTest, NanConditionsAreFalse) {
    // Three conditions on the same NaN: a WHILE, a block IF and a single-line IF. NaN != 0.0 is
    // true, so a test against zero alone would take it as true; the comparison of the value with
    // itself is what rules it out.
    load({token(4) + " d", token(5), token(6) + " d", token(7), token(6) + " d " + then_marker() + token(22)});
    Variable* d = create_variable(&in, "d", TYPE_DOUBLE, 1, nullptr);
    ASSERT_NE(d, nullptr);
    const double nan = std::nan("");
    std::memcpy(d->data, &nan, sizeof nan);
    ASSERT_NE(run_line(0), nullptr);
    EXPECT_EQ(in.current_line, 1u);  // past WEND
    // A WHILE whose condition fails at once leaves no frame, as its WEND will not run to take one
    // off.
    EXPECT_EQ(in.control_top, 0u);
    ASSERT_NE(run_line(2), nullptr);
    EXPECT_EQ(in.current_line, 3u);  // past END IF
    // END would return null, so a statement coming back proves that the part after THEN was
    // skipped.
    EXPECT_NE(run_line(4), nullptr);  // the END is not run
}

}  // namespace
