// Statement decoding: token lines, assignments and bare subroutine calls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/interpreter.h"
#include "core/statement_codes.h"
#include "support/program.h"
#include "values/symbols.h"

namespace {

struct Arg {
    std::string text;
    int kind;
};

struct Decode : StatementTest {
    std::vector<Arg> args() const {
        std::vector<Arg> out;
        for (int i = 0; i < st->arg_count; ++i) out.push_back({st->args[i], st->kinds[i]});
        return out;
    }

    std::string line_text() const { return std::string(line.data()); }
};

void expect_args(const std::vector<Arg>& got, const std::vector<Arg>& want, const std::string& what) {
    ASSERT_EQ(got.size(), want.size()) << what;
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i].text, want[i].text) << what << " argument " << i;
        EXPECT_EQ(got[i].kind, want[i].kind) << what << " argument " << i;
    }
}

TEST_F(Decode, TokenLinesSplitAndClassify) {
    struct Case {
        std::string text;  // after the token of code 0
        std::vector<Arg> args;
    };
    const Case cases[] = {
        {"12", {{"12", ARG_NUMBER}}},
        {"1.5", {{"1.5", ARG_NUMBER}}},
        {".5", {{".5", ARG_NUMBER}}},
        {"\"a,b\"", {{"\"a,b\"", ARG_STRING}}},
        {"x", {{"x", ARG_NAME}}},
        {"a[i+1]", {{"a[i+1]", ARG_NAME}}},
        {"#p", {{"#p", ARG_NAME}}},
        {"-3", {{"-3", ARG_EXPRESSION}}},
        {"(a)", {{"(a)", ARG_EXPRESSION}}},
        {"2*x", {{"2*x", ARG_EXPRESSION}}},
        {"f(x)", {{"f(x)", ARG_EXPRESSION}}},
        {constant_ref(70), {{constant_ref(70), ARG_EXPRESSION}}},
        {"$", {{"$", ARG_OTHER}}},
        // Blanks around commas stay part of the arguments.
        {"a, 1 ,\"s\"", {{"a", ARG_NAME}, {" 1 ", ARG_NUMBER}, {"\"s\"", ARG_STRING}}},
        {"a,", {{"a", ARG_NAME}, {"", ARG_OTHER}}},
        {",", {{"", ARG_OTHER}, {"", ARG_OTHER}}},
        // Commas inside quotes, brackets or parentheses do not split.
        {"a[1,2], f(3,4), \"x,y\"",
         {{"a[1,2]", ARG_NAME}, {" f(3,4)", ARG_EXPRESSION}, {" \"x,y\"", ARG_STRING}}},
        // Inside brackets operators and '(' do not make an expression.
        {"a[f(1)-2]", {{"a[f(1)-2]", ARG_NAME}}},
        // The first deciding character sets the kind; operators outside
        // brackets and quotes then make it an expression.
        {"\"a\"+b", {{"\"a\"+b", ARG_EXPRESSION}}},
        {"\"a+b\"", {{"\"a+b\"", ARG_STRING}}},
        {"1e5", {{"1e5", ARG_NUMBER}}},
        {"x#", {{"x#", ARG_NAME}}},
        {"\xFF\xE3\xE5", {{"\xFF\xE3\xE5", ARG_NAME}}},
        // A first argument in parentheses keeps them.
        {"(a), b", {{"(a)", ARG_EXPRESSION}, {" b", ARG_NAME}}},
        {"(a), (b)", {{"(a)", ARG_EXPRESSION}, {" (b)", ARG_EXPRESSION}}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(decode(token(0, c.text))) << c.text;
        EXPECT_EQ(st->code, 0) << c.text;
        expect_args(args(), c.args, c.text);
    }
}

TEST_F(Decode, TokenCodesAndEmptyArgumentText) {
    const int codes[] = {0, 15, 16, 44, 120, 218, 248};
    for (int code : codes) {
        for (const char* rest : {"", "   ", " \t "}) {
            ASSERT_TRUE(decode(token(code, rest))) << code;
            EXPECT_EQ(st->code, code);
            EXPECT_EQ(st->arg_count, 0);
        }
    }
    // The text after the token starts at its first non-blank character.
    ASSERT_TRUE(decode(token(0, "  \t x, y")));
    EXPECT_STREQ(st->raw_text, "x, y");
}

TEST_F(Decode, EveryDecodeResetsResultType) {
    st->result_type = TYPE_INT;
    ASSERT_TRUE(decode(token(0, "1")));
    EXPECT_EQ(st->result_type, NO_RESULT);
    st->result_type = TYPE_INT;
    ASSERT_TRUE(decode("x = 1"));
    EXPECT_EQ(st->result_type, NO_RESULT);
}

TEST_F(Decode, OuterParenthesesEncloseTheWholeList) {
    ASSERT_TRUE(decode(token(0, "(a, b)")));
    expect_args(args(), {{"a", ARG_NAME}, {" b ", ARG_NAME}}, "print (a, b)");
    // The line keeps them, and decoding it again gives the same.
    EXPECT_EQ(line_text(), token(0, "(a, b)"));
    ASSERT_TRUE(decode_statement(&in, st, line.data()));
    expect_args(args(), {{"a", ARG_NAME}, {" b ", ARG_NAME}}, "print (a, b) again");

    // Only one pair is the list's, however often the line is decoded.
    ASSERT_TRUE(decode(token(0, "((a, b))")));
    expect_args(args(), {{"(a, b) ", ARG_EXPRESSION}}, "((a, b))");
    ASSERT_TRUE(decode_statement(&in, st, line.data()));
    expect_args(args(), {{"(a, b) ", ARG_EXPRESSION}}, "((a, b)) again");

    // Trailing white space after the closing parenthesis.
    ASSERT_TRUE(decode(token(0, "((1+2), 3)  ")));
    expect_args(args(), {{"(1+2)", ARG_EXPRESSION}, {" 3   ", ARG_NUMBER}}, "((1+2), 3)");

    // A conditional or a case keeps them.
    for (int code : {6, 42}) {
        ASSERT_TRUE(decode(token(code, "(a, b)")));
        expect_args(args(), {{"(a, b)", ARG_EXPRESSION}}, "code " + std::to_string(code));
        EXPECT_EQ(line_text(), token(code, "(a, b)"));
    }

    // Without a comma outside quotes there is nothing to strip.
    ASSERT_TRUE(decode(token(0, "(\"a,b\")")));
    expect_args(args(), {{"(\"a,b\")", ARG_EXPRESSION}}, "(\"a,b\")");
}

TEST_F(Decode, TwentyFiveArgumentsAtMost) {
    std::string text;
    for (int i = 0; i < 30; ++i) text += (i ? "," : "") + std::to_string(i);
    ASSERT_TRUE(decode(token(0, text)));
    ASSERT_EQ(st->arg_count, STATEMENT_ARGS);
    EXPECT_STREQ(st->args[0], "0");
    EXPECT_STREQ(st->args[24], "24");
    // The line now ends after the 25th argument.
    std::string kept;
    for (int i = 0; i < 25; ++i) kept += (i ? "," : "") + std::to_string(i);
    EXPECT_EQ(line_text(), token(0, kept));

    // Exactly 25 is not cut; 26 drops the last.
    text.clear();
    for (int i = 0; i < 25; ++i) text += (i ? "," : "") + std::to_string(i);
    ASSERT_TRUE(decode(token(0, text)));
    EXPECT_EQ(st->arg_count, 25);
    EXPECT_EQ(line_text(), token(0, text));
    ASSERT_TRUE(decode(token(0, text + ",x")));
    EXPECT_EQ(st->arg_count, 25);
    EXPECT_STREQ(st->args[24], "24");
}

TEST_F(Decode, UnbalancedParenthesesFailWith18) {
    for (const char* text : {"f(1", "f(1))", "(a, b", "a)", "\"(\", (", "a[(]"}) {
        EXPECT_FALSE(decode(token(0, text))) << text;
        EXPECT_EQ(in.error_code, ERR_UNBALANCED_PARENS) << text;
    }
    // Parentheses inside quotes do not count; inside brackets they do.
    EXPECT_TRUE(decode(token(0, "\"(\"")));
    EXPECT_TRUE(decode(token(0, "a[(1)]")));
}

TEST_F(Decode, ATokenCutShortFails) {
    for (const char* text : {"\xFF", "\xFF\xE0"}) {
        EXPECT_FALSE(decode(text));
        EXPECT_EQ(in.error_code, ERR_MALFORMED);
    }
}

TEST_F(Decode, LongArgumentsAreCutTo255) {
    std::string name(300, 'a');
    ASSERT_TRUE(decode(token(0, name + ", " + name + "+1, 7")));
    ASSERT_EQ(st->arg_count, 3);
    EXPECT_EQ(std::string(st->args[0]), std::string(255, 'a'));
    EXPECT_EQ(st->kinds[0], ARG_NAME);
    // The characters past the cut still decide the kind.
    EXPECT_EQ(std::string(st->args[1]), " " + std::string(254, 'a'));
    EXPECT_EQ(st->kinds[1], ARG_EXPRESSION);
    // The next buffer is untouched by the long ones before it.
    EXPECT_STREQ(st->args[2], " 7");

    std::string value(400, '9');
    ASSERT_TRUE(decode("x = " + value));
    EXPECT_EQ(std::string(st->args[1]), std::string(255, '9'));
    ASSERT_TRUE(decode(value + " = 1"));
    EXPECT_EQ(std::string(st->args[0]), std::string(255, '9'));
}

TEST_F(Decode, AssignmentValueKinds) {
    struct Case {
        std::string line;
        std::string target;
        std::string value;
        int kind;
    };
    const Case cases[] = {
        {"x = 5", "x", "5", ARG_NUMBER},
        {"x = -5", "x", "-5", ARG_EXPRESSION},
        {"x = \"a\" + \"b\"", "x", "\"a\" + \"b\"", ARG_EXPRESSION},
        {"x = \"a\" - \"b\"", "x", "\"a\" - \"b\"", ARG_STRING},
        {"x = a[i+1]", "x", "a[i+1]", ARG_NAME},
        {"x = a[i+1] + 2", "x", "a[i+1] + 2", ARG_EXPRESSION},
        {"x = f(1)", "x", "f(1)", ARG_EXPRESSION},
        {"x = \"a=b\"", "x", "\"a=b\"", ARG_STRING},
        {"x = y", "x", "y", ARG_NAME},
        {"x = yz", "x", "yz", ARG_NAME},
        {"x = y+1", "x", "y+1", ARG_EXPRESSION},
        {"x = s + \"-\"", "x", "s + \"-\"", ARG_EXPRESSION},
        {"x = \"-\" + s", "x", "\"-\" + s", ARG_EXPRESSION},
        {"x = b\"-\"", "x", "b\"-\"", ARG_NAME},
        {"x = .5", "x", ".5", ARG_NUMBER},
        {"x = 1.5*2", "x", "1.5*2", ARG_EXPRESSION},
        {"x = (1)", "x", "(1)", ARG_EXPRESSION},
        {"x = " + constant_ref(5), "x", constant_ref(5), ARG_EXPRESSION},
        {"x = \xFF\xE3\xE5", "x", "\xFF\xE3\xE5", ARG_NAME},
        // A designated variable is a name; # before anything else is not.
        {"t = #p", "t", "#p", ARG_NAME},
        {"t = #p + 1", "t", "#p + 1", ARG_EXPRESSION},
        {"t = #p[2]", "t", "#p[2]", ARG_NAME},
        {"t = #", "t", "#", ARG_OTHER},
        {"t = #1", "t", "#1", ARG_OTHER},
        {"x = $", "x", "$", ARG_OTHER},
        {"x = $+1", "x", "$+1", ARG_EXPRESSION},
        {"x =", "x", "", ARG_OTHER},
        // Blanks around the equals sign belong to neither side; blanks
        // inside stay.
        {"a[1] \t=\t  b c \t", "a[1]", "b c", ARG_NAME},
        {"p.x=3", "p.x", "3", ARG_NUMBER},
        // The first equals sign splits, quoted or not.
        {"s = \"a\" = \"b\"", "s", "\"a\" = \"b\"", ARG_STRING},
        {"x == 1", "x", "= 1", ARG_EXPRESSION},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(decode(c.line)) << c.line;
        EXPECT_EQ(st->code, 20) << c.line;
        EXPECT_EQ(st->arg_count, 2) << c.line;
        EXPECT_EQ(st->raw_text, line.data()) << c.line;
        EXPECT_EQ(std::string(st->args[0]), c.target) << c.line;
        EXPECT_EQ(std::string(st->args[1]), c.value) << c.line;
        EXPECT_EQ(st->kinds[1], c.kind) << c.line;
        EXPECT_EQ(line_text(), c.line) << "an assignment leaves its line unchanged";
    }
}

TEST(DecodeHelpers, SkipBlanks) {
    EXPECT_EQ(skip_blanks(static_cast<char*>(nullptr)), nullptr);
    char text[] = " \t x \t";
    EXPECT_EQ(skip_blanks(text), text + 3);
    char newline[] = "\n x";
    EXPECT_EQ(skip_blanks(newline), newline);
}

// Tokens the engine writes itself (rewritten calls, parameter lists, markers)
// must read back as their code and match what the tokeniser writes.
TEST(DecodeHelpers, StatementTokensReadBackAsTheirCodes) {
    for (int code = 0; code < HANDLER_SLOTS; ++code) {
        const StatementToken t = statement_token(static_cast<uint16_t>(code));
        EXPECT_EQ(token_code(t.bytes), code);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(t.bytes), 3), token(code)) << code;
    }
    const std::string int_function = token(CODE_INT_FUNCTION);
    EXPECT_TRUE(is_lone_token(int_function.c_str(), CODE_INT_FUNCTION));
    for (const std::string& other : {int_function + " ", token(CODE_INT_FUNCTION - 1), token(CODE_INT_FUNCTION + 16),
                                     std::string("INT")})
        EXPECT_FALSE(is_lone_token(other.c_str(), CODE_INT_FUNCTION)) << other;
}

