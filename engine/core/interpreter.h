// The Interpreter: the one central object of a run. It owns the line table
// built from the program text, the two statements, the operation and
// constant tables, the variable chain with its three built-in records, the
// scope list, the control stack and the ErrorCode. Start-up constructs it,
// initialises it, runs it once and destroys it; the program text itself
// belongs to start-up.
#pragma once

#include <cstdint>

#include "core/caches.h"
#include "core/constant_table.h"
#include "core/error_codes.h"
#include "core/quick_lines.h"
#include "core/statement.h"
#include "core/text.h"
#include "values/blocks.h"
#include "values/results.h"
#include "values/scopes.h"
#include "values/streams.h"
#include "values/types.h"

struct Interpreter;
struct RecordType;

// Statements kept by depth: each is allocated on first use and kept until
// the interpreter is destroyed, since a release of the run state deep inside
// a line must not free the statement a caller still reads.
struct StatementPool {
    Statement** items = nullptr;
    uint32_t capacity = 0;
    uint32_t depth = 0;  // the statements below it belong to lines that are running
};
struct ListingTable;

// Every operation: takes the interpreter and the decoded statement, returns
// the statement it completed (its own; a single-line IF, the one embedded in
// it), or null to stop the run (with ErrorCode set: a failure; with
// ErrorCode 0: the program ended). An operation reads the decoded form of
// its statement and never writes it (core/statement.h).
//
// The one rule for failures: an operation that fails sets the ErrorCode and
// returns null, never its statement; a failed fetch with ErrorCode 0 (a
// call inside the argument ended the run) returns null as well. A failed
// allocation sets ERR_NO_MEMORY, except that of a Statement through
// new_statement or during initialisation, which releases the whole run
// state: after a call that may allocate one, a caller that goes on running
// lines first checks that the lines are still there.
using Operation = Statement* (*)(Interpreter* in, Statement* st);

constexpr int HANDLER_SLOTS = 250;     // codes 0 to 249; slot 249 holds none
constexpr int FILE_STATUS_CONSTANT = 70;
constexpr int CONTROL_STACK_SLOTS = 4096;
constexpr uint32_t OUTPUT_SCRATCH_SIZE = 65535;
constexpr int MESSAGE_SIZE = 255;
constexpr int ENGINE_DIRECTORY_MAX = 260;
constexpr int RECORD_NESTING_MAX = 32;  // record types nested in each other

struct Interpreter {
    Interpreter();
    virtual ~Interpreter();
    Interpreter(const Interpreter&) = delete;
    Interpreter& operator=(const Interpreter&) = delete;

    // Called once when the statement loop ends: shows the error box when
    // error_code is set.
    virtual void on_run_end();
    // Called once when a run starts, before line preparation.
    virtual void on_run_begin();
    // Opens the file [path] names for op_file_open with the C library's
    // [mode]; null when it cannot be opened. The robustness harness keeps
    // it inside a scratch directory.
    virtual void* open_stream(const char* path, const char* mode);

    // Allocates the run state (statements, output scratch, control stack,
    // system variables). A second call starts from a clean run state. False
    // when memory ran out; the run state is then released.
    bool initialize();
    // Prepares lines and labels and runs the program. True when the run
    // ended with error_code 0.
    bool run();
    // Frees everything a run allocated and restores the built-in chain. When
    // error_code is 0 and [message] is given, it is kept in message.
    void release_run_state(const char* message = nullptr);
    // The source line of the line that ran last, for the error box.
    uint16_t current_source_line() const;

    // Builds lines and line_numbers from program. False when there is no
    // statement line (error_code unchanged) or memory ran out (ErrorCode 2).
    bool prepare_lines();
    // Declares every label of the program. False when a declaration failed.
    bool scan_labels();

