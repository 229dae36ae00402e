// Generators for the built-in functions: every function, called with
// arguments from the edges of what it accepts.
#include "fuzz_functions.h"

#include "fuzz_random.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "core/interpreter.h"
#include "expressions/conversions.h"
#include "values/symbols.h"

namespace {

// Tests built-in functions by pairing these codes with awkward arguments.
// prepare_function_fixtures creates the fz_ variables in an interpreter, and function_lines writes
// lines that mention them; the two are linked only by the names spelled in EDGE_ARGUMENTS, so a
// renamed fixture must change in both places. The fixtures have to exist before the lines run, or
// the names will not refer to them.
const int FUNCTION_CODES[] = {53,  61,  62,  63,  64,  65,  68,  69,  70,  71,  72,  73,  80,
                              81,  82,  84,  85,  87,  95,  96,  97,  98,  99,  100, 101, 102,
                              103, 104, 105, 106, 107, 108, 109, 110, 111, 112, 113, 121, 122,
                              154, 204, 213, 214, 215};

// Pieces of source text, pasted into a line as they stand. Many sit just past a limit: 4294967297
// is 2^32 + 1 and would become 1 if cut to 32 bits, and fz_big + fz_big asks for 131070
// characters.
const char* const EDGE_ARGUMENTS[] = {
    "\"\"", "fz_big", "fz_empty", "fz_block", "fz_block0", "fz_stale", "fz_word", "fz_inside",
    "0", "-1", "1", "2", "255", "256", "65535", "65536", "70000", "4294967295", "4294967297",
    "-2147483648", "2147483648", "9223372036854775807", "-9223372036854775808", "1.5", "-0.5",
    "1.0E308", "fz_nan", "fz_inf", "fz_ninf", "fz_i64", "fz_u64", "fz_ptr", "fz_ptr0", "#fz_ptr",
    "fz_file", "fz_arr[1]", "fz_arr", "SYSTEM_STRING0", "SYSTEM_INT0", "DECIMAL_PREC",
    "fz_big + fz_big", "\"a\" + \"b\"", "-fz_nan", "\"#,###.##&-0.\"", "\"&&&&&&&&&&\"",
    "\"dddd MMMM yyyy gg 'q'' d\"", "\"'unclosed\"", "\"###############################\"",
    "\"\\\"\"", "fz_arr[fz_i64]",
};

using fuzz::Random;
using fuzz::token;

// One argument in eight is itself a call while depth is below 2. Starting from 0, calls nest at
// most two deep, with at most three calls and four plain arguments in one result; starting from 1,
// only a single call is possible.
std::string argument(Random& d, int depth) {
    if (depth < 2 && d.below(8) == 0) {
        int code = FUNCTION_CODES[d.below(sizeof FUNCTION_CODES / sizeof *FUNCTION_CODES)];
        return token(code) + "(" + argument(d, depth + 1) + ", " + argument(d, depth + 1) + ")";
    }
    return EDGE_ARGUMENTS[d.below(sizeof EDGE_ARGUMENTS / sizeof *EDGE_ARGUMENTS)];
}

// Joins 0 to 5 arguments whatever the function takes, so wrong counts are tried too.
std::string arguments(Random& d) {
    uint32_t count = d.below(6);
    std::string s;
    for (uint32_t i = 0; i < count; ++i) s += (i ? ", " : "") + argument(d, 0);
    return s;
}

// Puts the error code back after creating the variable, so a failure here is not mistaken for an
// error of the program under test. The result can be null, and callers that fill the variable
// check it first.
Variable* fixture(Interpreter* in, const char* name, uint8_t type) {
    uint8_t saved = in->error_code;
    Variable* v = create_variable(in, name, type, 1, nullptr);
    in->error_code = saved;
    return v;
}

// Keeps the low 32 bits of the address, the width stored in the MEMORY fixtures.
uint32_t word_of(const void* address) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(address)); }

}  // namespace

