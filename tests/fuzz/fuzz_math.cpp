// Programs of math calls: see fuzz_math.h.
//
// Every program declares numbers of several types, an INT array and a
// STRING, and runs a few passes of a GOTO loop. In each pass one name, v,
// is freed and declared again with the type pass % 4 picks (INT, DOUBLE,
// FLOAT, STRING), and the lines of the loop assign, test and print
// expressions made of calls of the math functions, operators, names,
// elements and SYSTEM_DOUBLE0.
#include "fuzz_math.h"

#include "fuzz_caches.h"
#include "fuzz_random.h"

namespace {

using fuzz::Random;

template <typename T, size_t N>
const T& pick(Random& r, const T (&items)[N]) {
    return items[r.below(N)];
}

std::string number(Random& r, int depth);

std::string call(Random& r, int depth) {
    static const char* const FUNCTIONS[] = {"SIN", "COS", "TAN", "ATN", "ASIN", "ACOS", "ABS", "CEIL", "FLOOR",
                                            "SQR", "EXP", "INT", "SINH", "COSH", "TANH", "LOG", "LOG10", "SGN"};
    return std::string(pick(r, FUNCTIONS)) + "(" + number(r, depth + 1) + ")";
}

// A number expression, [depth] levels deep.
std::string number(Random& r, int depth) {
    static const char* const ATOMS[] = {"k", "d", "i", "c", "f", "v", "arr[pass % 4]", "arr[i]", "SYSTEM_DOUBLE0",
                                        "0", "1", "-1", "2", "0.5", "1000", "-0", "pass"};
    static const char* const OPERATORS[] = {" + ", " - ", " * ", " ^ ", " < ", " = ", " + ", " * ", " / "};
    // Now and then a value that is no number, which ends the run.
    if (r.below(500) == 0) return r.below(2) ? "s" : "nope";
    switch (depth > 2 ? r.below(2) : r.below(8)) {
    case 0: return pick(r, ATOMS);
    case 1: return call(r, depth);
    case 2: return "-" + call(r, depth);
    case 3: return call(r, depth) + pick(r, OPERATORS) + number(r, depth + 1);
    case 4: return number(r, depth + 1) + pick(r, OPERATORS) + call(r, depth);
    case 5: return "(" + number(r, depth + 1) + ")" + pick(r, OPERATORS) + number(r, depth + 1);
    case 6: return number(r, depth + 1) + " ^ 2";
    default: return number(r, depth + 1) + pick(r, OPERATORS) + number(r, depth + 1);
    }
}

}  // namespace

std::string fuzz_math_source(uint64_t seed) {
    Random r(seed);
    std::string s;
    auto add = [&](const std::string& line) { s += line + "\n"; };
    add("DIM pass, k, i : INT");
    add("DIM d, e : DOUBLE");
    add("DIM c : CHAR");
    add("DIM f : FLOAT");
    add("DIM v : INT");
    add("DIM s : STRING");
    add("DIM arr[4] : INT");
    add("DECIMALS " + std::to_string(r.below(8)));
    add("c = 200");
    add("f = 1.5");
    add("s = \"ab\"");
    add("FOR i = 0 TO 3");
    add("  arr[i] = i * 7 - 9");
    add("NEXT i");
    add("i = " + std::to_string(r.below(4)));
    int passes = 2 + static_cast<int>(r.below(4));
    add("pass = 0");
    add("again:");
    add("pass = pass + 1");
    add("k = pass * " + std::to_string(1 + r.below(5)) + " - " + std::to_string(r.below(8)));
    if (r.below(3)) {
        // v takes another type in every pass.
        s += fuzz::retyped_by_pass("v");
    }
    int lines = 2 + static_cast<int>(r.below(6));
    for (int n = 0; n < lines; ++n) {
        switch (r.below(6)) {
        case 0: add("e = " + call(r, 0) + (r.below(2) ? "" : " * 2 + 1")); break;
        case 1: add("k = " + number(r, 0)); break;
        case 2: add("IF " + number(r, 1) + " THEN e = e + 1 ELSE e = SYSTEM_DOUBLE0"); break;
        case 3: add("PRINT " + call(r, 0) + ", \" \", SYSTEM_DOUBLE0"); break;
        case 4: add("d = " + number(r, 0)); break;
        default: add("e = " + number(r, 0)); break;
        }
    }
    add("PRINT \"pass\", pass, \" \", k, \" \", d, \" \", e, \" \", SYSTEM_DOUBLE0");
    add("IF pass < " + std::to_string(passes) + " THEN GOTO again");
    add("END");
    return s;
}

std::vector<std::string> fuzz_math_program(uint64_t seed) { return fuzz_tokenized(fuzz_math_source(seed)); }
