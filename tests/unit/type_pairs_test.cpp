// Every pair of the twenty types through the two ways a named value reaches
// a record of another type: assignment from a name (t = s) and binding the
// argument of a call (CALL f, s with a parameter p : T). In the tables below
// each row is a target type and each column a source type, both in TypeCode
// order; a cell is what the engine does with that pair. A pair that is
// taken must store the value the source holds, one that is refused must
// leave the target as it was. Record copies (r1 = r2) are the third user of
// the same-type copy: every member type, copied or refused, is at the end.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/interpreter.h"
#include "core/statement_codes.h"
#include "expressions/conversions.h"
#include "support/program.h"
#include "values/liveness.h"
#include "values/symbols.h"

namespace {

//                     source:  STR CHR INT FLT ARR MEM FIL SYS LAB WIN DLG BFL IST WRD DBL USR PTR I64 U64 UIN
// y: taken; '.': ErrorCode 11.
const char* const ASSIGNED[TYPE_COUNT] = {
    /* STRING   */ "yy..................",
    /* CHAR     */ "yyyy.........yy....y",
    /* INT      */ ".yyy.........yy....y",
    /* FLOAT    */ ".yyy.........yy....y",
    /* ARRAY_0  */ "....................",
    /* MEMORY   */ ".....y..............",
    /* FILE     */ "......y.............",
    /* SYSTEM_0 */ "....................",
    /* LABEL_0  */ "....................",
    /* WINDOW   */ "....................",
    /* DIALOG   */ "....................",
    /* BFILE    */ "...........y........",
    /* ISTRING  */ "....................",
    /* WORD     */ ".yyy.........yy.....",
    /* DOUBLE   */ ".yyy.........yy..yyy",
    /* USER_0   */ "....................",
    /* POINTER  */ "yyyyyyyyyyyyyyyyyyyy",
    /* INT64    */ ".yyy.........yy..yyy",
    /* UINT64   */ ".yyy.........yy..yyy",
    /* UINT     */ ".yyy.........yy....y",
};

//                     source:  STR CHR INT FLT ARR MEM FIL SYS LAB WIN DLG BFL IST WRD DBL USR PTR I64 U64 UIN
// y: bound; w: ErrorCode 14 (a value the parameter does not take); p: 62 (a
// parameter type that takes nothing); m: 1 (a label is no value). "p : ISTRING"
// has no size, so the declaration reads ISTRING as it reads any name that is
// no type it can create: a record type, and the parameter is a USER_0.
const char* const BOUND[TYPE_COUNT] = {
    /* STRING   */ "ywwwwwwwmwwwwwwwwwww",
    /* CHAR     */ "ppppppppmppppppppppp",
    /* INT      */ "wyyywwwwmwwwwyywwwwy",
    /* FLOAT    */ "wwyywwwwmwwwwyywwwwy",
    /* ARRAY_0  */ "ppppppppmppppppppppp",
    /* MEMORY   */ "wwwwwywwmwwwwwwwwwww",
    /* FILE     */ "wwwwwwywmwwwwwwwwwww",
    /* SYSTEM_0 */ "ppppppppmppppppppppp",
    /* LABEL_0  */ "ppppppppmppppppppppp",
    /* WINDOW   */ "ppppppppmppppppppppp",
    /* DIALOG   */ "ppppppppmppppppppppp",
    /* BFILE    */ "wwwwwwwwmwwywwwwwwww",
    /* ISTRING  */ "wwwwwwwwmwwwwwwywwww",  // declared as a record parameter: see below
    /* WORD     */ "wyyywwwwmwwwwyywwwwy",
    /* DOUBLE   */ "wwyywwwwmwwwwyywwyyy",
    /* USER_0   */ "wwwwwwwwmwwwwwwywwww",
    /* POINTER  */ "yyyyyyyymyyyyyyyyyyy",
    /* INT64    */ "wyyywwwwmwwwwyywwyyy",
    /* UINT64   */ "wyyywwwwmwwwwyywwyyy",
    /* UINT     */ "wyyywwwwmwwwwyywwwwy",
};

uint8_t expected_code(char cell) {
    switch (cell) {
        case 'y': return ERR_NONE;
        case '.': return ERR_CANNOT_ASSIGN;
        case 'w': return ERR_WRONG_TYPE;
        case 'p': return ERR_PARAMETER_TYPE;
        default: return ERR_MALFORMED;
    }
}

bool is_floating(uint8_t t) { return t == TYPE_FLOAT || t == TYPE_DOUBLE; }

// The value every source holds: 65 ('A'), 65.5 in a floating type, so that
// an integer target shows the truncation and a floating one the fraction.
double number_from(uint8_t source, uint8_t target) {
    return is_floating(source) && is_floating(target) ? 65.5 : 65.0;
}

// The number a numeric record (or CHAR, or a STRING's first byte) holds.
double read_number(const unsigned char* d, uint8_t type) {
    switch (type) {
        case TYPE_STRING:
        case TYPE_CHAR: return d[0];
        case TYPE_WORD: return load_value<uint16_t>(d);
        case TYPE_INT: return load_value<int32_t>(d);
        case TYPE_UINT: return load_value<uint32_t>(d);
        case TYPE_FLOAT: return load_value<float>(d);
        case TYPE_DOUBLE: return load_value<double>(d);
        case TYPE_INT64: return static_cast<double>(load_value<int64_t>(d));
        case TYPE_UINT64: return static_cast<double>(load_value<uint64_t>(d));
        default: return static_cast<double>(load_value<int32_t>(d));
    }
}

uint32_t address_word(const void* p) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p)); }

