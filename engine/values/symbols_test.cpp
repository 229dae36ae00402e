#include "values/symbols.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "core/caches.h"
#include "core/interpreter.h"
#include "flow/lifetime.h"
#include "support/program.h"
#include "statements/declarations.h"
#include "values/results.h"
#include "values/scopes.h"

namespace {

struct Symbols : ::testing::Test {
    QuietInterpreter in;
    void SetUp() override { ASSERT_TRUE(in.initialize()); }

    Variable* make(const char* name, uint8_t type, Variable* chain = nullptr) {
        in.error_code = ERR_NONE;
        Variable* v = create_variable(&in, name, type, 1, chain);
        EXPECT_NE(v, nullptr) << name << " error " << int(in.error_code);
        return v;
    }
    uint8_t create_error(const char* name, uint8_t type) {
        in.error_code = ERR_NONE;
        Variable* v = create_variable(&in, name, type, 1, nullptr);
        EXPECT_EQ(v, nullptr) << name;
        return in.error_code;
    }
    Variable* find(const char* text, bool allow_call = false) {
        in.error_code = ERR_NONE;
        return resolve_name(&in, text, nullptr, allow_call);
    }
    uint8_t find_error(const char* text, bool allow_call = false) {
        Variable* v = find(text, allow_call);
        EXPECT_EQ(v, nullptr) << text;
        return in.error_code;
    }
    // Byte offset of the element [text] selects from its storage start.
    long offset_of(const char* text) {
        Variable* v = find(text);
        EXPECT_NE(v, nullptr) << text << " error " << int(in.error_code);
        return v ? static_cast<long>(v->data - v->base) : -1;
    }
};

TEST(TypeTables, NamesNumericTypesAndSizes) {
    EXPECT_EQ(find_type_name("int"), TYPE_INT);
    EXPECT_EQ(find_type_name("IString"), TYPE_ISTRING);
    EXPECT_EQ(find_type_name("uint64"), TYPE_UINT64);
    EXPECT_EQ(find_type_name("user_0"), TYPE_USER_0);
    for (const char* no : {"", "IN", "INTX", "POINT", "INT "}) EXPECT_EQ(find_type_name(no), -1) << no;
    int numeric = 0;
    for (int t = 0; t < TYPE_COUNT; ++t) numeric += is_numeric_type(t);
    EXPECT_EQ(numeric, 8);
    EXPECT_FALSE(is_numeric_type(TYPE_POINTER));
    EXPECT_FALSE(is_numeric_type(TYPE_STRING));
    EXPECT_TRUE(is_numeric_type(TYPE_UINT64));
    EXPECT_EQ(element_size_table[TYPE_WORD], 2);
    EXPECT_EQ(element_size_table[TYPE_INT64], 8);
    EXPECT_EQ(element_size_table[TYPE_WINDOW], 0);
}

TEST_F(Symbols, SystemVariablesFollowTheBuiltInRecordsInOrder) {
    const char* expected[] = {"SYSTEM_STDOUT0", "SYSTEM_STDIN0", "DECIMAL_PREC",   "SYSTEM_FLOAT0",
                              "SYSTEM_INT0",    "SYSTEM_INT64",  "SYSTEM_DOUBLE0", "SYSTEM_STRING0",
                              "SYSTEM_POINTER0"};
    Variable* v = &in.system_stdout;
    for (const char* name : expected) {
        ASSERT_NE(v, nullptr);
        EXPECT_STREQ(v->name, name);
        v = v->next;
    }
    EXPECT_EQ(v, nullptr);
    Variable* s = in.system_string0;
    EXPECT_EQ(s->type, TYPE_STRING);
    EXPECT_EQ(s->count, 65536u);
    EXPECT_EQ(s->view, 65536);
    EXPECT_EQ(s->stride, 1);
    EXPECT_EQ(s->dims[0], 65536);
    // DECIMAL_PREC has no storage of its own but reads the precision.
    Variable* prec = find("decimal_prec");
    ASSERT_EQ(prec, &in.decimal_prec);
    int32_t value;
    std::memcpy(&value, prec->data, sizeof value);
    EXPECT_EQ(value, 2);
    EXPECT_EQ(result_variable(&in, TYPE_UINT), in.system_int0);
    EXPECT_EQ(result_variable(&in, TYPE_UINT64), in.system_int64);
    EXPECT_EQ(result_variable(&in, NO_RESULT), nullptr);
}

TEST_F(Symbols, NamesIgnoreCaseAtEveryLengthAndKeepThirtyCharacters) {
    Variable* x = make("x", TYPE_INT);
    EXPECT_EQ(find("X"), x);
    EXPECT_EQ(create_error("X", TYPE_DOUBLE), ERR_DUPLICATE_NAME);
    Variable* ab = make("Ab", TYPE_INT);
    EXPECT_EQ(find("aB"), ab);

    const std::string forty = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMN";
    Variable* longer = make(forty.c_str(), TYPE_INT);
    EXPECT_EQ(std::strlen(longer->name), 30u);
    EXPECT_EQ(find(forty.c_str()), longer);
    EXPECT_EQ(find(forty.substr(0, 30).c_str()), longer);
    EXPECT_EQ(find_error(forty.substr(0, 29).c_str()), ERR_UNKNOWN_NAME);
    EXPECT_EQ(create_error((forty.substr(0, 30) + "zzz").c_str(), TYPE_INT), ERR_DUPLICATE_NAME);

    // The name ends at a blank; what follows is ignored.
    EXPECT_EQ(find("x  trailing words"), x);
    EXPECT_EQ(create_error("", TYPE_INT), ERR_MALFORMED);
    EXPECT_EQ(create_error("   ", TYPE_INT), ERR_MALFORMED);
}

TEST_F(Symbols, FailedCreationLeavesTheChainAsItWas) {
    Variable* before = &in.system_stdout;
    while (before->next) before = before->next;
    for (const char* bad : {"a[0]", "a[2", "a[3,0]", "SYSTEM_INT0", "a[99999999999]"}) {
        EXPECT_NE(create_error(bad, TYPE_INT), ERR_NONE) << bad;
        EXPECT_EQ(before->next, nullptr);
    }
    EXPECT_EQ(create_error("a[0]", TYPE_INT), ERR_ZERO_DIMENSION);
    EXPECT_EQ(create_error("a[2", TYPE_INT), ERR_MALFORMED);
    EXPECT_EQ(create_error("a[99999999999]", TYPE_INT), ERR_NO_MEMORY);
    EXPECT_EQ(create_error("huge[65536,65536]", TYPE_INT), ERR_NO_MEMORY);
}

TEST_F(Symbols, StorageSizing) {
    struct Case {
        const char* name;
        uint8_t type;
        uint8_t type_after;
        uint32_t count;
        int32_t view, stride, dim0, dim1, dim2;
        uint32_t indexed;
    } cases[] = {
        {"s", TYPE_STRING, TYPE_STRING, 255, 255, 1, 255, 0, 0, 1},
        {"sa[3]", TYPE_STRING, TYPE_STRING, 765, 255, 255, 3, 0, 0, 1},
        {"sb[2,3]", TYPE_STRING, TYPE_STRING, 1530, 255, 255, 2, 3, 0, 1},
        {"t[10]", TYPE_ISTRING, TYPE_STRING, 11, 11, 1, 11, 0, 0, 1},
        {"i", TYPE_INT, TYPE_INT, 1, 0, 0, 0, 0, 0, 0},
        {"ia[3,4]", TYPE_INT, TYPE_INT, 12, 0, 0, 3, 4, 0, 1},
        {"ib[2,3,4]", TYPE_WORD, TYPE_WORD, 24, 0, 0, 2, 3, 4, 1},
        {"hex[0x10]", TYPE_DOUBLE, TYPE_DOUBLE, 16, 0, 0, 16, 0, 0, 1},
        {"oct[010]", TYPE_CHAR, TYPE_CHAR, 8, 0, 0, 8, 0, 0, 1},
        {"spaced[ 2 , 3 ]", TYPE_INT, TYPE_INT, 6, 0, 0, 2, 3, 0, 1},
        {"four[2,2,2,9]", TYPE_INT, TYPE_INT, 8, 0, 0, 2, 2, 2, 1},
    };
    for (const Case& c : cases) {
        Variable* v = make(c.name, c.type);
        ASSERT_NE(v, nullptr) << c.name;
        EXPECT_EQ(v->type, c.type_after) << c.name;
        EXPECT_EQ(v->count, c.count) << c.name;
        EXPECT_EQ(v->view, c.view) << c.name;
        EXPECT_EQ(v->stride, c.stride) << c.name;
        EXPECT_EQ(v->dims[0], c.dim0) << c.name;
        EXPECT_EQ(v->dims[1], c.dim1) << c.name;
        EXPECT_EQ(v->dims[2], c.dim2) << c.name;
        EXPECT_EQ(v->indexed, c.indexed) << c.name;
        EXPECT_EQ(v->indexed ? v->base : v->data, v->data) << c.name;
        ASSERT_NE(v->data, nullptr) << c.name;
    }
    // Storage is zero-filled; the last byte of the largest string is ours.
    EXPECT_EQ(in.system_string0->data[65535], 0);

    EXPECT_EQ(create_error("u", TYPE_ISTRING), ERR_ISTRING_WITHOUT_SIZE);
    // One size only: rows would be addressed beyond storage for several.
    EXPECT_EQ(create_error("u[2,3]", TYPE_ISTRING), ERR_MALFORMED);

    // Handle types without an element size still hold a 32-bit handle per
    // element; every element of a WINDOW array is writable.
    Variable* w = make("w[3]", TYPE_WINDOW);
    EXPECT_EQ(offset_of("w[2]"), 8);
    uint32_t handle = 0xCAFEu;
    std::memcpy(w->data, &handle, sizeof handle);

    // Records without storage: labels, routines, parameter templates.
    Variable* tpl = create_variable(&in, "tpl[4]", TYPE_INT, 0, nullptr);
    ASSERT_NE(tpl, nullptr);
    EXPECT_EQ(tpl->count, 0u);
    EXPECT_EQ(tpl->data, nullptr);
    EXPECT_EQ(tpl->indexed, 1u);
    Variable* label = create_variable(&in, "here", TYPE_LABEL_0, 0, nullptr);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->indexed, 0u);
    EXPECT_EQ(label->next, nullptr);  // the last record of the chain
}

