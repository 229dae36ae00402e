// The two constant tables of the type codes and the two small queries on
// them.
#include "values/types.h"

#include "core/characters.h"

// Both tables are indexed by TypeCode, so their entries must keep the enum's order; find_type_name
// relies on it to turn a position back into a code.
const char* const type_name_table[TYPE_COUNT] = {
    "STRING", "CHAR",     "INT",     "FLOAT",   "ARRAY_0", "MEMORY",  "FILE",
    "SYSTEM_0", "LABEL_0", "WINDOW", "DIALOG",  "BFILE",   "ISTRING", "WORD",
    "DOUBLE", "USER_0",   "POINTER", "INT64",   "UINT64",  "UINT",
};

// Entry 13, WORD, is 2; the codes with 0, such as LABEL_0, give no usable divisor.
const uint8_t element_size_table[TYPE_COUNT] = {
    1, 1, 4, 4, 0, 4, 4, 0, 0, 0, 0, 4, 1, 2, 8, 4, 4, 8, 8, 4,
};

// POINTER and MEMORY are not numeric despite their 4-byte elements; a code outside the enum also
// gives false.
bool is_numeric_type(int type) {
    switch (type) {
    case TYPE_CHAR:
    case TYPE_INT:
    case TYPE_FLOAT:
    case TYPE_WORD:
    case TYPE_DOUBLE:
    case TYPE_INT64:
    case TYPE_UINT64:
    case TYPE_UINT:
        return true;
    default:
        return false;
    }
}

int find_type_name(const char* name) {
    if (!name) return -1;
    // The matching index is itself the code: "WORD" stops at 13.
    for (int t = 0; t < TYPE_COUNT; ++t)
        if (equals_upper_word(name, type_name_table[t])) return t;
    return -1;
}
