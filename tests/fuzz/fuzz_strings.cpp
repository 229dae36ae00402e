// Programs of string joins: see fuzz_strings.h. Every program has one shape:
// declarations, a loop of passes (a label and a GOTO) whose lines the
// generator fills, and a subroutine whose local STRING hides a global of its
// name while the same kind of lines run inside it.
#include "fuzz_strings.h"

#include "fuzz_caches.h"
#include "fuzz_random.h"

namespace {

using fuzz::Random;

// The array is taken by reference so that N is deduced and the draw stays within 0 to N - 1. The
// result refers to the table's own element; the tables passed here are static, so it stays valid
// after the call.
template <typename T, size_t N>
const T& pick(Random& r, const T (&items)[N]) {
    return items[r.below(N)];
}

// A count: mostly 0 or more, so that most passes run; now and then one that
// is negative in a later pass, so that the cut fails there.
std::string count(Random& r) {
    // Entries built on pass, n, m or a change from pass to pass, so one generated line cuts at
    // different lengths each time round. "-1 + pass" is 0 in pass 1, and 70000 equals the declared
    // length of lg.
    static const char* const COUNTS[] = {
        "0", "1", "3", "2.5", "n", "m", "d", "pass", "i", "n + 1", "pass * 2 - 1", "a[pass % 4] + 1", "a[1]",
        "n % 3 + 1", "(n + 1)", "ABS(n) + 1", "-1 + pass", "70000", "m * 0 + 65530",
    };
    // "4 - pass" is 3 in pass 1, 0 in pass 4 and negative from pass 5 on, which takes a program of
    // at least five passes.
    if (r.chance(3)) return r.below(2) ? "4 - pass" : "big";
    return pick(r, COUNTS);
}

// A MID$ start: mostly 1 or more.
std::string start(Random& r) {
    static const char* const STARTS[] = {
        "1", "2", "7", "2.5", "m", "d + 1", "pass", "n + 1", "pass * 2 - 1", "a[pass % 4] + 1", "n % 3 + 1",
        "(n + 1)", "ABS(n) + 1", "i + 1", "70000", "m * 0 + 65530",
    };
    // Used as a start, "4 - pass" already leaves the 1-or-more range in pass 4, where it is 0.
    if (r.chance(3)) return r.below(2) ? "4 - pass" : "i";
    return pick(r, STARTS);
}

// The text of a cut: mostly a STRING.
std::string source(Random& r) {
    static const char* const SOURCES[] = {"s", "t", "u", "sh", "lg", "\"abcdefghij\"", "\"\"", "x"};
    // n starts out as an INT, so this cut is handed a number in place of a text.
    if (r.chance(3)) return r.below(3) ? "SYSTEM_STRING0" : "n";
    return pick(r, SOURCES);
}

std::string piece(Random& r) {
    static const char* const LITERALS[] = {"\"x\"", "\"\"", "\"<>\"", "\"abc\""};
    // The eight draws set the weights: one for a literal, two for a bare name, two for MID$ with a
    // count and one for each other cut. No generated DIM declares nope, so it stands for an
    // undeclared name.
    switch (r.below(8)) {
    case 0: return pick(r, LITERALS);
    case 1:
    case 2: return r.chance(2) ? "nope" : source(r);
    case 3:
    case 4: return "MID$(" + source(r) + ", " + start(r) + ", " + count(r) + ")";
    case 5: return "MID$(" + source(r) + ", " + start(r) + ")";
    case 6: return "LEFT$(" + source(r) + ", " + count(r) + ")";
    default: return "RIGHT$(" + source(r) + ", " + count(r) + ")";
    }
}

std::string join(Random& r) {
    std::string text = piece(r);
    // The number of further pieces is drawn once, before the loop, so a join has one to four
    // pieces.
    for (uint32_t n = r.below(4); n > 0; --n) text += " + " + piece(r);
    return text;
}

std::string line(Random& r) {
    static const char* const TARGETS[] = {"s", "t", "u", "sh", "lg", "x"};
    static const char* const COMPARISONS[] = {" = ", " <> ", " < ", " > ", " <= ", " >= "};
    switch (r.below(6)) {
    case 0:
    // The targets are also names that source() draws, so a join can read what an earlier line or
    // pass stored, even its own target, as in s = s + t.
    case 1: return std::string(pick(r, TARGETS)) + " = " + join(r);
    case 2: return "PRINT " + join(r) + ", LEN(" + join(r) + ")";
    case 3: return "IF " + join(r) + pick(r, COMPARISONS) + piece(r) + " THEN PRINT \"yes\", pass ELSE PRINT \"no\"";
    case 4: return "c = " + join(r) + pick(r, COMPARISONS) + piece(r);
    default: return "PRINT " + join(r) + pick(r, COMPARISONS) + piece(r);
    }
}

// [name] freed and declared again in pass [pass] as [declaration] with
// [value] assigned.
void redeclare(std::vector<std::string>* lines, int pass, const std::string& name, const std::string& declaration,
               const std::string& value) {
    // The block runs in one pass only. Lines above it in that pass still meet the old record;
    // lines below it and in later passes meet the new one.
    lines->push_back("IF pass = " + std::to_string(pass) + " THEN");
    lines->push_back("  FREE " + name);
    lines->push_back("  DIM " + name + declaration);
    lines->push_back("  " + name + " = " + value);
    lines->push_back("END IF");
}

}  // namespace

