/*
 * Turns source text into token bytes and back, and checks both directions against each other. One
 * sample program feeds two tests: the first tokenizes the detokenized text again and expects
 * identical bytes, the second looks for the spellings the detokenizer chooses. A last test hands
 * the detokenizer bytes that it must refuse, with the line and reason it has to report.
 */
#include <gtest/gtest.h>

#include <string>

#include "tokenizer.h"

namespace {

// A function that returns a value cannot use ASSERT_TRUE, so a failure is recorded with its line
// and column and the test continues with whatever is in out.
std::string tokenize(const std::string& source) {
    std::string out;
    pack::Diagnostic d;
    EXPECT_TRUE(pack::tokenize_program(source, &out, &d)) << d.line << ":" << d.column << " " << d.message;
    return out;
}

std::string detokenize(const std::string& program) {
    std::string out;
    pack::Diagnostic d;
    EXPECT_TRUE(pack::detokenize_program(program, &out, &d)) << d.line << ":" << d.column << " " << d.message;
    return out;
}

// Covers every familiar form, aliases, constants by name and by number,
// comments, blank lines and indentation.
const char* const PROGRAM =
    "; a program that uses every form\n"
    "TYPE POINT, 1\n"
    "  DIM x, y : INT\n"
    "ENDTYPE\n"
    "DIM p : POINT\n"
    "\n"
    "LET p.x = 1\n"
    "let v = 1, 2 , \"a,b\"\n"
    "for i = 1 to 10 step 2\n"
    "\tif i > 4 then print left(\"abc\", 2), sqrt(i) else goto skip\n"
    "NEXT i\n"
    "FOR j, 1, 3\n"
    "NEXT j\n"
    "IF KEYSTATE(vk_left) < 0 THEN\n"
    "  PRINT CONST(5), FILE_STATUS, CONST(0x1A8)\n"
    "ELSE\n"
    "  PRINT NOT(3)\n"
    "END IF\n"
    "SELECT CASE i\n"
    "CASE 1\n"
    "CASE ELSE\n"
    "END SELECT\n"
    "skip:\n"
    "CALL work(1, 2)\n"
    "work 3\n"
    "END\n"
    "SUB work\n"
    "  RETURN INT(3.5)\n";

TEST(Detokenizer, RoundTripGivesTheSameBytes) {
    std::string once = tokenize(PROGRAM);
    std::string source = detokenize(once);
    // Bytes are compared and not text, since the sample is spelled loosely on purpose and that
    // spelling is not preserved.
    EXPECT_EQ(tokenize(source), once) << source;
}

TEST(Detokenizer, WritesCanonicalSpellings) {
    std::string source = detokenize(tokenize(PROGRAM));
    // Aliases and letter case are normalised: sqrt becomes SQR, and SELECT CASE i becomes SELECT
    // i. CONST(0x1A8) is entry 424, which has a name and returns as VK_LEFT, while CONST(5) stays
    // a number.
    const char* expected[] = {
        "FOR i = 1 TO 10 STEP 2\n",
        "\tIF i > 4 THEN PRINT LEFT$(\"abc\", 2), SQR(i) ELSE GOTO skip\n",
        "FOR j, 1, 3\n",
        "IF KEYSTATE(VK_LEFT) < 0 THEN\n",
        "  PRINT CONST(5), FILE_STATUS, VK_LEFT\n",
        "LET v = 1, 2, \"a,b\"\n",
        "END TYPE\n",
        "SELECT i\n",
        "CALL work,1, 2\n",
        "work 3\n",
        "; a program that uses every form\nTYPE POINT, 1\n",
        "DIM p : POINT\n\nLET p.x = 1\n",
    };
    for (const char* e : expected) EXPECT_NE(source.find(e), std::string::npos) << e << "\nin:\n" << source;
}

TEST(Detokenizer, RefusesBytesNoSourceProduces) {
    struct Bad {
        std::string program;
        int line;
        const char* message_part;
    };
    // The lengths are explicit because a literal converted without one would end at its first zero
    // byte. Lines count from 1; the 0 in the last case goes with bytes after the terminating zero,
    // which belong to no line.
    const Bad cases[] = {
        {std::string("\xFF\xE0\xE8\r\n", 5), 1, "no statement keyword"},        // code 8
        {std::string("x = 1\r\n\xFF\xE0", 9), 2, "malformed statement token"},
        {std::string("\xFF\xE0\xE0 \xFF\xE0\xE0(1)", 10), 1, "no function keyword"},
        {std::string("\xFF\xE0\xE0 \xFE\xFF\xE2", 7), 1, "beyond entry 497"},
        {std::string("\xFF\xE0\xE0 = 1", 7), 1, "no source form"},
        {std::string("PRINT 1", 7), 1, "no source form"},  // would become a coded line
        {std::string("x = 1\0y", 7), 0, "follow the program"},
    };
    for (const Bad& b : cases) {
        std::string out;
        pack::Diagnostic d;
        EXPECT_FALSE(pack::detokenize_program(b.program, &out, &d)) << b.program;
        EXPECT_EQ(d.line, b.line) << b.program;
        EXPECT_NE(d.message.find(b.message_part), std::string::npos) << d.message;
    }
}

}  // namespace