TEST_F(Symbols, ElementOffsetsAndIndexErrors) {
    make("a[3,4]", TYPE_INT);
    make("d[5]", TYPE_DOUBLE);
    make("sa[3]", TYPE_STRING);
    make("c[2,2,2]", TYPE_WORD);
    make("i", TYPE_INT);
    *reinterpret_cast<int32_t*>(find("i")->data) = 2;
    make("big", TYPE_INT);
    *reinterpret_cast<int32_t*>(find("big")->data) = 3;
    make("x", TYPE_DOUBLE);
    make("u", TYPE_UINT);

    struct Case {
        const char* text;
        long offset;
    } ok[] = {
        {"a", 0},        {"a[0]", 0},      {"a[2]", 8},        {"a[2,1]", 20},   {"A[2,1]", 20},
        {"a[0,3]", 36},  {"a[2,3]", 44},   {"a[0x2,01]", 20},  {"a[ 1 , 1 ]", 16}, {"a[i]", 8},
        {"a[i,i]", 32},  {"d[4]", 32},     {"sa[2]", 510},     {"c[1,1,1]", 14}, {"a[i, 3]", 44},
    };
    for (const Case& c : ok) EXPECT_EQ(offset_of(c.text), c.offset) << c.text;

    struct Bad {
        const char* text;
        uint8_t error;
    } bad[] = {
        {"a[3,0]", ERR_INDEX_RANGE},  {"a[0,4]", ERR_INDEX_RANGE},   {"a[big]", ERR_INDEX_RANGE},
        {"a[1,1,0]", ERR_INDEX_RANGE}, {"d[5]", ERR_INDEX_RANGE},    {"a[x]", ERR_WRONG_TYPE},
        {"a[u]", ERR_WRONG_TYPE},     {"a[nothing]", ERR_UNKNOWN_NAME}, {"a[1", ERR_MALFORMED},
        {"a[]", ERR_MALFORMED},       {"a[99999999999]", ERR_INDEX_RANGE},
        // Each index is checked as soon as it is read: a first index out of
        // range fails before a faulty second one is looked at.
        {"a[5,x]", ERR_INDEX_RANGE},  {"a[3,nothing]", ERR_INDEX_RANGE}, {"a[x,9]", ERR_WRONG_TYPE},
    };
    for (const Bad& b : bad) EXPECT_EQ(find_error(b.text), b.error) << b.text;
    // An out-of-range index is not retried as a call.
    EXPECT_EQ(find_error("a[9]", true), ERR_INDEX_RANGE);
}

