// The twenty type codes with their name and element-size tables, and the
// Variable record that holds every value a program names.
#pragma once

#include <cstdint>

#include "values/liveness.h"

enum TypeCode : uint8_t {
    TYPE_STRING = 0,
    TYPE_CHAR = 1,
    TYPE_INT = 2,
    TYPE_FLOAT = 3,
    TYPE_ARRAY_0 = 4,
    TYPE_MEMORY = 5,
    TYPE_FILE = 6,
    TYPE_SYSTEM_0 = 7,
    TYPE_LABEL_0 = 8,
    TYPE_WINDOW = 9,
    TYPE_DIALOG = 10,
    TYPE_BFILE = 11,
    TYPE_ISTRING = 12,
    TYPE_WORD = 13,
    TYPE_DOUBLE = 14,
    TYPE_USER_0 = 15,
    TYPE_POINTER = 16,
    TYPE_INT64 = 17,
    TYPE_UINT64 = 18,
    TYPE_UINT = 19,
};

constexpr int TYPE_COUNT = 20;

constexpr int MAX_DIMENSIONS = 3;             // of an array
constexpr int32_t STRING_DEFAULT_SIZE = 255;  // capacity of a STRING declared without one

// Beside the type codes: a routine or statement that produces no result.
constexpr int32_t NO_RESULT = 99;

// Indexed by TypeCode.
extern const char* const type_name_table[TYPE_COUNT];
extern const uint8_t element_size_table[TYPE_COUNT];
// No table of print formats: the printed form of each type is
// print_value_text's (statements/console.h), one text on both hosts, and
// text-file reads parse by type (statements/files.cpp).

// True for CHAR, INT, FLOAT, WORD, DOUBLE, INT64, UINT64 and UINT.
bool is_numeric_type(int type);

// The TypeCode whose name equals [name] without regard to case, or -1.
int find_type_name(const char* name);

// The loop of a FOR statement, kept on its counter: NEXT finds it there by
// the counter's name.
struct LoopState {
    int32_t line;   // index of the FOR line
    int32_t limit;
    int32_t step;   // 0: no loop runs on this counter
};

// One named thing: variable, array, string, record instance or member,
// label, subroutine, foreign routine or parameter. Records are created only
// by create_variable and found only by resolve_name. A record owns its
// storage unless [builtin] or [borrowed] is set.
struct Variable {
    char name[32];          // at most 30 characters kept
    Variable* prev;         // previous record of its chain
    Variable* next;         // next record of its chain
    Variable* params;       // LABEL_0: head of the parameter list
    Variable* target;       // POINTER: the variable it designates
    uint8_t type;           // TypeCode
    // Words by role: each means something only for its kind of record.
    int32_t view;           // STRING: capacity of the current view, from data
    int32_t stride;         // STRING: bytes per string of an array; 1: one string (of characters)
    int32_t line;           // LABEL_0: index of its line
    int32_t param_count;    // foreign routine: parameters declared; 0: any number
    int32_t result_type;    // foreign routine: TypeCode of its result, or NO_RESULT
    int32_t pack;           // USER_0: packing of its record type
    int32_t recorded_size;  // MEMORY: bytes of the block recorded at allocation
    LoopState loop;         // a FOR counter (INT or UINT): its loop; step 0: none
    uint32_t count;         // storage units allocated; 0 = no storage
    unsigned char* data;    // the current value (the selected element when indexed)
    unsigned char* base;    // indexed: start of the storage
    uint32_t builtin;       // embedded in the interpreter: never released
    uint32_t no_release;    // parameter lists and per-call copies: see release_variables
    uint32_t foreign;       // LABEL_0: a declared foreign routine
    uint32_t read_only;     // a constant
    uint32_t indexed;       // base and dims describe the storage
    uint32_t borrowed;      // data, base and dims belong to another variable
    uint32_t call_copy;     // a call's parameter copy or its head: the record is its parameter frame's (values/scopes.h)
    uint32_t cdecl_call;    // foreign routine: the caller removes the arguments
    char library_file[80];  // foreign routine: the library file name
    int32_t dims[MAX_DIMENSIONS];  // sizes of up to three dimensions; 0 = absent
    RecordId id;         // its identity among the live records (values/liveness.h)
    RecordId target_id;  // POINTER: the identity of [target] when it was designated
    RecordId lender_id;  // borrowed: the identity of the record that owns the storage
};

// Copies the role words of [from] into [to]: a parameter bound to a record,
// or a copy made of a template, has its roles.
inline void copy_roles(Variable* to, const Variable* from) {
    to->view = from->view;
    to->stride = from->stride;
    to->line = from->line;
    to->param_count = from->param_count;
    to->result_type = from->result_type;
    to->pack = from->pack;
    to->recorded_size = from->recorded_size;
    to->loop = from->loop;
}