// Bytes of a record's value that the tests compare (a STRING: its first four).
size_t value_bytes(uint8_t type) {
    size_t n = type < TYPE_COUNT ? element_size_table[type] : 0;
    if (type == TYPE_STRING || type == TYPE_ISTRING) return 4;
    return n ? n : 4;
}

// Creates [name] of [type] holding the pattern; a POINTER designates
// [designated]. A label has no storage; an ISTRING record, which a
// declaration never leaves behind, is a sized STRING carrying the code.
Variable* make_source(Interpreter* in, const char* name, uint8_t type, Variable* designated) {
    in->error_code = ERR_NONE;
    std::string text = name;
    uint8_t created = type;
    uint32_t count = 1;
    if (type == TYPE_ISTRING) text += "[10]";
    if (type == TYPE_LABEL_0) count = 0;
    Variable* v = create_variable(in, text.c_str(), created, count, nullptr);
    if (!v) return nullptr;
    v->type = type;
    unsigned char* d = v->data;
    switch (type) {
        case TYPE_LABEL_0:
        case TYPE_USER_0: break;  // no storage; a null instance
        case TYPE_STRING:
        case TYPE_ISTRING: std::strcpy(reinterpret_cast<char*>(d), "A"); break;
        case TYPE_CHAR: d[0] = 65; break;
        case TYPE_WORD: store_value<uint16_t>(d, 65); break;
        case TYPE_FLOAT: store_value<float>(d, 65.5f); break;
        case TYPE_DOUBLE: store_value<double>(d, 65.5); break;
        case TYPE_INT64:
        case TYPE_UINT64: store_value<int64_t>(d, 65); break;
        case TYPE_POINTER:
            store_value<uint32_t>(d, address_word(designated->data));
            designate(v, designated);
            break;
        default: store_value<int32_t>(d, 65); break;
    }
    return v;
}

// What a target or parameter holds after a pair was taken, checked against
// the source [s] (which designates [x] when it is a POINTER).
void expect_taken(const Variable* t, const unsigned char* d, const Variable* s, const Variable* x) {
    uint8_t tt = t->type;
    uint8_t st = s->type;
    if (tt == TYPE_POINTER) {
        const Variable* expected = st == TYPE_POINTER ? x : s;
        const void* address = st == TYPE_POINTER ? x->data : s->data;
        EXPECT_EQ(load_value<uint32_t>(d), address_word(address));
        EXPECT_EQ(t->target, expected);
    } else if (tt == TYPE_STRING && st == TYPE_STRING) {
        EXPECT_STREQ(reinterpret_cast<const char*>(d), "A");
    } else {
        EXPECT_DOUBLE_EQ(read_number(d, tt), number_from(st, tt));
    }
}

std::string pair_name(int target, int source) {
    return std::string(type_name_table[target]) + " from " + type_name_table[source];
}