TEST_F(Symbols, IndexMayBeAnElementOfTheSameArray) {
    Variable* a = make("a[5]", TYPE_INT);
    reinterpret_cast<int32_t*>(a->base)[1] = 4;
    EXPECT_EQ(offset_of("a[a[1]]"), 16);
}

TEST_F(Symbols, IndicesAndSizesGivenAsExpressions) {
    make("i", TYPE_INT);
    *reinterpret_cast<int32_t*>(find("i")->data) = 2;
    // A size that starts with a constant reference (entry 24 holds 514).
    Variable* c = make("c[\xFE\xE1\xE8]", TYPE_INT);
    EXPECT_EQ(c->dims[0], 514);
    Variable* e = make("e[2*3, i+1]", TYPE_INT);
    EXPECT_EQ(e->dims[0], 6);
    EXPECT_EQ(e->dims[1], 3);
    EXPECT_EQ(make("f[(i)]", TYPE_INT)->dims[0], 2);
    EXPECT_EQ(make("g[i]", TYPE_INT)->dims[0], 2);
    EXPECT_EQ(make("h[7/2]", TYPE_INT)->dims[0], 3);
    EXPECT_EQ(create_error("z[-3]", TYPE_INT), ERR_ZERO_DIMENSION);
    EXPECT_EQ(create_error("z[i-2]", TYPE_INT), ERR_ZERO_DIMENSION);
    EXPECT_EQ(create_error("z[\"ab\" + \"c\"]", TYPE_INT), ERR_NUMBER_REQUIRED);
    EXPECT_EQ(create_error("z[nothing]", TYPE_INT), ERR_UNKNOWN_NAME);

    make("a[3,4]", TYPE_INT);
    EXPECT_EQ(offset_of("a[i+0]"), 8);
    EXPECT_EQ(offset_of("a[i-1, i*1]"), 28);
    EXPECT_EQ(offset_of("a[2.9]"), 8);  // truncated toward zero
    EXPECT_EQ(offset_of("a[e[1,1] + 1]"), 4);
    EXPECT_EQ(find_error("a[-1]"), ERR_INDEX_RANGE);
    EXPECT_EQ(find_error("a[i+1]"), ERR_INDEX_RANGE);
    EXPECT_EQ(find_error("a[1/0]"), ERR_DIVISION_BY_ZERO);
    EXPECT_EQ(find_error("a[\"x\" + \"y\"]"), ERR_NUMBER_REQUIRED);
}

