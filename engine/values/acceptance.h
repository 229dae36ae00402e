// Which number types a numeric record takes from a value of another type:
// the one rule that assignment from a name and parameter binding both read.
#pragma once

#include <cstdint>

#include "values/types.h"

// The two ways a number reaches a record of another type.
enum class Transfer : uint8_t {
    ASSIGN,  // t = s, with s a name
    BIND,    // a parameter given the value of an argument
};

namespace acceptance {

constexpr uint32_t bit(int type) { return 1u << type; }

constexpr uint32_t SMALL = bit(TYPE_CHAR) | bit(TYPE_INT) | bit(TYPE_WORD) | bit(TYPE_UINT);  // 32 bits at most
constexpr uint32_t FLOATING = bit(TYPE_FLOAT) | bit(TYPE_DOUBLE);
constexpr uint32_t WIDE = bit(TYPE_INT64) | bit(TYPE_UINT64);
constexpr uint32_t NO_CHAR = ~bit(TYPE_CHAR);
constexpr uint32_t NO_UINT = ~bit(TYPE_UINT);

struct Sources {
    uint32_t assigned;  // from a name of that type
    uint32_t bound;     // as an argument's value
};

// By target TypeCode; every type that is not a number takes none. The
// columns differ where the language has them differ: a FLOAT or DOUBLE
// parameter refuses a CHAR, which assignment converts; a WORD parameter
// takes a UINT, which a WORD assignment refuses; a CHAR parameter takes
// nothing.
inline constexpr Sources table[TYPE_COUNT] = {
    {0, 0},                                                           // STRING
    {SMALL | FLOATING, 0},                                            // CHAR
    {SMALL | FLOATING, SMALL | FLOATING},                             // INT
    {SMALL | FLOATING, (SMALL & NO_CHAR) | FLOATING},                 // FLOAT
    {0, 0},                                                           // ARRAY_0
    {0, 0},                                                           // MEMORY
    {0, 0},                                                           // FILE
    {0, 0},                                                           // SYSTEM_0
    {0, 0},                                                           // LABEL_0
    {0, 0},                                                           // WINDOW
    {0, 0},                                                           // DIALOG
    {0, 0},                                                           // BFILE
    {0, 0},                                                           // ISTRING
    {(SMALL & NO_UINT) | FLOATING, SMALL | FLOATING},                 // WORD
    {SMALL | FLOATING | WIDE, ((SMALL | FLOATING) & NO_CHAR) | WIDE},  // DOUBLE
    {0, 0},                                                           // USER_0
    {0, 0},                                                           // POINTER
    {SMALL | FLOATING | WIDE, SMALL | FLOATING | WIDE},               // INT64
    {SMALL | FLOATING | WIDE, SMALL | FLOATING | WIDE},               // UINT64
    {SMALL | FLOATING, SMALL | FLOATING},                             // UINT
};

}  // namespace acceptance

// True when a record of type [target] takes a number of type [source] by
// [how]: both numeric (CHAR counts as one) and the pair in the table.
inline bool accepts_number(uint8_t target, uint8_t source, Transfer how) {
    if (target >= TYPE_COUNT || source >= TYPE_COUNT) return false;
    const acceptance::Sources& s = acceptance::table[target];
    return ((how == Transfer::ASSIGN ? s.assigned : s.bound) & acceptance::bit(source)) != 0;
}
