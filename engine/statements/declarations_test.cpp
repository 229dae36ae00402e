/*
 * Runs small programs through the interpreter and checks what declarations and TYPE blocks leave
 * behind: the variables that exist, their types and storage, and the error code and line when a
 * run stops. Each program is built as text and handed to a ProgramRun, which runs it at once on an
 * interpreter of its own. The tests read the run's outcome before they look names up, because a
 * lookup resets the error code that the run left.
 */
#include "statements/declarations.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>
#include <string>

#include "core/interpreter.h"
#include "support/program.h"
#include "values/symbols.h"

namespace {

// Keywords are spelled through token() rather than as words; 21 and 74 are the numbers noted
// beside op_declare and op_type_block in the header.
const std::string DIM = token(21);
const std::string TYPE = token(74);
const std::string ENDTYPE = token(75);
const std::string PRINT = token(0);

// Runs one program on a fresh interpreter and keeps it for inspection.
struct ProgramRun {
    std::unique_ptr<QuietInterpreter> in = std::make_unique<QuietInterpreter>();
    std::string text;
    bool ok = false;

    explicit ProgramRun(const std::string& source) : text(source) {
        EXPECT_TRUE(in->initialize());
        // The interpreter is given a pointer into the member text, not into the constructor's
        // argument, which is often a temporary that ends with the statement creating the
        // ProgramRun.
        in->program = text.data();
        ok = in->run();
    }
    // Gives the run's own error only until the first find(), which overwrites it.
    uint8_t error() const { return in->error_code; }
    // 1-based source line shown in the error box.
    int failed_line() const { return in->current_source_line() + 1; }
    // Resolves a whole path, such as pts[3].x, from the top level. Null means the lookup failed
    // and left its reason in error_code.
    Variable* find(const char* name) {
        // Without this reset, an error left by the run could pass for the result of the lookup, as
        // in the rows that expect an error and still find names.
        in->error_code = ERR_NONE;
        return resolve_name(in.get(), name, nullptr, false);
    }
    // For names that must not resolve: it reports a failed expectation if the name is found, and
    // returns the code the lookup set.
    uint8_t find_error(const char* name) {
        EXPECT_EQ(find(name), nullptr) << name;
        return in->error_code;
    }
};

// Takes up three source lines, which matters when a test counts lines after it.
std::string point_type() { return TYPE + " POINT\n" + DIM + " x, y : INT\n" + ENDTYPE + "\n"; }

TEST(Declare, BuiltInTypes) {
    struct Case {
        std::string args;
        uint8_t error;
        const char* names;  // blank-separated names that must exist afterwards
        // Compared only for the listed names, so rows with no names leave it 0.
        uint8_t type;
    } cases[] = {
        {" a, b, c : INT", ERR_NONE, "a b c", TYPE_INT},
        {" a : int", ERR_NONE, "a", TYPE_INT},
        {"  \ta\t,   b :   Double  ", ERR_NONE, "a b", TYPE_DOUBLE},
        {" w[4], v : word", ERR_NONE, "w v", TYPE_WORD},
        {" n : " + token(107), ERR_NONE, "n", TYPE_INT},
        {" s[20] : ISTRING", ERR_NONE, "s", TYPE_STRING},
        {" s : ISTRING", ERR_ISTRING_WITHOUT_SIZE, "", 0},
        {" a, b : FOO", ERR_UNKNOWN_TYPE, "", 0},
        {" a, b", ERR_MALFORMED, "", 0},
        {" a : ", ERR_MALFORMED, "", 0},
        {"", ERR_MALFORMED, "", 0},
        {" a[0] : INT", ERR_ZERO_DIMENSION, "", 0},
        // A name that cannot be created does not keep the others from it.
        {" a, a, b : INT", ERR_DUPLICATE_NAME, "a b", TYPE_INT},
        {" SYSTEM_INT0, fresh : INT", ERR_DUPLICATE_NAME, "fresh", TYPE_INT},
    };
    for (const Case& c : cases) {
        ProgramRun r(DIM + c.args + "\n");
        // Read before the lookups below, since find() clears the code.
        EXPECT_EQ(r.error(), c.error) << c.args;
        std::string names = c.names;
        size_t at = 0;
        // Cuts the list at blanks: for "a b" it takes [0,1), moves to 2, takes [2,3) and stops at
        // 4. An empty list gives no round, so such a row checks the error code alone.
        while (at < names.size()) {
            size_t end = names.find(' ', at);
            if (end == std::string::npos) end = names.size();
            std::string name = names.substr(at, end - at);
            Variable* v = r.find(name.c_str());
            ASSERT_NE(v, nullptr) << c.args << ": " << name;
            EXPECT_EQ(v->type, c.type) << c.args << ": " << name;
            at = end + 1;
        }
    }
    ProgramRun sized(DIM + " s[20] : ISTRING\n");
    // The view is one more than the size in brackets: 20 gives 21.
    EXPECT_EQ(sized.find("s")->view, 21);
}

TEST(Declare, RecordInstancesGetTheirOwnMembers) {
    // The type is named once as POINT and once as point, so the run also depends on type names
    // matching without regard to case.
    ProgramRun r(point_type() + DIM + " p : POINT\n" + DIM + " pts[5] : point\n" + DIM + " x : DOUBLE\n");
    ASSERT_TRUE(r.ok) << int(r.error());
    Variable* p = r.find("p");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->type, TYPE_USER_0);
    EXPECT_EQ(p->pack, DEFAULT_PACK);
    // Data addresses serve as identity here: two members with the same address would share one
    // value.
    unsigned char* px = r.find("p.x")->data;
    unsigned char* py = r.find("p.y")->data;
    EXPECT_NE(px, py);
    EXPECT_EQ(r.find("P.X")->data, px);
    EXPECT_EQ(r.find("p.x")->type, TYPE_INT);