TEST_F(Symbols, StringViewsAreResetOnEveryLookup) {
    Variable* s = make("s", TYPE_STRING);
    std::strcpy(reinterpret_cast<char*>(s->data), "abc");
    Variable* one = find("s[0]");
    ASSERT_EQ(one, s);
    EXPECT_EQ(s->view, 1);
    EXPECT_EQ(s->data, s->base);
    EXPECT_EQ(offset_of("s[2]"), 2);
    EXPECT_EQ(*s->data, 'c');
    ASSERT_EQ(find("s"), s);
    EXPECT_EQ(s->view, 255);
    EXPECT_EQ(s->data, s->base);
    EXPECT_EQ(offset_of("s[254]"), 254);
    EXPECT_EQ(find_error("s[255]"), ERR_INDEX_RANGE);

    Variable* t = make("t[10]", TYPE_ISTRING);
    find("t[3]");
    EXPECT_EQ(t->view, 1);
    find("t");
    EXPECT_EQ(t->view, 11);
    // Rows of a string array keep their full capacity.
    Variable* rows = make("rows[3]", TYPE_STRING);
    find("rows[1]");
    EXPECT_EQ(rows->view, 255);
}

TEST_F(Symbols, PointerDesignation) {
    Variable* x = make("x", TYPE_INT);
    Variable* p = make("p", TYPE_POINTER);
    make("q", TYPE_POINTER);
    designate(p, x);
    EXPECT_EQ(find("#p"), x);
    EXPECT_EQ(find("#P"), x);
    EXPECT_EQ(find("p"), p);
    EXPECT_EQ(find_error("#q"), ERR_UNKNOWN_NAME);
    EXPECT_EQ(find_error("#nothing"), ERR_UNKNOWN_NAME);
    Variable* arr = make("arr[4]", TYPE_INT);
    designate(p, arr);
    Variable* element = find("#p[3]");
    ASSERT_EQ(element, arr);
    EXPECT_EQ(arr->data - arr->base, 12);
}

TEST_F(Symbols, GivenChainIsSearchedAlone) {
    Variable* head = static_cast<Variable*>(std::calloc(1, sizeof(Variable)));
    Variable* m = make("m", TYPE_INT, head);
    make("n[2]", TYPE_INT, head);
    EXPECT_EQ(in.system_pointer0->next, nullptr);  // a given chain leaves the variable chain alone
    in.error_code = ERR_NONE;
    EXPECT_EQ(resolve_name(&in, "M", head, false), m);
    EXPECT_EQ(resolve_name(&in, "SYSTEM_INT0", head, false), nullptr);
    EXPECT_EQ(in.error_code, ERR_UNKNOWN_NAME);
    in.error_code = ERR_NONE;
    EXPECT_EQ(create_variable(&in, "m", TYPE_INT, 1, head), nullptr);
    EXPECT_EQ(in.error_code, ERR_DUPLICATE_NAME);
    // The nameless head is never found, not even by an empty name.
    in.error_code = ERR_NONE;
    EXPECT_EQ(resolve_name(&in, "", head, false), nullptr);
    release_variables(&in, head, false);
}