TEST(DecodeHelpers, FindUnquoted) {
    struct Case {
        const char* text;
        char c;
        bool brackets;
        bool parens;
        int position;  // -1: none
    };
    const Case cases[] = {
        {"a,b", ',', false, false, 1},
        {"\"a,b\",c", ',', false, false, 5},
        {"\"a,b\"", ',', false, false, -1},
        {"a[1,2],3", ',', false, false, 3},
        {"a[1,2],3", ',', true, false, 6},
        {"f(1,2),3", ',', false, true, 6},
        {"f(1,2),3", ',', true, false, 3},
        {"a[f(1,2)],3", ',', true, true, 9},
        {"\"[\",x", ',', true, false, 3},   // a bracket inside quotes does not count
        {"abc", 'x', true, true, -1},
        {"", ',', false, false, -1},
        {"a\"b", '"', false, false, 1},     // the character itself is seen first
    };
    for (const Case& c : cases) {
        const char* found = find_unquoted(c.text, c.c, c.brackets, c.parens);
        if (c.position < 0)
            EXPECT_EQ(found, nullptr) << c.text;
        else
            EXPECT_EQ(found, c.text + c.position) << c.text;
    }
}

// Bare subroutine calls become coded calls.
class DecodeCall : public Decode {
protected:
    void SetUp() override {
        Decode::SetUp();
        Variable* sub = create_variable(&in, "show", TYPE_LABEL_0, 0, nullptr);
        ASSERT_NE(sub, nullptr);
        Variable* foreign = create_variable(&in, "Beep", TYPE_LABEL_0, 0, nullptr);
        ASSERT_NE(foreign, nullptr);
        foreign->foreign = 1;
        ASSERT_NE(create_variable(&in, "counter", TYPE_INT, 1, nullptr), nullptr);
        in.error_code = ERR_NONE;
    }
};