// Assignment from a name: t = s, run as a program line.
TEST(TypePairs, AssignmentFromAName) {
    for (int target = 0; target < TYPE_COUNT; ++target) {
        for (int source = 0; source < TYPE_COUNT; ++source) {
            SCOPED_TRACE(pair_name(target, source));
            QuietInterpreter in;
            ASSERT_TRUE(in.initialize());
            Variable* x = make_source(&in, "x", TYPE_INT, nullptr);
            Variable* s = make_source(&in, "s", static_cast<uint8_t>(source), x);
            ASSERT_NE(s, nullptr);
            // A POINTER target starts designating another variable.
            Variable* y = make_source(&in, "y", TYPE_INT, nullptr);
            Variable* t = make_source(&in, "t", static_cast<uint8_t>(target), y);
            ASSERT_NE(t, nullptr);
            // The target starts as something the source never holds; a
            // STRING target as a longer text, so that a CHAR shows it
            // writes its byte alone.
            size_t n = value_bytes(t->type);
            // (A USER_0 keeps its null instance, which teardown reads.)
            if (t->data && target != TYPE_USER_0) std::memset(t->data, 0x5A, n);
            if (t->data && target == TYPE_STRING) std::strcpy(reinterpret_cast<char*>(t->data), "xyz");
            unsigned char before[8] = {};
            if (t->data) std::memcpy(before, t->data, n);
            Variable* target_before = t->target;

            std::string line = "t = s";
            in.error_code = ERR_NONE;
            ASSERT_TRUE(decode_statement(&in, in.statement, line.data()));
            in.error_code = ERR_NONE;
            dispatch(&in, in.statement);

            char cell = ASSIGNED[target][source];
            EXPECT_EQ(in.error_code, expected_code(cell));
            if (cell != 'y' || in.error_code) {
                if (t->data) {
                    EXPECT_EQ(std::memcmp(before, t->data, n), 0);
                }
                EXPECT_EQ(t->target, target_before);
                continue;
            }
            expect_taken(t, t->data, s, x);
            if (target == TYPE_STRING && source == TYPE_CHAR) {
                EXPECT_STREQ(reinterpret_cast<const char*>(t->data), "Ayz");
            }
        }
    }
}

// What the body of the called routine saw of its parameter.
struct Seen {
    bool ran;
    Variable record;
    unsigned char bytes[8];
} seen;

constexpr int PROBE_CODE = 232;  // a slot no statement of the language uses

Statement* op_probe(Interpreter* in, Statement* st) {
    in->error_code = ERR_NONE;
    Variable* p = resolve_name(in, "p", nullptr, false);
    seen.ran = p != nullptr;
    if (p) {
        seen.record = *p;
        // Its own storage only: a borrowed one is the caller's, as long as
        // the caller's type has it.
        if (p->data && !p->borrowed) std::memcpy(seen.bytes, p->data, value_bytes(p->type));
    }
    in->error_code = ERR_NONE;
    return st;
}

// Binding: CALL f, s for f declared with one parameter p of the row's type;
// the body's first line looks at p.
TEST(TypePairs, BindingAParameter) {
    for (int target = 0; target < TYPE_COUNT; ++target) {
        for (int source = 0; source < TYPE_COUNT; ++source) {
            SCOPED_TRACE(pair_name(target, source));
            QuietInterpreter in;
            ASSERT_TRUE(in.initialize());
            in.handlers[PROBE_CODE] = op_probe;
            std::string program = "f:\n" + token(PROBE_CODE) + "\n" + token(CODE_RETURN) + "\n" +
                                  token(CODE_DECLARE_ROUTINE) + " f(p : " + type_name_table[target] + ")\n" +
                                  token(CODE_CALL) + " f, s\n";
            in.program = program.data();
            ASSERT_TRUE(in.prepare_lines());
            ASSERT_TRUE(in.scan_labels());
            Variable* x = make_source(&in, "x", TYPE_INT, nullptr);
            Variable* s = make_source(&in, "s", static_cast<uint8_t>(source), x);
            ASSERT_NE(s, nullptr);
            seen = Seen{};
            for (uint32_t line = 3; line <= 4; ++line) {
                in.current_line = line;
                in.error_code = ERR_NONE;
                ASSERT_TRUE(decode_statement(&in, in.statement, in.lines[line]));
                in.error_code = ERR_NONE;
                Statement* done = dispatch(&in, in.statement);
                if (line == 3) {
                    ASSERT_NE(done, nullptr) << int(in.error_code);
                }
            }

            char cell = BOUND[target][source];
            EXPECT_EQ(in.error_code, expected_code(cell));
            EXPECT_EQ(seen.ran, cell == 'y');
            if (cell != 'y' || !seen.ran) continue;
            const Variable& p = seen.record;
            switch (p.type) {
                case TYPE_STRING:
                case TYPE_MEMORY:
                case TYPE_FILE:
                case TYPE_BFILE:
                case TYPE_USER_0:
                    // By reference: the caller's storage itself.
                    EXPECT_EQ(p.data, s->data);
                    break;
                case TYPE_POINTER:
                    EXPECT_EQ(p.data, s->data);
                    EXPECT_EQ(p.target, source == TYPE_POINTER ? x : s);
                    break;
                default:
                    // By value, into storage of the parameter's own.
                    EXPECT_NE(p.data, s->data);
                    expect_taken(&p, seen.bytes, s, x);
                    break;
            }
        }
    }
}

}  // namespace

