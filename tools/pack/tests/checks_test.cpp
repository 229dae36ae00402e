// The pack-time checks: a table of sources with the diagnostic each must
// give, and the programs of the tree, which must give none.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "checks.h"
#include "files.h"

namespace {

namespace fs = std::filesystem;

// Runs the checks on [source] and prints each finding on a line of its own, as in "2:9: error:
// ...", in the order check_program reports them. An empty result means no finding at all, neither
// error nor warning, and the tests below compare against this text.
std::string findings_text(const std::string& source) {
    std::vector<pack::Finding> findings;
    pack::check_program(source, &findings);
    std::string text;
    for (const pack::Finding& f : findings)
        text += std::to_string(f.at.line) + ":" + std::to_string(f.at.column) + ": " +
                (f.severity == pack::Severity::ERROR ? "error: " : "warning: ") + f.at.message + "\n";
    return text;
}

// One row of the table of mistakes. [name] only labels a failure, and [source] is a std::string
// because some rows build their program from repeat_list or literal.
struct Case {
    const char* name;
    std::string source;
    // The one finding expected: its position and severity, and texts its
    // message holds (the engine's behaviour and the form to write).
    const char* where;
    // Each of these must occur somewhere in the output, in any order; the rest of the message is
    // free to change.
    std::vector<const char*> says;
};

// The numbers 1 to [n] as an argument list: 3 gives "1, 2, 3", 0 gives an empty text. The expected
// columns of the argument-count cases depend on its exact width, so a change of the default
// separator moves them.
std::string repeat_list(int n, const char* sep = ", ") {
    std::string s;
    for (int i = 1; i <= n; ++i) s += (i > 1 ? sep : "") + std::to_string(i);
    return s;
}

// The result is two characters longer than [characters], because the quotes count: literal(254) is
// the 256 characters its case expects in the message.
std::string literal(size_t characters) { return "\"" + std::string(characters, 'a') + "\""; }

// Every row holds exactly one mistake and must give exactly one finding, so a second report caused
// by the first mistake fails as well.
TEST(PackChecks, EachMistakeIsNamedWithWhatToWrite) {
    // Lines and columns count from 1: in "PRINT x MOD 3" the word MOD starts at column 9. For the
    // 25 values of LET, the first stands at column 9 and the 24 before the last take 39 digits and
    // 48 separator characters, which puts value 25 at column 96. For PRINT the list starts at
    // column 7, and value 26 comes after 41 digits and 50 separator characters, at column 98.
    const Case cases[] = {
        // Words and operators of other dialects.
        {"MOD", "x = 10\nPRINT x MOD 3\n", "2:9: error", {"MOD is not an operator", "keeps `x`", "`x % 3`"}},
        {"backslash", "x = 10\ny = x \\ 3\n", "2:7: error", {"\\ is not an operator", "`INT(x / 3)`"}},
        {"double star", "y = 2 ** 3\n", "1:7: error", {"reads it as *", "`2 ^ 3`"}},
        {"not equal", "x = 1\nIF x != 10 THEN PRINT x\n", "2:6: error", {"!= is not an operator", "`x <> 10`"}},
        {"AND", "IF a = 1 AND b = 2 THEN PRINT 1\n", "1:10: error", {"AND is not an operator", "`1 & b`"}},
        {"OR in a WHILE", "WHILE i < 3 OR j\nWEND\n", "1:13: error", {"OR is not an operator", "`3 | j`"}},
        {"NOT without parentheses", "IF NOT done THEN PRINT 1\n", "1:4: error", {"NOT is a function", "`NOT(done)`"}},
        {"arrow", "IF a => 2 THEN END\n", "1:6: error", {"`=>` is not an operator", "`>=`"}},
        // Separators of other dialects.
        {"semicolon after a text", "n = 1\nPRINT \"n = \"; n\n", "2:13: error",
         {"semicolon does not separate PRINT values", "such as 10", "`\"n = \", n`"}},
        {"semicolon after a name", "n = 1\nPRINT n; \"x\"\n", "2:8: error", {"semicolon", "`n, \"x\"`"}},
        {"trailing semicolon", "PRINT \"no line end\";\n", "1:20: error", {"trailing semicolon", "`\"no line end\",`"}},
        {"semicolon in INPUT", "INPUT \"Name\"; n$\n", "1:13: error", {"separate arguments", "`\"Name\", n$`"}},
        {"two values in PRINT", "n = 1\nPRINT \"a\" n\n", "2:11: error", {"`n` follows `\"a\"` without a comma", "`\"a\", n`"}},
        {"two values assigned", "x = 4 5\n", "1:7: error", {"`5` follows `4` without an operator", "keeps `4`"}},
        {"list assigned", "x = 4, 5\n", "1:6: error", {"takes one value", "`LET target = v1, v2`"}},
        {"statement separator", "x = 1 : y = 2\n", "1:7: error", {"no statement separator", "a line of its own"}},
        {"comment after a statement", "PRINT 1 ' one\n", "1:9: error", {"comment cannot follow", "a line of its own"}},
        // Block words the language does not have.
        {"ELSEIF", "x = 1\nIF x = 1\n  PRINT 1\nELSEIF x = 2\n  PRINT 2\nEND IF\n", "4:1: error",
         {"ELSEIF is not a statement", "nest the IF block inside it"}},
        {"END WHILE", "WHILE 1\nEND WHILE\n", "2:1: error", {"END WHILE is not a statement", "error 1", "WEND"}},
        {"EXIT FOR", "FOR i = 1 TO 3\n  EXIT FOR\nNEXT i\n", "2:3: error", {"EXIT FOR is not a statement"}},
        {"DO", "i = 0\nDO WHILE i < 3\n  i = i + 1\n", "2:1: error", {"DO WHILE is not a statement", "REPEAT"}},
        // One value per CASE.
        {"CASE list", "SELECT x\nCASE 1, 2\n  PRINT 1\nEND SELECT\n", "2:9: error",
         {"a CASE holds one value", "whenever the last value is not 0", "one CASE line per value"}},
        // Brackets, not parentheses.
        {"DIM with parentheses", "DIM a(5) : INT\n", "1:5: error", {"size in parentheses", "error 10", "`a[5]`"}},
        {"element with parentheses", "DIM a[5] : INT\na(2) = 7\n", "2:1: error", {"`a(2)`", "`a[2]`"}},
        {"element read with parentheses", "DIM a[5] : INT\nPRINT a(2) + 1\n", "2:7: error", {"error 1", "`a[2]`"}},
        // Argument counts.
        {"25 arguments of LET", "DIM a[30] : INT\nLET a = " + repeat_list(25) + "\n", "2:96: error",
         {"the target counts as one", "drops value 25"}},
        {"30 arguments of PRINT", "PRINT " + repeat_list(30) + "\n", "1:98: error", {"at most 25", "drops the 26th"}},
        {"LOCATE", "LOCATE 1, 2, 3\n", "1:14: error", {"LOCATE takes at most 2 arguments, not 3", "`LOCATE row, column`"}},
        {"END with a value", "END 1\n", "1:5: error", {"END takes no arguments"}},
        {"function arguments", "s$ = LEFT$(\"abc\", 1, 2)\n", "1:6: error", {"LEFT$ takes at most 2 arguments, not 3"}},
        {"subroutine call by name", "DECLARE add(a : INT, b : INT)\nadd 1, 2, 3\nEND\nSUB add\n  RETURN\n", "2:1: error",
         {"add takes 2 arguments (DECLARE on line 1), not 3", "ignores the extra ones"}},
        {"subroutine CALL", "DECLARE add(a : INT, b : INT)\nCALL add(1, 2, 3)\nEND\nSUB add\n  RETURN\n", "2:6: error",
         {"not 3"}},
        {"subroutine in an expression", "DECLARE sq(n : INT)\nPRINT sq(1, 2)\nEND\nSUB sq\n  RETURN n * n\n",
         "2:7: error", {"sq takes 1 argument", "not 2"}},
        {"library routine", "DECLARE \"x.dll\", f(a : INT), INT\nPRINT f(1, 2)\n", "2:7: error",
         {"f takes 1 argument", "error 56"}},
        {"subroutine without DECLARE", "hello 1\nEND\nSUB hello\n  RETURN\n", "1:1: error",
         {"no DECLARE gives it parameters", "`DECLARE hello(name : TYPE, ...)`"}},
        // Literals longer than an argument buffer.
        {"long literal", "PRINT " + literal(254) + "\n", "1:7: error", {"256 characters", "error 1", "s = s + \"rest\""}},
        {"long literal assigned", "s = " + literal(260) + "\n", "1:5: error", {"262 characters"}},
        // Blocks without partners, or with the wrong one.
        {"FOR without NEXT", "FOR i = 1 TO 3\n  PRINT i\n", "1:1: error", {"FOR i has no NEXT i", "runs the body once"}},
        {"WHILE without WEND", "i = 0\nWHILE i < 3\n  i = i + 1\n", "2:1: error", {"WHILE has no WEND", "error 39"}},
        {"IF without END IF", "IF 1\n  PRINT 1\n", "1:1: error", {"IF has no END IF", "error 17"}},
        {"block open at SUB", "DECLARE f()\nf\nEND\nSUB f\n  REPEAT\nSUB g\n  RETURN\n", "5:3: error",
         {"REPEAT has no UNTIL before the next SUB"}},
        {"WEND without WHILE", "WEND\n", "1:1: error", {"WEND has no open WHILE", "error 40"}},
        {"NEXT of another loop", "FOR i = 1 TO 2\n  FOR j = 1 TO 2\n  NEXT i\nNEXT j\n", "3:3: error",
         {"NEXT i belongs to the FOR i on line 1", "FOR j on line 2 is still open", "NEXT j"}},
        {"crossed blocks", "WHILE 1\n  FOR i = 1 TO 2\n  WEND\nNEXT i\n", "3:3: error",
         {"WEND belongs to the WHILE on line 1", "close it first with NEXT i"}},
        {"CASE outside SELECT", "CASE 1\n", "1:1: error", {"error 37"}},
        // Jumps.
        {"jump to no label", "GOTO done\n", "1:6: error", {"no line defines the label done", "error 12", "`done:`"}},
        {"call of no subroutine", "CALL missing, 1\n", "1:6: error", {"label missing", "error 12"}},
        {"unknown plain line", "PRNT \"x\"\n", "1:1: error", {"`PRNT` is no statement", "error 1"}},
        {"unknown function", "x = SQUARE(2)\n", "1:5: error", {"`SQUARE` is no function", "error 10"}},
        {"label twice", "DECLARE a()\nDECLARE b()\na\nb\nEND\nSUB a\n  GOTO done\n  done:\n  RETURN\nSUB b\n  done:\n  RETURN\n",
         "11:3: warning", {"the label done is already defined on line 8", "labels are global"}},
        {"jump into a loop", "GOTO inside\nWHILE 1\n  inside:\nWEND\n", "1:6: warning",
         {"enters the WHILE block of line 2 from outside it", "error 40"}},
        // Literal text that the engine reads otherwise.
        {"IMPLICIT OFF", "IMPLICIT OFF\n", "1:10: error", {"error 10", "`IMPLICIT \"OFF\"`"}},
        {"colon in a line without blanks", "s$=\"a:b\"\n", "1:1: error", {"label line", "`s$ = \"a:b\"`"}},
    };
    // The loop uses EXPECT, not ASSERT, so one wrong row doesn't hide the results of the others.
    for (const Case& c : cases) {
        std::string text = findings_text(c.source);
        // The added ": " ends the severity, so the text compared is position and severity in full,
        // as in "2:9: error: ".
        std::string where = std::string(c.where) + ": ";
        // Searching backwards from position 0 can match only at the very start, which makes this a
        // prefix test: the position must belong to the first finding.
        EXPECT_EQ(text.rfind(where, 0), 0u) << c.name << "\n" << text;
        // findings_text ends each finding with a line feed, so counting them counts the findings.
        // A message that held a line feed itself would break this.
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << c.name << ": one finding\n" << text;
        for (const char* s : c.says) EXPECT_NE(text.find(s), std::string::npos) << c.name << ": " << s << "\n" << text;
    }
}

// The forms the checks must accept: the limits themselves, the dialect's own
// operators and blocks, and the constructs that resemble mistakes.
TEST(PackChecks, AcceptsTheLanguageAsWritten) {
    // The first rows sit right on the limits that the table of mistakes crosses: 24 values of LET,
    // since the target is the 25th argument, 25 values of PRINT, and literals of 253 characters,
    // 255 with their quotes. A check that is off by one fails here or there. The later rows hold
    // look-alikes, such as operators of other dialects inside a literal, or variables called loop
    // and do.
    const std::string cases[] = {
        "DIM a[30] : INT\nLET a = " + repeat_list(24) + "\n",
        "PRINT " + repeat_list(25) + "\n",
        "PRINT " + literal(253) + "\n",
        "s = " + literal(253) + "\n",
        "x = 10\nPRINT x % 3, INT(x / 3), 2 ^ 3, x <> 10, x >= 1, x <= 1, 6 || 3, (x = 1) & (x = 2) | 1\n",
        "x = -2 ^ -1 + --5 + &HFF + 0xFF + .5 + 1.5e3 + 1E-2\n",
        "DIM p : POINTER\nDIM x : INT\np = x\nt = #p\n#p = 2\nPRINT #p + 1\n",
        "s$ = \"a; b: 'c' \\\\ ** != MOD\"\nPRINT s$, \"it's\"\n",
        "IF 1 THEN PRINT \"a\" ELSE PRINT \"b\"\nIF 1 THEN\n  PRINT 1\nELSE\n  PRINT 2\nENDIF\n",
        "SELECT CASE 2\nCASE 1\nCASE 2\n  PRINT \"1 or 2\"\nCASE ELSE\n  PRINT \"other\"\nEND SELECT\n",
        "FOR i = 1 TO 3 STEP 1\n  FOR j = 1 TO 2\n  NEXT j\nNEXT i\nFOR k, 1, 2\nNEXT k\n",
        "i = 0\nREPEAT\n  i = i + 1\nUNTIL i = 3\nWHILE i > 0\n  i = i - 1\nWEND\n",
        "TYPE P\n  DIM x, y : INT\nEND TYPE\nDIM q : P\nq.x = 1\nPRINT q.x\n",
        "DECLARE add(a : INT, b : INT)\nadd 1, 2\nadd(3, 4)\nCALL add, 5, 6\nCALL add(7, 8)\nPRINT add(1, 1)\n"
        "r$ = \"add\"\nCALL $r$, 1, 2\nEND\nSUB add\n  RETURN a + b\n",
        "DECLARE twice(n : INT)\nk = (twice 21)\nEND\nSUB twice\n  RETURN n * 2\n",
        "DECLARE \"lehmer64.dll\", Rand32(range : INT), INT\nDECLARE \"x.dll\", Mine|xRand32(r : INT), INT\n"
        "PRINT Rand32(6)\nMine 3\nDECLARE \"x.dll\", Any, INT\nAny 1, 2, 3\n",
        "again:\ni = i + 1\nIF i < 3 THEN GOTO again\nw$ = \"again\"\nGOTO $w$\nLABEL second\nGOTO second\n",
        "WHILE 1\n  IF 1 THEN GOTO out\nWEND\nout:\n",
        "k$ = INKEY$\nPRINT TIMER(), TIME$(), LEN(\"ab\"), CONST(5), VK_LEFT, @WIDTH\n",
        "DECIMAL_PREC = 4\nCOLOR , 1\nPRINT \"a\", , \"b\",\nPRINT\n",
        "loop = 1\ndo = loop + 1\nPRINT do\n",
        "finish: PRINT \"lost\"\n",
        "PRINT \"say \"\"hi\"\"\"\n",
        "SHELL \"record\", \"one \"two words\"  three\"\nPRINT \"a \"b\" c\", 1\n",
    };
    // Compared with the empty text rather than searched for errors, so a warning fails the row
    // too. On a failure gtest prints the unwanted findings, followed by the source.
    for (const std::string& source : cases) EXPECT_EQ(findings_text(source), "") << source;
}

// Random lines of the language's characters and words: whatever tokenises
// is checked, and the checks neither crash nor read outside the text (the
// asan tree runs this too).
TEST(PackChecks, SurviveArbitraryLines) {
    // Fragments rather than single characters, so that random lines often come close to real
    // statements. Some are deliberately half of something, such as a lone quote, an open bracket
    // or "LEFT$(" without its end, to lead the checks into text that stops early.
    const char* const pieces[] = {"PRINT ", "IF ", " THEN ", " ELSE ", "FOR i = 1 TO 3", "NEXT ", "WHILE ", "WEND",
                                  "SELECT ", "CASE ", "END", " SELECT", "DIM ", " : INT", "LET ", "CALL ", "GOTO ",
                                  "SUB ", "DECLARE ", "a", "b$", "f", "(", ")", "[", "]", ",", ";", ":", "'", "\"",
                                  "=", "<>", "!", "\\", "**", "#", "@", ".", "1", " ", "MOD", "NOT", "x:", "LEFT$(",
                                  "CONST(", "2)", "$"};
    // A fixed seed gives the same 3000 programs on each run and platform, so a failure can be
    // repeated. Changing the seed, the pieces or the order of the draws changes all programs that
    // follow.
    uint32_t state = 12345;
    auto next = [&] {
        // Unsigned arithmetic wraps modulo 2^32 by definition, which the generator relies on; a
        // signed type would overflow.
        state = state * 1103515245u + 12345u;
        // Takes 15 bits from the upper half, 0 to 32767, because the low bits of such a generator
        // repeat after very few steps.
        return (state >> 16) & 0x7FFF;
    };
    int checked = 0;
    for (int program = 0; program < 3000; ++program) {
        std::string source;
        // One to six lines. The count is drawn once, in the loop's initialiser; a draw in the
        // condition would give a new limit at each step.
        for (int line = 0, lines = 1 + static_cast<int>(next() % 6); line < lines; ++line) {
            // Zero to eight pieces, so empty lines occur too.
            for (int k = 0, count = static_cast<int>(next() % 9); k < count; ++k)
                source += pieces[next() % (sizeof pieces / sizeof pieces[0])];
            source += "\n";
        }
        std::string out;
        pack::Diagnostic d;
        // Programs the tokeniser refuses are skipped, as the checks are only tried on text that
        // tokenises. Its output and diagnostic are of no interest here.
        if (!pack::tokenize_program(source, &out, &d)) continue;
        std::vector<pack::Finding> findings;
        pack::check_program(source, &findings);
        // Random text has no expected findings, so only what must hold for all of them is tested:
        // positions count from 1, and a 0 would mean a finding without a place.
        for (const pack::Finding& f : findings) {
            EXPECT_GE(f.at.line, 1) << source;
            EXPECT_GE(f.at.column, 1) << source;
        }
        ++checked;
    }
    // Keeps the test from passing idly: if the tokeniser came to refuse nearly everything, the
    // loop would check almost nothing and still find no fault.
    EXPECT_GT(checked, 500);
}

// Reads a whole file for the tests. It uses EXPECT because gtest's ASSERT macros can't be used in
// a function that returns a value; a file that can't be read therefore marks the test as failed
// but lets it go on.
std::string read(const fs::path& p) {
    std::string text, why;
    EXPECT_TRUE(pack::read_file(p.string(), &text, &why)) << why;
    return text;
}

// Every program of the tree that runs without an error box: the examples,
// the benchmarks, the end-to-end cases and the examples of the language
// documentation. Cases that test the engine's own errors (an .err file), or
// that say --no-checks in their .pack file, are left to the engine.
TEST(PackChecks, NoFalseAlarms) {
    const fs::path root = PACK_SOURCE_DIR;
    // Pairs of a label and a source. All programs are gathered first and checked in one loop at
    // the end, where the label tells which one raised a finding.
    std::vector<std::pair<std::string, std::string>> programs;
    for (const char* dir : {"examples", "bench"})
        for (const auto& e : fs::directory_iterator(root / dir))
            if (e.path().extension() == ".bas") programs.emplace_back(e.path().string(), read(e.path()));
    int cases = 0;
    // Unlike the two directories above, this one is searched with its subdirectories.
    for (const auto& e : fs::recursive_directory_iterator(root / "tests" / "e2e")) {
        fs::path p = e.path();
        if (p.extension() != ".bas") continue;
        // The path without .bas, to which the companion endings are added: for loop.bas they are
        // loop.err and loop.pack, in the same directory.
        fs::path stem = p;
        stem.replace_extension();
        if (fs::exists(stem.string() + ".err")) continue;
        // The existence test must come first, since read() records a failure for a file that isn't
        // there, and most cases need no .pack file to be valid.
        if (fs::exists(stem.string() + ".pack") && read(stem.string() + ".pack").find("--no-checks") != std::string::npos)
            continue;
        programs.emplace_back(p.string(), read(p));
        ++cases;
    }
    std::string doc = read(root / "docs" / "language.md");
    int examples = 0;
    // Walks the fenced examples from one opening fence to the next. The step is in the loop
    // header, so [at] must be moved past the current example at the end of the body.
    for (size_t at = doc.find("```basic\n"); at != std::string::npos; at = doc.find("```basic\n", at)) {
        // The opening fence with its line feed is 9 characters. The search for the closing fence
        // starts one earlier, on that line feed, so an empty example also finds its end; [end] is
        // the line feed before the closing fence.
        size_t start = at + 9, end = doc.find("\n```", start - 1);
        ASSERT_NE(end, std::string::npos);
        // For the last example this is npos. next - end is then a huge count, which substr cuts
        // down to the rest of the document.
        size_t next = doc.find("```basic\n", end);
        // The text between this example and the next is where its output is shown. An error box
        // there means the example is meant to fail, so it is left out. The search text must match
        // the document letter by letter, spelling included.
        bool error_box = doc.substr(end, next - end).find("\nError: An error has occured\n") != std::string::npos;
        if (!error_box) {
            // The line feeds before the fence plus one give the line of the opening fence, so the
            // label leads straight to the example. The source keeps its last line feed, hence end
            // + 1.
            programs.emplace_back("docs/language.md:" + std::to_string(std::count(doc.begin(), doc.begin() + at, '\n') + 1),
                                  doc.substr(start, end + 1 - start));
            ++examples;
        }
        // Steps over the line feed and the three backquotes of the closing fence, so the next
        // search starts behind it.
        at = end + 4;
    }
    // Lower limits on what was collected. Without them a moved directory or a changed fence style
    // would leave the list short and the test would pass with little or nothing checked.
    EXPECT_GE(cases, 40);
    EXPECT_GE(examples, 20);
    for (const auto& [name, source] : programs) EXPECT_EQ(findings_text(source), "") << name;
}

// The checks add no pass that grows faster than the text: a program of
// 100,000 lines of every kind of statement they look at. The time is printed
// for the record, not asserted (the machine is shared).
TEST(PackChecks, LargeProgramChecksInOnePass) {
    // The lines that must come first: the parameters of add and the array v, which each round of
    // the loop uses.
    std::string source = "DECLARE add(a : INT, b : INT)\nDIM v[10] : INT\n";
    for (int i = 0; i < 11100; ++i) {
        // The round's number goes into both labels, l0 and l0x, then l1 and l1x. Labels are global
        // in this language, so a repeated one would give a warning and break the expectation of no
        // findings.
        std::string n = std::to_string(i);
        // Nine lines a round: a label, a FOR loop with a jump to a label in its own body, a WHILE
        // loop and a call by name.
        source += "l" + n + ":\nFOR i = 1 TO 3\n  IF i % 2 = 0 THEN PRINT \"even \", i ELSE GOTO l" + n +
                  "x\n  l" + n + "x:\nNEXT i\nWHILE v[1] < 1\n  v[1] = v[1] + LEN(\"ab\")\nWEND\nadd 1, 2\n";
    }
    // END keeps the main program apart from the subroutine that the calls refer to.
    source += "END\nSUB add\n  RETURN a + b\n";
    int lines = static_cast<int>(std::count(source.begin(), source.end(), '\n'));
    // 11100 rounds of 9 lines are 99900, and the 2 lines before and 3 after make 99905. The test
    // notices if an edit of the text above shrinks the program.
    EXPECT_GE(lines, 99900);
    // The steady clock can't be set back during the run, so the differences are never negative.
    auto start = std::chrono::steady_clock::now();
    std::string out;
    pack::Diagnostic d;
    // ASSERT here, because after a refusal the remaining steps would measure and check a program
    // that isn't valid.
    ASSERT_TRUE(pack::tokenize_program(source, &out, &d)) << d.message;
    auto tokenized = std::chrono::steady_clock::now();
    // The failure message further down calls front() on this list. gtest evaluates streamed values
    // only when the assertion fails, that is when the list has an element, so front() isn't called
    // on an empty one.
    std::vector<pack::Finding> findings;
    pack::check_program(source, &findings);
    auto checked = std::chrono::steady_clock::now();
    // Every jump here leaves a FOR loop's body for a label in the same body.
    EXPECT_TRUE(findings.empty()) << findings.front().at.line << ": " << findings.front().at.message;
    // Whole milliseconds from [a] to [b], with the fraction cut off, so a very short phase prints
    // as 0.
    auto ms = [](auto a, auto b) { return std::chrono::duration_cast<std::chrono::milliseconds>(b - a).count(); };
    // The casts match %lld, because the count type of a duration differs between standard
    // libraries.
    std::printf("%d lines: tokenised in %lld ms, checked in %lld ms\n", lines, static_cast<long long>(ms(start, tokenized)),
                static_cast<long long>(ms(tokenized, checked)));
}

}  // namespace
