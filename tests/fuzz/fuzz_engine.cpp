// Robustness harness: runs many malformed programs through the interpreter in
// one process, built with the sanitizers, so that any crash, out-of-bounds
// access, undefined behaviour or hang shows up with the input that caused it.
//
//   fuzz_engine [--cases N] [--first K] [--seed S] [--corpus DIR] [--out DIR] [--verbose]
//   fuzz_engine --replay FILE...
//
// With --leak-check-each, the leak check runs after every case and names the
// one that leaked; --save writes every case to DIR before it runs.
//
// Programs come from a corpus of tokenised programs (each file one program)
// and from the generator below, which splices and mutates corpus lines and
// builds hostile lines of its own. Every case is deterministic in the seed
// and its number; the program being run is written to DIR/crash-<case>.bin
// when the process dies or a case overruns its time.
//
// Every case runs twice, with the engine's caches on and off, and the two
// runs must end alike (fuzz_differential.h); a case that differs is written
// to DIR/differ-<seed>-<case>.bin and the harness exits with 1.
// --caches-on-only runs each case once. --cache-programs runs only the
// programs of the cache generator (fuzz_caches.h) and, every third, of the
// calls generator (fuzz_calls.h), and some of the levels generator
// (fuzz_levels.h), of the math generator (fuzz_math.h) and of the strings
// generator (fuzz_strings.h), as generated;
// --cache-source prints their source text instead of running them.
#include <dirent.h>
#include <sanitizer/common_interface_defs.h>
#include <sanitizer/lsan_interface.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/interpreter.h"
#include "core/statement_codes.h"
#include "fuzz_caches.h"
#include "fuzz_calls.h"
#include "fuzz_math.h"
#include "fuzz_levels.h"
#include "fuzz_differential.h"
#include "fuzz_strings.h"
#include "fuzz_functions.h"
#include "fuzz_mix.h"
#include "fuzz_random.h"
#include "fuzz_system.h"
#include "fuzz_files.h"
#include "platform/platform.h"
#include "values/symbols.h"