// A subroutine call as the call operation sets it up: the current scope is
// saved in the scope list and the callee's locals become the current scope.
struct Call {
    Interpreter& in;
    Variable* saved;
    explicit Call(Interpreter& i) : in(i), saved(i.decimal_prec.next) {
        EXPECT_TRUE(in.scopes.add_tail(saved));
        make_current(&in, nullptr);
    }
    ~Call() {
        Variable* locals = in.decimal_prec.next;
        make_current(&in, static_cast<Variable*>(in.scopes.remove_tail()));
        release_variables(&in, locals, false);
    }
};

TEST_F(Symbols, ScopesLocalsHideGlobalsAndCallersLocalsStayHidden) {
    Variable* gx = make("x", TYPE_INT);
    Variable* gonly = make("g", TYPE_INT);
    {
        Call outer(in);
        Variable* lx = make("x", TYPE_INT);  // a local may share a global's name
        EXPECT_EQ(in.decimal_prec.next, lx);
        EXPECT_EQ(find("x"), lx);
        EXPECT_EQ(find("g"), gonly);
        EXPECT_EQ(find("DECIMAL_PREC"), &in.decimal_prec);
        Variable* ly = make("y", TYPE_INT);
        EXPECT_EQ(create_error("Y", TYPE_INT), ERR_DUPLICATE_NAME);
        {
            Call inner(in);
            EXPECT_EQ(find("x"), gx);
            EXPECT_EQ(find_error("y"), ERR_UNKNOWN_NAME);
            Variable* iy = make("y", TYPE_INT);
            EXPECT_EQ(find("y"), iy);
        }
        EXPECT_EQ(find("y"), ly);
        EXPECT_EQ(find("x"), lx);
    }
    // The release of the locals walked back past DECIMAL_PREC: the globals
    // are still linked behind it.
    EXPECT_EQ(find("x"), gx);
    EXPECT_EQ(in.decimal_prec.next, in.system_float0);
    EXPECT_EQ(find_error("y"), ERR_UNKNOWN_NAME);
}

// Test operations bound to free slots of the handler table.
constexpr int SLOT_FORTY_TWO = 200;
constexpr int SLOT_NO_RESULT = 201;
constexpr int SLOT_FAILS = 202;
int calls_run = 0;

Statement* op_forty_two(Interpreter* in, Statement* st) {
    ++calls_run;
    *reinterpret_cast<int32_t*>(in->system_int0->data) = 42;
    st->result_type = TYPE_INT;
    return st;
}
Statement* op_nothing(Interpreter*, Statement* st) {
    ++calls_run;
    return st;
}
Statement* op_fails(Interpreter* in, Statement*) {
    ++calls_run;
    in->error_code = ERR_WRONG_TYPE;
    return nullptr;
}

TEST_F(Symbols, NameThatIsNoVariableMayRunAsCall) {
    in.handlers[SLOT_FORTY_TWO] = op_forty_two;
    in.handlers[SLOT_NO_RESULT] = op_nothing;
    in.handlers[SLOT_FAILS] = op_fails;
    calls_run = 0;
    const std::string forty_two = token(SLOT_FORTY_TWO);
    EXPECT_EQ(find_error(forty_two.c_str(), false), ERR_UNKNOWN_NAME);
    EXPECT_EQ(calls_run, 0);
    Variable* r = find(forty_two.c_str(), true);
    ASSERT_EQ(r, in.system_int0);
    EXPECT_EQ(*reinterpret_cast<int32_t*>(r->data), 42);
    EXPECT_EQ(calls_run, 1);

    EXPECT_EQ(find_error(token(SLOT_FAILS).c_str(), true), ERR_WRONG_TYPE);
    EXPECT_EQ(find_error(token(SLOT_NO_RESULT).c_str(), true), ERR_UNKNOWN_NAME);
    EXPECT_EQ(find_error("plainword", true), ERR_UNKNOWN_NAME);

    // An index given by a call without parentheses.
    Variable* a = make("a[50]", TYPE_INT);
    std::string text = "a[" + forty_two + "]";
    EXPECT_EQ(find(text.c_str()), a);
    EXPECT_EQ(a->data - a->base, 42 * 4);

    // An ErrorCode left by an earlier name of the statement survives a
    // successful lookup.
    in.error_code = ERR_DUPLICATE_NAME;
    EXPECT_EQ(resolve_name(&in, "a[2]", nullptr, false), a);
    EXPECT_EQ(in.error_code, ERR_DUPLICATE_NAME);
}

