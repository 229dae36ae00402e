// The default of the caches switch, in the build this file is compiled
// into: on in every engine, off in the engine of the caches-off run (built
// with ENGINE_CACHES_OFF, as this test then is). Nothing a run does turns
// the caches back on: initialising, running a program, releasing the run
// state and initialising again leave the switch where the build put it, and
// the run keeps its decoded lines only when the caches are on.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/interpreter.h"
#include "core/statement_codes.h"
#include "expressions/conversions.h"
#include "support/program.h"
#include "values/symbols.h"

namespace {

#ifdef ENGINE_CACHES_OFF
constexpr bool BUILT_WITH_CACHES = false;
#else
constexpr bool BUILT_WITH_CACHES = true;
#endif

TEST(CachesDefault, TheBuildSetsTheSwitchAndNoRunChangesIt) {
    // Made on the heap, as the engine's start-up makes its interpreter.
    auto in = std::make_unique<QuietInterpreter>();
    EXPECT_EQ(in->caches, BUILT_WITH_CACHES);
    ASSERT_TRUE(in->initialize());
    EXPECT_EQ(in->caches, BUILT_WITH_CACHES);
    // Calls, loops and records: every kind of line a cache could keep.
    std::string program = token(CODE_DECLARE_ROUTINE) + " f(k : INT)\n" + token(CODE_DECLARE) + " i, n : INT\n" +
                          token(CODE_FOR) + " i, 1, 3\nn = n + f(i)\n" + token(CODE_NEXT) + " i\n" +
                          token(CODE_END) + "\nf:\n" + token(CODE_RETURN) + " k * 2\n";
    in->program = program.data();
    EXPECT_TRUE(in->run());
    EXPECT_EQ(in->error_code, ERR_NONE);
    in->error_code = ERR_NONE;
    Variable* n = resolve_name(in.get(), "n", nullptr, false);
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(load_value<int32_t>(n->data), 12);
    EXPECT_EQ(in->caches, BUILT_WITH_CACHES);
    // The run kept its decoded lines only with the caches on.
    EXPECT_EQ(in->kept_lines != nullptr, BUILT_WITH_CACHES);
    in->release_run_state(nullptr);
    ASSERT_TRUE(in->initialize());
    EXPECT_EQ(in->caches, BUILT_WITH_CACHES);
}

}  // namespace