namespace {

// Statements a case may execute before it is stopped; programs may loop
// forever legally.
constexpr uint32_t STATEMENT_BUDGET = 20000;
// Seconds one case may take before it counts as a hang.
constexpr unsigned CASE_TIME_LIMIT = 20;
constexpr uint32_t RUN_STACK_BYTES = 256u << 20;

constexpr uint16_t CODE_CALL_FOREIGN = 120;

Operation originals[HANDLER_SLOTS];
uint32_t executed = 0;
bool exhausted = false;

// Foreign routines that only read their argument words: a program may hand
// them any number without the routine itself touching memory. Every other
// foreign routine is refused, since a routine that writes through a word the
// program chose may crash the process without any fault of the engine.
const char* const HARMLESS_ROUTINES[] = {
    "probe_cdecl_words", "probe_stdcall3", "probe_stdcall30", "probe_received_count",
    "probe_received",    "probe_calls",    "probe_echo",      "probe_double_twice",
    "probe_double_scaled", "probe_int64",  "probe_text",      "InitRand32",
    "Rand32",
};

bool harmless_routine(Interpreter* in, Statement* st) {
    if (st->arg_count == 0) return true;  // refused by the operation itself
    uint8_t saved = in->error_code;
    Variable* r = resolve_name(in, st->args[0], nullptr, false);
    in->error_code = saved;
    if (!r || r->type != TYPE_LABEL_0 || !r->foreign) return true;
    const char* export_name = r->data ? reinterpret_cast<const char*>(r->data) : r->name;
    for (const char* name : HARMLESS_ROUTINES)
        if (std::strcmp(name, export_name) == 0) return true;
    return false;
}

// Every slot of the operation table runs through here, but assignments' and
// IFs' and the cuts MID$, LEFT$ and RIGHT$: counts statements and stops the
// run when the budget is spent. Every loop of a program passes through a
// counted statement (a jump, a NEXT, a call, ...), and assignments and IFs
// left as they are run as quick lines too, and the cuts inside string
// joins built whole, as in the engine.
Statement* counting_operation(Interpreter* in, Statement* st) {
    if (exhausted || ++executed > STATEMENT_BUDGET) {
        exhausted = true;
        in->error_code = ERR_MALFORMED;
        return nullptr;
    }
    if (st->code == CODE_CALL_FOREIGN && !harmless_routine(in, st)) {
        in->error_code = ERR_ROUTINE_NOT_FOUND;
        return nullptr;
    }
    return originals[st->code](in, st);
}

struct FuzzInterpreter : Interpreter {
    uint8_t final_error = 0;
    uint32_t final_line = 0;
    FuzzInterpreter() {
        for (int i = 0; i < HANDLER_SLOTS; ++i) {
            originals[i] = handlers[i];
            if (handlers[i] && i != CODE_ASSIGN && i != CODE_IF && i != CODE_MID && i != CODE_LEFT && i != CODE_RIGHT)
                handlers[i] = counting_operation;
        }
    }
    void* open_stream(const char* path, const char* mode) override { return fuzz_files_open(path, mode); }
    // No error box: the code is kept for the summary.
    void on_run_end() override {
        final_error = error_code;
        final_line = current_source_line() + 1u;
    }
};

// The case being run, for the death callback and the time limit.
const std::string* current_input = nullptr;
std::string crash_path;

void write_current() {
    if (!current_input || crash_path.empty()) return;
    if (FILE* f = std::fopen(crash_path.c_str(), "wb")) {
        std::fwrite(current_input->data(), 1, current_input->size(), f);
        std::fclose(f);
    }
    std::fprintf(stderr, "fuzz: the input is in %s\n", crash_path.c_str());
}

void on_death() { write_current(); }

void on_alarm(int) {
    static const char text[] = "fuzz: a case ran over its time limit\n";
    ssize_t ignored = write(2, text, sizeof text - 1);
    (void)ignored;
    write_current();
    _exit(25);
}

struct RunContext {
    Interpreter* in;
};

void run_body(void* context) { static_cast<RunContext*>(context)->in->run(); }

// One run of [image] from a clean scratch directory, with the caches on or
// off, under the time limit.
RunOutcome run_program(const std::string& image, bool caches) {
    RunOutcome result;
    char* text = static_cast<char*>(std::malloc(image.size() + 1));
    if (!text) return result;
    std::memcpy(text, image.data(), image.size());
    text[image.size()] = 0;
    executed = 0;
    exhausted = false;
    fuzz_files_reset();
    fuzz_system_reset();
    alarm(CASE_TIME_LIMIT);
    FuzzInterpreter* in = new FuzzInterpreter;
    in->caches = caches;
    in->program = text;
    if (in->initialize()) {
        in->engine_directory.assign("./");
        prepare_function_fixtures(in);
        RunContext context{in};
        // A process that ran many cases may have no room left for the
        // stack; the engine then refuses the run, and so does the harness.
        if (!platform::run_with_stack(RUN_STACK_BYTES, run_body, &context)) result.no_stack = true;
    }
    result.error = in->final_error;
    result.line = in->final_line;
    result.exhausted = exhausted;
    delete in;  // closes the program's files
    alarm(0);
    std::free(text);
    fuzz_capture_take(&result);
    result.shown_hash = fuzz_system_shown();
    result.files_hash = fuzz_directory_hash(fuzz_files_directory()) * 31 + fuzz_directory_hash(fuzz_system_directory());
    return result;
}

RunOutcome run_case(bool caches, void* image) { return run_program(*static_cast<const std::string*>(image), caches); }

// ---------------------------------------------------------------------------
// Generator

using fuzz::Random;
using fuzz::token;

std::string constant_ref(int index) {
    std::string s;
    s += static_cast<char>(0xFE);
    s += static_cast<char>(0xE0 + index / 16);
    s += static_cast<char>(0xE0 + index % 16);
    return s;
}

// Codes of the bound operations, by what they do.
enum Code {
    PRINT = 0, INPUT = 1, FOR = 2, NEXT = 3, WHILE = 4, WEND = 5, IF = 6, ENDIF = 7,
    GOTO = 13, DIM = 21, END = 22, LABEL = 23, LOCATE = 27, DECIMALS = 37, INKEY = 39,
    SELECT = 41, CASE = 42, END_SELECT = 43, CALL = 44, RETURN = 45, CASE_ELSE = 52,
    ELSE = 55, SUB = 56, GOSUB = 66, TYPE = 74, REPEAT = 78, UNTIL = 79, DECLARE = 83,
    CLS = 86, COLOR = 88, CALL_FOREIGN = 120, KEYSTATE = 178, FREELIB = 203,
    IMPLICIT = 243,
};
const int BOUND_CODES[] = {PRINT, INPUT, FOR, NEXT, WHILE, WEND, IF, ENDIF, GOTO, 20, DIM,
                           END, LABEL, LOCATE, DECIMALS, INKEY, SELECT, CASE, END_SELECT,
                           CALL, RETURN, CASE_ELSE, ELSE, SUB, GOSUB, TYPE, REPEAT, UNTIL,
                           DECLARE, CLS, COLOR, CALL_FOREIGN, KEYSTATE, FREELIB, IMPLICIT};

const char* const NAMES[] = {"a", "b", "s", "i", "n", "x", "arr[1]", "arr[i+1]", "r.m", "r.m.k",
                             "SYSTEM_INT0", "SYSTEM_STRING0", "DECIMAL_PREC", "SYSTEM_STDOUT0",
                             "p", "#p", "f", "lbl", "fib"};
const char* const TYPES[] = {"INT", "STRING", "DOUBLE", "FLOAT", "ISTRING[10]", "ISTRING",
                             "INT64", "UINT", "BYTE", "WORD", "POINTER", "FILE", "BFILE",
                             "LABEL", "T", "CHAR", "BOOL", "SHORT"};
const char* const PIECES[] = {"1", "0", "-1", "2147483647", "4294967296", "1e308", "-1e308",
                              "0.5", ".", "\"", "\"\"", "\"x\"", "(", ")", "[", "]", ",", "+",
                              "-", "*", "/", "%", "^", "=", "<", ">", "<>", "&", "|", "~", "@",
                              "#", " ", "\t", ":", ";", "'", "THEN", "TO", "STEP", "ELSE",
                              "AND", "OR", "NOT"};

std::string pick_name(Random& r) {
    if (r.chance(10)) return std::string(30 + r.below(300), "abcxyz"[r.below(6)]);
    return NAMES[r.below(sizeof NAMES / sizeof *NAMES)];
}

std::string random_expression(Random& r, int depth = 0) {
    switch (depth > 4 ? r.below(3) : r.below(8)) {
    case 0: return std::to_string(static_cast<int32_t>(r.next()) >> r.below(32));
    case 1: return pick_name(r);
    case 2: return PIECES[r.below(sizeof PIECES / sizeof *PIECES)];
    case 3: return random_expression(r, depth + 1) + " " +
                   PIECES[17 + r.below(14)] + " " + random_expression(r, depth + 1);
    case 4: return "(" + random_expression(r, depth + 1) + ")";
    case 5: return token(r.below(256)) + "(" + random_expression(r, depth + 1) + ")";
    case 6: return constant_ref(r.below(512));
    default: return "\"" + std::string(r.below(40), 'q') + "\"";
    }
}

std::string argument_list(Random& r, int count) {
    std::string s;
    for (int i = 0; i < count; ++i) {
        if (i) s += ", ";
        s += random_expression(r);
    }
    return s;
}

// One line built from scratch: a bound statement with random arguments.
std::string synthetic_line(Random& r) {
    int code = BOUND_CODES[r.below(sizeof BOUND_CODES / sizeof *BOUND_CODES)];
    if (r.chance(5)) code = r.below(256);
    switch (r.below(7)) {
    case 0: return pick_name(r) + " = " + random_expression(r);
    case 5: return fuzz_system_line(r.next());
    case 1:
        return token(DIM) + " " + pick_name(r) + " : " + TYPES[r.below(sizeof TYPES / sizeof *TYPES)];
    case 2: return token(DECLARE) + " " + pick_name(r) + "(" + pick_name(r) + " : " +
                   TYPES[r.below(sizeof TYPES / sizeof *TYPES)] + ")";
    default: return token(code) + " " + argument_list(r, r.below(5));
    }
}

std::string repeat(const std::string& s, size_t n) {
    std::string out;
    out.reserve(s.size() * n);
    for (size_t i = 0; i < n; ++i) out += s;
    return out;
}

// Lines that push a limit: long texts, deep parentheses, many arguments,
// deep nesting, runaway recursion, truncated tokens.
std::vector<std::string> hostile_lines(Random& r) {
    static const size_t LENGTHS[] = {254, 255, 256, 257, 300, 1023, 1024, 1025, 1100, 65534,
                                     65535, 65536, 70000};
    size_t length = LENGTHS[r.below(sizeof LENGTHS / sizeof *LENGTHS)];
    switch (r.below(22)) {
    case 0: return {token(PRINT) + " \"" + std::string(length, 'x') + "\""};
    case 1: return {token(PRINT) + " " + std::string(length, 'x')};
    case 2: return {"s = \"" + std::string(length, 'y') + "\""};
    case 3: return {token(PRINT) + " " + repeat("1+", length / 2) + "1"};
    case 4: {
        size_t depth = 1 + r.below(3000);
        return {token(PRINT) + " " + std::string(depth, '(') + "1" + std::string(depth, ')')};
    }
    case 5: {
        size_t depth = 1 + r.below(200);
        return {"x = " + std::string(depth, '(') + "1" + std::string(depth - r.below(2), ')')};
    }
    case 6: return {token(PRINT) + " " + repeat("1, ", 26 + r.below(40)) + "1"};
    case 7: return {token(r.below(256)) + " " + repeat("\"a\", ", 30 + r.below(10))};
    case 8: return {token(DIM) + " " + std::string(length % 400, 'n') + " : INT"};
    case 9: {
        std::vector<std::string> lines;
        size_t depth = 1 + r.below(5000);
        int open = r.chance(50) ? WHILE : (r.chance(50) ? IF : REPEAT);
        int close = open == WHILE ? WEND : (open == IF ? ENDIF : UNTIL);
        for (size_t i = 0; i < depth; ++i) lines.push_back(token(open) + " 1");
        for (size_t i = 0; i < depth - r.below(2); ++i) lines.push_back(token(close));
        return lines;
    }
    case 10: {
        std::vector<std::string> lines;
        size_t depth = 1 + r.below(5000);
        for (size_t i = 0; i < depth; ++i) lines.push_back(token(FOR) + " i = 1 TO 2");
        return lines;
    }
    case 11:
        return {token(DECLARE) + " rec(n : INT)", "rec 1", token(SUB) + " rec",
                "rec n + 1", token(RETURN)};
    case 12:
        return {token(DECLARE) + " g(n : INT)", "x = g(1)", token(SUB) + " g",
                token(RETURN) + " g(n + 1) + 1"};
    case 13: return {"top:", token(GOTO) + " top"};
    case 14: return {token(r.below(256)).substr(0, r.below(3))};
    case 15: return {token(PRINT) + " 1 + " + constant_ref(r.below(512)).substr(0, 1 + r.below(2))};
    case 16: return {"", "\r", std::string(1, '\0'), "\t", " ;", "'"};
    case 17: return {token(PRINT) + " " + repeat("s + ", 40) + "s"};
    case 18: return {token(PRINT) + " " + repeat("\"a\" + ", 40) + "\"a\""};
    case 19: return {token(SELECT) + " 1", token(CASE) + " " + repeat("1, ", 30) + "1",
                     token(END_SELECT)};
    case 20: return {token(DECLARE) + " w(" + repeat("a : INT, ", 30) + "z : INT)",
                     "w " + repeat("1, ", 30) + "1"};
    default: return {token(TYPE) + " T", std::string(length % 600, 'm') + " : INT", token(75)};
    }
}

std::vector<std::string> split_lines(const std::string& program) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t i = 0; i <= program.size(); ++i) {
        if (i == program.size() || program[i] == '\n') {
            std::string line = program.substr(start, i - start);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            lines.push_back(line);
            start = i + 1;
        }
    }
    return lines;
}