    GrowableText engine_directory;
    int32_t constants[CONSTANT_COUNT];
    uint32_t prepared = 0;
    uint32_t implicit_declare = 1;  // assignment to an unknown plain name creates it
    int32_t decimal_precision = 2;  // storage of DECIMAL_PREC

    Variable* system_string0 = nullptr;
    Variable* system_int0 = nullptr;
    Variable* system_float0 = nullptr;
    Variable* system_double0 = nullptr;
    Variable* system_pointer0 = nullptr;
    Variable* system_int64 = nullptr;

    Variable decimal_prec;   // DECIMAL_PREC, SYSTEM_0, data -> decimal_precision
    Variable system_stdin;   // SYSTEM_STDIN0, FILE holding the standard input stream
    Variable system_stdout;  // SYSTEM_STDOUT0, FILE holding the standard output stream; chain head
    void* stdin_stream = nullptr;   // storage of SYSTEM_STDIN0
    void* stdout_stream = nullptr;  // storage of SYSTEM_STDOUT0

    RecordType* record_types = nullptr;

    char* output_scratch = nullptr;  // OUTPUT_SCRATCH_SIZE bytes where printed lines are assembled
    uint32_t output_used = 0;        // bytes of output_scratch held by prints still being assembled

    BlockTable blocks;               // the memory blocks allocated for the program

    // Built-in functions: the state of the engine's random generator, seeded
    // at every initialisation (functions/random.h).
    uint32_t random_state = 0;

    // Variable lifetime: the identities of the live records, and the list
    // (a nameless built-in head) of the anonymous variables NEW made, which
    // belong to no scope and are released with the run state.
    LiveRecords live_records;
    Variable anonymous;

    // Operating-system services: the directory listings the program holds
    // (made at its first listing, freed with the run state) and the listing
    // status they all share (0 clear, 18 a search ran out, 123 a listing
    // ended).
    ListingTable* listings = nullptr;
    uint32_t listing_status = 0;

    // Files: the streams op_file_open opened (the file status itself is
    // constants[FILE_STATUS_CONSTANT]).
    StreamTable streams;

    ScopeList scopes;                // scopes saved by active calls (values/scopes.h)
    NamedValueList named_values;

    char* program = nullptr;         // the ProgramText, owned by start-up
    uint16_t* line_numbers = nullptr;
    uint32_t line_count = 0;
    uint32_t current_line = 0;
    char** lines = nullptr;          // the LineTable

    uint8_t error_code = ERR_NONE;
    char message[MESSAGE_SIZE] = {};

    Statement* statement = nullptr;
    Statement* scratch_statement = nullptr;

    int32_t* control_stack = nullptr;
    uint32_t control_top = 0;

    // The statements embedded in single-line IFs decode into these, one per
    // nesting depth (IFs within IFs and within the calls they make), so that
    // an IF's own decoded statement is never written over; and the bodies
    // of running subroutines, one per call depth, so that a call allocates
    // nothing.
    StatementPool embedded;
    StatementPool call_bodies;

    // Record instances whose member chains are being built, innermost last:
    // a record type that contains itself is refused instead of recursing.
    RecordType* building[RECORD_NESTING_MAX] = {};
    int building_depth = 0;

    // Standard input met a Ctrl-Z on a host whose C library does not end
    // text input there itself: it has ended for good (statements/console.h).
    bool stdin_ended = false;

    // What the symbol table needs from the layers above it, which it does
    // not include: evaluating an index or size text (also through the
    // compiled form a name site keeps for its index, core/caches.h), and
    // running a name that is no variable as a call. Installed at
    // construction.
    struct LookupServices {
        ResultValue (*evaluate)(Interpreter* in, const char* text);
        Variable* (*run_as_call)(Interpreter* in, const char* text);
        ResultValue (*evaluate_at)(Interpreter* in, struct ArgSlot* site, const char* text);
    } lookup;

