// Programs of routines calling each other: see fuzz_calls.h.
//
// Every routine takes the depth d first and then up to three INT
// parameters named like the globals (n, x, y), so that in one call a name
// is a parameter and in another a global; its body prints what it sees,
// changes globals, may make a local of a global's name or free a parameter
// or a global, and calls routines (itself too) with d - 1 while d > 0, on
// lines of their own and inside expressions and arguments. The top level
// runs a few passes of a GOTO loop that calls them and prints the globals.
// Routines return from IFs too, with a plain value or arithmetic on their
// parameters, and "idle", which takes no parameters, returns at once.
// Calls written as statements pass number literals of every form beside
// names and expressions, and numbers and names are assigned on lines
// that run again and again.
#include "fuzz_calls.h"

#include "fuzz_caches.h"
#include "fuzz_random.h"

namespace {

using fuzz::Random;

constexpr const char* GLOBALS[] = {"n", "x", "y"};

struct Routine {
    std::string name;
    int params;  // besides d
};

// An argument: the top level has no d.
std::string argument(Random& r, bool in_call) {
    // The last three name d.
    static const char* const ATOMS[] = {"n", "x", "y", "1", "2", "pass", "n + x", "y * 2", "0.5 * x - 2",
                                        "d", "d * 3", "d / 2"};
    return ATOMS[r.below(sizeof ATOMS / sizeof *ATOMS - (in_call ? 0 : 3))];
}

// A number literal as a call or an assignment reads it: signs, points,
// hexadecimal and octal forms, the ends of 32 bits, and now and then one
// that no INT parameter takes.
std::string literal(Random& r) {
    static const char* const LITERALS[] = {"7", "-3", "0", "0x1F", "010", "2.9", "-2.9", "2147483647", "-2147483648"};
    if (r.below(40) == 0) return "4294967296";
    return LITERALS[r.below(sizeof LITERALS / sizeof *LITERALS)];
}

// A call of [to] as a statement of its own, written by its name or with
// CALL, with depth [depth] and literals, names and expressions for
// arguments; now and then one argument more than it has parameters, or
// fewer.
std::string statement_call(Random& r, const Routine& to, const std::string& depth, bool in_call) {
    std::string s = r.below(4) == 0 ? "CALL " + to.name + ", " + depth : to.name + " " + depth;
    int count = to.params;
    if (r.below(6) == 0) count += r.below(2) ? 1 : -1;
    for (int i = 0; i < count; ++i) s += ", " + (r.below(2) ? literal(r) : argument(r, in_call));
    return s;
}

// A call of [to] with depth [depth] and arguments for its parameters; with
// [nested] an argument may be a call at depth 0 of its own.
std::string call_text(Random& r, const Routine& to, const std::string& depth, const std::vector<Routine>& all,
                      bool nested, bool in_call = true) {
    std::string s = to.name + "(" + depth;
    for (int i = 0; i < to.params; ++i) {
        if (nested && r.below(4) == 0) {
            const Routine& inner = all[r.below(static_cast<uint32_t>(all.size()))];
            s += ", " + call_text(r, inner, "0", all, false, in_call);
        } else {
            s += ", " + argument(r, in_call);
        }
    }
    return s + ")";
}

void body_line(Random& r, const Routine& self, const std::vector<Routine>& all, std::vector<std::string>* out) {
    const std::string g = GLOBALS[r.below(3)];
    const Routine& to = all[r.below(static_cast<uint32_t>(all.size()))];
    switch (r.below(13)) {
    case 0: out->push_back("PRINT \"" + self.name + "\", d, n, x, y"); break;
    case 1: out->push_back(g + " = " + g + " + d + 1"); break;
    // A local hides the global for the rest of this call only (a name that
    // is no parameter here: a parameter's would be a duplicate).
    case 2: {
        int k = self.params + static_cast<int>(r.below(static_cast<uint32_t>(4 - self.params)));
        if (k < 3) out->push_back("IF d % 2 = " + std::to_string(r.below(2)) + " THEN DIM " + GLOBALS[k] + " : INT");
        break;
    }
    // Implicitly made: a local inside a call.
    case 3: out->push_back("made = made + d"); break;
    case 4: out->push_back("IF d > 0 THEN " + call_text(r, to, "d - 1", all, true)); break;
    case 5: out->push_back("IF d > 0 THEN " + g + " = " + call_text(r, to, "d - 1", all, true) + " + " + g); break;
    // Removes a parameter: the global of its name is found after it. A
    // global itself goes now and then, and the next use of it fails.
    case 6: {
        int k = static_cast<int>(r.below(3));
        if (k < self.params || r.below(8) == 0)
            out->push_back("IF d = " + std::to_string(r.below(3)) + " THEN FREE " + GLOBALS[k]);
        break;
    }
    case 7:
        out->push_back("made = d * 2");
        out->push_back("PRINT \"" + self.name + " made\", made");
        break;
    // A RETURN from an IF: a name, arithmetic, a call at a smaller depth.
    case 9: {
        static const char* const VALUES[] = {"x", "n * 2 + d", "d / 2", "y - n", "-x"};
        std::string value = VALUES[r.below(sizeof VALUES / sizeof *VALUES)];
        if (r.below(3) == 0) value = call_text(r, to, "d - 1", all, false) + " * 2 + " + g;
        out->push_back("IF d = " + std::to_string(1 + r.below(3)) + " THEN RETURN " + value);
        break;
    }
    case 10: out->push_back("idle"); break;
    case 11: out->push_back("IF d > 0 THEN " + statement_call(r, to, "d - 1", true)); break;
    // A number or a plain name assigned, which runs straight from what the
    // line found on its earlier runs.
    case 12: out->push_back(g + " = " + (r.below(2) ? literal(r) : GLOBALS[r.below(3)])); break;
    default: out->push_back("IF d > 1 THEN PRINT " + call_text(r, to, "d - 2", all, false)); break;
    }
}

}  // namespace