const char HOT_BYTES[] = {'\xFF', '\xFE', '\xE0', '\xE1', '\xEF', '(', ')', '"', '[', ']', ',',
                          '=', ' ', ':', '\r', '\n', '\0', '#', '.', '+', '-', '@', '|'};

void mutate_line(Random& r, std::string& line) {
    switch (r.below(8)) {
    case 0:  // random byte replaced
        if (!line.empty()) line[r.below(line.size())] = static_cast<char>(r.below(256));
        break;
    case 1:  // significant byte inserted
        line.insert(line.begin() + r.below(line.size() + 1), HOT_BYTES[r.below(sizeof HOT_BYTES)]);
        break;
    case 2:  // byte removed
        if (!line.empty()) line.erase(r.below(line.size()), 1);
        break;
    case 3:  // cut short
        line.resize(r.below(line.size() + 1));
        break;
    case 4:  // a constant reference or token at the end, whole or cut
        line += (r.chance(50) ? constant_ref(r.below(512)) : token(r.below(256))).substr(0, 1 + r.below(3));
        break;
    case 5:  // a piece of expression inserted
        line.insert(r.below(line.size() + 1), random_expression(r));
        break;
    case 6:  // a part repeated
        if (!line.empty()) {
            size_t at = r.below(line.size());
            size_t n = 1 + r.below(line.size() - at);
            line.insert(at, repeat(line.substr(at, n), 1 + r.below(40)));
        }
        break;
    default:  // a bracket or quote dropped
        for (size_t i = 0; i < line.size(); ++i)
            if (std::strchr("()[]\"", line[i]) && line[i] && r.chance(30)) {
                line.erase(i, 1);
                break;
            }
        break;
    }
}