TEST_F(Symbols, ScopeReleaseStopsAtTheLastParameterCopy) {
    // A call's head and parameter copies, then locals created by the body.
    Variable* head = static_cast<Variable*>(std::calloc(1, sizeof(Variable)));
    head->no_release = 1;
    Variable* p1 = make("p1", TYPE_INT, head);
    Variable* p2 = make("p2", TYPE_STRING, head);
    p1->no_release = p2->no_release = 1;
    in.scopes.add_tail(in.decimal_prec.next);
    in.decimal_prec.next = p1;
    symbols_changed(&in);  // the scope changed
    make("local1", TYPE_DOUBLE);
    make("local2[3]", TYPE_STRING);
    Variable* current = in.decimal_prec.next;
    in.decimal_prec.next = static_cast<Variable*>(in.scopes.remove_tail());
    symbols_changed(&in);
    release_variables(&in, current, true);
    EXPECT_EQ(p2->next, nullptr);
    EXPECT_EQ(p1->next, p2);
    EXPECT_STREQ(p2->name, "p2");
    release_variables(&in, head, false);
}

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

TEST_F(Symbols, TeardownClosesAndFreesOnlyWhatTheEngineObtained) {
    Variable* owned_file = make("owned_file", TYPE_FILE);
    FILE* stream = std::tmpfile();
    ASSERT_NE(stream, nullptr);
    std::memcpy(owned_file->data, &stream, sizeof stream);
    ASSERT_NE(stream_add(&in, stream, owned_file, false), nullptr);
#ifndef _WIN32
    int fd = fileno(stream);
#endif
    // Plain numbers assigned by the program: neither closed nor freed
    // (either would crash or be reported by the sanitizer).
    for (const char* name : {"number_file", "number_bfile", "number_memory"}) {
        uint8_t type = name[7] == 'f' ? TYPE_FILE : name[7] == 'b' ? TYPE_BFILE : TYPE_MEMORY;
        Variable* v = make(name, type);
        void* number = reinterpret_cast<void*>(static_cast<uintptr_t>(0x1234));
        std::memcpy(v->data, &number, sizeof number);
    }
    // A block whose address was replaced by a number: still freed, by the
    // block table, so the leak check stays quiet.
    Variable* replaced = make("replaced", TYPE_MEMORY);
    ASSERT_NE(block_allocate(&in.blocks, 16), nullptr);
    void* number = reinterpret_cast<void*>(static_cast<uintptr_t>(77));
    std::memcpy(replaced->data, &number, sizeof number);
    // A block held by two variables is freed once.
    unsigned char* shared = block_allocate(&in.blocks, 64);
    ASSERT_NE(shared, nullptr);
    for (const char* name : {"holder1", "holder2"}) {
        Variable* v = make(name, TYPE_MEMORY);
        std::memcpy(v->data, &shared, sizeof shared);
        v->recorded_size = 64;
    }

    in.release_run_state();
#ifndef _WIN32
    EXPECT_EQ(fcntl(fd, F_GETFD), -1);
#endif
    EXPECT_EQ(in.streams.count, 0u);
    EXPECT_EQ(in.blocks.count, 0u);
    EXPECT_EQ(in.decimal_prec.next, nullptr);
    EXPECT_EQ(in.system_stdin.next, &in.decimal_prec);
    ASSERT_TRUE(in.initialize());
}

}  // namespace

