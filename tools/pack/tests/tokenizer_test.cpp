/*
 * Checks that statements and whole programs turn into the expected token bytes, and that faulty
 * source is refused at the right place. Two helpers build the expected three-byte tokens by hand
 * instead of calling the production encoder, so an error in that encoder would show up here. The
 * statement tests run tables of rows through one helper, while the program tests call the
 * whole-program entry point, where line ends, the final zero byte and line numbers come into play.
 * The table loops use non-fatal checks, so one failing row does not hide the rows after it.
 */
#include <gtest/gtest.h>

#include <string>

#include "keywords.h"
#include "tokenizer.h"

namespace {

// Splits the code into two nibbles, each offset by 0xE0, after the lead byte 0xFF: 218 is 13 * 16
// + 10 and becomes FF ED EA. For codes up to 255 both data bytes stay within 0xE0 to 0xEF.
std::string tok(unsigned code) {
    std::string s;
    s.push_back(static_cast<char>(0xFF));
    s.push_back(static_cast<char>(0xE0 + (code >> 4)));
    s.push_back(static_cast<char>(0xE0 + (code & 15)));
    return s;
}

// The high part of a constant index may pass 15: 424 gives 26 and 8, so FE FA E8. Entry 497 gives
// 31 and 1, so FE FF E1, which just fits the byte.
std::string cref(unsigned index) {
    std::string s;
    s.push_back(static_cast<char>(0xFE));
    s.push_back(static_cast<char>(0xE0 + index / 16));
    s.push_back(static_cast<char>(0xE0 + index % 16));
    return s;
}

const std::string THEN = tok(218);
const std::string ELSE = tok(55);

// A refusal is reported with its diagnostic but does not stop the test; the caller then compares
// whatever was written before the failure.
std::string line(const std::string& source) {
    std::string out;
    pack::Diagnostic d;
    EXPECT_TRUE(pack::tokenize_statement(source, 1, 1, &out, &d)) << source << ": " << d.message;
    return out;
}

struct Case {
    const char* source;
    std::string expected;
};

// Spacing is part of the expected result. Arguments keep the blanks they were written with, but
// FOR with "=", LET with "=" and CALL with an enclosing parenthesis are rewritten, and their parts
// are joined by bare commas: "1 TO 10 STEP 2" becomes "1,10,2". The row with the variable total
// makes sure that TO is matched as a whole word.
TEST(Tokenizer, StatementLines) {
    const Case cases[] = {
        {"PRINT a + 1", tok(0) + " a + 1"},
        {"print \"x\", b", tok(0) + " \"x\", b"},
        {"PRINT", tok(0)},
        {"PRINT \"INT(3) and VK_LEFT\"", tok(0) + " \"INT(3) and VK_LEFT\""},
        {"INPUT \"name? \", n$", tok(1) + " \"name? \", n$"},
        {"DIM a, b[3] : INT", tok(21) + " a, b[3] : INT"},
        {"TYPE POINT", tok(74) + " POINT"},
        {"TYPE POINT, 1", tok(74) + " POINT, 1"},
        {"END TYPE", tok(75)},
        {"EndType", tok(75)},
        {"END IF", tok(7)},
        {"endif", tok(7)},
        {"END", tok(22)},
        {"END 1", tok(22) + " 1"},
        {"END SELECT", tok(43)},
        {"CASE ELSE", tok(52)},
        {"CASE 1", tok(42) + " 1"},
        {"SELECT x", tok(41) + " x"},
        {"SELECT CASE x", tok(41) + " x"},
        {"ELSE", tok(55)},
        {"WHILE i < 3", tok(4) + " i < 3"},
        {"WEND", tok(5)},
        {"REPEAT", tok(78)},
        {"UNTIL i > 3", tok(79) + " i > 3"},
        {"FOR i = 1 TO 10 STEP 2", tok(2) + " i,1,10,2"},
        {"FOR i = 1 TO n", tok(2) + " i,1,n"},
        {"for k=a[1] to b step -1", tok(2) + " k,a[1],b,-1"},
        {"FOR i, 1, 10", tok(2) + " i, 1, 10"},
        {"FOR total = INT(x) TO 3", tok(2) + " total," + tok(107) + "(x),3"},
        {"NEXT i", tok(3) + " i"},
        {"LET a = 1, 2, 3", tok(20) + " a,1,2,3"},
        {"LET s = \"a,b\", \"c\"", tok(20) + " s,\"a,b\",\"c\""},
        {"LET m[1] = f(1, 2), 4", tok(20) + " m[1],f(1, 2),4"},
        {"LET a, 1, 2", tok(20) + " a, 1, 2"},
        {"SUB Total", tok(56) + " Total"},
        {"LABEL again", tok(23) + " again"},
        {"GOTO again", tok(13) + " again"},
        {"GOTO $target", tok(13) + " $target"},
        {"JUMP VK_UP", tok(66) + " VK_UP"},
        {"CALL work, 1, x", tok(44) + " work, 1, x"},
        {"CALL work(1, x)", tok(44) + " work,1, x"},
        {"CALL work()", tok(44) + " work"},
        {"CALL work(1) + (2)", tok(44) + " work(1) + (2)"},
        {"RETURN x * 2", tok(45) + " x * 2"},
        {"DECLARE \"lib.so\", Rand32(), INT", tok(83) + " \"lib.so\", Rand32(), INT"},
        {"CONST limit = 10", tok(123) + " limit = 10"},
        {"CLS", tok(86)},
        {"LOCATE 2, 3", tok(27) + " 2, 3"},
        {"OPEN f, \"a.txt\", \"r\"", tok(14) + " f, \"a.txt\", \"r\""},
    };
    for (const Case& c : cases) EXPECT_EQ(line(c.source), c.expected) << c.source;
}

// Near misses mark the boundaries: INKEY$ is a token without parentheses but INKEY is not, INT
// needs a following parenthesis, and names inside quotes, after a dot or after @ stay text.
TEST(Tokenizer, FunctionsAndConstantsInsideExpressions) {
    const Case cases[] = {
        {"x = INT(y)", "x = " + tok(107) + "(y)"},
        {"x = int (y)", "x = " + tok(107) + "(y)"},
        {"s$ = LEFT$(t$, 2) + left(t$, 1)", "s$ = " + tok(62) + "(t$, 2) + " + tok(62) + "(t$, 1)"},
        {"PRINT MID$(s, 2, 1), LEN(s)", tok(0) + " " + tok(61) + "(s, 2, 1), " + tok(65) + "(s)"},
        {"PRINT SQR(ABS(-4))", tok(0) + " " + tok(104) + "(" + tok(101) + "(-4))"},
        {"PRINT TIMER()", tok(0) + " " + tok(72) + "()"},
        {"PRINT INKEY$, \"<\" + DATE$", tok(0) + " " + tok(39) + ", \"<\" + " + tok(70)},
        {"PRINT INKEY, TIMER", tok(0) + " INKEY, TIMER"},
        {"PRINT FILE_STATUS", tok(0) + " " + cref(70)},
        {"IF KEYSTATE(VK_LEFT) < 0 THEN", tok(6) + " " + tok(178) + "(" + cref(424) + ") < 0"},
        {"PRINT CONST(497), const( 0x10 )", tok(0) + " " + cref(497) + ", " + cref(16)},
        {"x = int", "x = int"},
        {"DIM a : INT", tok(21) + " a : INT"},
        {"PRINT p.left, @ABS, sin", tok(0) + " p.left, @ABS, sin"},
        {"PRINT mysin(1), asin(1)", tok(0) + " mysin(1), " + tok(98) + "(1)"},
        {"x = \"LEFT$(a)\" + CHR$(65)", "x = \"LEFT$(a)\" + " + tok(69) + "(65)"},
        {"work LEFT$(a, 1), 2", "work " + tok(62) + "(a, 1), 2"},
    };
    for (const Case& c : cases) EXPECT_EQ(line(c.source), c.expected) << c.source;
}

TEST(Tokenizer, PlainLinesStayText) {
    const char* plain[] = {
        "x = 1 + 2",
        "again:",
        "done: x = 1",
        "work 1, 2",
        "work(1, 2)",
        "print = 5",  // a variable that is spelled like a keyword
        "a[1] = \"then\"",
        "ELSEIF x",  // no such keyword: left to the engine
    };
    for (const char* p : plain) EXPECT_EQ(line(p), p) << p;
}

// In the nested rows the output is one flat sequence of tokens, so it holds no mark of which IF an
// ELSE belongs to.
TEST(Tokenizer, SingleLineIf) {
    const Case cases[] = {
        {"IF a = 1 THEN PRINT a", tok(6) + " a = 1" + THEN + tok(0) + " a"},
        {"IF a THEN x = 1 ELSE x = 2", tok(6) + " a" + THEN + "x = 1" + ELSE + "x = 2"},
        {"IF a THEN GOTO done ELSE RETURN", tok(6) + " a" + THEN + tok(13) + " done" + ELSE + tok(45)},
        {"if s = \"THEN\" then print \"ELSE\"", tok(6) + " s = \"THEN\"" + THEN + tok(0) + " \"ELSE\""},
        {"IF a THEN IF b THEN PRINT 1 ELSE PRINT 2",
         tok(6) + " a" + THEN + tok(6) + " b" + THEN + tok(0) + " 1" + ELSE + tok(0) + " 2"},
        {"IF a THEN PRINT 1 ELSE IF b THEN PRINT 2 ELSE PRINT 3",
         tok(6) + " a" + THEN + tok(0) + " 1" + ELSE + tok(6) + " b" + THEN + tok(0) + " 2" + ELSE + tok(0) + " 3"},
        {"IF a < 2 THEN", tok(6) + " a < 2"},
        {"IF a < 2", tok(6) + " a < 2"},
        {"IF SGN(x) THEN y = ABS(x)", tok(6) + " " + tok(113) + "(x)" + THEN + "y = " + tok(101) + "(x)"},
        {"IF a THEN work 1, 2", tok(6) + " a" + THEN + "work 1, 2"},
    };
    for (const Case& c : cases) EXPECT_EQ(line(c.source), c.expected) << c.source;
}

// The input mixes LF with CR LF and has no final line end, yet each line leaves with CR LF.
// Indentation stays, the blanks after "x = 2" go, and comment lines are copied whole.
TEST(Tokenizer, ProgramKeepsLineForLine) {
    std::string out;
    pack::Diagnostic d;
    ASSERT_TRUE(pack::tokenize_program("PRINT 1\n\n  ; note\r\n' more\n\tx = 2   \nPRINT", &out, &d));
    EXPECT_EQ(out, tok(0) + " 1\r\n\r\n  ; note\r\n' more\r\n\tx = 2\r\n" + tok(0) + "\r\n" + std::string(1, '\0'));
}

TEST(Tokenizer, EmptySourceIsJustTheTerminator) {
    std::string out;
    pack::Diagnostic d;
    ASSERT_TRUE(pack::tokenize_program("", &out, &d));
    EXPECT_EQ(out, std::string(1, '\0'));
}

struct Refusal {
    const char* source;
    int line;
    int column;
    const char* message_part;
};

// Columns count from 1 and point to the part at fault: in the second row two blanks and "s$ = "
// put the quote at column 8. When there is nothing to point at, as in IF without a condition, the
// column of the keyword is expected.
TEST(Tokenizer, RefusesWhatIsProvablyWrong) {
    const Refusal cases[] = {
        {"PRINT \"abc", 1, 7, "unterminated string"},
        {"x = 1\n  s$ = \"abc", 2, 8, "unterminated string"},
        {"THEN PRINT 1", 1, 1, "THEN without IF"},
        {"IF THEN PRINT 1", 1, 1, "without a condition"},
        {"IF a THEN ELSE PRINT 1", 1, 6, "THEN without a statement"},
        {"IF a THEN PRINT 1 ELSE", 1, 19, "ELSE without a statement"},
        {"IF a THEN PRINT \"x", 1, 17, "unterminated string"},
        {"FOR i = 1", 1, 1, "FOR without TO"},
        {"FOR i = 1 TO", 1, 11, "without a limit"},
        {"FOR i = 1 TO 3 STEP", 1, 16, "STEP without a value"},
        {"LET a = 1,,2", 1, 11, "empty value"},
        {"SELECT CASE", 1, 1, "without a value"},
        {"ELSE IF x THEN", 1, 1, "nest the IF block inside it"},
        {"ELSE PRINT 1", 1, 6, "never run"},
        {"END IF x", 1, 8, "never run"},
        {"PRINT CONST(498)", 1, 7, "0 to 497"},
        {"PRINT CONST(x)", 1, 7, "0 to 497"},
        {"PRINT CONST(3", 1, 7, "0 to 497"},
        {"x = 1\nPRINT \"\xFF\"", 2, 8, "0xFF"},
        {"PRINT \xFE", 1, 7, "0xFE"},
        {"PRINT 1\rPRINT 2", 1, 8, "0x0D"},
        {"PRINT <NUL>", 1, 7, "0x00"},
    };
    for (const Refusal& c : cases) {
        std::string out;
        pack::Diagnostic d;
        std::string source = c.source;
        // A const char* would end at the zero byte, so this row is swapped for a string built with
        // an explicit length of 7.
        if (source == "PRINT <NUL>") source = std::string("PRINT \0", 7);
        EXPECT_FALSE(pack::tokenize_program(source, &out, &d)) << c.source;
        EXPECT_EQ(d.line, c.line) << c.source;
        EXPECT_EQ(d.column, c.column) << c.source;
        EXPECT_NE(d.message.find(c.message_part), std::string::npos) << c.source << ": " << d.message;
    }
}

}  // namespace