std::string byte_soup(Random& r) {
    std::string s;
    size_t n = r.below(r.chance(10) ? 5000 : 300);
    for (size_t i = 0; i < n; ++i)
        s += r.chance(50) ? HOT_BYTES[r.below(sizeof HOT_BYTES)] : static_cast<char>(r.below(256));
    return s;
}

std::string join(Random& r, const std::vector<std::string>& lines) {
    std::string s;
    for (const std::string& line : lines) {
        s += line;
        switch (r.below(20)) {
        case 0: s += "\n"; break;
        case 1: s += "\r"; break;
        default: s += "\r\n"; break;
        }
    }
    if (r.chance(20) && !s.empty()) s.resize(s.size() - 1 - r.below(2) % s.size());
    return s;
}

struct Corpus {
    std::vector<std::string> programs;
    std::vector<std::string> lines;  // every line of every program, a pool of fragments
};

uint64_t case_seed(uint64_t seed, uint64_t number) { return seed ^ (number * 0xD1B54A32D192ED03ull); }

std::string generate(const Corpus& corpus, uint64_t seed, uint64_t number) {
    Random r(case_seed(seed, number));
    if (r.chance(8)) return byte_soup(r);

    std::vector<std::string> lines;
    if (r.chance(12)) lines = fuzz_mix_program(r.next());
    else if (r.chance(14)) lines = fuzz_cache_program(r.next());
    else if (!corpus.programs.empty() && r.chance(70))
        lines = split_lines(corpus.programs[r.below(corpus.programs.size())]);
    int splices = r.below(6);
    for (int i = 0; i < splices; ++i) {
        std::vector<std::string> add;
        switch (r.below(6)) {
        case 0: add = hostile_lines(r); break;
        case 5: add = fuzz_mix_lines(r.next()); break;
        case 1: add = {synthetic_line(r)}; break;
        case 2: add = fuzz_file_lines([&r] { return r.next(); }); break;
        case 4: add = function_lines(r.next()); break;
        default:
            if (!corpus.lines.empty()) add = {corpus.lines[r.below(corpus.lines.size())]};
            break;
        }
        lines.insert(lines.begin() + r.below(lines.size() + 1), add.begin(), add.end());
    }
    int mutations = lines.empty() ? 0 : r.below(6);
    for (int i = 0; i < mutations && !lines.empty(); ++i) {
        std::string& line = lines[r.below(lines.size())];
        switch (r.below(10)) {
        case 0:  // another statement in the same place: blocks lose or gain partners
            if (line.size() >= 3 && static_cast<unsigned char>(line[0]) == 0xFF)
                line.replace(0, 3, token(BOUND_CODES[r.below(sizeof BOUND_CODES / sizeof *BOUND_CODES)]));
            break;
        case 1:  // a line dropped
            lines.erase(lines.begin() + r.below(lines.size()));
            break;
        case 2: {  // a line moved
            size_t from = r.below(lines.size());
            std::string moved = lines[from];
            lines.erase(lines.begin() + from);
            lines.insert(lines.begin() + r.below(lines.size() + 1), moved);
            break;
        }
        case 3: {  // an argument replaced by a random expression
            size_t comma = line.find(',', r.below(line.size() + 1));
            size_t from = line.rfind(' ', comma == std::string::npos ? line.size() : comma);
            if (from != std::string::npos)
                line = line.substr(0, from + 1) + random_expression(r) +
                       (comma == std::string::npos ? "" : line.substr(comma));
            break;
        }
        default: mutate_line(r, line); break;
        }
    }
    if (lines.empty()) lines = hostile_lines(r);
    return join(r, lines);
}