// Runs [source] on a fresh interpreter and keeps it for inspection.
struct ProgramRun {
    QuietInterpreter in;
    std::string text;
    explicit ProgramRun(const std::string& source) : text(source) {
        EXPECT_TRUE(in.initialize());
        in.program = text.data();
        in.run();
    }
    Variable* find(const char* name) {
        in.error_code = ERR_NONE;
        return resolve_name(&in, name, nullptr, false);
    }
};

const std::string DIM = token(CODE_DECLARE) + " ";
const std::string TYPE = token(CODE_TYPE) + " ";
const std::string ENDTYPE = token(CODE_END_TYPE) + "\n";

// r1 = r2 copies every member that a same-type assignment copies, a nested
// record member by member into the destination's own instance.
TEST(TypePairs, RecordCopyTakesEveryCopyableMember) {
    struct Member {
        const char* name;
        const char* type;
        const char* value;  // assigned to the source's member
    } members[] = {
        {"s", "STRING", "\"hi\""}, {"c", "CHAR", "66"},   {"i", "INT", "-3"},    {"f", "FLOAT", "2.5"},
        {"m", "MEMORY", "5"},      {"fi", "FILE", "6"},   {"b", "BFILE", "7"},   {"w", "WORD", "65535"},
        {"d", "DOUBLE", "0.125"},  {"p", "POINTER", "x"}, {"l", "INT64", "-9"}, {"u", "UINT64", "10"},
        {"n", "UINT", "11"},       {"r", "INNER", ""},
    };
    std::string program = DIM + "x : INT\n" + TYPE + "INNER\n" + DIM + "v : INT\n" + ENDTYPE + TYPE + "R\n";
    for (const Member& m : members) program += DIM + m.name + " : " + m.type + "\n";
    program += ENDTYPE + DIM + "to, from : R\n";
    for (const Member& m : members)
        if (*m.value) program += std::string("from.") + m.name + " = " + m.value + "\n";
    program += "from.r.v = 9\nto = from\n";
    ProgramRun run(program);
    ASSERT_EQ(run.in.error_code, ERR_NONE);
    for (const Member& m : members) {
        SCOPED_TRACE(m.type);
        Variable* to = run.find((std::string("to.") + m.name).c_str());
        Variable* from = run.find((std::string("from.") + m.name).c_str());
        ASSERT_NE(to, nullptr);
        ASSERT_NE(from, nullptr);
        ASSERT_NE(to->data, from->data);
        if (to->type == TYPE_USER_0) continue;  // checked through its member below
        size_t n = value_bytes(to->type);
        EXPECT_EQ(std::memcmp(to->data, from->data, n), 0);
        EXPECT_NE(std::memcmp(to->data, "\0\0\0\0\0\0\0\0", n), 0);  // something was set
        if (to->type == TYPE_POINTER) {
            EXPECT_EQ(to->target, run.find("x"));
        }
    }
    Variable* to_v = run.find("to.r.v");
    Variable* from_v = run.find("from.r.v");
    ASSERT_NE(to_v, nullptr);
    ASSERT_NE(to_v, from_v);
    EXPECT_EQ(load_value<int32_t>(to_v->data), 9);
}

// A member of a type that no assignment copies stops the copy with 11:
// the members before it are copied, those after it are not.
TEST(TypePairs, RecordCopyStopsAtAMemberItCannotCopy) {
    const char* refused[] = {"ARRAY_0", "SYSTEM_0", "WINDOW", "DIALOG"};
    for (const char* type : refused) {
        SCOPED_TRACE(type);
        ProgramRun run(TYPE + "R\n" + DIM + "a : INT\n" + DIM + "z : " + type + "\n" + DIM + "b : INT\n" + ENDTYPE +
                DIM + "to, from : R\nfrom.a = 1\nfrom.b = 2\nto = from\n");
        EXPECT_EQ(run.in.error_code, ERR_CANNOT_ASSIGN);
        Variable* a = run.find("to.a");
        Variable* b = run.find("to.b");
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(load_value<int32_t>(a->data), 1);
        EXPECT_EQ(load_value<int32_t>(b->data), 0);
    }
}