std::string fuzz_string_source(uint64_t seed) {
    Random r(seed);
    int passes = 2 + r.below(5);
    std::vector<std::string> loop;
    std::vector<std::string> inside;
    // This local hides the function count() from here on. Of the three to ten draws, five in eight
    // give a plain loop line; a FOR block, a redeclaration and a line inside hide get one in eight
    // each.
    uint32_t count = 3 + r.below(8);
    for (uint32_t k = 0; k < count; ++k) {
        switch (r.below(8)) {
        case 0:
            loop.push_back("FOR i = 1 TO 3");
            loop.push_back("  " + line(r));
            loop.push_back("  PRINT s, t, u, x");
            loop.push_back("NEXT i");
            break;
        case 1: {
            static const char* const DECLARATIONS[][2] = {
                {" : STRING", "\"again\""},
                {"[3] : ISTRING", "\"shortened\""},
                {" : INT", "5"},
                {" : DOUBLE", "1.5"},
                {"[2] : STRING", "\"row\""},
                {"[100000] : ISTRING", "STRING$(99999, \"q\")"},
            };
            static const char* const NAMES[] = {"t", "u", "x", "n", "d", "lg"};
            const auto& d = pick(r, DECLARATIONS);
            // Passes are numbered from 1, so the chosen one lies within 1 to passes. If n or d is
            // picked, the assignment at the top of the next pass stores into the new type.
            redeclare(&loop, 1 + r.below(passes), pick(r, NAMES), d[0], d[1]);
            break;
        }
        case 2: inside.push_back(line(r)); break;
        default: loop.push_back(line(r)); break;
        }
    }
    std::string s;
    auto add = [&s](const std::string& text) { s += text + "\n"; };
    add("DECLARE hide(n : INT)");
    add("DIM pass, i, n, m, big, c : INT");
    add("DIM d : DOUBLE");
    add("DIM a[4] : INT");
    add("DIM s, t, u, x : STRING");
    add("DIM sh[3] : ISTRING");
    add("DIM lg[70000] : ISTRING");
    add("s = \"HELLO\"");
    add("t = \"ab\"");
    add("lg = STRING$(70000, \"z\")");
    add("big = 3000000000");
    // What stands above the label runs once, so stored texts and changed declarations carry over
    // from pass to pass.
    add("again:");
    add("pass = pass + 1");
    add("n = pass % 5");
    add("m = pass * 3");
    add("d = pass / 2");
    // The remainder is 0 to 3, which keeps the index inside a[4]: pass 5 writes a[1] again.
    add("a[pass % 4] = pass");
    for (const std::string& text : loop) add(text);
    add("hide pass");
    add("PRINT pass, s, t, u, x, sh, LEN(lg), c");
    // The test follows the body, so with passes = 3 the body runs for pass 1, 2 and 3 and then
    // goes on to END.
    add("IF pass < " + std::to_string(passes) + " THEN GOTO again");
    add("END");
    add("SUB hide");
    // Inside hide, s is this local and n is the parameter holding pass; the other names still
    // reach the globals.
    add("  DIM s : STRING");
    add("  s = \"local\"");
    for (const std::string& text : inside) add("  " + text);
    add("  PRINT \"hide\", s, n");
    add("  RETURN");
    return s;
}

std::vector<std::string> fuzz_string_program(uint64_t seed) { return fuzz_tokenized(fuzz_string_source(seed)); }