// A program of the cache generator as it was generated.
std::string generate_cache_program(uint64_t seed, uint64_t number) {
    std::string s;
    // Every third one of the calls generator (fuzz_calls.h); of the others
    // every seventh of levels (fuzz_levels.h), every fifth of math calls
    // (fuzz_math.h) and every fifth after it of
    // the strings generator (fuzz_strings.h).
    uint64_t of = case_seed(seed, number);
    std::vector<std::string> lines = of % 3 == 0   ? fuzz_calls_program(of)
                                     : of % 7 == 3 ? fuzz_levels_program(of)
                                     : of % 5 == 1 ? fuzz_math_program(of)
                                     : of % 5 == 0 ? fuzz_string_program(of)
                                                   : fuzz_cache_program(of);
    for (const std::string& line : lines) s += line + "\r\n";
    return s;
}

bool read_file(const std::string& path, std::string* out) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    out->clear();
    char buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) out->append(buffer, n);
    std::fclose(f);
    return true;
}

void load_corpus(const std::string& directory, Corpus* corpus) {
    DIR* d = opendir(directory.c_str());
    if (!d) return;
    std::vector<std::string> names;
    while (dirent* e = readdir(d))
        if (e->d_name[0] != '.') names.push_back(e->d_name);
    closedir(d);
    std::sort(names.begin(), names.end());  // the same cases on every machine
    for (const std::string& name : names) {
        std::string program;
        if (!read_file(directory + "/" + name, &program)) continue;
        corpus->programs.push_back(program);
        for (std::string& line : split_lines(program))
            if (!line.empty()) corpus->lines.push_back(line);
    }
}

