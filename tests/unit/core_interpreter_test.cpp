// The Interpreter's life and its run loop, with test operations placed in
// its handler table and the error box captured.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/interpreter.h"
#include "core/statement_codes.h"
#include "expressions/assignment.h"
#include "support/program.h"
#include "values/scopes.h"
#include "values/symbols.h"

namespace {

// Test operations, each on a code the real table leaves to the
// no-operation.
constexpr int CODE_RECORD = 150;  // notes its first argument
constexpr int CODE_FAIL = 151;    // fails with the ErrorCode of its first argument
constexpr int CODE_STOP = 152;    // ends the run like the program end
constexpr int CODE_JUMP = 160;    // continues at the line index of its first argument
constexpr int CODE_SOFT = 161;    // sets ErrorCode 7 but returns its statement

std::vector<std::string>* ran = nullptr;

Statement* op_test_record(Interpreter*, Statement* st) {
    ran->push_back(st->arg_count ? st->args[0] : "");
    return st;
}
Statement* op_test_fail(Interpreter* in, Statement* st) {
    in->error_code = static_cast<uint8_t>(std::atoi(st->args[0]));
    return nullptr;
}
Statement* op_test_stop(Interpreter*, Statement*) { return nullptr; }
Statement* op_test_jump(Interpreter* in, Statement* st) {
    in->current_line = static_cast<uint32_t>(std::atoi(st->args[0])) - 1;
    return st;
}
Statement* op_test_soft(Interpreter* in, Statement* st) {
    in->error_code = ERR_INDEX_RANGE;
    return st;
}

struct TestInterpreter : Interpreter {
    TestInterpreter() {
        handlers[CODE_RECORD] = op_test_record;
        handlers[CODE_FAIL] = op_test_fail;
        handlers[CODE_STOP] = op_test_stop;
        handlers[CODE_JUMP] = op_test_jump;
        handlers[CODE_SOFT] = op_test_soft;
    }
    void on_run_begin() override { ++begins; }
    void on_run_end() override {
        ++ends;
        if (error_code) boxes.push_back({current_source_line() + 1, error_code});
    }
    int begins = 0;
    int ends = 0;
    std::vector<std::pair<int, int>> boxes;  // line, code
};

class Run : public ::testing::Test {
protected:
    void SetUp() override { ran = &records; }
    void TearDown() override { ran = nullptr; }

    // Runs the program of [lines] joined by CR LF.
    bool run(const std::vector<std::string>& lines) {
        std::string text;
        for (const std::string& l : lines) text += l + "\r\n";
        bytes.assign(text.begin(), text.end());
        bytes.push_back(0);
        in.program = bytes.data();
        if (!in.initialize()) return false;
        return in.run();
    }