// The same lookups and creations with the table of chain searches and the
// chain's index and without them, over a chain far longer than the table,
// between creations, releases and scope changes: every lookup must give the
// same record or the same failure, every creation the same duplicate or the
// same chain.
TEST(SymbolLookupTable, FindsWhatTheWalkFinds) {
    QuietInterpreter cached, walked;
    walked.caches = false;
    ASSERT_TRUE(cached.initialize());
    ASSERT_TRUE(walked.initialize());
    std::vector<std::string> looked;
    auto both = [&](auto&& step) {
        step(cached);
        step(walked);
    };
    // Found as: the name of the record, or the ErrorCode of the failure.
    auto found_as = [](Interpreter& in, const std::string& text) {
        in.error_code = ERR_NONE;
        Variable* v = resolve_name(&in, text.c_str(), nullptr, false);
        return v ? std::string(v->name) : "error " + std::to_string(in.error_code);
    };
    // The names of the chain a creation joins, in order.
    auto chain_of = [](Interpreter& in) {
        std::string names;
        for (Variable* r = &in.system_stdin; r; r = r->next) names += std::string(r->name) + " ";
        return names;
    };
    // Creating every looked-up name again: a duplicate, or a new record.
    auto created_as = [](Interpreter& in, const std::string& text) {
        in.error_code = ERR_NONE;
        Variable* v = create_variable(&in, text.c_str(), TYPE_INT, 1, nullptr);
        return v ? std::string("new ") + v->name : "error " + std::to_string(in.error_code);
    };
    auto check = [&](const char* when) {
        for (const std::string& text : looked)
            EXPECT_EQ(found_as(cached, text), found_as(walked, text)) << text << " " << when;
        for (const std::string& text : looked)
            EXPECT_EQ(created_as(cached, text), created_as(walked, text)) << text << " " << when;
        EXPECT_EQ(chain_of(cached), chain_of(walked)) << when;
    };
    for (int i = 0; i < 3000; ++i) {
        std::string name = "v" + std::to_string(i);
        both([&](Interpreter& in) { ASSERT_NE(create_variable(&in, name.c_str(), TYPE_INT, 1, nullptr), nullptr); });
        if (i % 97 == 0) looked.push_back(i % 2 ? name : "V" + name.substr(1));
    }
    // Names that differ only past the thirtieth character are one name.
    std::string long_name(30, 'q');
    both([&](Interpreter& in) { create_variable(&in, (long_name + "a").c_str(), TYPE_INT, 1, nullptr); });
    for (const char* extra : {"qqqqqqqqqqqqqqqqqqqqqqqqqqqqqqzz", "qqqqqqqqqqqqqqqqqqqqqqqqqqqqq", "absent",
                              "v3000", "DECIMAL_PREC", "system_stdout0", "SYSTEM_STDIN0"})
        looked.push_back(extra);
    check("after creation");
    check("looked up again");
    both([&](Interpreter& in) { create_variable(&in, "absent", TYPE_INT, 1, nullptr); });
    check("after a name that was absent is created");
    // A scope switch hides every global behind the empty scope of a call
    // only for creation; lookups fall back to the globals.
    both([&](Interpreter& in) {
        ASSERT_TRUE(enter_scope(&in));
        make_current(&in, nullptr);
        create_variable(&in, "v97", TYPE_DOUBLE, 1, nullptr);
    });
    check("inside a call with a local hiding a global");
    both([&](Interpreter& in) {
        Variable* locals = leave_scope(&in);
        release_variables(&in, locals, false);
    });
    check("after the call");
    // Releasing the globals behind the first hundred.
    both([&](Interpreter& in) {
        Variable* v = resolve_name(&in, "v100", nullptr, false);
        ASSERT_NE(v, nullptr);
        v->prev->next = nullptr;
        v->prev = nullptr;
        release_variables(&in, v, false);
    });
    check("after a release");
}

