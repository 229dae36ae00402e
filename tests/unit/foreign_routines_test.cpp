// The records that foreign-routine declarations build, and the library loads
// that declarations, calls and releases hold, observed on the interpreter.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/interpreter.h"
#include "flow/routines.h"
#include "platform/platform.h"
#include "support/program.h"
#include "values/symbols.h"

namespace {

// Runs short programs of encoded statements one line at a time and inspects what they leave in the
// interpreter: the routine's Variable record, the stored result, the error code and the loads held
// on the probe library. Token 83 declares a routine, 120 calls it and 203 releases a library, so a
// declaration has to run before its calls. Each test releases as often as it declared and ends by
// checking that the probe is no longer loaded, which exposes a load that a declaration or call
// failed to give back.
struct ForeignRoutines : ProgramTest {
    // Clears the error code after the lookup, so a test must read the code of a failed line before
    // calling this. An unknown name gives null.
    Variable* find(const char* name) {
        Variable* v = resolve_name(&in, name, nullptr, false);
        in.error_code = ERR_NONE;
        return v;
    }
};

const char* const PROBE = "foreign_probe.dll";

}  // namespace

TEST_F(ForeignRoutines, DeclarationBuildsTheRoutineRecord) {
    ASSERT_EQ(platform::loaded_module(PROBE), nullptr) << "another test kept the probe loaded";
    // The leading "!" selects the caller-cleans convention and is not kept in library_file. In
    // "Mine|@probe_cdecl_words" the program's name comes first and the exported name after "|@".
    load({token(83, " \"!foreign_probe.dll\", Mine|@probe_cdecl_words(n : INT, d : DOUBLE, s : STRING, "
                    "a[4] : INT), DOUBLE"),
          token(83, " \"foreign_probe.dll\", probe_echo()"),
          token(83, " \"foreign_probe.dll\", Long|@" + std::string(40, 'x') + "(a : INT), int")});
    for (uint32_t line = 0; line < 3; ++line) ASSERT_NE(run_line(line), nullptr) << line << ": " << int(in.error_code);

    Variable* mine = find("Mine");
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(mine->type, TYPE_LABEL_0);
    EXPECT_EQ(mine->foreign, 1u);
    EXPECT_EQ(mine->cdecl_call, 1u);
    EXPECT_STREQ(mine->library_file, "foreign_probe.dll");
    ASSERT_NE(mine->data, nullptr);
    // For a renamed routine, data holds the exported name; it stays null when both names are the
    // same, as for probe_echo below.
    EXPECT_STREQ(reinterpret_cast<const char*>(mine->data), "probe_cdecl_words");
    EXPECT_EQ(mine->param_count, 4);
    EXPECT_EQ(mine->result_type, TYPE_DOUBLE);
    EXPECT_EQ(mine->no_release, 1u);
    // The list: storage for the scalars, none for the string and the array.
    ASSERT_NE(mine->params, nullptr);
    // params points to a head record, so the first parameter is its next. An empty list still has
    // the head, as probe_echo shows.
    const Variable* p = mine->params->next;
    const struct {
        const char* name;
        uint8_t type;
        bool storage;
    } expected[] = {{"n", TYPE_INT, true}, {"d", TYPE_DOUBLE, true}, {"s", TYPE_STRING, false}, {"a", TYPE_INT, false}};
    for (const auto& e : expected) {
        ASSERT_NE(p, nullptr) << e.name;
        EXPECT_STREQ(p->name, e.name);
        EXPECT_EQ(p->type, e.type) << e.name;
        // A count of zero marks a parameter without storage of its own; such a record is also
        // flagged as borrowed.
        EXPECT_EQ(p->count != 0, e.storage) << e.name;
        EXPECT_EQ(p->borrowed, e.storage ? 0u : 1u) << e.name;
        EXPECT_EQ(p->no_release, 1u) << e.name;
        p = p->next;
    }
    EXPECT_EQ(p, nullptr);

    Variable* echo = find("probe_echo");
    ASSERT_NE(echo, nullptr);
    EXPECT_EQ(echo->cdecl_call, 0u);
    EXPECT_EQ(echo->data, nullptr) << "called by its own name";
    EXPECT_EQ(echo->param_count, 0) << "an empty list takes any count";
    EXPECT_EQ(echo->result_type, NO_RESULT);
    ASSERT_NE(echo->params, nullptr);
    EXPECT_EQ(echo->params->next, nullptr);

    Variable* cut = find("Long");
    ASSERT_NE(cut, nullptr);
    // The exported name of 40 characters is cut to 29.
    EXPECT_EQ(std::strlen(reinterpret_cast<const char*>(cut->data)), 29u);
    EXPECT_EQ(cut->result_type, TYPE_INT) << "type names match in any case";

    // Three declarations hold three loads; releases give them back one by one.
    for (int k = 0; k < 3; ++k) {
        ASSERT_NE(platform::loaded_module(PROBE), nullptr) << k;
        // Loading a new program does not drop the loads of the earlier declarations; each release
        // line gives back just one.
        load({token(203, " \"foreign_probe.dll\"")});
        ASSERT_NE(run_line(0), nullptr);
    }
    EXPECT_EQ(platform::loaded_module(PROBE), nullptr);
}