    std::vector<std::string> records;
    std::vector<char> bytes;
    TestInterpreter in;
};

std::string record(const std::string& what) { return token(CODE_RECORD, what); }

TEST_F(Run, RunsEveryLineInOrder) {
    EXPECT_TRUE(run({record("a"), "; comment", "", record("b"), token(8, "ignored"), record("c")}));
    EXPECT_EQ(records, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(in.current_line, in.line_count);
    EXPECT_EQ(in.begins, 1);
    EXPECT_EQ(in.ends, 1);
    EXPECT_TRUE(in.boxes.empty());
}

TEST_F(Run, OnlyCommentsAndBlankLinesRunNothing) {
    EXPECT_TRUE(run({"; nothing", "", "  ' here"}));
    EXPECT_EQ(in.begins, 1);
    EXPECT_EQ(in.ends, 0);
}

TEST_F(Run, AStopEndsTheRunWithSuccess) {
    EXPECT_TRUE(run({record("a"), token(CODE_STOP), record("never")}));
    EXPECT_EQ(records, (std::vector<std::string>{"a"}));
    EXPECT_EQ(in.ends, 1);
    EXPECT_TRUE(in.boxes.empty());
}

TEST_F(Run, AFailureShowsItsSourceLineAndCode) {
    std::vector<std::string> lines = {"; line 1", record("a")};
    while (lines.size() < 11) lines.push_back(lines.size() % 2 ? "" : "' comment");
    lines.push_back(token(CODE_FAIL, "56"));  // source line 12
    lines.push_back(record("never"));
    EXPECT_FALSE(run(lines));
    EXPECT_EQ(records, (std::vector<std::string>{"a"}));
    EXPECT_EQ(in.boxes, (std::vector<std::pair<int, int>>{{12, 56}}));
}

TEST_F(Run, AnErrorWithTheStatementReturnedStillEndsTheRun) {
    EXPECT_FALSE(run({token(CODE_SOFT), record("never")}));
    EXPECT_TRUE(records.empty());
    EXPECT_EQ(in.boxes, (std::vector<std::pair<int, int>>{{1, ERR_INDEX_RANGE}}));
}

TEST_F(Run, DecodingFailuresReportTheirLine) {
    EXPECT_FALSE(run({record("a"), token(CODE_RECORD, "f(1"), record("never")}));
    EXPECT_EQ(records, (std::vector<std::string>{"a"}));
    EXPECT_EQ(in.boxes, (std::vector<std::pair<int, int>>{{2, ERR_UNBALANCED_PARENS}}));

    EXPECT_FALSE(run({"", record("a"), "no_such_routine 1, 2"}));
    EXPECT_EQ(in.boxes.back(), (std::pair<int, int>{3, ERR_MALFORMED}));
}

TEST_F(Run, CodesWithoutAnOperationFailWith1) {
    for (int code : {249, 250, 251, 255}) {
        records.clear();
        in.boxes.clear();
        EXPECT_FALSE(run({record("a"), token(code, "x"), record("never")})) << code;
        EXPECT_EQ(records, (std::vector<std::string>{"a"})) << code;
        EXPECT_EQ(in.boxes, (std::vector<std::pair<int, int>>{{2, ERR_MALFORMED}})) << code;
    }
    // Code bytes below 0xE0 give codes outside the table as well.
    records.clear();
    in.boxes.clear();
    EXPECT_FALSE(run({std::string("\xFF\x41\xE0")}));
    EXPECT_EQ(in.boxes, (std::vector<std::pair<int, int>>{{1, ERR_MALFORMED}}));
}

TEST_F(Run, UnboundCodesAndMarkersRunAsTheNoOperation) {
    EXPECT_TRUE(run({token(8), token(7), token(75), token(218), token(248, "a, b"), record("end")}));
    EXPECT_EQ(records, (std::vector<std::string>{"end"}));
    EXPECT_TRUE(in.boxes.empty());
}

TEST_F(Run, AJumpStoresTheLineBeforeItsTarget) {
    EXPECT_TRUE(run({token(CODE_JUMP, "2"), record("skipped"), record("target")}));
    EXPECT_EQ(records, (std::vector<std::string>{"target"}));
    // A jump past the end ends the run.
    records.clear();
    EXPECT_TRUE(run({token(CODE_JUMP, "99"), record("skipped")}));
    EXPECT_TRUE(records.empty());
}

TEST_F(Run, BlankedLabelLinesAreSkipped) {
    EXPECT_TRUE(run({record("a"), "here:", "there: " + record("lost"), record("b")}));
    EXPECT_EQ(records, (std::vector<std::string>{"a", "b"}));
}

TEST_F(Run, AFailedLabelScanEndsWithoutABox) {
    EXPECT_FALSE(run({record("a"), "SYSTEM_INT0:"}));
    EXPECT_TRUE(records.empty());
    EXPECT_EQ(in.ends, 0);
    EXPECT_EQ(in.prepared, 0u);
    // Not prepared: a later run returns at once.
    int begins = in.begins;
    EXPECT_FALSE(in.run());
    EXPECT_EQ(in.begins, begins);
    // Initialising again starts from a clean run state: the system
    // variables of the first initialisation are gone, not duplicated.
    ASSERT_TRUE(in.initialize());
    EXPECT_EQ(in.prepared, 1u);
    size_t names = 0;
    for (Variable* v = &in.system_stdout; v; v = v->next) ++names;
    EXPECT_EQ(names, 9u);
}

TEST_F(Run, TheRunStartsWithACleanErrorCode) {
    EXPECT_FALSE(run({token(CODE_FAIL, "9")}));
    EXPECT_TRUE(run({record("a")}));
    EXPECT_EQ(in.error_code, ERR_NONE);
}

TEST(Interpreter, RunBeforeInitializeDoesNothing) {
    TestInterpreter in;
    char text[] = "x = 1";
    in.program = text;
    EXPECT_FALSE(in.run());
    EXPECT_EQ(in.begins, 0);
    EXPECT_EQ(in.ends, 0);

    TestInterpreter without_program;
    ASSERT_TRUE(without_program.initialize());
    EXPECT_FALSE(without_program.run());
    EXPECT_EQ(without_program.begins, 0);
}

std::vector<std::string> chain_names(Interpreter& in) {
    std::vector<std::string> names;
    for (Variable* v = &in.system_stdout; v; v = v->next) names.push_back(v->name);
    return names;
}

TEST(Interpreter, ConstructionAndInitialisation) {
    Interpreter in;
    EXPECT_EQ(in.prepared, 0u);
    EXPECT_EQ(in.implicit_declare, 1u);
    EXPECT_EQ(in.decimal_precision, 2);
    EXPECT_EQ(chain_names(in),
              (std::vector<std::string>{"SYSTEM_STDOUT0", "SYSTEM_STDIN0", "DECIMAL_PREC"}));
    EXPECT_EQ(in.decimal_prec.prev, &in.system_stdin);
    EXPECT_EQ(in.system_stdin.prev, &in.system_stdout);
    EXPECT_EQ(in.system_stdout.type, TYPE_FILE);
    EXPECT_EQ(*reinterpret_cast<FILE**>(in.system_stdout.data), stdout);
    EXPECT_EQ(*reinterpret_cast<FILE**>(in.system_stdin.data), stdin);
    EXPECT_EQ(in.decimal_prec.data, reinterpret_cast<unsigned char*>(&in.decimal_precision));
    EXPECT_EQ(in.handlers[HANDLER_SLOTS - 1], nullptr);
    EXPECT_EQ(in.handlers[8], op_no_operation);
    EXPECT_EQ(in.constants[5], 0x20000);

    ASSERT_TRUE(in.initialize());
    EXPECT_EQ(in.prepared, 1u);
    EXPECT_EQ(chain_names(in),
              (std::vector<std::string>{"SYSTEM_STDOUT0", "SYSTEM_STDIN0", "DECIMAL_PREC",
                                        "SYSTEM_FLOAT0", "SYSTEM_INT0", "SYSTEM_INT64",
                                        "SYSTEM_DOUBLE0", "SYSTEM_STRING0", "SYSTEM_POINTER0"}));
    EXPECT_EQ(in.system_string0->type, TYPE_STRING);
    EXPECT_EQ(in.system_int0->type, TYPE_INT);
    EXPECT_EQ(in.system_pointer0->type, TYPE_POINTER);
    EXPECT_NE(in.statement, nullptr);
    EXPECT_NE(in.scratch_statement, nullptr);
    EXPECT_NE(in.output_scratch, nullptr);
    ASSERT_NE(in.control_stack, nullptr);
    for (int i = 0; i < CONTROL_STACK_SLOTS; ++i) ASSERT_EQ(in.control_stack[i], 0);
    EXPECT_EQ(in.control_top, 0u);
}

TEST(Interpreter, InitializeTwiceStartsClean) {
    Interpreter in;
    ASSERT_TRUE(in.initialize());
    ASSERT_NE(create_variable(&in, "leftover", TYPE_INT, 1, nullptr), nullptr);
    ASSERT_TRUE(in.named_values.set("RED", 1));
    in.decimal_precision = 5;
    in.control_stack[3] = 42;
    in.control_top = 4;
    ASSERT_TRUE(in.initialize());
    EXPECT_EQ(in.decimal_precision, 2);
    EXPECT_EQ(in.control_top, 0u);
    EXPECT_EQ(in.control_stack[3], 0);
    EXPECT_EQ(in.named_values.first, nullptr);
    EXPECT_EQ(chain_names(in).size(), 9u);
    EXPECT_EQ(resolve_name(&in, "leftover", nullptr, false), nullptr);
    EXPECT_NE(resolve_name(&in, "SYSTEM_INT0", nullptr, false), nullptr);
}

TEST(Interpreter, ReleaseRestoresTheBuiltInChainAndKeepsTheMessage) {
    Interpreter in;
    ASSERT_TRUE(in.initialize());
    in.release_run_state("Out of Memory");
    EXPECT_STREQ(in.message, "Out of Memory");
    EXPECT_EQ(in.statement, nullptr);
    EXPECT_EQ(in.system_int0, nullptr);
    EXPECT_EQ(in.prepared, 0u);
    EXPECT_EQ(chain_names(in),
              (std::vector<std::string>{"SYSTEM_STDOUT0", "SYSTEM_STDIN0", "DECIMAL_PREC"}));

    // With an error set the message is not kept.
    Interpreter failed;
    ASSERT_TRUE(failed.initialize());
    failed.error_code = ERR_NO_MEMORY;
    failed.release_run_state("Out of Memory");
    EXPECT_STREQ(failed.message, "");
}

TEST(Interpreter, ReleaseInsideCallsFreesEverySavedScope) {
    // Three nested calls, each with locals of its own, left unreturned. The
    // sanitizer build reports any chain that is not released.
    Interpreter in;
    ASSERT_TRUE(in.initialize());
    ASSERT_NE(create_variable(&in, "global", TYPE_INT, 1, nullptr), nullptr);
    for (const char* local : {"one", "two", "three"}) {
        ASSERT_TRUE(in.scopes.add_tail(in.decimal_prec.next));
        make_current(&in, nullptr);
        ASSERT_NE(create_variable(&in, local, TYPE_STRING, 1, nullptr), nullptr);
    }
    ASSERT_EQ(in.scopes.count, 3u);
    in.release_run_state(nullptr);
    EXPECT_EQ(in.scopes.count, 0u);
    EXPECT_EQ(in.scopes.items, nullptr);
    EXPECT_EQ(chain_names(in).size(), 3u);
}

#ifndef _WIN32
// The error box on this platform is the caption and text on standard error.
TEST(Interpreter, TheErrorBoxText) {
    Interpreter in;
    std::string text = "; one\r\n\r\n" + token(22) + "\r\n";
    std::vector<char> bytes(text.begin(), text.end());
    bytes.push_back(0);
    in.program = bytes.data();
    ASSERT_TRUE(in.initialize());
    ASSERT_TRUE(in.run());  // the program end stops with success: no box
    in.current_line = 1;
    in.error_code = ERR_ARGUMENT_COUNT;
    testing::internal::CaptureStderr();
    in.on_run_end();
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Error: An error has occured\nLine number: 3\nPlease contact the program vendor\n56\n");
    in.error_code = ERR_NONE;
    testing::internal::CaptureStderr();
    in.on_run_end();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}
#endif

TEST(Constants, TheTableAndItsReader) {
    Interpreter in;
    struct Case {
        int index;
        uint32_t value;
    };
    const Case cases[] = {
        {0, 0},          {5, 131072},     {12, 2147483648u}, {23, 515},      {70, 0},
        {76, 0xA00003},  {213, 4294967294u}, {219, 4294967295u}, {237, 4294967188u},
        {238, 4294967141u}, {245, 1794}, {294, 31},        {420, 33},      {434, 47},
        {457, 131},      {490, 0x800F},   {496, 15},         {497, 0},
    };
    for (const Case& c : cases) {
        uint32_t value = 12345;
        ASSERT_TRUE(constant_value(&in, c.index, &value)) << c.index;
        EXPECT_EQ(value, c.value) << c.index;
    }
    uint32_t value = 12345;
    EXPECT_FALSE(constant_value(&in, 498, &value));
    EXPECT_FALSE(constant_value(&in, 511, &value));
    EXPECT_EQ(value, 12345u);

    // The reference bytes.
    EXPECT_EQ(constant_index(reinterpret_cast<const unsigned char*>("\xFE\xFF\xE1")), 497u);
    EXPECT_EQ(constant_index(reinterpret_cast<const unsigned char*>("\xFE\xE4\xE6")), 70u);
    EXPECT_EQ(constant_index(reinterpret_cast<const unsigned char*>("\xFE\xFF\xEF")), 511u);
    EXPECT_EQ(constant_index(reinterpret_cast<const unsigned char*>(constant_ref(213).c_str())), 213u);

    // Entry 70 is the file status: each interpreter has its own copy.
    in.constants[FILE_STATUS_CONSTANT] = -1;
    Interpreter other;
    EXPECT_EQ(other.constants[FILE_STATUS_CONSTANT], 0);
}

}  // namespace

namespace {

// Counts down the INT variable named by its first argument and jumps to the
// line index of its second while the count is above zero.
constexpr int CODE_LOOP = 162;
Statement* op_test_loop(Interpreter* in, Statement* st) {
    Variable* v = resolve_name(in, st->args[0], nullptr, false);
    if (!v) return nullptr;
    int32_t n;
    std::memcpy(&n, v->data, sizeof n);
    if (--n > 0) in->current_line = static_cast<uint32_t>(std::atoi(st->args[1])) - 1;
    std::memcpy(v->data, &n, sizeof n);
    return st;
}

}  // namespace

// A line that runs again gives what it gave the first time, with its
// decoding kept or decoded anew on every run: the arguments, the outer
// parentheses taken once, the arguments past the 25th dropped.
TEST_F(Run, LinesRunAgainGiveWhatTheyGaveTheFirstTime) {
    in.handlers[CODE_LOOP] = op_test_loop;
    std::string many;
    for (int i = 0; i < 30; ++i) many += (i ? "," : "") + std::to_string(i);
    std::vector<std::string> program = {
        "n = 3", record("((a, b))"), token(CODE_RECORD, "(x, y)"), token(CODE_RECORD, many),
        token(CODE_LOOP, "n, 1")};
    std::vector<std::string> first;
    for (bool caches : {true, false}) {
        records.clear();
        in.caches = caches;
        ASSERT_TRUE(run(program)) << caches;
        ASSERT_EQ(records.size(), 9u) << caches;
        for (size_t i = 3; i < records.size(); ++i) EXPECT_EQ(records[i], records[i % 3]) << caches << i;
        EXPECT_EQ(records[0], "(a, b) ");
        EXPECT_EQ(records[1], "x");
        EXPECT_EQ(records[2], "0");
        if (caches) first = records;
        else EXPECT_EQ(records, first);
        EXPECT_TRUE(in.boxes.empty());
    }
}

namespace {

int assignments = 0;
Statement* op_counted_assign(Interpreter* in, Statement* st) {
    ++assignments;
    return op_assign(in, st);
}

}  // namespace

// A line whose code an interpreter runs with an operation of its own runs
// through that operation on every run, however often the line runs: the
// engine's short ways for its own operations never pass it by.
TEST_F(Run, AnOperationPutInPlaceRunsOnEveryRun) {
    in.handlers[CODE_LOOP] = op_test_loop;
    in.handlers[CODE_ASSIGN] = op_counted_assign;
    for (bool caches : {true, false}) {
        assignments = 0;
        in.caches = caches;
        ASSERT_TRUE(run({"n = 50", "k = 0", "k = k + 2", token(CODE_LOOP, "n, 2")})) << caches;
        EXPECT_EQ(assignments, 52) << caches;
        Variable* k = resolve_name(&in, "k", nullptr, false);
        ASSERT_NE(k, nullptr);
        int32_t value;
        std::memcpy(&value, k->data, sizeof value);
        EXPECT_EQ(value, 100) << caches;
    }
}
