// Declarations of variables and record types: the declaration statement and
// the TYPE ... ENDTYPE block, with the RecordType descriptors they keep.
#pragma once

#include <cstdint>

struct Interpreter;
struct Statement;
struct Variable;

constexpr int RECORD_TYPE_NAME_MAX = 16;  // significant characters of a record type name
constexpr int32_t DEFAULT_PACK = 8;

// One TYPE block, kept in the interpreter's record_types in definition order.
struct RecordType {
    char name[32];
    int32_t first_line;   // first line after the TYPE line
    int32_t last_line;    // last line before ENDTYPE
    int32_t pack;         // member alignment limit for foreign calls
    RecordType* prev;
    RecordType* next;
};

// The first record type whose name equals [name] (cut to 16 characters)
// without regard to case, or null.
RecordType* find_record_type(Interpreter* in, const char* name);

// Gives every element of the USER_0 [instance] its member chain of [type],
// running the type's member declarations into it. False with the ErrorCode
// set when a member line is not a declaration or a creation fails.
bool build_record_members(Interpreter* in, Variable* instance, RecordType* type);

Statement* op_declare(Interpreter* in, Statement* st);     // 21: names : type
Statement* op_type_block(Interpreter* in, Statement* st);  // 74: TYPE name [, pack] ... ENDTYPE
