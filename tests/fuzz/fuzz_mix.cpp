// Mixed programs for the robustness harness: the lifetime statements (CONST,
// NEW, DELETE, FREE) on the variables that hold streams and blocks, records
// of them, pointers into them and the built-in functions that read them.
#include "fuzz_mix.h"

#include <strings.h>

#include <cstring>

#include "core/statement_codes.h"
#include "fuzz_random.h"

namespace {

using fuzz::Random;
using fuzz::token;

template <typename T, size_t N>
const T& pick(Random& r, const T (&items)[N]) {
    return items[r.below(N)];
}

// Every kind of place a stream, a block or a string can live: plain
// variables, members of records and of arrays of records, parameters, and
// what a pointer designates, whole, indexed or as a record. Each pointer
// mostly designates one kind (pf files, pm blocks, pr records, ps strings),
// so that most lines get past their arguments.
const char* const FILES[] = {"f", "f2", "r.h", "rs[1].h", "#pf", "#pf[1]", "#pr.h", "#pr[1].h",
                             "SYSTEM_STDOUT0"};
const char* const BFILES[] = {"g", "r.b", "rs[0].b", "#pr.b", "#pr[2].b", "#pf"};
const char* const BLOCKS[] = {"m", "m2", "r.m", "rs[2].m", "#pm", "#pm[1]", "#pr.m", "#pr[1].m",
                              "fz_block", "fz_stale"};
const char* const STRINGS[] = {"s", "r.s", "rs[2].s", "#ps", "#ps[1]", "#pr.s", "#pr[1].s", "fz_big"};
const char* const NUMBERS[] = {"0", "1", "2", "3", "-1", "12", "40", "255", "65536", "2147483647", "n",
                               "r.n", "#pr.n", "#pr[1].n", "k"};
const char* const POINTERS[] = {"pf", "pm", "pr", "ps", "r.p", "#pr.p", "SYSTEM_POINTER0"};
// Whole variables of every kind, for removal, constants and sizes.
const char* const WHOLES[] = {"f", "f2", "g", "m", "m2", "r", "rs", "rs[1]", "s", "n", "pf", "pm",
                              "pr", "ps", "#pf", "#pm", "#pr", "#ps", "#pr[1]", "r.h", "r.m", "r.p",
                              "#pr.m", "take", "give"};
// The parameters, used only inside the subroutines.
const char* const PARAMETERS[] = {"x", "y", "z", "w", "#z", "#z.m", "#z[1].h"};
bool in_subroutine = false;
// What each pointer is made to designate.
const char* const FILE_TARGETS[] = {"f", "r.h", "rs[1].h", "#pr.h", "NEW(FILE, 2)", "NEW(FILE, 1)"};
const char* const BLOCK_TARGETS[] = {"m", "r.m", "rs[2].m", "#pr.m", "NEW(MEMORY, 2)", "NEW(MEMORY, 1)"};
const char* const RECORD_TARGETS[] = {"r", "rs", "rs[1]", "#pr[1]", "NEW(HOLD, 3)", "NEW(HOLD, 1)",
                                      "NEW(HOLD, 1)", "NEW(OUTER, 1)"};
const char* const STRING_TARGETS[] = {"s", "r.s", "#pr.s", "NEW(STRING, 2)", "NEW(STRING, 1)", "fz_big"};
const char* const NEW_TYPES[] = {"FILE", "BFILE", "MEMORY", "HOLD", "OUTER", "STRING", "POINTER",
                                 "NOTYPE", "LABEL_0"};
// A large count only for the flat types: 65536 records of records are a
// million variables, seconds of work for one statement under the sanitizers.
const char* const COUNTS[] = {"1", "1", "2", "3", "0", "-1", "n", "30", "65536"};
const char* const RESOURCES[] = {"\"R1\", 10", "\"r1\", \"RT_RCDATA\"", "\"EMPTY\", 10", "\"#7\", \"SOUNDS\"",
                                 "7, \"sounds\"", "\"none\", 10", "s, n"};
const char* const OPEN_NAMES[] = {"\"a.txt\"", "\"b.bin\"", "\"c.dat\"", "s", "#ps"};
const char* const MODES[] = {"\"W\"", "\"W\"", "\"R\"", "\"A\"", "\"x\""};
const char* const REMOVED_AGAIN[][2] = {{"f", "f : FILE"},  {"m", "m : MEMORY"},  {"r", "r : HOLD"},
                                        {"s", "s : STRING"}, {"pf", "pf : POINTER"}, {"g", "g : BFILE"},
                                        {"rs", "rs[3] : HOLD"}, {"#pr", "pr : HOLD"}};

// Mostly a place of the kind asked for, sometimes any whole variable.
template <size_t N>
std::string place(Random& r, const char* const (&kind)[N]) {
    if (in_subroutine && r.below(3) == 0) return PARAMETERS[r.below(sizeof PARAMETERS / sizeof *PARAMETERS)];
    return r.below(8) ? kind[r.below(N)] : WHOLES[r.below(sizeof WHOLES / sizeof *WHOLES)];
}

std::string with_new(std::string text) {
    size_t at = text.find("NEW(");
    if (at != std::string::npos) text.replace(at, 3, token(CODE_NEW));
    return text;
}

// A built-in function reading a place of the kind it takes, sometimes of
// another kind.
std::string reader_call(Random& r) {
    switch (r.below(13)) {
    case 0:
    case 1: return token(CODE_SIZE_OF) + "(" + place(r, WHOLES) + ")";
    case 2: return token(CODE_POINTER_TARGET_TYPE) + "(" + place(r, POINTERS) + ")";
    case 3: return token(CODE_IS_INDEXED) + "(" + place(r, WHOLES) + ")";
    case 4: return token(CODE_FILE_EOF) + "(" + place(r, FILES) + ")";
    case 5: return token(CODE_FILE_POSITION) + "(" + place(r, BFILES) + ")";
    case 6: return token(CODE_SIZE_OF) + "(" + place(r, BLOCKS) + ")";
    case 7: return token(CODE_CHAR_CODE) + "(" + place(r, STRINGS) + ")";
    case 8: return token(CODE_VAL) + "(" + place(r, STRINGS) + ")";
    case 9: return token(CODE_FIND) + "(" + place(r, STRINGS) + ", \"o\")";
    default: return token(CODE_SIZE_OF) + "(" + place(r, STRINGS) + ")";
    }
}

std::string text_reader_call(Random& r) {
    switch (r.below(5)) {
    case 0: return token(CODE_MID) + "(" + place(r, STRINGS) + ", " + (r.below(4) ? "2" : place(r, NUMBERS)) + ", 3)";
    case 1: return token(CODE_LEFT) + "(" + place(r, STRINGS) + ", " + place(r, NUMBERS) + ")";
    case 2: return token(CODE_UPPER) + "(" + place(r, STRINGS) + ")";
    case 3: return token(CODE_STR) + "(" + reader_call(r) + ")";
    default: return token(CODE_FORMAT) + "(\"##.#\", " + reader_call(r) + ")";
    }
}

std::string pointer_assignment(Random& r) {
    switch (r.below(5)) {
    case 0: return "pf = " + with_new(pick(r, FILE_TARGETS));
    case 1: return "pm = " + with_new(pick(r, BLOCK_TARGETS));
    case 2: return "pr = " + with_new(pick(r, RECORD_TARGETS));
    case 3: return "ps = " + with_new(pick(r, STRING_TARGETS));
    default: return place(r, POINTERS) + " = " + place(r, POINTERS);
    }
}

std::string removal(Random& r) {
    std::string line = token(CODE_FREE) + " " + place(r, WHOLES);
    if (r.below(3) == 0) line += ", " + place(r, WHOLES);
    return line;
}

// One statement of the mix, or two on lines of their own. The subroutines
// call neither subroutine: a recursion 2048 calls deep, each making records
// or loading blocks, takes more address space than the sanitizers give back,
// and the cases after it would find no room for their stack.
std::string mixed_line(Random& r) {
    uint32_t kind = r.below(32);
    if (in_subroutine && kind >= 24 && kind <= 26) kind = 21;
    switch (kind) {
    case 0:
    case 1:
        return token(CODE_FILE_OPEN) + " " + (r.below(3) ? place(r, FILES) : place(r, BFILES)) + ", " + pick(r, OPEN_NAMES) +
               ", " + pick(r, MODES);
    case 2: return token(CODE_FILE_CLOSE) + " " + (r.below(3) ? place(r, FILES) : place(r, BFILES));
    case 3:
        return token(CODE_FILE_WRITE) + " " + place(r, FILES) + ", " + place(r, STRINGS) + ", " + reader_call(r);
    case 4: return token(CODE_FILE_READ) + " " + place(r, FILES) + ", " + (r.below(2) ? place(r, STRINGS) : place(r, NUMBERS));
    case 5:
        return token(r.below(2) ? CODE_FILE_PUT_RECORD : CODE_FILE_GET_RECORD) + " " + place(r, BFILES) + ", " +
               place(r, NUMBERS) + ", " + place(r, WHOLES);
    case 6:
    case 7:
        return token(CODE_MEM_ALLOC) + " " + place(r, BLOCKS) + ", " + place(r, NUMBERS) + ", " + place(r, NUMBERS);
    case 8: return token(CODE_MEM_FREE) + " " + place(r, BLOCKS);
    case 9:
        return token(r.below(2) ? CODE_MEM_PUT : CODE_MEM_GET) + " " + place(r, BLOCKS) + ", " +
               place(r, NUMBERS) + ", " + place(r, WHOLES) + (r.below(2) ? ", " + place(r, NUMBERS) : "");
    case 10:
    case 11:
    case 12: return pointer_assignment(r);
    case 13: {
        std::string type = pick(r, NEW_TYPES);
        std::string count = pick(r, COUNTS);
        if (type == "HOLD" || type == "OUTER") {
            if (count == "65536") count = "30";
            if (count == "n") count = "k";  // n may hold a size
        }
        std::string line = token(CODE_NEW) + " " + type + ", " + count;
        return line + "\n" + place(r, POINTERS) + " = SYSTEM_POINTER0";
    }
    case 14: return token(CODE_DELETE) + " " + place(r, POINTERS);
    case 15:
    case 16: return removal(r);
    case 17: {
        // Removed and declared again: the name lives on with a new record.
        const auto& again = REMOVED_AGAIN[r.below(sizeof REMOVED_AGAIN / sizeof *REMOVED_AGAIN)];
        return token(CODE_FREE) + " " + again[0] + "\n" + token(CODE_DECLARE) + " " + again[1];
    }
    case 18: {
        const char* const CONSTANTS[] = {"s = \"c\"", "n = 4", "r.s = s", "m2 = m", "f2 = f", "pf = f",
                                         "r.m = m", "#pr.s = \"k\"", "rs[1] = r"};
        return token(CODE_CONST) + " " + pick(r, CONSTANTS);
    }
    case 19:
    case 20:
        return "n = " + token(CODE_LOAD_RESOURCE) + "(" + pick(r, RESOURCES) + ", " +
               (r.below(3) ? place(r, BLOCKS) : place(r, STRINGS)) + ")";
    case 21: return token(CODE_PRINT) + " " + reader_call(r) + ", " + text_reader_call(r);
    case 22: return "n = " + reader_call(r) + " + " + reader_call(r);
    case 23: return place(r, STRINGS) + " = " + text_reader_call(r);
    case 24: return "take " + place(r, FILES) + ", " + place(r, BLOCKS) + ", " + place(r, POINTERS);
    case 25: return "n = give(" + place(r, NUMBERS) + ") + " + reader_call(r);
    case 26: return "give " + place(r, NUMBERS);
    case 27: return place(r, BLOCKS) + " = " + place(r, BLOCKS);
    case 28: return place(r, FILES) + " = " + place(r, FILES);
    case 29: return r.below(4) ? "rs[1] = r" : place(r, WHOLES) + " = " + place(r, WHOLES);
    case 30:
        return token(CODE_OVERWRITE) + " " + place(r, STRINGS) + ", 1, 2, " + place(r, STRINGS);
    default: return token(CODE_FILE_POSITION) + " " + place(r, BFILES) + ", " + place(r, NUMBERS);
    }
}

void push_mixed(Random& r, std::vector<std::string>* lines) {
    std::string text = mixed_line(r);
    size_t cut = text.find('\n');
    lines->push_back(text.substr(0, cut));
    if (cut != std::string::npos) lines->push_back(text.substr(cut + 1));
}

void add_mixed_lines(Random& r, std::vector<std::string>* lines, uint32_t count) {
    for (uint32_t i = 0; i < count; ++i) {
        if (r.below(10) == 0) {
            // A loop, so that a removal or a NEW runs more than once.
            lines->push_back(token(CODE_FOR) + " k, 1, " + std::to_string(2 + r.below(3)));
            push_mixed(r, lines);
            push_mixed(r, lines);
            lines->push_back(token(CODE_NEXT) + " k");
        } else {
            push_mixed(r, lines);
        }
    }
}

}  // namespace

