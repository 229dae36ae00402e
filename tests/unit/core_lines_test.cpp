// The line table and the label scan.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/interpreter.h"
#include "support/program.h"
#include "values/symbols.h"

namespace {

// An interpreter over a writable copy of a program text.
struct Program {
    explicit Program(const std::string& text) : bytes(text.begin(), text.end()) {
        bytes.push_back(0);
        // The pointer is taken only after the last push_back, which may move the buffer. The added
        // zero is what marks the end of the text, since the interpreter is given a bare pointer
        // and no length.
        in.program = bytes.data();
    }
    // Each entry is copied into a std::string, so comparisons go by content and a blanked line
    // reads as the empty string.
    std::vector<std::string> lines() const {
        std::vector<std::string> out;
        for (uint32_t i = 0; i < in.line_count; ++i) out.push_back(in.lines[i]);
        return out;
    }
    std::vector<int> numbers() const {
        std::vector<int> out;
        for (uint32_t i = 0; i < in.line_count; ++i) out.push_back(in.line_numbers[i]);
        return out;
    }
    // Declared before the interpreter and so destroyed after it: in.program points into this
    // buffer for the interpreter's whole life.
    std::vector<char> bytes;
    Interpreter in;
};

TEST(PrepareLines, LineEndsBlanksAndComments) {
    const std::string lf =
        "a=1\n"
        "\n"
        "  ; a comment\n"
        "\t' another\n"
        "  b = 2 ; not a comment\n"
        " \t \n"
        "\n"
        "x\n"
        "\t\tcall it\n"
        "y";
    std::string crlf;
    // Puts a CR before each LF, so the same program must give the same lines and the same source
    // numbers with either line end.
    for (char c : lf) {
        if (c == '\n') crlf += '\r';
        crlf += c;
    }
    for (const std::string& text : {lf, crlf}) {
        Program p(text);
        ASSERT_TRUE(p.in.prepare_lines());
        EXPECT_EQ(p.lines(), (std::vector<std::string>{"a=1", "b = 2 ; not a comment", "x",
                                                       "call it", "y"}));
        EXPECT_EQ(p.numbers(), (std::vector<int>{0, 4, 7, 8, 9}));
    }
}

TEST(PrepareLines, OneCharacterLinesAndLoneCarriageReturns) {
    struct Case {
        std::string text;
        std::vector<std::string> lines;
        std::vector<int> numbers;
    };
    const Case cases[] = {
        {"x", {"x"}, {0}},
        {"x\n", {"x"}, {0}},
        {"x\r\n", {"x"}, {0}},
        {"\r\nx\r\n\r", {"x"}, {1}},
        {"\r\n\r\n\r\n;\r\n'\r\nq", {"q"}, {5}},
        {token(0, "1") + "\r\n" + token(22), {token(0, "1"), token(22)}, {0, 1}},
        // A CR inside a line belongs to it.
        {"a\rb\n", {"a\rb"}, {0}},
    };
    for (const Case& c : cases) {
        Program p(c.text);
        ASSERT_TRUE(p.in.prepare_lines()) << c.text;
        EXPECT_EQ(p.lines(), c.lines);
        EXPECT_EQ(p.numbers(), c.numbers);
    }
}

TEST(PrepareLines, NoStatementLineLeavesTheErrorCode) {
    for (const char* text : {"", "\n\n", " \t\r\n; only\r\n  'comments\r\n"}) {
        Program p(text);
        // An error code set beforehand shows that prepare_lines neither sets nor clears it here. A
        // false result with no lines is therefore not in itself an error.
        p.in.error_code = ERR_INDEX_RANGE;
        EXPECT_FALSE(p.in.prepare_lines()) << text;
        EXPECT_EQ(p.in.error_code, ERR_INDEX_RANGE);
        EXPECT_EQ(p.in.line_count, 0u);
    }
}

TEST(PrepareLines, SourceLineNumbersWrapAt65536) {
    std::string text(65540, '\n');
    text += "late\nlater";
    Program p(text);
    ASSERT_TRUE(p.in.prepare_lines());
    EXPECT_EQ(p.numbers(), (std::vector<int>{4, 5}));
}

TEST(CurrentSourceLine, NamesTheLineThatRanLast) {
    Program p("; comment\nx\n\ny\nz");
    EXPECT_EQ(p.in.current_source_line(), 0);  // no line table yet
    ASSERT_TRUE(p.in.prepare_lines());
    EXPECT_EQ(p.in.current_source_line(), 0);  // current_line 0
    p.in.current_line = 1;
    EXPECT_EQ(p.in.current_source_line(), 1);
    p.in.current_line = 3;
    EXPECT_EQ(p.in.current_source_line(), 4);
    p.in.current_line = 1000;  // past the table: nothing is read
    EXPECT_EQ(p.in.current_source_line(), 0);
}

TEST(CurrentSourceLine, TheIndexIsTakenModulo65536) {
    std::string text = "; first\n";
    for (int i = 0; i < 65540; ++i) text += "x\n";
    Program p(text);
    ASSERT_TRUE(p.in.prepare_lines());
    ASSERT_EQ(p.in.line_count, 65540u);
    p.in.current_line = 65538;  // entry 65537, taken as entry 1
    EXPECT_EQ(p.in.current_source_line(), 2);
}

// The label scan, with the declaration operation replaced by one that
// records what it was given.
struct Declared {
    std::string name;
    int arg_count;
    uint32_t line;
};
// Handlers are plain functions without access to the fixture, so the recorder reaches its list
// through this pointer. It is set only while a LabelScan test runs.
std::vector<Declared>* declared = nullptr;
std::string refuse_name;

// Stands in for the declaration operation. It notes the name, the argument count and the current
// line before it decides on failure, so a refused name is recorded too.
Statement* recording_label(Interpreter* in, Statement* st) {
    declared->push_back({st->raw_text, st->arg_count, in->current_line});
    if (st->raw_text == refuse_name) {
        in->error_code = ERR_WRONG_TYPE;
        return nullptr;
    }
    // An error code left beside a returned statement must not stop the scan; only the null return
    // above does. The run loop is stricter and ends on either.
    in->error_code = ERR_UNKNOWN_NAME;  // as a lookup of a new name leaves it
    return st;
}

class LabelScan : public ::testing::Test {
protected:
    void SetUp() override {
        declared = &calls;
        // Reset for each test because the variable is global and one test changes it. No label in
        // these tests has this name.
        refuse_name = "(none)";
    }
    void TearDown() override { declared = nullptr; }