TEST_F(DecodeCall, RewritesIntoCodedCalls) {
    struct Case {
        std::string line;
        int code;
        std::vector<Arg> args;
    };
    const Case cases[] = {
        {"show", 44, {{"show", ARG_NAME}}},
        {"show()", 44, {{"show", ARG_NAME}}},
        {"show ( )", 44, {{"show", ARG_NAME}}},
        {"show 1, x", 44, {{"show", ARG_NAME}, {"1", ARG_NUMBER}, {" x", ARG_NAME}}},
        {"show(1, x)", 44, {{"show", ARG_NAME}, {"1", ARG_NUMBER}, {" x ", ARG_NAME}}},
        // With a blank before '(' the parenthesised text stays one argument.
        {"show (1, x)", 44, {{"show", ARG_NAME}, {"(1, x)", ARG_EXPRESSION}}},
        {"show (1), x", 44, {{"show", ARG_NAME}, {"(1)", ARG_EXPRESSION}, {" x", ARG_NAME}}},
        {"show\t2", 44, {{"show", ARG_NAME}, {"2", ARG_NUMBER}}},
        {"SHOW 2", 44, {{"SHOW", ARG_NAME}, {"2", ARG_NUMBER}}},
        // A string directly after the name keeps its opening quote.
        {"show\"hi\"", 44, {{"show", ARG_NAME}, {"\"hi\"", ARG_STRING}}},
        {"show \"hi\"", 44, {{"show", ARG_NAME}, {"\"hi\"", ARG_STRING}}},
        {"Beep 440, 100", 120, {{"Beep", ARG_NAME}, {"440", ARG_NUMBER}, {" 100", ARG_NUMBER}}},
        {"Beep(440, 100)", 120, {{"Beep", ARG_NAME}, {"440", ARG_NUMBER}, {" 100 ", ARG_NUMBER}}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(decode(c.line)) << c.line;
        EXPECT_EQ(st->code, c.code) << c.line;
        expect_args(args(), c.args, c.line);
        EXPECT_EQ(line_text(), c.line) << "the call's line is restored";
    }
}

TEST_F(DecodeCall, LongCallLines) {
    // Longer than the rewrite's local buffer: the rewritten text is
    // allocated to fit.
    std::string line = "show 1";
    for (int i = 0; i < 200; ++i) line += ", 1";
    ASSERT_TRUE(decode(line));
    EXPECT_EQ(st->code, 44);
    EXPECT_EQ(st->arg_count, 25);
    EXPECT_EQ(line_text(), line);
}

TEST_F(DecodeCall, UnknownOrNonRoutineNamesFailWith1) {
    for (const char* text : {"nothing 1, 2", "counter 1", "counter", "(x)", "", "  show"}) {
        EXPECT_FALSE(decode(text)) << text;
        EXPECT_EQ(in.error_code, ERR_MALFORMED) << text;
        EXPECT_EQ(line_text(), text);
    }
}

TEST_F(DecodeCall, RefusedWhileNotPrepared) {
    in.prepared = 0;
    EXPECT_FALSE(decode("show"));
    EXPECT_EQ(in.error_code, ERR_MALFORMED);
    in.prepared = 1;
    EXPECT_TRUE(decode("show"));
}

TEST(StatementRecord, NewStatementPointsEveryArgumentAtItsBuffer) {
    Interpreter in;
    Statement* st = new_statement(&in);
    ASSERT_NE(st, nullptr);
    for (int i = 0; i < STATEMENT_ARGS; ++i)
        EXPECT_EQ(st->args[i], st->buffer_block + ARG_BUFFER_SIZE * i);
    free_statement(st);
    free_statement(nullptr);
}

}  // namespace