std::vector<std::string> fuzz_mix_program(uint64_t seed) {
    Random r(seed);
    const std::string dim = token(CODE_DECLARE) + " ";
    std::vector<std::string> lines = {
        token(CODE_TYPE) + " HOLD",
        dim + "h : FILE",
        dim + "b : BFILE",
        dim + "m : MEMORY",
        dim + "p : POINTER",
        dim + "s : STRING",
        dim + "n : INT",
        token(CODE_END_TYPE),
        token(CODE_TYPE) + " OUTER",
        dim + "in[2] : HOLD",
        dim + "m : MEMORY",
        token(CODE_END_TYPE),
        dim + "f, f2 : FILE",
        dim + "g : BFILE",
        dim + "m, m2 : MEMORY",
        dim + "r, rs[3] : HOLD",
        dim + "pf, pm, pr, ps : POINTER",
        dim + "s : STRING",
        dim + "n, k : INT",
        token(CODE_DECLARE_ROUTINE) + " take(x : FILE, y : MEMORY, z : POINTER)",
        token(CODE_DECLARE_ROUTINE) + " give(w : INT)",
    };
    // Usually a start that gives every kind of place something to hold.
    if (r.below(4) != 0) {
        const std::string open = token(CODE_FILE_OPEN) + " ";
        const std::string alloc = token(CODE_MEM_ALLOC) + " ";
        for (const std::string& line :
             {open + "f, \"a.txt\", \"W\"", open + "r.h, \"b.bin\", \"W\"", open + "g, \"c.dat\", \"W\"",
              alloc + "m, 4, 10", alloc + "r.m, 2, 8", std::string("m2 = m"), std::string("f2 = f"),
              std::string("pr = ") + token(CODE_NEW) + "(HOLD, 1)", std::string("pf = f"), std::string("pm = m"),
              std::string("ps = s"), std::string("s = \"hello\"")})
            lines.push_back(line);
    }
    add_mixed_lines(r, &lines, 4 + r.below(40));
    lines.push_back(token(CODE_END));
    in_subroutine = true;
    lines.push_back(token(CODE_SUB) + " take");
    add_mixed_lines(r, &lines, 1 + r.below(5));
    lines.push_back(token(CODE_RETURN));
    lines.push_back(token(CODE_SUB) + " give");
    add_mixed_lines(r, &lines, 1 + r.below(5));
    lines.push_back(token(CODE_RETURN) + " " + (r.below(2) ? reader_call(r) : std::string("w")));
    in_subroutine = false;
    return lines;
}

std::vector<std::string> fuzz_mix_lines(uint64_t seed) {
    Random r(seed);
    std::vector<std::string> lines;
    add_mixed_lines(r, &lines, 1 + r.below(6));
    return lines;
}

namespace {

unsigned char short_text[] = "forty bytes of resource text, no more...";
unsigned char large[65536 + 3];

bool id_is(platform::ResourceId id, const char* text, uint16_t number) {
    if (id.text) return strcasecmp(id.text, text) == 0;
    return id.number == number;
}

}  // namespace

bool fuzz_mix_find_resource(platform::ResourceId name, platform::ResourceId type,
                            platform::ResourceView* out) {
    if (!id_is(type, "RT_RCDATA", platform::RESOURCE_RCDATA) && !id_is(type, "SOUNDS", 7)) return false;
    if (id_is(name, "R1", 1)) *out = {short_text, sizeof short_text - 1};
    else if (id_is(name, "EMPTY", 0)) *out = {short_text, 0};
    else if (id_is(name, "#7", 7)) {
        std::memset(large, 'L', sizeof large);
        *out = {large, sizeof large};
    } else {
        return false;
    }
    return true;
}