    // Every instance of the array has members of its own.
    std::set<unsigned char*> seen = {px, py};
    for (int i = 0; i < 5; ++i) {
        for (const char* member : {"x", "y"}) {
            std::string text = "pts[" + std::to_string(i) + "]." + member;
            Variable* m = r.find(text.c_str());
            ASSERT_NE(m, nullptr) << text;
            // insert() reports false for an address already in the set. Starting from the two of
            // p, the five elements add ten more, and all twelve must differ.
            EXPECT_TRUE(seen.insert(m->data).second) << text;
        }
    }
    *reinterpret_cast<int32_t*>(r.find("pts[3].x")->data) = 33;
    // A fresh lookup must reach the storage just written, while the neighbouring element still
    // holds its initial 0.
    EXPECT_EQ(*reinterpret_cast<int32_t*>(r.find("pts[3].x")->data), 33);
    EXPECT_EQ(*reinterpret_cast<int32_t*>(r.find("pts[2].x")->data), 0);
    // Five elements have the indexes 0 to 4, so 5 is the first one outside.
    EXPECT_EQ(r.find_error("pts[5].x"), ERR_INDEX_RANGE);
    EXPECT_EQ(r.find_error("p.z"), ERR_UNKNOWN_NAME);
    // The member lines ran only for instances: the top-level x is the
    // DOUBLE declared after the block, and y exists nowhere at top level.
    EXPECT_EQ(r.find("x")->type, TYPE_DOUBLE);
    EXPECT_EQ(r.find_error("y"), ERR_UNKNOWN_NAME);
    // A dot after a member that is no record ends the lookup there.
    EXPECT_EQ(r.find("p.x.q")->data, px);
}