TEST_F(ForeignRoutines, CallReleasesItsOwnLoadAndStoresTheResult) {
    load({token(83, " \"foreign_probe.dll\", probe_int64(low : UINT, high : UINT), UINT64"),
          token(120, " probe_int64, 7, 1"),
          token(203, " \"foreign_probe.dll\"")});
    ASSERT_NE(run_line(0), nullptr);
    Statement* st = run_line(1);
    ASSERT_NE(st, nullptr) << int(in.error_code);
    EXPECT_EQ(st->result_type, TYPE_UINT64);
    uint64_t value;
    // The 64-bit result lands in the interpreter's system_int64 variable. The low word 7 and the
    // high word 1 make 4294967303.
    std::memcpy(&value, in.system_int64->data, sizeof value);
    EXPECT_EQ(value, (1ull << 32) + 7);
    // Only the declaration's load is left.
    ASSERT_NE(run_line(2), nullptr);
    // One declaration and one release balance, so a load kept by the call would still show here.
    EXPECT_EQ(platform::loaded_module(PROBE), nullptr);
}

// A failing argument leaves the routine uncalled, yet every argument is
// still visited and each record restored.
TEST_F(ForeignRoutines, FailedArgumentKeepsTheRoutineFromRunning) {
    // The first parameter is a POINTER and the calls pass v for it, so the routine writes into v's
    // own storage. That makes v the witness of whether it ran.
    load({token(83, " \"foreign_probe.dll\", probe_store_int(target : POINTER, value : INT), INT"),
          token(21, " v : INT"),
          token(120, " probe_store_int, v, \"text\""),
          token(120, " probe_store_int, v, 9"),
          token(203, " \"foreign_probe.dll\"")});
    ASSERT_NE(run_line(0), nullptr);
    ASSERT_NE(run_line(1), nullptr);
    // A text cannot fill the INT parameter, so the line fails and returns null.
    EXPECT_EQ(run_line(2), nullptr);
    EXPECT_EQ(in.error_code, ERR_FOREIGN_ARGUMENT);
    Variable* v = find("v");
    int32_t value;
    std::memcpy(&value, v->data, sizeof value);
    // Still zero, although v itself was a valid argument: the routine must not run on part of its
    // list.
    EXPECT_EQ(value, 0);
    // The same routine is called again with good arguments, which works only if the failed call
    // left its records usable.
    ASSERT_NE(run_line(3), nullptr);
    std::memcpy(&value, v->data, sizeof value);
    EXPECT_EQ(value, 9);
    ASSERT_NE(run_line(4), nullptr);
    EXPECT_EQ(platform::loaded_module(PROBE), nullptr) << "a failed call kept its load";
}