    // Calls inside compiled expressions: the call of a subroutine whose
    // label the call's site knows, with numbers for its arguments, run as
    // op_call runs the statement of such a call, without the statement
    // (flow/subroutines.h call_subroutine; used only while the operation
    // table's op_call is the handler of code 44). Installed at construction.
    bool (*call_subroutine)(Interpreter* in, Variable* label, const double* values, int count,
                            int32_t* result_type) = nullptr;

    // Caches of what lines, expressions and lookups derived once
    // (core/caches.h). [caches] switches every one of them off, for the
    // differential test run; no program can reach it. [generation] advances
    // whenever a record joins or leaves a chain or the current scope
    // changes: a cached lookup stamped with an older generation is never used.
    bool caches = true;
    uint64_t generation = 1;
    // The generation rule across calls (core/caches.h: generations and
    // calls): the newest generation ever given, and a count of the changes
    // that a call's caller could see (every change but those to the running
    // call's own scope).
    uint64_t generation_issued = 1;
    uint64_t shared_changes = 0;
    // The shape of the running call's scope while it holds nothing but the
    // parameter copies it began with, all in [shape_frame]; 0: none.
    uint64_t shape = 0;
    struct ParameterFrame* shape_frame = nullptr;
    KeptLine* kept_lines = nullptr;  // one per line of the LineTable, while the caches are on
    KeptArena kept_arena;

    // Calls: the parameter copies of running calls by call depth
    // (values/scopes.h), and the labels jump and call targets were found as
    // (core/caches.h).
    ParameterFrames parameter_frames;
    TargetCache targets;

    // Expressions and lookups: the table of recent chain searches, made at
    // the first lookup, and the list of every compiled expression the slots
    // of kept lines point to; both freed with the run state (core/caches.h).
    struct LookupTable* lookup_table = nullptr;
    struct ChainIndex* chain_index = nullptr;
    struct CompiledExpression* compiled_expressions = nullptr;
    // The statements calls inside expressions are built into, one per
    // evaluation that makes calls, by nesting depth (kept like [embedded]).
    StatementPool expression_calls;

    Operation handlers[HANDLER_SLOTS];
};

// A record joined or left a chain: every lookup cached before is stale, and
// so is every lookup a caller made before its call.
inline void symbols_changed(Interpreter* in) {
    in->generation = ++in->generation_issued;
    in->shape = 0;
    ++in->shared_changes;
}

// What a lookup made now is stamped with: the running call's shape while it
// has one (core/caches.h), else the generation. A stamp holds while it is
// either. A record that is a parameter copy needs more than this
// (site_stamped in values/symbols.h).
inline uint64_t lookup_stamp(const Interpreter* in) { return in->shape ? in->shape : in->generation; }
inline bool stamp_holds(const Interpreter* in, uint64_t stamp) {
    return stamp == in->generation || (stamp == in->shape && stamp != 0);
}

// The current scope changed, or a record joined or left the running call's
// own scope: every lookup cached before is stale, but what the callers found
// still holds once the call has ended.
inline void scope_changed(Interpreter* in) {
    in->generation = ++in->generation_issued;
    in->shape = 0;
}

// Runs the operation of [st]'s code. A code without an operation (slot 249,
// or beyond the table) is refused with ErrorCode 1.
inline Statement* dispatch(Interpreter* in, Statement* st) {
    Operation op = st->code < HANDLER_SLOTS ? in->handlers[st->code] : nullptr;
    if (!op) {
        in->error_code = ERR_MALFORMED;
        return nullptr;
    }
    return op(in, st);
}

// How running one line ended.
enum class LineEnd {
    RAN,        // the operation returned a statement (ErrorCode may be set)
    STOPPED,    // the operation returned null: the run ends
    UNDECODED,  // the line did not decode; ErrorCode is set, nothing ran
};

