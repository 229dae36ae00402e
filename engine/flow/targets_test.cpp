// Jump targets found through the caches must be exactly the labels a full
// lookup finds, whatever was created, removed or switched in between, and a
// call's parameter copies, taken from frames kept by call depth, must be
// fresh records every call.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/caches.h"
#include "core/interpreter.h"
#include "flow/control_stack.h"
#include "flow/lifetime.h"
#include "flow/subroutines.h"
#include "support/program.h"
#include "values/liveness.h"
#include "values/scopes.h"
#include "values/symbols.h"

namespace {

using TargetTest = ProgramTest;

// What a jump left: its ErrorCode and, when it succeeded, the line it went to.
struct Landing {
    uint8_t error;
    uint32_t line;
    bool operator==(const Landing& o) const { return error == o.error && (error != ERR_NONE || line == o.line); }
};

std::ostream& operator<<(std::ostream& os, const Landing& l) {
    return os << "error " << int(l.error) << " line " << l.line;
}

enum class Mode { CACHES_OFF, TABLE_ONLY, SLOTS };

// Runs one sequence of jumps to "again" and to "far", with changes to the
// chains and the scope between them, and records where each jump went.
// Lines: 0 "again:", 1 GOTO again, 2 a label line of "again", 3 GOTO far,
// 4 "far:".
std::vector<Landing> jumps(Mode mode) {
    QuietInterpreter in;
    EXPECT_TRUE(in.initialize());
    std::string text = "again:\n" + token(13) + " again\n" + token(23) + " again\n" + token(13) + " far\nfar:\n";
    in.program = text.data();
    EXPECT_TRUE(in.prepare_lines());
    EXPECT_TRUE(in.scan_labels());
    in.caches = mode != Mode::CACHES_OFF;
    // Slots of the two jump lines, kept across their executions as a kept
    // line's are.
    ArgSlot slots[2][STATEMENT_ARGS] = {};

    std::vector<Landing> seen;
    auto jump = [&](uint32_t line) {
        in.current_line = line;
        in.error_code = ERR_NONE;
        Statement* st = in.statement;
        EXPECT_TRUE(decode_statement(&in, st, in.lines[line]));
        st->slots = mode == Mode::SLOTS ? slots[line == 1 ? 0 : 1] : nullptr;
        in.error_code = ERR_NONE;
        op_goto(&in, st);
        st->slots = nullptr;
        seen.push_back({in.error_code, in.current_line});
    };
    auto run_label_line = [&](uint32_t line) {
        in.current_line = line;
        in.error_code = ERR_NONE;
        EXPECT_TRUE(decode_statement(&in, in.statement, in.lines[line]));
        in.error_code = ERR_NONE;
        EXPECT_NE(dispatch(&in, in.statement), nullptr);
    };

    jump(1);
    jump(1);  // again, from what the first jump found
    jump(3);

    // Inside a call: the top-level labels are found through the fallback...
    EXPECT_TRUE(enter_scope(&in));
    make_current(&in, nullptr);
    jump(1);
    jump(1);
    // ...until a local of the same name hides one of them.
    EXPECT_NE(create_variable(&in, "AGAIN", TYPE_INT, 1, nullptr), nullptr);
    jump(1);
    jump(3);
    EXPECT_TRUE(remove_variable(&in, "again", nullptr));  // the local
    jump(1);
    // A local label of the same name hides the top-level one.
    Variable* local = create_variable(&in, "again", TYPE_LABEL_0, 0, nullptr);
    EXPECT_NE(local, nullptr);
    if (local) local->line = 3;
    jump(1);
    Variable* left = leave_scope(&in);
    release_variables(&in, left, false);
    in.error_code = ERR_NONE;
    jump(1);

    // A removed label is found no more, and one declared again is the new one.
    EXPECT_TRUE(remove_variable(&in, "again", nullptr));
    jump(1);
    jump(1);
    run_label_line(2);
    jump(1);
    jump(3);
    return seen;
}

TEST(Targets, CachedJumpsLandWhereFullLookupsDo) {
    const std::vector<Landing> expected = {
        {ERR_NONE, 0},       {ERR_NONE, 0},       {ERR_NONE, 4},
        {ERR_NONE, 0},       {ERR_NONE, 0},       {ERR_WRONG_TYPE, 0},
        {ERR_NONE, 4},       {ERR_NONE, 0},       {ERR_NONE, 3},
        {ERR_NONE, 0},       {ERR_NO_SUCH_TARGET, 0}, {ERR_NO_SUCH_TARGET, 0},
        {ERR_NONE, 2},       {ERR_NONE, 4},
    };
    for (Mode mode : {Mode::CACHES_OFF, Mode::TABLE_ONLY, Mode::SLOTS}) {
        SCOPED_TRACE(static_cast<int>(mode));
        EXPECT_EQ(jumps(mode), expected);
    }
}

// A text whose lookup depends on more than the chains is looked up in full
// every time: a pointer's designation changes without any record changing.
TEST_F(TargetTest, DesignatedTargetsFollowThePointer) {
    load({"one:", "two:", token(13) + " #p"});
    Variable* p = create_variable(&in, "p", TYPE_POINTER, 1, nullptr);
    ASSERT_NE(p, nullptr);
    ArgSlot slots[STATEMENT_ARGS] = {};
    for (const char* name : {"one", "two", "one"}) {
        SCOPED_TRACE(name);
        designate(p, resolve_name(&in, name, nullptr, false));
        in.current_line = 2;
        in.error_code = ERR_NONE;
        ASSERT_TRUE(decode_statement(&in, in.statement, in.lines[2]));
        in.statement->slots = slots;
        ASSERT_NE(op_goto(&in, in.statement), nullptr);
        in.statement->slots = nullptr;
        EXPECT_EQ(in.current_line, std::strcmp(name, "one") == 0 ? 0u : 1u);
    }
}

// Two calls at the same depth reuse one frame: the second call's copy sits
// where the first one's did, and must still be a record of its own, so that
// nothing kept from the first (a pointer's designation) reaches it.
TEST_F(TargetTest, ReusedCopiesGetFreshIdentities) {
    // 0 DECLARE, 1 the call, 2 the label, 3 the body keeps n in p, 4 RETURN
    load({token(83) + " f(n : INT)", token(44) + " f, 5", "f:", "p = n", token(45)});
    Variable* p = create_variable(&in, "p", TYPE_POINTER, 1, nullptr);
    ASSERT_NE(p, nullptr);
    ASSERT_NE(run_line(0), nullptr);
    std::vector<RecordId> ids;
    std::vector<Variable*> records;
    for (int call = 0; call < 2; ++call) {
        ASSERT_NE(run_line(1), nullptr) << int(in.error_code);
        ASSERT_NE(p->target, nullptr);
        records.push_back(p->target);
        ids.push_back(p->target_id);
        EXPECT_EQ(pointer_designation(&in, p), nullptr);  // n ended with its call
        EXPECT_EQ(in.parameter_frames.depth, 0u);
    }
    EXPECT_EQ(records[0], records[1]);
    EXPECT_NE(ids[0].serial, ids[1].serial);
    EXPECT_NE(ids[1].serial, 0u);
}

}  // namespace