// Sites that keep what they found, used again and again between changes of
// the names they use, against plain lookups with the caches off: the same
// record, on the same element, with the same view, or the same failure.
TEST(SymbolSites, GiveWhatALookupGives) {
    QuietInterpreter cached, walked;
    walked.caches = false;
    ASSERT_TRUE(cached.initialize());
    ASSERT_TRUE(walked.initialize());
    const char* texts[] = {"x", "X", "s", "s[1]", "a", "a[i]", "a[2]", "a[a[0]]", "t", "t[i]", "nope", "a[i + 1]",
                           // Index parts of every kind a site reads once: several pieces, blanks, an
                           // empty or unclosed part, an array or a DOUBLE as the index, nesting.
                           "b[i, j]", "b[1,j]", "b[ j , i]", "b[i,j,0]", "a[ i]", "a[i ]", "a[]", "a[i",
                           "a[q]", "a[d]", "t[1]", "a[b[1, j]]", "s[i]", "b[i, j + 1]", "a[0x2]", "a[2147483648]",
                           "a[4]", "a[3]"};
    constexpr int TEXTS = sizeof texts / sizeof texts[0];
    ArgSlot sites[TEXTS] = {};
    auto both = [&](auto&& step) {
        step(cached);
        step(walked);
    };
    auto seen = [](Interpreter& in, Variable* v) {
        if (!v) return "error " + std::to_string(in.error_code);
        long offset = v->base ? static_cast<long>(v->data - v->base) : -1;
        return std::string(v->name) + " at " + std::to_string(offset) + " view " + std::to_string(v->view);
    };
    // A record's place and view as they are, read without a lookup.
    auto untouched = [&](Interpreter& in, const char* name) {
        for (Variable* v = &in.system_stdout; v; v = v->next)
            if (std::strcmp(v->name, name) == 0) return seen(in, v);
        return std::string("none");
    };
    auto check = [&](const char* when) {
        for (int k = 0; k < TEXTS; ++k) {
            for (int again = 0; again < 2; ++again) {
                cached.error_code = ERR_NONE;
                walked.error_code = ERR_NONE;
                std::string got = seen(cached, resolve_at_site(&cached, texts[k], &sites[k], false));
                std::string want = seen(walked, resolve_name(&walked, texts[k], nullptr, false));
                EXPECT_EQ(got, want) << texts[k] << " " << when;
                // A failed lookup leaves the records it touched as a walk
                // leaves them (a string's view opened before the index failed).
                for (const char* name : {"s", "a", "t"})
                    EXPECT_EQ(untouched(cached, name), untouched(walked, name)) << texts[k] << " " << when;
            }
        }
    };
    auto set_int = [](Interpreter& in, const char* name, int32_t value) {
        Variable* v = resolve_name(&in, name, nullptr, false);
        ASSERT_NE(v, nullptr) << name;
        std::memcpy(v->data, &value, sizeof value);
    };
    auto remove = [](Interpreter& in, const char* name) {
        in.error_code = ERR_NONE;
        ASSERT_TRUE(remove_variable(&in, name, nullptr)) << name;
    };
    both([&](Interpreter& in) {
        const std::pair<const char*, uint8_t> declared[] = {
            {"x", TYPE_INT},      {"s", TYPE_STRING}, {"a[4]", TYPE_INT}, {"i", TYPE_INT},
            {"b[3,4]", TYPE_INT}, {"j", TYPE_INT},    {"q[2]", TYPE_INT}, {"d", TYPE_DOUBLE}};
        for (const auto& [name, type] : declared) ASSERT_NE(create_variable(&in, name, type, 1, nullptr), nullptr);
        const std::pair<const char*, int32_t> values[] = {{"i", 1}, {"a[0]", 3}, {"j", 2}, {"q[0]", 1}, {"b[1,2]", 3}};
        for (const auto& [name, value] : values) set_int(in, name, value);
    });
    check("at first");
    for (int k : {12, 13, 14, 16, 17, 20, 23, 24, 25, 26})
        EXPECT_NE(sites[k].index, nullptr) << texts[k] << " keeps its index part";
    for (int k : {0, 2, 3, 5, 7, 11}) EXPECT_NE(sites[k].variable, nullptr) << texts[k] << " is kept";
    both([&](Interpreter& in) {
        set_int(in, "i", 3);
        set_int(in, "j", 1);
        set_int(in, "b[1,1]", 2);
    });
    check("after the index moved on");
    both([&](Interpreter& in) { set_int(in, "i", 4); });
    check("with the index beyond the array");
    both([&](Interpreter& in) { set_int(in, "i", -1); });
    check("with a negative index");
    both([&](Interpreter& in) {
        remove(in, "a");
        create_variable(&in, "a[8]", TYPE_DOUBLE, 1, nullptr);
        create_variable(&in, "t[3]", TYPE_ISTRING, 1, nullptr);
        set_int(in, "i", 2);
    });
    check("after the array was declared again");
    both([&](Interpreter& in) {
        remove(in, "i");
        remove(in, "x");
    });
    check("after the index and a name were removed");
    both([&](Interpreter& in) {
        create_variable(&in, "x", TYPE_DOUBLE, 1, nullptr);
        create_variable(&in, "i", TYPE_DOUBLE, 1, nullptr);
    });
    check("after they came back with other types");
    both([&](Interpreter& in) {
        remove(in, "b");
        create_variable(&in, "b", TYPE_INT, 1, nullptr);
        remove(in, "q");
        create_variable(&in, "q", TYPE_INT, 1, nullptr);
        remove(in, "i");
        create_variable(&in, "i", TYPE_INT, 1, nullptr);
    });
    check("after arrays became single variables");
    both([&](Interpreter& in) { set_int(in, "i", 300); });
    check("with the index beyond a string");
}

// A site serves the text its index part was read from: handed another text
// it selects what that text names.
TEST(SymbolSites, AnIndexPlanServesItsOwnText) {
    QuietInterpreter in;
    ASSERT_TRUE(in.initialize());
    Variable* a = create_variable(&in, "a[5]", TYPE_INT, 1, nullptr);
    Variable* i = create_variable(&in, "i", TYPE_INT, 1, nullptr);
    ASSERT_TRUE(a && i);
    int32_t three = 3;
    std::memcpy(i->data, &three, sizeof three);
    ArgSlot site = {};
    char one[] = "a[1]";
    char other[] = "a[i]";
    for (int pass = 0; pass < 3; ++pass) {
        ASSERT_EQ(resolve_at_site(&in, one, &site, false), a);
        EXPECT_EQ(a->data - a->base, 4) << pass;
        ASSERT_EQ(resolve_at_site(&in, other, &site, false), a);
        EXPECT_EQ(a->data - a->base, 12) << pass;
    }
    // The text it was read from, at another place, is served as well.
    char copy[] = "a[1]";
    ASSERT_EQ(resolve_at_site(&in, copy, &site, false), a);
    EXPECT_EQ(a->data - a->base, 4);
}