TEST(Declare, NestedRecordsInMultiDimensionalArrays) {
    // LINE holds two POINT members, so creating one LINE has to build members inside members, and
    // grid does that for 3 * 4 = 12 elements.
    ProgramRun r(point_type() + TYPE + " LINE\n" + DIM + " a, b : POINT\n" + DIM +
          " label[3] : STRING\n" + ENDTYPE + "\n" + DIM + " l : LINE\n" + DIM +
          " grid[3,4] : LINE\n");
    ASSERT_TRUE(r.ok) << int(r.error()) << " at " << r.failed_line();
    Variable* by = r.find("l.b.y");
    ASSERT_NE(by, nullptr);
    EXPECT_EQ(by->type, TYPE_INT);
    // Both members come from the same type, yet each has its own y.
    EXPECT_NE(by->data, r.find("l.a.y")->data);
    EXPECT_EQ(r.find("l.label[2]")->type, TYPE_STRING);
    // If two index pairs such as [0,1] and [1,0] led to one element, its address would come up
    // twice and the insert below would fail.
    std::set<unsigned char*> seen;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 4; ++j) {
            std::string text = "grid[" + std::to_string(i) + "," + std::to_string(j) + "].b.x";
            Variable* m = r.find(text.c_str());
            ASSERT_NE(m, nullptr) << text;
            EXPECT_TRUE(seen.insert(m->data).second) << text;
        }
    // Teardown releases the member lists of all twelve elements and their
    // nested members; the sanitizer build checks that nothing is left.
}

TEST(Declare, RecordTypeNamesAreSignificantToSixteenCharacters) {
    ProgramRun r(TYPE + " Abcdefghijklmnopqr\n" + DIM + " v : INT\n" + ENDTYPE + "\n" + DIM +
          " one : ABCDEFGHIJKLMNOPzz\n");
    ASSERT_TRUE(r.ok) << int(r.error());
    // The name has 18 characters in the source; the first 16 are kept, in the case they were
    // written in.
    EXPECT_STREQ(r.in->record_types->name, "Abcdefghijklmnop");
    EXPECT_NE(r.find("one.v"), nullptr);
    // Here the reference has 15 characters against a stored 16. Cutting long names must not turn
    // into matching by prefix.
    ProgramRun shorter(TYPE + " Abcdefghijklmnop\n" + DIM + " v : INT\n" + ENDTYPE + "\n" + DIM +
                " one : ABCDEFGHIJKLMNO\n");
    EXPECT_EQ(shorter.error(), ERR_UNKNOWN_TYPE);
}

TEST(Declare, TypePackIsGivenOrEight) {
    // The third block reuses the name PACKED with another pack and has no member lines, which is
    // accepted as long as nothing else is wrong.
    ProgramRun r(TYPE + " PACKED, 1\n" + DIM + " c : CHAR\n" + ENDTYPE + "\n" + TYPE +
                 " WIDE\n" + DIM + " d : DOUBLE\n" + ENDTYPE + "\n" + TYPE + " PACKED, 4\n" +
                 ENDTYPE + "\n" + DIM + " p : packed\n" + DIM + " w : WIDE\n");
    ASSERT_TRUE(r.ok) << int(r.error());
    // The first block of that name is the one found, hence 1 and not 4.
    EXPECT_EQ(find_record_type(r.in.get(), "PACKED")->pack, 1);
    EXPECT_EQ(find_record_type(r.in.get(), "wide")->pack, DEFAULT_PACK);
    // A second type of the same name is kept but never found.
    EXPECT_EQ(r.in->record_types->next->next->pack, 4);
    // An instance takes over the pack of the type it was declared with.
    EXPECT_EQ(r.find("p")->pack, 1);
    EXPECT_EQ(r.find("w")->pack, DEFAULT_PACK);
    // A pack that cannot be fetched as INT stops the run after the block
    // has been recorded.
    ProgramRun bad(TYPE + " T, 1.5\n" + DIM + " c : CHAR\n" + ENDTYPE + "\n");
    EXPECT_EQ(bad.error(), ERR_INTEGER_REQUIRED);
    ASSERT_NE(find_record_type(bad.in.get(), "T"), nullptr);
    // The value 1.5 never replaced the default.
    EXPECT_EQ(find_record_type(bad.in.get(), "T")->pack, DEFAULT_PACK);
}

