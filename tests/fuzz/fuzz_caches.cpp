// Programs that run the same lines again after the set of names they could
// find has changed, for the comparison of runs with the caches on and off.
//
// Every program has one shape: a top-level loop of passes (a label and a
// GOTO), whose lines each scene fills; a subroutine `sh` whose parameters v
// and t shadow globals of the same names, which the loop both calls and
// enters at the top level by a jump to a label in its body (so that its
// lines run in two scopes); a recursive `rec` whose local `loc` exists once
// per depth; and a subroutine `side` that makes, changes and frees variables
// while the expression that called it is being evaluated.
#include "fuzz_caches.h"

#include <cctype>

#include "fuzz_random.h"
#include "tokenizer.h"

namespace {

using fuzz::Random;

struct Program {
    std::vector<std::string> head;    // declarations, before the first pass
    std::vector<std::string> loop;    // the body of every pass
    std::vector<std::string> tail;    // after the last pass, before END
    std::vector<std::string> shared;  // sh's body: run by calls and at the top level
    std::vector<std::string> rec;     // rec's body, before it calls itself
    std::vector<std::string> after;   // lines after END: subroutines and late labels
    int passes = 3;
    bool shadowed = false;  // the global n exists
    bool freed_parameter = false;
};

template <typename T, size_t N>
const T& pick(Random& r, const T (&items)[N]) {
    return items[r.below(N)];
}

// A line run only in some passes, as a one-line IF or as a block.
void when(Random& r, std::vector<std::string>* lines, const std::string& condition, const std::string& line) {
    if (r.below(2)) {
        lines->push_back("IF " + condition + " THEN " + line);
    } else {
        lines->push_back("IF " + condition);
        lines->push_back("  " + line);
        lines->push_back("END IF");
    }
}

// [name] freed and declared again by the pass: the declaration (what
// follows the name in DIM) and first assignment of each of four passes.
void redeclared(Program* p, const std::string& name, const std::string (&kinds)[4][2]) {
    p->loop.push_back("FREE " + name);
    p->loop.push_back("SELECT pass % 4");
    for (int i = 0; i < 4; ++i) {
        p->loop.push_back(i < 3 ? "CASE " + std::to_string(i) : std::string("CASE ELSE"));
        p->loop.push_back("  DIM " + name + kinds[i][0]);
        p->loop.push_back("  " + kinds[i][1]);
    }
    p->loop.push_back("END SELECT");
}

// A variable freed and declared again in every pass, with the type and
// size of the pass: a line that reads it meets a new record each time.
void retyped(Random& r, Program* p, const std::string& k) {
    const std::string x = "x" + k;
    p->head.push_back("DIM " + x + " : INT");
    p->head.push_back(x + " = 1");
    p->loop.push_back("PRINT \"" + x + "\", " + x);
    redeclared(p, x, {{" : INT", x + " = pass * 7"},
                      {" : DOUBLE", x + " = pass / 4"},
                      {"[" + std::to_string(2 + r.below(4)) + "] : STRING", x + " = \"s\" + STR$(pass)"},
                      {"[pass + 1] : INT", x + "[pass] = pass"}});
    p->loop.push_back("PRINT " + x + ", LEN(" + x + "), ISARRAY(" + x + ")");
    // Read from inside sh as a global, and at the top level.
    if (r.below(2)) p->shared.push_back("PRINT \"sh " + x + "\", " + x);
    // The same element names on a single string (a view), an array of
    // strings, an ISTRING and an INT array in turn.
    const std::string e = "xe" + k;
    p->head.push_back("DIM " + e + " : STRING");
    redeclared(p, e, {{" : STRING", e + " = \"view\" + STR$(pass)"},
                      {"[3] : STRING", e + "[1] = \"second\""},
                      {"[6] : ISTRING", e + " = \"istr\""},
                      {"[4] : INT", e + "[1] = pass"}});
    p->loop.push_back("PRINT " + e + "[1], " + e + ", " + e + "[" + std::to_string(r.below(2)) + "], LEN(" + e + ")");
}

// A name created by assignment, freed in some passes: the same assignment
// creates it again, at the top level a global, inside sh a local when no
// global of the name is left.
void implicit(Random& r, Program* p, const std::string& k) {
    const std::string z = "z" + k;
    p->loop.push_back(z + " = pass + v");
    p->loop.push_back("PRINT \"" + z + "\", " + z);
    when(r, &p->loop, "pass % 2 = " + std::to_string(r.below(2)), "FREE " + z);
    p->shared.push_back(z + " = w + 1");
    p->shared.push_back("PRINT \"sh " + z + "\", " + z);
    if (r.below(3) == 0) p->rec.push_back(z + " = n * 10");
    if (r.below(6) == 0) {
        // Off for good: the next creation fails with 10.
        when(r, &p->loop, "pass = " + std::to_string(1 + r.below(p->passes)), "IMPLICIT \"OFF\"");
    }
}

// Anonymous variables made and deleted in every pass, pointers copied and
// left designating what was removed, pointers to variables freed and
// declared again, and to sh's local after it is gone.
void pointers(Random& r, Program* p, const std::string& k) {
    const std::string pk = "p" + k, qk = "q" + k, yk = "y" + k, gk = "g" + k;
    p->head.push_back("DIM " + pk + ", " + qk + ", " + gk + " : POINTER");
    p->head.push_back("DIM " + yk + " : INT");
    static const char* const KINDS[][2] = {{"INT", "pass * 2"}, {"DOUBLE", "pass / 8"}, {"STRING", "\"n\" + STR$(pass)"}};
    const auto& kind = pick(r, KINDS);
    p->loop.push_back(pk + " = NEW(" + std::string(kind[0]) + ", " + std::to_string(2 + r.below(3)) + ")");
    p->loop.push_back("#" + pk + "[1] = " + kind[1]);
    p->loop.push_back(qk + " = " + pk);
    p->loop.push_back("PRINT \"" + pk + "\", #" + qk + "[1], TARGETTYPE(" + qk + ")");
    if (r.below(2)) p->loop.push_back("DELETE " + pk);
    else p->loop.push_back("FREE #" + qk);
    p->loop.push_back("PRINT TARGETTYPE(" + qk + "), TARGETTYPE(" + pk + ")");
    // A named variable under the pointer, removed and made again.
    p->loop.push_back(pk + " = " + yk);
    p->loop.push_back("#" + pk + " = pass");
    p->loop.push_back("PRINT " + yk + ", #" + pk);
    p->loop.push_back("FREE " + yk);
    p->loop.push_back("DIM " + yk + " : INT");
    p->loop.push_back("PRINT TARGETTYPE(" + pk + "), " + yk);
    // sh's local, designated after the call returned.
    const std::string lk = "l" + k;
    p->shared.push_back("DIM " + lk + " : INT");
    p->shared.push_back(lk + " = v + 1");
    p->shared.push_back(gk + " = " + lk);
    p->shared.push_back("PRINT \"" + lk + "\", #" + gk);
    p->shared.push_back("FREE " + lk);
    p->shared.push_back("PRINT TARGETTYPE(" + gk + ")");
    // The end of the run through a pointer to what is gone: 10.
    if (r.below(4) == 0) p->tail.push_back("PRINT #" + qk + "[1]");
    if (r.below(4) == 0) p->tail.push_back("PRINT #" + gk);
}

// Elements and views: an indexed lookup puts the array on the element, a
// bare name on the first; an index into a string gives its view, the bare
// name the whole string again.
void elements(Random& r, Program* p, const std::string& k) {
    const std::string a = "a" + k, s = "s" + k, c = "c" + k, d = "d" + k;
    p->head.push_back("DIM " + a + "[6] : INT");
    p->head.push_back("DIM " + s + " : STRING");
    p->head.push_back("DIM " + c + "[8] : ISTRING");
    p->head.push_back("DIM " + d + "[3] : STRING");
    p->head.push_back(s + " = \"abcdefgh\"");
    p->loop.push_back(a + "[pass % 6] = pass + " + a + "[(pass + 1) % 6]");
    p->loop.push_back("PRINT \"" + a + "\", " + a + "[pass % 6], " + a + ", " + a + "[0]");
    p->loop.push_back(a + " = " + a + " + 1");
    p->loop.push_back(s + "[pass % 8] = \"Q\"");
    p->loop.push_back("PRINT " + s + "[pass % 5], " + s + ", LEN(" + s + "), " + s + "[7]");
    p->loop.push_back(c + " = " + s + "[pass % 3] + \"xyz\"");
    p->loop.push_back("PRINT " + c + "[1], " + c + ", LEN(" + c + ")");
    p->loop.push_back(d + "[pass % 3] = " + s + "[pass % 4]");
    p->loop.push_back("PRINT " + d + "[1], " + d + ", LEN(" + d + ")");
    std::string i = "i" + k;
    p->loop.push_back("FOR " + i + " = 0 TO " + std::to_string(1 + r.below(4)));
    p->loop.push_back("  " + a + "[" + i + "] = " + a + "[" + i + "] + " + a);
    p->loop.push_back("  PRINT " + a + "[" + i + "], " + a + ", " + s + "[" + i + "]");
    p->loop.push_back("NEXT " + i);
    p->shared.push_back("PRINT \"sh " + a + "\", " + a + "[v % 6], " + a + ", " + s + "[v % 8], " + s);
    if (r.below(2)) p->rec.push_back(a + "[n % 6] = " + a + "[n % 6] + loc");
}

// Storage that moves: an array freed and declared again larger, a memory
// block resized, a record freed and declared again.
void moves(Random& r, Program* p, const std::string& k) {
    const std::string b = "b" + k, m = "m" + k, rk = "r" + k, pr = "pr" + k, u = "u" + k;
    p->head.push_back("DIM " + b + "[1] : INT");
    p->head.push_back("DIM " + m + " : MEMORY");
    p->head.push_back("DIM " + u + " : INT");
    p->head.push_back("TYPE PT" + k);
    p->head.push_back("  DIM x, y : INT");
    p->head.push_back("  DIM nm : STRING");
    p->head.push_back("ENDTYPE");
    p->head.push_back("DIM " + rk + " : PT" + k);
    p->head.push_back("DIM " + rk + "s[3] : PT" + k);
    p->head.push_back("DIM " + pr + " : POINTER");
    p->loop.push_back("FREE " + b);
    p->loop.push_back("DIM " + b + "[pass * 3 + 1] : INT");
    p->loop.push_back(b + "[pass * 3] = pass");
    p->loop.push_back("PRINT \"" + b + "\", " + b + "[pass * 3], LEN(" + b + "), " + b);
    p->loop.push_back("MEMALLOC " + m + ", pass + " + std::to_string(r.below(3)) + ", 4");
    p->loop.push_back(u + " = pass * 100");
    p->loop.push_back("MEMPUT " + m + ", pass, " + u);
    p->loop.push_back("MEMGET " + m + ", pass, w");
    p->loop.push_back("PRINT LEN(" + m + "), w");
    // A copy of the address is refused once a resize moved the block: 14.
    if (r.below(5) == 0) {
        p->head.push_back("DIM " + m + "c : MEMORY");
        p->loop.push_back(m + "c = " + m);
        p->tail.push_back("MEMALLOC " + m + ", 4000, 4");
        p->tail.push_back("MEMGET " + m + "c, 1, w");
    }
    p->loop.push_back(pr + " = " + rk);
    p->loop.push_back("#" + pr + ".x = pass");
    p->loop.push_back(rk + "s[pass % 3].y = " + rk + ".x + 1");
    p->loop.push_back("PRINT " + rk + ".x, " + rk + "s[pass % 3].y, #" + pr + ".x, " + rk + "s[0].y");
    when(r, &p->loop, "pass % 2 = 0", "FREE " + rk);
    when(r, &p->loop, "pass % 2 = 0", "DIM " + rk + " : PT" + k);
    p->loop.push_back("PRINT " + rk + ".x, TARGETTYPE(" + pr + ")");
    p->shared.push_back(rk + ".nm = t");
    p->shared.push_back("PRINT " + rk + ".nm, " + rk + "s[v % 3].y");
}

// [name] freed in pass [pass] and declared again by a late LABEL after END,
// which its calls then run from: [body]. The jump there is the only way the
// LABEL line runs outside a call, which a flag tells it; with [declare] it
// gives the new label the parameter n.
void late_label(Program* p, const std::string& name, int pass, bool declare,
                const std::vector<std::string>& body) {
    const std::string flag = name + "_rel", at = "IF pass = " + std::to_string(pass) + " THEN ";
    p->head.push_back("DIM " + flag + " : INT");
    p->loop.push_back(flag + " = 1");
    p->loop.push_back(at + "FREE " + name);
    p->loop.push_back(at + "GOTO " + name + "_relabel");
    p->loop.push_back(name + "_back:");
    p->loop.push_back(flag + " = 0");
    p->after.push_back(name + "_relabel:");
    p->after.push_back("LABEL " + name);
    if (declare) p->after.push_back("IF " + flag + " = 1 THEN DECLARE " + name + "(n : INT)");
    p->after.push_back("IF " + flag + " = 1 THEN GOTO " + name + "_back");
    p->after.insert(p->after.end(), body.begin(), body.end());
}

// A subroutine freed in one pass and declared again by a label further
// down: the bare call of its name on the loop's line runs the new body
// from then on, and may take parameters declared afresh.
void relabelled(Random& r, Program* p, const std::string& k) {
    const std::string h = "h" + k;
    int pass = 1 + r.below(p->passes);
    bool params = r.below(2);
    bool in_expression = r.below(2);
    if (params) p->head.push_back("DECLARE " + h + "(n : INT)");
    if (in_expression) p->loop.push_back("w = " + h + "(pass) + 1");
    else p->loop.push_back(h + (params ? " pass" : ""));
    p->after.push_back("SUB " + h);
    p->after.push_back("  PRINT \"" + h + " first\", pass" + (params ? ", n" : ""));
    p->after.push_back("  RETURN pass");
    // The new label has no parameters until a DECLARE runs for it. Without
    // the label the next pass's call fails: error 1 or 10.
    if (r.below(6)) late_label(p, h, pass, params && r.below(2), {"PRINT \"" + h + " second\", pass", "RETURN pass * 2"});
    else p->loop.push_back("IF pass = " + std::to_string(pass) + " THEN FREE " + h);
}

// A routine that changes kind: a subroutine freed and declared again as a
// foreign routine of the same name, later perhaps freed and made a
// subroutine again by a late label. Its bare calls, on a line of their own
// and in the parts of a one-line IF, and its calls inside expressions, run
// whichever the name is at the time.
void kinds(Random& r, Program* p, const std::string& k) {
    const std::string f = "f" + k;
    int to_foreign = 1 + r.below(p->passes);
    int back = to_foreign + 1 + r.below(2);
    p->head.push_back("DECLARE " + f + "(n : INT)");
    if (r.below(2)) p->loop.push_back(f + " pass");
    else p->loop.push_back("IF pass % 2 = 0 THEN " + f + " pass ELSE w = " + f + "(pass + 100)");
    p->loop.push_back("PRINT \"" + f + "\", " + f + "(7), w");
    const std::string at_foreign = "IF pass = " + std::to_string(to_foreign) + " THEN ";
    p->loop.push_back(at_foreign + "FREE " + f);
    p->loop.push_back(at_foreign + "DECLARE \"foreign_probe.dll\", " + f + "|@probe_echo(w : INT), INT");
    p->after.push_back("SUB " + f);
    p->after.push_back("  PRINT \"" + f + " sub\", n");
    p->after.push_back("  RETURN n * 3");
    if (back <= p->passes) late_label(p, f, back, true, {"PRINT \"" + f + " label\", n", "RETURN n + 1"});
}

// A label removed and declared again on another line: the loop's jump
// lands on the new line from then on; and a jump through a string variable
// whose text changes.
void moved_label(Random& r, Program* p, const std::string& k) {
    const std::string g = "j" + k;
    int pass = 1 + r.below(p->passes);
    p->head.push_back("DIM " + g + "$ : STRING");
    p->loop.push_back("GOTO " + g);
    p->loop.push_back(g + "_return:");
    p->loop.push_back(g + "$ = \"" + g + "_" + (r.below(2) ? "a" : "b") + "\"");
    p->loop.push_back("IF pass % 2 = 0 THEN " + g + "$ = \"" + g + "_b\"");
    p->loop.push_back("GOTO $" + g + "$");
    p->loop.push_back(g + "_a:");
    p->loop.push_back("PRINT \"" + g + " a\", pass");
    p->loop.push_back(g + "_b:");
    p->loop.push_back("PRINT \"" + g + " b\", pass");
    p->after.push_back("LABEL " + g);
    p->after.push_back("PRINT \"" + g + " one\", pass");
    p->after.push_back("IF pass = " + std::to_string(pass) + " THEN FREE " + g);
    p->after.push_back("IF pass = " + std::to_string(pass) + " THEN GOTO " + g + "_two");
    p->after.push_back("GOTO " + g + "_return");
    p->after.push_back(g + "_two:");
    p->after.push_back("LABEL " + g);
    p->after.push_back("PRINT \"" + g + " two\", pass");
    p->after.push_back("GOTO " + g + "_return");
}

// Calls inside expressions whose bodies make and free locals and change
// globals while the calling expression is evaluated; in indices too.
void side_calls(Random& r, Program* p, const std::string& k) {
    const std::string e = "e" + k;
    p->head.push_back("DIM " + e + "[4] : INT");
    static const char* const EXPRESSIONS[] = {
        "side(pass) + w + side(1)", "w * 2 - side(w % 3)", "side(side(pass) % 5) + w",
        "(w + side(2)) * (side(0) + 1)",
    };
    p->loop.push_back("w = " + std::string(pick(r, EXPRESSIONS)));
    p->loop.push_back("PRINT \"side\", w");
    p->loop.push_back(e + "[side(pass) % 4] = w % 1000");
    p->loop.push_back("PRINT " + e + "[0], " + e + "[1], " + e + "[2], " + e + "[3], " + e);
    p->loop.push_back("w = w % 1000");
    if (r.below(2)) p->shared.push_back("w = side(v % 4) + w % 100");
}

// A global of the name of rec's parameter, and of sh's: each line reads the
// one its scope sees.
void shadows(Random& r, Program* p, const std::string&) {
    if (p->shadowed) return;
    p->shadowed = true;
    p->head.push_back("DIM n : INT");
    p->head.push_back("n = 100");
    p->loop.push_back("n = n + 1");
    p->loop.push_back("PRINT \"n\", n, v, t");
    p->shared.push_back("PRINT \"sh n\", n");
    p->rec.push_back("PRINT \"rec n\", n, v");
    if (r.below(2)) p->shared.push_back("t = t + \"+\"");
}

// Lines that run again inside themselves: a string built around the
// recursive call of its own line, and a PRINT whose values call the routine
// that runs the same PRINT deeper down.
void nested(Random& r, Program* p, const std::string& k) {
    const std::string q = "sr" + k;
    p->head.push_back("DECLARE " + q + "(n : INT)");
    p->loop.push_back("PRINT \"" + q + "\", " + q + "(pass % 4), " + q + "(1) + \"!\"");
    if (r.below(2)) p->shared.push_back("t = " + q + "(v % 3) + t");
    p->after.push_back("SUB " + q);
    p->after.push_back("  IF n <= 0 THEN RETURN \".\"");
    p->after.push_back("  PRINT \"in " + q + "\", n, " + q + "(n - 1), \"out\", n");
    p->after.push_back("  RETURN \"(\" + STR$(n) + " + q + "(n - 1) + \")\"");
}

// sh's parameters freed inside the call: the same name on the next line,
// and on the same line the next time round a loop, is the global again.
void removed_parameters(Random& r, Program* p, const std::string& k) {
    // Twice would free the global inside the call in an expression: 21.
    if (p->freed_parameter) return;
    p->freed_parameter = true;
    const std::string i = "o" + k;
    const char* name = r.below(2) ? "v" : "t";
    p->shared.push_back("FOR " + i + " = 1 TO 2");
    p->shared.push_back("  PRINT \"" + std::string(name) + "\", " + i + ", " + name);
    p->shared.push_back("  IF mode = 0 & " + i + " = 1 THEN FREE " + name);
    p->shared.push_back("NEXT " + i);
    p->shared.push_back("FREE " + i);
}

// More labels than a table of jump targets has entries, so that names meet
// each other's entries; jumps written in another case than the labels, and
// names that agree in their first 30 characters.
void many_labels(Random& r, Program* p, const std::string& k) {
    const std::string base = "ml" + k + "_";
    uint32_t count = 130 + r.below(120);
    p->loop.push_back("GOTO " + base + "0");
    p->loop.push_back(base + "back:");
    for (uint32_t i = 0; i < count; ++i) {
        std::string next = i + 1 < count ? base + std::to_string(i + 1 + (i % 10 == 9)) : base + "back";
        if (i + 1 + (i % 10 == 9) >= count) next = base + "back";
        if (r.below(3) == 0)
            for (char& c : next) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        p->after.push_back(base + std::to_string(i) + ":");
        if (i % 17 == 0) p->after.push_back("IF pass % 2 = 0 THEN PRINT \"" + base + "\", " + std::to_string(i));
        p->after.push_back("GOTO " + next);
    }
    // Significant to 30 characters: the jump lands on the label.
    const std::string long_name = "lo" + k + std::string(30, 'q');
    p->loop.push_back("GOTO " + long_name.substr(0, 30) + "jump");
    p->loop.push_back(long_name.substr(0, 30) + "land:");
    p->loop.push_back("PRINT \"landed\", pass");
}

// A call's local of a label's or a routine's name hides it for the rest of
// that call: the same jump or bare call that ran before fails (14 or 1).
void hidden(Random& r, Program* p, const std::string& k) {
    const std::string l = "hd" + k, c = "hc" + k;
    int pass = 1 + r.below(p->passes);
    p->shared.push_back("IF mode = 0 THEN GOTO " + l);
    p->shared.push_back(l + "_back:");
    p->shared.push_back(c + " v");
    const std::string at = "IF mode = 0 & pass = " + std::to_string(pass) + " THEN DIM ";
    p->shared.push_back(at + (r.below(2) ? l : c) + " : INT");
    p->shared.push_back("IF mode = 0 THEN GOTO " + l);
    p->shared.push_back(l + "_again:");
    p->shared.push_back(c + " v + 1");
    p->head.push_back("DECLARE " + c + "(n : INT)");
    p->head.push_back("DIM " + l + "_second : INT");
    p->after.push_back(l + ":");
    p->after.push_back("PRINT \"" + l + "\", pass, " + l + "_second");
    p->after.push_back(l + "_second = 1 - " + l + "_second");
    p->after.push_back("IF " + l + "_second = 1 THEN GOTO " + l + "_back");
    p->after.push_back("GOTO " + l + "_again");
    p->after.push_back("SUB " + c);
    p->after.push_back("  PRINT \"" + c + "\", n");
    p->after.push_back("  RETURN");
}

// A numeric expression over variables of every numeric type, an element,
// named values, the file status and DECIMAL_PREC, calls of built-in
// functions and of side; divisors and powers kept away from errors.
std::string number_expression(Random& r, const std::string& k, int depth) {
    static const char* const ATOMS[] = {"0", "1", "2", "7", "13", "&H1F", "0x10", ".5", "1.5", "2.5E1", "pass"};
    static const char* const OPERATORS[] = {" + ", " - ", " * ", " || ", " | ", " & ", " = ", " <> ", " < ",
                                            " > ", " <= ", " >= "};
    const std::string v = "ev" + k + "_";
    switch (depth > 2 ? r.below(3) : r.below(12)) {
    case 0: return pick(r, ATOMS);
    case 1: {
        static const char* const NAMES[] = {"int", "dbl", "chr", "u", "w", "big", "a[pass % 4]", "a", "flt"};
        return v + pick(r, NAMES);
    }
    case 2: {
        static const char* const OTHERS[] = {"FILE_STATUS", "(DECIMAL_PREC + 0)", "@ek", "LEN(s)", "SYSTEM_INT0"};
        std::string o = pick(r, OTHERS);
        if (o == "@ek") o = "@e" + k;
        if (o == "LEN(s)") o = "LEN(" + v + "s)";
        return o;
    }
    case 3: return "(" + number_expression(r, k, depth + 1) + ")";
    case 4: return "-" + number_expression(r, k, 3);
    case 5: {
        static const char* const FUNCTIONS[] = {"INT", "ABS", "SGN", "FLOOR", "CEIL", "NOT"};
        return std::string(pick(r, FUNCTIONS)) + "(" + number_expression(r, k, depth + 1) + ")";
    }
    case 6: return number_expression(r, k, depth + 1) + " / (ABS(" + number_expression(r, k, depth + 1) + ") + 1)";
    case 7: return number_expression(r, k, depth + 1) + " % (ABS(" + number_expression(r, k, depth + 1) + ") + 2)";
    case 8: return "(" + number_expression(r, k, depth + 1) + ") ^ " + (r.below(2) ? "2" : "(pass % 3)");
    case 9: return "side(" + std::to_string(r.below(3)) + ")";
    case 10: return "(" + v + "s = \"" + (r.below(2) ? "ab" : "abc") + "\")";
    default:
        return number_expression(r, k, depth + 1) + pick(r, OPERATORS) + number_expression(r, k, depth + 1);
    }
}

std::string string_expression(Random& r, const std::string& k) {
    const std::string v = "ev" + k + "_";
    switch (r.below(5)) {
    case 0: return v + "s + \"x\"";
    case 1: return "STR$(" + number_expression(r, k, 1) + ") + " + v + "s";
    case 2: return "MID$(" + v + "s, " + std::to_string(1 + r.below(3)) + ", 2) + UCASE$(" + v + "s)";
    case 3: return v + "s + " + v + "s[" + std::to_string(r.below(3)) + "]";
    default: return "LEFT$(" + v + "s, pass % 4) + CHR$(65 + pass)";
    }
}

// The same expressions evaluated every pass while their variables' values,
// the named value and the decimals change: compiled once, they must give
// what the text gives.
void expressions(Random& r, Program* p, const std::string& k) {
    const std::string v = "ev" + k + "_";
    p->head.push_back("DIM " + v + "int : INT");
    p->head.push_back("DIM " + v + "dbl : DOUBLE");
    p->head.push_back("DIM " + v + "flt : FLOAT");
    p->head.push_back("DIM " + v + "chr : CHAR");
    p->head.push_back("DIM " + v + "u : UINT");
    p->head.push_back("DIM " + v + "w : WORD");
    p->head.push_back("DIM " + v + "big : INT64");
    p->head.push_back("DIM " + v + "a[4] : INT");
    p->head.push_back("DIM " + v + "s : STRING");
    p->loop.push_back(v + "int = pass * 3 - 7");
    p->loop.push_back(v + "dbl = pass / 3");
    p->loop.push_back(v + "flt = pass * 0.25");
    p->loop.push_back(v + "chr = 120 + pass * 5");
    p->loop.push_back(v + "u = pass * 1000000000");
    p->loop.push_back(v + "w = 65530 + pass");
    p->loop.push_back(v + "big = pass * 3000000000");
    p->loop.push_back(v + "a[pass % 4] = pass * pass");
    p->loop.push_back(v + "s = LEFT$(\"abcdef\", pass % 5)");
    p->loop.push_back("DEFINE \"e" + k + "\", pass * 10");
    if (r.below(2)) p->loop.push_back("DECIMALS pass % 4");
    uint32_t count = 3 + r.below(8);
    for (uint32_t i = 0; i < count; ++i) {
        switch (r.below(4)) {
        case 0: p->loop.push_back(v + "dbl = " + number_expression(r, k, 0)); break;
        case 1: p->loop.push_back("PRINT " + string_expression(r, k) + ", " + number_expression(r, k, 0)); break;
        default: p->loop.push_back("PRINT " + number_expression(r, k, 0) + ", " + number_expression(r, k, 0)); break;
        }
    }
    if (r.below(2)) p->shared.push_back("PRINT " + number_expression(r, k, 0));
}

// One name in the same expressions as a routine, then as an array, then as
// a late label: what the expression reads follows the kind of the record.
void name_kinds(Random& r, Program* p, const std::string& k) {
    const std::string q = "nk" + k;
    int first = 1 + r.below(p->passes);
    int second = first + 1 + r.below(2);
    p->loop.push_back("w = " + q + " + 0");
    p->loop.push_back("PRINT \"" + q + "\", w, " + q + " * 2 + pass");
    const std::string at_first = "IF pass = " + std::to_string(first) + " THEN ";
    p->loop.push_back(at_first + "FREE " + q);
    p->loop.push_back(at_first + "DIM " + q + "[3] : " + (r.below(2) ? "INT" : "DOUBLE"));
    p->loop.push_back(at_first + q + " = pass * 5");
    p->loop.push_back(at_first + q + "[1] = pass");
    p->after.push_back("SUB " + q);
    p->after.push_back("  RETURN 3");
    late_label(p, q, second, false, {"RETURN 4"});
}

// Constants made, read, freed and made again with the next pass's value:
// a constant's value is fixed only while its record lives.
void constants(Random& r, Program* p, const std::string& k) {
    const std::string c = "kc" + k, t = "ks" + k + "$";
    p->loop.push_back("IF pass > 1 THEN FREE " + c + ", " + t);
    p->loop.push_back("CONST " + c + " = pass * 10, " + t + " = \"s\" + STR$(pass)");
    p->loop.push_back("PRINT " + c + " + 1, " + t + " + \"!\", " + c);
    p->shared.push_back("PRINT \"sh const\", " + c + " * v");
    // Written while it is constant: 58 ends the run.
    if (r.below(8) == 0) when(r, &p->loop, "pass = " + std::to_string(p->passes), c + " = 1");
    p->tail.push_back("PRINT " + c);
}

// Pointers to a call's parameters and locals, read after the call
// returned and in the next call at the same depth, whose records take the
// place of the old ones: the pointer designates nothing there.
void frames(Random& r, Program* p, const std::string& k) {
    const std::string fp = "fp" + k, rp = "rp" + k;
    p->head.push_back("DIM " + fp + ", " + rp + " : POINTER");
    p->shared.push_back("IF mode = 0 THEN PRINT \"frame\", TARGETTYPE(" + fp + ")");
    p->shared.push_back("IF mode = 0 THEN " + fp + " = " + (r.below(2) ? "v" : "t"));
    p->shared.push_back("IF mode = 0 THEN PRINT TARGETTYPE(" + fp + "), #" + fp);
    p->loop.push_back("PRINT \"after\", TARGETTYPE(" + fp + "), TARGETTYPE(" + rp + ")");
    p->rec.push_back("PRINT \"rp\", TARGETTYPE(" + rp + ")");
    p->rec.push_back(rp + " = " + (r.below(2) ? "loc" : "n"));
    if (r.below(5) == 0) p->tail.push_back("PRINT #" + fp);
}

// Calls through a string variable whose text names another routine every
// pass, one of them freed on the way: the same CALL line reaches each.
void string_calls(Random& r, Program* p, const std::string& k) {
    const std::string a = "ca" + k, b = "cb" + k, v = "cs" + k + "$";
    p->head.push_back("DECLARE " + a + "(n : INT)");
    p->head.push_back("DIM " + v + " : STRING");
    p->loop.push_back(v + " = \"" + a + "\"");
    p->loop.push_back("IF pass % 2 = 0 THEN " + v + " = \"" + (r.below(2) ? b : "SIDE") + "\"");
    p->loop.push_back("CALL $" + v + ", pass");
    if (r.below(3) == 0) when(r, &p->loop, "pass = " + std::to_string(p->passes), "FREE " + a);
    p->after.push_back("SUB " + a);
    p->after.push_back("  PRINT \"" + a + "\", n");
    p->after.push_back("  RETURN");
    p->after.push_back("SUB " + b);
    p->after.push_back("  PRINT \"" + b + "\", pass");
    p->after.push_back("  RETURN");
}

// Index parts read once per place: pieces of every kind (numbers, INT
// names, elements, expressions with calls, two dimensions) while the index
// variable and the array are freed and declared again with other shapes,
// types, or as a single variable that ignores its index part.
void indices(Random& r, Program* p, const std::string& k) {
    const std::string m = "m" + k, j = "j" + k, q = "q" + k, i = "i" + k;
    p->head.push_back("DIM " + j + ", " + i + " : INT");
    p->head.push_back("DIM " + q + "[3] : INT");
    p->head.push_back("DIM " + m + "[4, 3] : INT");
    redeclared(p, j, {{" : INT", j + " = pass % 3"}, {" : INT", j + " = 2"}, {" : INT", j + " = 0"},
                      {" : INT", j + " = 1"}});
    if (r.below(2))
        redeclared(p, m, {{"[4, 3] : INT", m + "[1, 1] = pass"}, {"[3, 4] : DOUBLE", m + "[2, 3] = pass / 2"},
                          {"[3, 3] : INT", m + " = pass"}, {" : INT", m + " = pass * 3"}});
    p->loop.push_back(q + "[pass % 3] = (pass + " + std::to_string(r.below(3)) + ") % 3");
    p->loop.push_back(m + "[" + j + ", pass % 3] = " + m + "[" + j + ",pass % 3] + pass");
    p->loop.push_back(m + "[" + q + "[" + j + "], " + j + "] = " + m + "[" + q + "[pass % 3], 0] + 1");
    p->loop.push_back("PRINT \"" + m + "\", " + m + "[" + j + ", 1], " + m + "[2, " + j + "], " + m + "[" + q +
                      "[1], " + q + "[2]], " + m);
    p->loop.push_back("FOR " + i + " = 0 TO 2");
    p->loop.push_back("  " + m + "[" + i + ", 2 - " + i + "] = " + m + "[ " + i + " , 2 - " + i + "] + side(" + i +
                      ") % 3");
    p->loop.push_back("  PRINT " + m + "[side(0) - 1, " + i + "], " + m + "[" + i + ", " + q + "]");
    p->loop.push_back("NEXT " + i);
    p->shared.push_back("PRINT \"sh " + m + "\", " + m + "[v % 3, 0], " + m + "[" + j + ", v % 3]");
    if (r.below(2)) p->rec.push_back(m + "[n % 3, 1] = " + m + "[n % 3, 1] + loc");
}

using Scene = void (*)(Random&, Program*, const std::string&);
const Scene SCENES[] = {retyped, implicit,    pointers,   elements, moves,
                        relabelled, moved_label, side_calls, shadows, kinds, nested, removed_parameters,
                        many_labels, hidden, expressions, expressions, name_kinds, constants, frames,
                        string_calls, indices};

std::string source_of(const Program& p, int depth) {
    std::string s;
    auto add = [&s](const std::string& line) { s += line + "\n"; };
    add("DECLARE sh(v : INT, t : STRING)");
    add("DECLARE rec(n : INT)");
    add("DECLARE side(k : INT)");
    add("DIM v, w, mode, pass : INT");
    add("DIM t : STRING");
    add("t = \"top\"");
    for (const std::string& line : p.head) add(line);
    add("again:");
    add("pass = pass + 1");
    add("v = pass");
    for (const std::string& line : p.loop) add(line);
    add("mode = 0");
    add("w = sh(pass + 10, \"call\") + w % 50");
    add("sh pass, t");
    add("mode = 1");
    add("GOTO sh_inside");
    add("sh_back:");
    add("mode = 0");
    add("PRINT \"rec\", rec(" + std::to_string(depth) + ")");
    add("IF pass < " + std::to_string(p.passes) + " THEN GOTO again");
    for (const std::string& line : p.tail) add(line);
    add("END");
    add("SUB sh");
    add("LABEL sh_inside");
    add("PRINT \"sh\", v, t, mode");
    for (const std::string& line : p.shared) add("  " + line);
    add("IF mode = 1 THEN GOTO sh_back");
    add("RETURN v");
    add("SUB rec");
    add("  DIM loc : INT");
    add("  loc = n * 2 + pass");
    for (const std::string& line : p.rec) add("  " + line);
    add("  IF n > 0 THEN loc = loc + rec(n - 1)");
    add("  PRINT \"rec\", n, loc");
    add("  RETURN loc");
    add("SUB side");
    add("  DIM made : INT");
    add("  made = k * 3");
    add("  w = w + made");
    add("  FREE made");
    add("  RETURN k + 1");
    for (const std::string& line : p.after) add(line);
    return s;
}

}  // namespace

std::string fuzz_cache_source(uint64_t seed) {
    Random r(seed);
    Program p;
    p.passes = 2 + r.below(5);
    uint32_t scenes = 1 + r.below(5);
    for (uint32_t i = 0; i < scenes; ++i)
        SCENES[r.below(sizeof SCENES / sizeof *SCENES)](r, &p, std::to_string(i));
    return source_of(p, r.below(5));
}

std::vector<std::string> fuzz_cache_program(uint64_t seed) { return fuzz_tokenized(fuzz_cache_source(seed)); }

std::vector<std::string> fuzz_tokenized(const std::string& source) {
    std::string program;
    pack::Diagnostic error;
    std::vector<std::string> lines;
    if (!pack::tokenize_program(source, &program, &error)) return lines;
    if (!program.empty() && program.back() == '\0') program.pop_back();
    size_t start = 0;
    while (start < program.size()) {
        size_t end = program.find("\r\n", start);
        if (end == std::string::npos) end = program.size();
        lines.push_back(program.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}