// Output of the programs is only hashed and input is at its end at once.
// Standard error stays: the sanitizers report there, and so does the harness.
FILE* quiet_standard_streams() {
    if (!std::freopen("/dev/null", "r", stdin) || !std::freopen("/dev/null", "w", stdout) ||
        !fuzz_capture_begin()) {
        std::fprintf(stderr, "fuzz: cannot redirect the standard streams\n");
        std::exit(2);
    }
    return stderr;
}

}  // namespace

extern "C" size_t __sanitizer_get_current_allocated_bytes();

// A program may ask for more memory than a 32-bit process has; the engine
// must see the allocation fail, not have the sanitizer end the process.
extern "C" const char* __asan_default_options() { return "allocator_may_return_null=1"; }

int main(int argc, char** argv) {
    uint64_t cases = 1000;
    uint64_t seed = 1;
    uint64_t first = 0;
    bool verbose = false;
    bool leak_check_each = false;
    bool save = false;
    bool track_memory = false;
    bool differential = true;
    bool cache_programs = false;
    bool show_source = false;
    std::string corpus_dir;
    std::string out_dir = ".";
    std::vector<std::string> replay;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "fuzz: %s needs a value\n", a.c_str());
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--cases") cases = std::strtoull(value().c_str(), nullptr, 10);
        else if (a == "--first") first = std::strtoull(value().c_str(), nullptr, 10);
        else if (a == "--seed") seed = std::strtoull(value().c_str(), nullptr, 10);
        else if (a == "--corpus") corpus_dir = value();
        else if (a == "--out") out_dir = value();
        else if (a == "--verbose") verbose = true;
        else if (a == "--leak-check-each") leak_check_each = true;
        else if (a == "--save") save = true;
        else if (a == "--track-memory") track_memory = true;
        else if (a == "--caches-on-only") differential = false;
        else if (a == "--cache-programs") cache_programs = true;
        else if (a == "--cache-source") show_source = true;
        else if (a == "--replay") {
            while (i + 1 < argc) replay.push_back(argv[++i]);
        } else {
            std::fprintf(stderr, "usage: fuzz_engine [--cases N] [--first K] [--seed S] [--corpus DIR] "
                                 "[--out DIR] [--verbose] [--leak-check-each] [--save] [--track-memory] [--caches-on-only] "
                                 "[--cache-programs] [--cache-source] | --replay FILE...\n");
            return 2;
        }
    }
    if (show_source) {
        for (uint64_t n = first; n < first + cases; ++n)
            std::printf("' case %llu\n%s", static_cast<unsigned long long>(n),
                        (case_seed(seed, n) % 3 == 0   ? fuzz_calls_source(case_seed(seed, n))
                         : case_seed(seed, n) % 7 == 3 ? fuzz_levels_source(case_seed(seed, n))
                         : case_seed(seed, n) % 5 == 1 ? fuzz_math_source(case_seed(seed, n))
                         : case_seed(seed, n) % 5 == 0 ? fuzz_string_source(case_seed(seed, n))
                                                       : fuzz_cache_source(case_seed(seed, n))).c_str());
        return 0;
    }

    Corpus corpus;
    if (!corpus_dir.empty()) {
        load_corpus(corpus_dir, &corpus);
        if (corpus.programs.empty()) {
            std::fprintf(stderr, "fuzz: no programs in %s\n", corpus_dir.c_str());
            return 2;
        }
    }

    // Cases run in a scratch directory: names given here are made absolute first.
    for (std::string* path : {&out_dir, &corpus_dir})
        if (char* full = realpath(path->c_str(), nullptr)) *path = full, std::free(full);
    if (!fuzz_files_begin(out_dir)) {
        std::fprintf(stderr, "fuzz: cannot make a scratch directory in %s\n", out_dir.c_str());
        return 2;
    }
    FILE* report = quiet_standard_streams();
    __sanitizer_set_death_callback(on_death);
    signal(SIGALRM, on_alarm);

    for (std::string& path : replay)
        if (char* full = realpath(path.c_str(), nullptr)) path = full, std::free(full);
    if (!fuzz_system_begin(out_dir)) {
        std::fprintf(report, "fuzz: cannot make a scratch directory in %s\n", out_dir.c_str());
        return 2;
    }
    uint32_t by_error[256] = {};
    uint64_t stopped = 0;
    uint64_t without_stack = 0;
    uint64_t differed = 0, unstable = 0;
    uint64_t total = replay.empty() ? first + cases : replay.size();
    uint64_t start = replay.empty() ? first : 0;
    for (uint64_t n = start; n < total; ++n) {
        std::string input;
        if (replay.empty()) {
            input = cache_programs ? generate_cache_program(seed, n) : generate(corpus, seed, n);
            crash_path = out_dir + "/crash-" + std::to_string(seed) + "-" + std::to_string(n) + ".bin";
        } else {
            if (!read_file(replay[n], &input)) {
                std::fprintf(report, "fuzz: cannot read %s\n", replay[n].c_str());
                return 2;
            }
            crash_path.clear();
        }
        current_input = &input;
        if (save) write_current();
        if (verbose) {
            std::fprintf(report, "case %llu (%zu bytes)\n", static_cast<unsigned long long>(n), input.size());
            std::fflush(report);
        }
        size_t held_before = __sanitizer_get_current_allocated_bytes();
        RunOutcome result, without_caches;
        Verdict verdict = Verdict::SAME;
        if (differential) verdict = run_differential(run_case, &input, &result, &without_caches);
        else result = run_program(input, true);
        // Memory a run still holds after the interpreter is gone; loaded
        // libraries hold some of their own.
        size_t held_after = __sanitizer_get_current_allocated_bytes();
        if (track_memory && held_after > held_before)
            std::fprintf(report, "case %llu holds %zu more bytes\n", static_cast<unsigned long long>(n),
                         held_after - held_before);
        current_input = nullptr;
        // Slow, but names the case that leaked instead of the whole run.
        if (leak_check_each && __lsan_do_recoverable_leak_check()) {
            write_current();
            return 1;
        }
        if (!replay.empty() || verbose) std::fprintf(report, "  %s\n", describe(result).c_str());
        if (verdict == Verdict::DIFFERENT) {
            ++differed;
            std::fprintf(report, "fuzz: case %llu differs with the caches off\n  on:  %s\n  off: %s\n",
                         static_cast<unsigned long long>(n), describe(result).c_str(),
                         describe(without_caches).c_str());
            if (replay.empty()) {
                crash_path = out_dir + "/differ-" + std::to_string(seed) + "-" + std::to_string(n) + ".bin";
                current_input = &input;
                write_current();
                current_input = nullptr;
            }
        } else if (verdict == Verdict::UNSTABLE) {
            ++unstable;
            std::fprintf(report, "fuzz: case %llu not the same twice\n  on:  %s\n  off: %s\n",
                         static_cast<unsigned long long>(n), describe(result).c_str(),
                         describe(without_caches).c_str());
        }
        if (result.no_stack) ++without_stack;
        else if (result.exhausted) ++stopped;
        else ++by_error[result.error];
    }

    fuzz_system_end();
    std::fprintf(report, "fuzz: %llu cases, %llu stopped by the statement budget; error codes:",
                 static_cast<unsigned long long>(total - start), static_cast<unsigned long long>(stopped));
    for (int code = 0; code < 256; ++code)
        if (by_error[code]) std::fprintf(report, " %d:%u", code, by_error[code]);
    if (without_stack)
        std::fprintf(report, "; %llu not run, without room for the run's stack",
                     static_cast<unsigned long long>(without_stack));
    if (differential)
        std::fprintf(report, "; with the caches off %llu differed, %llu not the same twice",
                     static_cast<unsigned long long>(differed), static_cast<unsigned long long>(unstable));
    std::fprintf(report, "\n");
    return differed ? 1 : 0;
}
