// Programs of arithmetic over levels: see fuzz_levels.h.
//
// Every program declares numbers of several types and arrays of one, two
// and three dimensions, and runs a few passes of a GOTO loop. In each pass
// one name, v, may be freed and declared again with the type pass % 4
// picks (INT, DOUBLE, FLOAT, STRING), and the array a is declared again
// with a size of the pass; the lines of the loop assign, test and print
// expressions of parenthesised levels over names, numbers and elements
// indexed by arithmetic.
#include "fuzz_levels.h"

#include "fuzz_caches.h"
#include "fuzz_random.h"

namespace {

using fuzz::Random;

template <typename T, size_t N>
const T& pick(Random& r, const T (&items)[N]) {
    return items[r.below(N)];
}

// An index: mostly 0 or 1 once truncated, within every dimension, now and
// then one that may not be. (An index text with a dot is not kept by its
// site: those are looked up in full every time.)
std::string index(Random& r) {
    static const char* const WITHIN[] = {"i % 2",     "k * k % 2", "pass % 2",     "i * 1",        "k - k",
                                         "1 - i",     "i + 0.5",   "a[i] * 0 + i", "i * 3 / 4",    "i",
                                         "3 / 4 + i", "i - 1 / 2", "-0.5 + i",     "(k + 1) * (k + 1) % 2"};
    static const char* const ANY[] = {"i - 1", "pass", "d * 2", "k % 3", "e * 1", "2147483647 + i"};
    return r.below(25) ? pick(r, WITHIN) : pick(r, ANY);
}

// An element of a, m or c.
std::string element(Random& r) {
    switch (r.below(4)) {
    case 0: return "m[" + index(r) + ", " + index(r) + "]";
    case 1: return "c[" + index(r) + ", 1, " + index(r) + "]";
    default: return "a[" + index(r) + "]";
    }
}

// A number expression, [depth] levels deep.
std::string number(Random& r, int depth) {
    static const char* const ATOMS[] = {"k", "d", "i", "f", "v", "pass", "0", "1", "-1", "3", "0.5",
                                        "2147483647", "1000", "-0", "e"};
    static const char* const OPERATORS[] = {" + ", " - ", " * ", " / ", " % ", " ^ ", " & ", " | ", " || ",
                                            " < ", " > ", " = ", " <> ", " <= ", " >= ", " + ", " * ", " - ",
                                            " + ", " - ", " * ", " ~ "};
    // Now and then a value that is no number, which ends the run.
    if (r.below(400) == 0) return r.below(2) ? "s" : "nope";
    switch (depth > 2 ? r.below(3) : r.below(9)) {
    case 0: return pick(r, ATOMS);
    case 1: return element(r);
    case 2: return std::string(pick(r, ATOMS)) + pick(r, OPERATORS) + element(r);
    case 3: return "(" + number(r, depth + 1) + ")" + pick(r, OPERATORS) + number(r, depth + 1);
    case 4: return number(r, depth + 1) + pick(r, OPERATORS) + "(" + number(r, depth + 1) + ")";
    case 5: return "-(" + number(r, depth + 1) + pick(r, OPERATORS) + number(r, depth + 1) + ")";
    case 6: return "(" + number(r, depth + 1) + pick(r, OPERATORS) + "(" + number(r, depth + 1) + "))";
    default: return number(r, depth + 1) + pick(r, OPERATORS) + number(r, depth + 1);
    }
}

}  // namespace

std::string fuzz_levels_source(uint64_t seed) {
    Random r(seed);
    std::string s;
    auto add = [&](const std::string& line) { s += line + "\n"; };
    add("DIM pass, k, i, n : INT");
    add("DIM d, e : DOUBLE");
    add("DIM f : FLOAT");
    add("DIM v : INT");
    add("DIM s : STRING");
    add("DIM a[3] : INT");
    add("DIM m[3, 2] : INT");
    add("DIM c[2, 2, 3] : DOUBLE");
    add("DECIMALS " + std::to_string(r.below(6)));
    add("f = 1.5");
    add("d = 0.75");
    add("s = \"ab\"");
    add("LET m = 1, -2, 3, 40, 5, 6");
    add("LET c = 0.5, 1, 1.5, 2, 2.5, 3, 3.5, 4, 4.5, 5, 5.5, 6");
    add("FOR i = 0 TO 2");
    add("  a[i] = i * 7 - 9");
    add("NEXT i");
    add("i = " + std::to_string(r.below(2)));
    int passes = 2 + static_cast<int>(r.below(4));
    add("pass = 0");
    add("again:");
    add("pass = pass + 1");
    add("k = pass * " + std::to_string(1 + r.below(5)) + " - " + std::to_string(r.below(6)));
    if (r.below(3)) {
        // v takes another type in every pass.
        s += fuzz::retyped_by_pass("v");
    }
    if (r.below(3) == 0) {
        // a declared again, larger or smaller: its elements move.
        add("FREE a");
        add("DIM a[pass % 3 + 2] : INT");
        add("a[1] = pass");
    }
    int lines = 2 + static_cast<int>(r.below(6));
    for (int n = 0; n < lines; ++n) {
        switch (r.below(7)) {
        case 0: add("k = " + number(r, 0)); break;
        case 1: add("IF " + number(r, 1) + " THEN e = e + 1 ELSE e = " + number(r, 1)); break;
        case 2: add("PRINT " + number(r, 0) + ", \" \", " + element(r)); break;
        case 3: add("d = " + number(r, 0)); break;
        case 4: add(element(r) + " = " + number(r, 0)); break;
        case 5:
            add("FOR n = 1 TO 3");
            add("  e = " + number(r, 0));
            add("NEXT n");
            break;
        default: add("e = " + number(r, 0)); break;
        }
    }
    add("PRINT \"pass\", pass, \" \", k, \" \", d, \" \", e, \" \", a[1], \" \", m[2, 1]");
    add("IF pass < " + std::to_string(passes) + " THEN GOTO again");
    add("END");
    return s;
}

std::vector<std::string> fuzz_levels_program(uint64_t seed) { return fuzz_tokenized(fuzz_levels_source(seed)); }