std::string fuzz_calls_source(uint64_t seed) {
    Random r(seed);
    std::vector<Routine> routines;
    int count = 1 + static_cast<int>(r.below(4));
    for (int i = 0; i < count; ++i) routines.push_back({"r" + std::to_string(i), static_cast<int>(r.below(4))});

    std::string s;
    auto add = [&](const std::string& line) { s += line + "\n"; };
    for (const Routine& t : routines) {
        std::string declare = "DECLARE " + t.name + "(d : INT";
        for (int i = 0; i < t.params; ++i) declare += std::string(", ") + GLOBALS[i] + " : INT";
        add(declare + ")");
    }
    add("DIM pass, n, x, y : INT");
    int passes = 2 + static_cast<int>(r.below(3));
    add("pass = 0");
    add("again:");
    add("pass = pass + 1");
    int calls = 1 + static_cast<int>(r.below(4));
    for (int i = 0; i < calls; ++i) {
        const Routine& to = routines[r.below(static_cast<uint32_t>(routines.size()))];
        std::string depth = std::to_string(r.below(4));
        if (r.below(3) == 0) add(statement_call(r, to, depth, false));
        else add((r.below(2) ? "n = " : "") + call_text(r, to, depth, routines, true, false));
        if (r.below(3) == 0) add("idle");
        if (r.below(3) == 0) add(std::string(GLOBALS[r.below(3)]) + " = " + (r.below(2) ? literal(r) : "pass"));
    }
    add("PRINT \"pass\", pass, n, x, y");
    add("IF pass < " + std::to_string(passes) + " THEN GOTO again");
    add("END");
    for (const Routine& t : routines) {
        add("SUB " + t.name);
        int lines = 2 + static_cast<int>(r.below(6));
        std::vector<std::string> body;
        for (int i = 0; i < lines; ++i) body_line(r, t, routines, &body);
        for (const std::string& line : body) add("  " + line);
        add("  RETURN d + n");
    }
    add("SUB idle");
    add("  RETURN");
    return s;
}

std::vector<std::string> fuzz_calls_program(uint64_t seed) { return fuzz_tokenized(fuzz_calls_source(seed)); }
