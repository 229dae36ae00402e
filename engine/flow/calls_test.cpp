// Calls and returns that the caches run on shorter ways (a RETURN of a plain
// value or an expression run by the body loop itself, a call inside an
// expression run without a statement) must still be what the operations in
// the interpreter's handler table do: a program whose handlers are not the
// engine's own runs every call and return through them.
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>

#include "core/interpreter.h"
#include "core/statement_codes.h"
#include "support/program.h"
#include "values/symbols.h"

namespace {

int calls_seen = 0;
int returns_seen = 0;
int ifs_seen = 0;

Statement* counted_call(Interpreter* in, Statement* st) {
    ++calls_seen;
    return operation_table[CODE_CALL](in, st);
}
Statement* counted_return(Interpreter* in, Statement* st) {
    ++returns_seen;
    return operation_table[CODE_RETURN](in, st);
}
Statement* counted_if(Interpreter* in, Statement* st) {
    ++ifs_seen;
    return operation_table[CODE_IF](in, st);
}

// r = fib(8) twice over: fib's calls inside the RETURN expression pass
// numbers, its IF has a RETURN for its one part, its last line returns an
// expression, and its lines are kept from the first pass.
std::string fib_program() {
    std::string then = token(CODE_THEN);
    return token(CODE_DECLARE_ROUTINE, " fib(n : INT)") + "\n" + token(CODE_DECLARE, " r, k : INT") + "\n" +
           "again:\n" + "r = fib(8)\n" + "k = k + 1\n" + token(CODE_IF, " k < 2 " + then + " " + token(CODE_GOTO, " again")) +
           "\n" + token(CODE_END) + "\n" + token(CODE_SUB, " fib") + "\n" +
           token(CODE_IF, " n < 2 " + then + " " + token(CODE_RETURN, " n")) + "\n" +
           token(CODE_RETURN, " fib(n - 1) + fib(n - 2)") + "\n";
}

struct Outcome {
    bool ok;
    uint8_t error;
    int32_t r;
};

// Runs the program with the handlers of [counted] (codes) counting.
Outcome run_fib(bool caches, std::initializer_list<int> counted) {
    calls_seen = returns_seen = ifs_seen = 0;
    QuietInterpreter in;
    EXPECT_TRUE(in.initialize());
    in.caches = caches;
    for (int code : counted) {
        if (code == CODE_CALL) in.handlers[code] = counted_call;
        if (code == CODE_RETURN) in.handlers[code] = counted_return;
        if (code == CODE_IF) in.handlers[code] = counted_if;
    }
    std::string text = fib_program();
    in.program = text.data();
    Outcome out{in.run(), in.error_code, -1};
    in.error_code = ERR_NONE;
    if (Variable* r = resolve_name(&in, "r", nullptr, false)) std::memcpy(&out.r, r->data, sizeof out.r);
    return out;
}

TEST(SubroutineCalls, EveryCallAndReturnRunsThroughTheHandlersInstalled) {
    // fib(8) makes 67 calls, each runs its IF line; 34 of them return from
    // the IF, the other 33 from the last line. Twice over; the IF that
    // loops once more is an IF as well. Each handler is replaced alone and
    // all together: a short way taken for one code must not skip another's.
    struct Case {
        const char* what;
        std::initializer_list<int> counted;
        int calls, returns, ifs;
    } cases[] = {
        {"calls", {CODE_CALL}, 2 * 67, 0, 0},
        {"returns", {CODE_RETURN}, 0, 2 * 67, 0},
        {"ifs", {CODE_IF}, 0, 0, 2 * 67 + 2},
        {"all three", {CODE_CALL, CODE_RETURN, CODE_IF}, 2 * 67, 2 * 67, 2 * 67 + 2},
    };
    for (bool caches : {true, false}) {
        SCOPED_TRACE(caches ? "caches on" : "caches off");
        Outcome plain = run_fib(caches, {});
        EXPECT_TRUE(plain.ok);
        EXPECT_EQ(plain.error, ERR_NONE);
        EXPECT_EQ(plain.r, 21);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            Outcome counted = run_fib(caches, c.counted);
            EXPECT_TRUE(counted.ok);
            EXPECT_EQ(counted.r, 21);
            EXPECT_EQ(calls_seen, c.calls);
            EXPECT_EQ(returns_seen, c.returns);
            EXPECT_EQ(ifs_seen, c.ifs);
        }
    }
}

}  // namespace
