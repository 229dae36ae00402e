#include "flow/lifetime.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/interpreter.h"
#include "support/program.h"
#include "values/liveness.h"
#include "values/scopes.h"
#include "values/streams.h"
#include "values/symbols.h"

namespace {

TEST(LiveRecords, AFreedIdentityNeverLivesAgainThoughItsSlotIsReused) {
    LiveRecords table;
    Variable a{}, b{}, c{};
    ASSERT_TRUE(live_track(&table, &a));
    ASSERT_TRUE(live_track(&table, &b));
    RecordId old_a = a.id;
    EXPECT_TRUE(live_id(&table, old_a));
    EXPECT_FALSE(live_id(&table, RecordId{0, 0}));
    live_forget(&table, &a);
    EXPECT_FALSE(live_id(&table, old_a));
    EXPECT_EQ(a.id.serial, 0u);
    // The freed slot goes to the next record, under a serial of its own.
    ASSERT_TRUE(live_track(&table, &c));
    EXPECT_EQ(c.id.slot, old_a.slot);
    EXPECT_FALSE(live_id(&table, old_a));
    EXPECT_TRUE(live_id(&table, c.id));
    EXPECT_TRUE(live_id(&table, b.id));
    // Forgetting twice, or a record never tracked, changes nothing.
    live_forget(&table, &a);
    Variable untracked{};
    live_forget(&table, &untracked);
    EXPECT_TRUE(live_id(&table, c.id));
    RecordId old_b = b.id;
    live_release_all(&table);
    EXPECT_FALSE(live_id(&table, old_b));
    Variable d{};
    ASSERT_TRUE(live_track(&table, &d));
    EXPECT_GT(d.id.serial, c.id.serial);
    live_release_all(&table);
}

TEST(LiveRecords, GrowsPastManyRecords) {
    LiveRecords table;
    static Variable records[1000];
    for (Variable& v : records) ASSERT_TRUE(live_track(&table, &v));
    for (int i = 0; i < 1000; i += 2) live_forget(&table, &records[i]);
    for (int i = 0; i < 1000; ++i) EXPECT_EQ(live_id(&table, records[i].id), i % 2 == 1) << i;
    live_release_all(&table);
}

using Lifetime = ProgramTest;

TEST_F(Lifetime, PointerDesignationFollowsOnlyLiveRecords) {
    Variable* x = create_variable(&in, "x", TYPE_INT, 1, nullptr);
    Variable* p = create_variable(&in, "p", TYPE_POINTER, 1, nullptr);
    Variable* q = create_variable(&in, "q", TYPE_POINTER, 1, nullptr);
    ASSERT_TRUE(x && p && q);
    EXPECT_EQ(pointer_designation(&in, p), nullptr);
    designate(p, x);
    copy_designation(q, p);
    EXPECT_EQ(pointer_designation(&in, q), x);
    designate(p, &in.decimal_prec);
    EXPECT_EQ(pointer_designation(&in, p), &in.decimal_prec);
    ASSERT_TRUE(remove_variable(&in, "x", nullptr));
    EXPECT_EQ(pointer_designation(&in, q), nullptr);
    // A new record at whatever address keeps the old designation dead.
    Variable* y = create_variable(&in, "x", TYPE_INT, 1, nullptr);
    ASSERT_NE(y, nullptr);
    EXPECT_EQ(pointer_designation(&in, q), nullptr);
    // A target set without an identity designates nothing.
    q->target = y;
    EXPECT_EQ(pointer_designation(&in, q), nullptr);
}

// Records of the current scope, and a scope saved by a call, as op_call
// leaves them: the first record of every scope has DECIMAL_PREC as prev.
TEST_F(Lifetime, RemovalUnlinksFromEveryPlaceThatStartsAScope) {
    Variable* top = in.decimal_prec.next;
    ASSERT_TRUE(in.scopes.add_tail(top));
    make_current(&in, nullptr);
    Variable* a = create_variable(&in, "a", TYPE_INT, 1, nullptr);
    Variable* b = create_variable(&in, "b", TYPE_INT, 1, nullptr);
    ASSERT_TRUE(a && b);
    ASSERT_EQ(a->prev, &in.decimal_prec);
    // A second call makes a, b a saved scope and starts one of its own.
    ASSERT_TRUE(in.scopes.add_tail(a));
    make_current(&in, nullptr);
    Variable* c = create_variable(&in, "c", TYPE_INT, 1, nullptr);
    Variable* d = create_variable(&in, "d", TYPE_INT, 1, nullptr);
    ASSERT_TRUE(c && d);
    EXPECT_EQ(d->next, nullptr);

    // The first record of the saved scope: the entry moves on, the current
    // scope stays where it is.
    ASSERT_TRUE(remove_variable(&in, nullptr, a));
    EXPECT_EQ(in.scopes.last(), b);
    EXPECT_EQ(b->prev, &in.decimal_prec);
    EXPECT_EQ(in.decimal_prec.next, c);
    // The first record of the current scope.
    ASSERT_TRUE(remove_variable(&in, nullptr, c));
    EXPECT_EQ(in.decimal_prec.next, d);
    EXPECT_EQ(d->prev, &in.decimal_prec);
    // The last one: the current scope is empty.
    ASSERT_TRUE(remove_variable(&in, "d", nullptr));
    EXPECT_EQ(in.decimal_prec.next, nullptr);

    make_current(&in, static_cast<Variable*>(in.scopes.remove_tail()));
    EXPECT_EQ(in.decimal_prec.next, b);
    make_current(&in, static_cast<Variable*>(in.scopes.remove_tail()));
    b->prev = nullptr;
    release_variables(&in, b, false);
}

TEST_F(Lifetime, TheEngineKeepsWhatItHolds) {
    Variable* held[] = {&in.system_stdout, &in.system_stdin, &in.decimal_prec,
                        in.system_string0, in.system_int0, in.system_float0,
                        in.system_double0, in.system_pointer0, in.system_int64};
    for (Variable* v : held) {
        in.error_code = ERR_NONE;
        EXPECT_FALSE(remove_variable(&in, nullptr, v)) << v->name;
        EXPECT_EQ(in.error_code, ERR_BUILTIN_REMOVAL) << v->name;
    }
    // Whatever exists while an expression's call runs is held as well; what
    // the call makes is not.
    Variable* before = create_variable(&in, "before", TYPE_INT, 1, nullptr);
    {
        RecordHold hold(&in);
        Variable* during = create_variable(&in, "during", TYPE_INT, 1, nullptr);
        in.error_code = ERR_NONE;
        EXPECT_FALSE(remove_variable(&in, nullptr, before));
        EXPECT_EQ(in.error_code, ERR_BUILTIN_REMOVAL);
        in.error_code = ERR_NONE;
        EXPECT_TRUE(remove_variable(&in, nullptr, during));
    }
    EXPECT_TRUE(remove_variable(&in, nullptr, before));
}

// The stream a FILE variable holds may be held by another variable too: it
// stays open. A MEMORY variable's block stays in the block table until the
// program frees it or the run state goes.
TEST_F(Lifetime, RemovalLeavesStreamsAndBlocksAlone) {
    const char path[] = "lifetime_test_stream.txt";
    FILE* stream = std::fopen(path, "w+");
    ASSERT_NE(stream, nullptr);
    Variable* f = create_variable(&in, "f", TYPE_FILE, 1, nullptr);
    ASSERT_NE(f, nullptr);
    std::memcpy(f->data, &stream, sizeof stream);
    ASSERT_NE(stream_add(&in, stream, f, false), nullptr);
    ASSERT_TRUE(remove_variable(&in, "f", nullptr));
    OpenStream* kept = stream_find(&in, stream);
    ASSERT_NE(kept, nullptr);  // still open, and closed at teardown
    EXPECT_EQ(kept->owner, nullptr);
    EXPECT_GE(std::fputs("still open", stream), 0);
    EXPECT_EQ(std::fflush(stream), 0);
    EXPECT_TRUE(stream_close(&in, kept));
    std::remove(path);

    unsigned char* block = block_allocate(&in.blocks, 16);
    ASSERT_NE(block, nullptr);
    Variable* m = create_variable(&in, "m", TYPE_MEMORY, 1, nullptr);
    ASSERT_NE(m, nullptr);
    std::memcpy(m->data, &block, sizeof block);
    m->recorded_size = 16;
    ASSERT_TRUE(remove_variable(&in, "m", nullptr));
    ASSERT_NE(block_find(&in.blocks, block), nullptr);
    block[15] = 7;  // the block is still the program's
}

// A record parameter bound by reference shares the caller's members:
// removing the parameter removes none of them.
TEST_F(Lifetime, RemovalReleasesOnlyWhatTheRecordOwns) {
    load({token(74, " PAIR"), token(21, " a, b : INT"), token(75), token(21, " r : PAIR")});
    ASSERT_NE(run_line(0), nullptr);
    in.current_line = 2;
    ASSERT_NE(run_line(3), nullptr);
    Variable* r = resolve_name(&in, "r", nullptr, false);
    ASSERT_NE(r, nullptr);
    // As the binding leaves a parameter copy: its own storage given up.
    Variable* copy = create_variable(&in, "copy", TYPE_USER_0, 1, nullptr);
    ASSERT_NE(copy, nullptr);
    std::free(copy->data);
    copy->data = r->data;
    copy->borrowed = 1;
    lend_storage(copy, r);
    ASSERT_TRUE(remove_variable(&in, nullptr, copy));
    Variable* member = resolve_name(&in, "r.b", nullptr, false);
    ASSERT_NE(member, nullptr);
    EXPECT_EQ(member->type, TYPE_INT);
}

// The type name as NEW reads it: any case, the INT function's token as INT,
// a name that is no type making nothing (and clearing the result pointer).
TEST_F(Lifetime, NewReadsTheTypeName) {
    struct Case {
        std::string line;
        int type;       // -1: nothing made
        int32_t dims0;  // 0: a single value
    } cases[] = {
        {token(216, " " + token(107) + ", 2"), TYPE_INT, 2},
        {token(216, " double , 1"), TYPE_DOUBLE, 0},
        {token(216, "  Word\t, 4"), TYPE_WORD, 4},
        {token(216, " NOSUCH, 4"), -1, 0},
    };
    for (const Case& c : cases) {
        load({c.line});
        std::memset(in.system_pointer0->data, 0xAB, 4);
        ASSERT_NE(run_line(0), nullptr) << c.line;
        EXPECT_EQ(in.statement->result_type, TYPE_POINTER);
        Variable* made = pointer_designation(&in, in.system_pointer0);
        uint32_t word;
        std::memcpy(&word, in.system_pointer0->data, sizeof word);
        if (c.type < 0) {
            EXPECT_EQ(made, nullptr);
            EXPECT_EQ(word, 0u);
            continue;
        }
        ASSERT_NE(made, nullptr) << c.line;
        EXPECT_EQ(made->type, c.type) << c.line;
        EXPECT_EQ(made->dims[0], c.dims0) << c.line;
        EXPECT_EQ(word, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(made->data)));
    }
}

TEST_F(Lifetime, AnonymousVariablesGoWithTheRunState) {
    load({token(216, " INT, 3"), token(216, " STRING, 2")});
    ASSERT_NE(run_line(0), nullptr);
    ASSERT_NE(run_line(1), nullptr);
    Variable* made = pointer_designation(&in, in.system_pointer0);
    ASSERT_NE(made, nullptr);
    EXPECT_STREQ(made->name, "temp");
    EXPECT_EQ(made->count, 255u * 2);
    EXPECT_EQ(made->prev, &in.anonymous);
    ASSERT_NE(made->next, nullptr);
    EXPECT_STREQ(made->next->name, "temp");
    EXPECT_EQ(made->next->dims[0], 3);
    RecordId id = made->id;
    in.release_run_state();
    EXPECT_EQ(in.anonymous.next, nullptr);
    EXPECT_FALSE(live_id(&in.live_records, id));
}

}  // namespace