// The one way a line runs, wherever it comes from (the run loop, a
// subroutine body, the statement of a single-line IF, a name run as a call):
// decodes [text] into [st], clears the ErrorCode and dispatches. [ran], when
// given, receives the statement that completed (null when the run stopped):
// [st] itself, or for a single-line IF the statement embedded in it; its
// code and result type are the caller's to read.
LineEnd run_line(Interpreter* in, Statement* st, char* text, Statement** ran = nullptr);

// The end of every way a line runs: clears the ErrorCode, dispatches [st]
// and reports how the operation ended; [ran], when given, receives the
// statement it completed.
inline LineEnd dispatch_line(Interpreter* in, Statement* st, Statement** ran) {
    in->error_code = ERR_NONE;
    Statement* done = dispatch(in, st);
    if (ran) *ran = done;
    return done ? LineEnd::RAN : LineEnd::STOPPED;
}

// Points [st] at the kept decoding [k] for a run.
inline void use_kept(Statement* st, KeptLine* k) {
    st->code = k->code;
    st->arg_count = k->arg_count;
    st->raw_text = k->raw_text;
    st->args = k->args;
    st->kinds = k->kinds;
    st->slots = k->slots;
    st->kept = k;
    st->result_type = NO_RESULT;
}

// Runs the kept line [k] through its operation, as its decoding in [st].
inline LineEnd run_kept_operation(Interpreter* in, Statement* st, KeptLine* k, Statement** ran) {
    use_kept(st, k);
    return dispatch_line(in, st, ran);
}

// Runs [k], the kept decoding of [text], in [st]; as run_line. The common
// case, a line kept and still valid, is inline: it is the cost every line
// pays.
inline LineEnd run_kept(Interpreter* in, Statement* st, KeptLine* k, char* text, Statement** ran) {
    if (k->state != KEPT_READY || (k->bare_call && k->generation != in->generation))
        return run_unkept(in, st, k, text, ran);
    if (k->quick != QUICK_NONE) {
        QuickRun q = run_quick(in, k);
        if (q != QuickRun::DECLINED) {
            if (ran) {
                use_kept(st, k);
                *ran = q == QuickRun::DONE ? st : nullptr;
            }
            return q == QuickRun::DONE ? LineEnd::RAN : LineEnd::STOPPED;
        }
    }
    return run_kept_operation(in, st, k, ran);
}

// Runs line [index] of the line table in [st]: from its kept form when the
// caches are on, else decoded from its text. As run_line.
inline LineEnd run_program_line(Interpreter* in, Statement* st, uint32_t index, Statement** ran = nullptr) {
    char* text = in->lines[index];
    if (!in->kept_lines) return run_line(in, st, text, ran);
    return run_kept(in, st, &in->kept_lines[index], text, ran);
}

// The statement of [pool] at its current depth, allocated on first use; null
// with ErrorCode 2 when memory ran out. The caller raises the depth while it
// runs a line in it.
Statement* pool_statement(Interpreter* in, StatementPool* pool);

// The index a constant reference at [ref] names (0xFE and two bytes): up to
// 511, of which only 0 to 497 have an entry.
inline uint32_t constant_index(const unsigned char* ref) {
    return ((ref[1] & 0x1Fu) << 4) | static_cast<uint32_t>((ref[2] - 0xE0) & 0xFF);
}

// Reads constant [index] of [in] as the unsigned 32-bit number programs see
// (entry 213, -2, reads 4294967294). False for an index without an entry
// (above 497): such a reference is malformed and its reader fails with
// ErrorCode 1.
inline bool constant_value(const Interpreter* in, uint32_t index, uint32_t* value) {
    if (index >= static_cast<uint32_t>(CONSTANT_COUNT)) return false;
    *value = static_cast<uint32_t>(in->constants[index]);
    return true;
}

// The operation table and the constant table, built whole once; the
// interpreter copies them at construction.
extern const Operation* const operation_table;  // HANDLER_SLOTS entries

// Returns [st] untouched: the operation of every unbound code.
Statement* op_no_operation(Interpreter* in, Statement* st);