// The rows fall into two groups. A fault in the block's own form stops the run at the TYPE line. A
// fault in a member line shows only when an instance is built, because the block itself runs none
// of them, and it is then reported at the declaration making the instance.
TEST(Declare, TypeBlockErrors) {
    struct Case {
        const char* what;
        std::string program;
        uint8_t error;
        int line;  // as the error box shows it
    } cases[] = {
        {"no ENDTYPE", DIM + " a : INT\n" + TYPE + " T\n" + DIM + " v : INT\n", ERR_TYPE_WITHOUT_END,
         2},
        {"TYPE inside TYPE", TYPE + " T\n" + TYPE + " U\n" + ENDTYPE + "\n" + ENDTYPE + "\n",
         ERR_TYPE_WITHOUT_END, 1},
        {"plain word type inside", TYPE + " T\ntype = 3\n" + ENDTYPE + "\n", ERR_TYPE_WITHOUT_END, 1},
        {"no name", TYPE + "\n" + ENDTYPE + "\n", ERR_MALFORMED, 1},
        {"three arguments", TYPE + " T, 1, 2\n" + ENDTYPE + "\n", ERR_MALFORMED, 1},
        {"body line not a declaration",
         TYPE + " T\n" + PRINT + " 1\n" + ENDTYPE + "\n" + DIM + " v : T\n", ERR_MALFORMED, 4},
        {"body assignment", TYPE + " T\nq = 1\n" + ENDTYPE + "\n" + DIM + " v : T\n", ERR_MALFORMED,
         4},
        {"body declaration without type", TYPE + " T\n" + DIM + " q\n" + ENDTYPE + "\n" + DIM +
         " v : T\n", ERR_MALFORMED, 4},
        {"duplicate member", TYPE + " T\n" + DIM + " q, Q : INT\n" + ENDTYPE + "\n" + DIM +
         " v : T\n", ERR_DUPLICATE_NAME, 4},
        {"member of unknown type", TYPE + " T\n" + DIM + " q : NOPE\n" + ENDTYPE + "\n" + DIM +
         " v : T\n", ERR_UNKNOWN_TYPE, 4},
        {"type containing itself", TYPE + " T\n" + DIM + " again : T\n" + ENDTYPE + "\n" + DIM +
         " v : T\n", ERR_MALFORMED, 4},
        {"types containing each other", TYPE + " A\n" + DIM + " b : B\n" + ENDTYPE + "\n" + TYPE +
         " B\n" + DIM + " a : A\n" + ENDTYPE + "\n" + DIM + " v : A\n", ERR_MALFORMED, 7},
    };
    for (const Case& c : cases) {
        ProgramRun r(c.program);
        EXPECT_FALSE(r.ok) << c.what;
        EXPECT_EQ(r.error(), c.error) << c.what;
        EXPECT_EQ(r.failed_line(), c.line) << c.what;
    }
}

TEST(Declare, ExecutionContinuesAfterEndType) {
    // Lower-case ENDTYPE written as a word closes the block as well; the
    // declaration after it runs once, at top level.
    ProgramRun r(TYPE + " T\n" + DIM + " inner : INT\nendtype\n" + DIM + " after : INT\n" + DIM +
          " v, w : T\n");
    ASSERT_TRUE(r.ok) << int(r.error());
    EXPECT_NE(r.find("after"), nullptr);
    // The member line ran only for v and w, so it left no variable at top level.
    EXPECT_EQ(r.find_error("inner"), ERR_UNKNOWN_NAME);
    EXPECT_NE(r.find("v.inner"), nullptr);
    // Names sharing one declaration still get separate member storage.
    EXPECT_NE(r.find("v.inner")->data, r.find("w.inner")->data);
    RecordType* t = find_record_type(r.in.get(), "t");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->first_line, 1);
    EXPECT_EQ(t->last_line, 1);
    EXPECT_EQ(t->pack, DEFAULT_PACK);
}

}  // namespace