void prepare_function_fixtures(Interpreter* in) {
    if (Variable* v = fixture(in, "fz_big[65535]", TYPE_ISTRING)) {
        std::memset(v->base, 'a', 65535);
        // Index 65535 is the 65536th byte, just after the last 'a'.
        v->base[65535] = 0;
    }
    fixture(in, "fz_empty", TYPE_STRING);
    unsigned char* block = block_allocate(&in->blocks, 64);
    if (block) std::memset(block, 'm', 64);  // no zero byte within the block
    if (Variable* v = fixture(in, "fz_block", TYPE_MEMORY)) store_value<uint32_t>(v->data, word_of(block));
    // Points 8 bytes into the block, an address that is not its start. Without the test, a failed
    // allocation would store 8 and not 0.
    if (Variable* v = fixture(in, "fz_inside", TYPE_MEMORY))
        store_value<uint32_t>(v->data, block ? word_of(block + 8) : 0);
    if (Variable* v = fixture(in, "fz_block0", TYPE_MEMORY))
        store_value<uint32_t>(v->data, word_of(block_allocate(&in->blocks, 0)));
    unsigned char* freed = block_allocate(&in->blocks, 32);
    if (Variable* v = fixture(in, "fz_stale", TYPE_MEMORY)) store_value<uint32_t>(v->data, word_of(freed));
    // Freed after its address is stored and after the last block_allocate here, so none of these
    // allocations can receive the same address and make fz_stale valid again.
    block_free(&in->blocks, freed);
    if (Variable* v = fixture(in, "fz_word", TYPE_MEMORY)) store_value<uint32_t>(v->data, 0x1000u);
    if (Variable* v = fixture(in, "fz_nan", TYPE_DOUBLE)) store_value<double>(v->data, std::nan(""));
    if (Variable* v = fixture(in, "fz_inf", TYPE_DOUBLE))
        store_value<double>(v->data, std::numeric_limits<double>::infinity());
    // A FLOAT where fz_inf is a DOUBLE, so infinity arrives in both widths.
    if (Variable* v = fixture(in, "fz_ninf", TYPE_FLOAT))
        store_value<float>(v->data, -std::numeric_limits<float>::infinity());
    if (Variable* v = fixture(in, "fz_i64", TYPE_INT64)) store_value<int64_t>(v->data, INT64_MIN);
    if (Variable* v = fixture(in, "fz_u64", TYPE_UINT64)) store_value<uint64_t>(v->data, UINT64_MAX);
    Variable* big = nullptr;
    {
        uint8_t saved = in->error_code;
        // Must follow the creation of fz_big; the lookup's error code is undone as in fixture.
        big = resolve_name(in, "fz_big", nullptr, false);
        in->error_code = saved;
    }
    if (Variable* v = fixture(in, "fz_ptr", TYPE_POINTER)) v->target = big;
    fixture(in, "fz_ptr0", TYPE_POINTER);
    fixture(in, "fz_file", TYPE_FILE);
    fixture(in, "fz_arr[3]", TYPE_STRING);
}

// The generator is local and seeded here, so no earlier call affects the result.
std::vector<std::string> function_lines(uint64_t seed) {
    Random d(seed);
    std::vector<std::string> lines;
    uint32_t count = 1 + d.below(4);
    for (uint32_t i = 0; i < count; ++i) {
        int code = FUNCTION_CODES[d.below(sizeof FUNCTION_CODES / sizeof *FUNCTION_CODES)];
        switch (d.below(4)) {
        case 0: lines.push_back(token(code) + " " + arguments(d)); break;
        case 1: lines.push_back(token(0) + " " + token(code) + "(" + arguments(d) + ")"); break;
        // Starting at depth 1 allows one nested call at most; the code drawn above goes unused.
        case 2: lines.push_back(token(37) + " " + argument(d, 1)); break;  // the decimals of STR$
        // fz_arr[1] is also among the arguments, so a later line can take this result as its
        // input.
        default: lines.push_back("fz_arr[1] = " + token(code) + "(" + arguments(d) + ")"); break;
        }
    }
    return lines;
}