    // Prepares and scans [text]; returns the scan's result.
    bool scan(Program& p) {
        // Both declaration codes go to the recorder, and it must be in place before the scan.
        // initialize() is not called, so these tests need nothing but the line table and the
        // handler table.
        p.in.handlers[23] = recording_label;
        p.in.handlers[56] = recording_label;
        if (!p.in.prepare_lines()) return false;
        return p.in.scan_labels();
    }
    std::vector<Declared> calls;
};

TEST_F(LabelScan, EveryFormDeclaresItsName) {
    // No line here is blank or a comment, so a position in this list is also the index in the line
    // table.
    const std::vector<std::string> program = {
        token(23, "first"),
        token(56, "area(w : INT, h : INT)"),
        token(56, " \t spaced  more"),
        "label here",
        "SUB\tthere(1, 2)",
        "Label   padded ",
        "start:",
        "loop: x = 1",
        "x=\"a:b\"",
        std::string(40, 'n') + ":",
        "a = b",
        "foo bar: x",
        token(0, "x:"),
        "print x",
        "labels x",
        token(23),
    };
    std::string text;
    for (const std::string& l : program) text += l + "\r\n";
    Program p(text);
    ASSERT_TRUE(scan(p));
    EXPECT_EQ(p.in.error_code, ERR_NONE);

    const std::vector<std::pair<std::string, uint32_t>> want = {
        {"first", 0}, {"area", 1},  {"spaced", 2}, {"here", 3},
        {"there", 4}, {"padded", 5}, {"start", 6}, {"loop", 7},
        {"x=\"a", 8}, {std::string(37, 'n'), 9}, {"", 15},
    };
    ASSERT_EQ(calls.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(calls[i].name, want[i].first) << i;
        // One argument is reported for every form, even where the source has a parameter list, as
        // in area and there.
        EXPECT_EQ(calls[i].arg_count, 1) << i;
        EXPECT_EQ(calls[i].line, want[i].second) << i;
    }

    // Lines of the name-and-colon form are blanked; every other line is
    // left as it was.
    std::vector<std::string> after = program;
    // A blanked line keeps its entry, so the line indexes already recorded for labels stay right.
    // Whatever follows the colon goes with it: "loop: x = 1" loses its assignment.
    for (int blanked : {6, 7, 8, 9}) after[blanked] = "";
    EXPECT_EQ(p.lines(), after);
}

TEST_F(LabelScan, AFailedDeclarationStopsTheScan) {
    Program p("a = 1\r\nlabel ok\r\n\r\nbad:\r\nlabel never\r\n");
    refuse_name = "bad";
    EXPECT_FALSE(scan(p));
    EXPECT_EQ(p.in.error_code, ERR_WRONG_TYPE);
    // "ok" and the refused "bad" were recorded; "never" was not reached.
    ASSERT_EQ(calls.size(), 2u);
    // current_line points past the failing line so that the box would name it.
    EXPECT_EQ(p.in.current_line, 3u);
    EXPECT_EQ(p.in.current_source_line(), 3);
}

TEST_F(LabelScan, AProgramWithoutLabels) {
    Program p("x = 1\r\n" + token(0, "x") + "\r\n");
    // prepare_lines leaves an old code standing, so it is the successful scan that must clear this
    // one, even with nothing to declare.
    p.in.error_code = ERR_UNKNOWN_NAME;
    ASSERT_TRUE(scan(p));
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(p.in.error_code, ERR_NONE);
}

// With the real declaration operation.
TEST(LabelScanDeclares, LabelsAreKnownWithTheirLineAndTheFirstOneStays) {
    // The five lines become entries 0 to 4. "again" is declared at entry 1 and once more at entry
    // 3; the second declaration is no error and does not move the label, while "later" gets entry
    // 4.
    Program p("x = 1\r\nagain:\r\n" + token(0, "x") + "\r\nlabel again\r\n" + token(56, "later") +
              "\r\n");
    ASSERT_TRUE(p.in.initialize());
    ASSERT_TRUE(p.in.prepare_lines());
    ASSERT_TRUE(p.in.scan_labels());
    EXPECT_EQ(p.in.error_code, ERR_NONE);
    Variable* again = resolve_name(&p.in, "again", nullptr, false);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->type, TYPE_LABEL_0);
    EXPECT_EQ(again->line, 1);
    Variable* later = resolve_name(&p.in, "later", nullptr, false);
    ASSERT_NE(later, nullptr);
    EXPECT_EQ(later->line, 4);
}

TEST(LabelScanDeclares, ALabelNamedLikeASystemVariableFails) {
    // initialize() has already created SYSTEM_INT0 as an INT variable, so the name is taken by
    // something that is not a label when the scan meets it.
    Program p("x = 1\r\nSYSTEM_INT0:\r\n");
    ASSERT_TRUE(p.in.initialize());
    ASSERT_TRUE(p.in.prepare_lines());
    EXPECT_FALSE(p.in.scan_labels());
    EXPECT_NE(p.in.error_code, ERR_NONE);
}

}  // namespace
