// The Interpreter's life: construction, initialisation, the run loop, the
// error box and the release of the run state.
#include "core/interpreter.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "core/held_lines.h"
#include "core/quick_lines.h"
#include "expressions/calls.h"
#include "expressions/compiled.h"
#include "expressions/evaluator.h"
#include "flow/subroutines.h"
#include "functions/random.h"
#include "platform/platform.h"
#include "statements/system.h"
#include "statements/declarations.h"
#include "values/scopes.h"
#include "values/symbols.h"

namespace {

// The first number is the source line counted from 1, the second the ErrorCode. on_run_end must
// pass them in this order.
const char ERROR_BOX_TEXT[] =
    "An error has occured\nLine number: %d\nPlease contact the program vendor\n%d";
const char OUT_OF_MEMORY[] = "Out of Memory";

// The variable owns no storage: data points at a member of the Interpreter itself. The memset also
// clears next and prev, so the list links must be set after this call, and strcpy does not check
// that the name fits.
void fill_builtin(Variable& v, const char* name, uint8_t type, void* storage) {
    std::memset(&v, 0, sizeof v);
    std::strcpy(v.name, name);
    v.type = type;
    v.count = 1;
    v.data = static_cast<unsigned char*>(storage);
    v.builtin = 1;
}

}  // namespace

// The engine of the caches-off test run is built with ENGINE_CACHES_OFF
// (core/caches.h): its interpreters start with every cache switched off.
#ifdef ENGINE_CACHES_OFF
constexpr bool CACHES_BY_DEFAULT = false;
#else
constexpr bool CACHES_BY_DEFAULT = true;
#endif

Interpreter::Interpreter() {
    caches = CACHES_BY_DEFAULT;
    stdout_stream = stdout;
    stdin_stream = stdin;
    fill_builtin(system_stdout, "SYSTEM_STDOUT0", TYPE_FILE, &stdout_stream);
    fill_builtin(system_stdin, "SYSTEM_STDIN0", TYPE_FILE, &stdin_stream);
    fill_builtin(decimal_prec, "DECIMAL_PREC", TYPE_SYSTEM_0, &decimal_precision);
    // Chains the built-in variables in the order SYSTEM_STDOUT0, SYSTEM_STDIN0, DECIMAL_PREC.
    // release_run_state rebuilds the same chain, so a change here must be made there too.
    system_stdout.next = &system_stdin;
    system_stdin.next = &decimal_prec;
    std::memset(&anonymous, 0, sizeof anonymous);
    anonymous.builtin = 1;

    std::memcpy(constants, constant_table, sizeof constants);
    for (int i = 0; i < HANDLER_SLOTS; ++i) handlers[i] = operation_table[i];

    system_stdin.prev = &system_stdout;
    decimal_prec.prev = &system_stdin;

    lookup.evaluate = [](Interpreter* in, const char* text) { return evaluate_expression(in, text); };
    lookup.run_as_call = run_name_as_call;
    lookup.evaluate_at = [](Interpreter* in, ArgSlot* site, const char* text) {
        return evaluate_in_slot(in, site, text, nullptr);
    };
    // The :: is needed: inside the constructor the plain name means the member, which would then
    // be assigned to itself.
    call_subroutine = ::call_subroutine;
}

Interpreter::~Interpreter() {
    release_run_state(nullptr);
    // The statement pools outlive a run, since release_run_state leaves them alone. The loop goes
    // to the capacity, not the depth, because statements stay in their slots for reuse; slots
    // never filled are null, which free_statement accepts.
    for (StatementPool* pool : {&embedded, &call_bodies, &expression_calls}) {
        for (uint32_t i = 0; i < pool->capacity; ++i) free_statement(pool->items[i]);
        std::free(pool->items);
    }
    named_values.clear();
    scopes.clear();
    engine_directory.release();
}

void Interpreter::on_run_end() {
    if (error_code == ERR_NONE) return;
    char text[256];
    // When a line fails in run, current_line has already moved past it. With the failing line at
    // index 4, current_line is 5; if line_numbers[4] is 7, the box shows 8.
    std::snprintf(text, sizeof text, ERROR_BOX_TEXT, current_source_line() + 1, error_code);
    platform::message_box(text, "Error", platform::MESSAGE_ICON_ERROR);
}

void Interpreter::on_run_begin() {}

bool Interpreter::initialize() {
    // A failed label scan clears prepared but keeps its run state, which a
    // new initialisation must release as well.
    if (prepared || statement) {
        release_run_state(nullptr);
        prepared = 0;
    }

    output_scratch = static_cast<char*>(std::malloc(OUTPUT_SCRATCH_SIZE));
    if (!output_scratch) {
        release_run_state(OUT_OF_MEMORY);
        return false;
    }
    output_used = 0;
    decimal_precision = 2;

    // new_statement releases the run state and sets the message itself when memory runs out, so a
    // plain return is enough here.
    statement = new_statement(this);
    if (!statement) return false;
    scratch_statement = new_statement(this);
    if (!scratch_statement) return false;

    control_stack = static_cast<int32_t*>(std::calloc(CONTROL_STACK_SLOTS, sizeof(int32_t)));
    if (!control_stack) {
        release_run_state(OUT_OF_MEMORY);
        return false;
    }
    control_top = 0;

    struct SystemVariable {
        const char* name;
        uint8_t type;
        Variable* Interpreter::*slot;
    };
    static const SystemVariable system_variables[] = {
        {"SYSTEM_FLOAT0", TYPE_FLOAT, &Interpreter::system_float0},
        {"SYSTEM_INT0", TYPE_INT, &Interpreter::system_int0},
        {"SYSTEM_INT64", TYPE_INT64, &Interpreter::system_int64},
        {"SYSTEM_DOUBLE0", TYPE_DOUBLE, &Interpreter::system_double0},
        {"SYSTEM_STRING0[65535]", TYPE_ISTRING, &Interpreter::system_string0},
        {"SYSTEM_POINTER0", TYPE_POINTER, &Interpreter::system_pointer0},
    };
    // Each variable is stored through its member pointer, so a new system variable needs a row in
    // the table and a matching reset in release_run_state.
    for (const SystemVariable& sv : system_variables) {
        Variable* v = create_variable(this, sv.name, sv.type, 1, nullptr);
        if (!v) {
            release_run_state(OUT_OF_MEMORY);
            return false;
        }
        this->*sv.slot = v;
    }

    random_seed(&random_state, platform::current_time());

    // Set last, so that a failure in any step above leaves the interpreter unprepared and run
    // refuses to start.
    prepared = 1;
    return true;
}

// Returns true when the run ended without an error code. The returns before the loop skip
// on_run_end, so they show no error box.
bool Interpreter::run() {
    error_code = ERR_NONE;
    message[0] = 0;
    if (!prepared || !program) return false;

    on_run_begin();

    current_line = 0;
    line_count = 0;
    if (!prepare_lines()) return error_code == ERR_NONE;

    // While this is 0, decode_call rejects a line that calls a subroutine by its bare name. A
    // failed scan leaves it 0, and run then returns false until initialize is called again.
    prepared = 0;
    if (!scan_labels()) return false;
    prepared = 1;
    keep_lines(this);

    current_line = 0;
    for (;;) {
        bool stop;
        KeptLine* k = kept_lines ? &kept_lines[current_line] : nullptr;
        // A held line that ran has cleared the error code, so only the end of the program needs
        // checking. One that returned false has done nothing, so the same line can safely be run
        // by the slower ways below.
        if (k && run_held(this, k)) {
            if (++current_line >= line_count) break;
            continue;
        }
        if (k && k->quick > QUICK_NONE && k->state == KEPT_READY && !k->bare_call) {
            // Most lines of a loop are quick and end well: straight on to
            // the next, which such a line leaves with nothing to check.
            QuickRun q = run_quick(this, k);
            if (q == QuickRun::DONE) {
                if (++current_line >= line_count) break;
                continue;
            }
            // FAILED stops the run at once. Any other result but DONE means the line still has to
            // run, now as its full kept operation.
            stop = q == QuickRun::FAILED || run_kept_operation(this, statement, k, nullptr) == LineEnd::STOPPED;
        } else {
            // An empty line is stepped over without being decoded.
            stop = lines[current_line][0] != 0 && run_program_line(this, statement, current_line) == LineEnd::STOPPED;
        }
        ++current_line;
        // An operation that ran out of memory has released the lines.
        if (stop || current_line >= line_count || error_code != ERR_NONE || !lines) break;
    }

    bool result = error_code == ERR_NONE;
    on_run_end();
    return result;
}

// The caller's ran is cleared first, so it reads null when the text does not decode. The
// statement's raw_text points into the text, which must therefore stay in place while the
// statement is in use.
LineEnd run_line(Interpreter* in, Statement* st, char* text, Statement** ran) {
    if (ran) *ran = nullptr;
    if (!decode_statement(in, st, text)) return LineEnd::UNDECODED;
    return dispatch_line(in, st, ran);
}

// Gives the statement for the pool's current depth, made on first use and kept for later ones. The
// depth is only read here; the caller has to change it. On failure the result is null and
// ERR_NO_MEMORY is set.
Statement* pool_statement(Interpreter* in, StatementPool* pool) {
    uint32_t depth = pool->depth;
    if (depth >= pool->capacity) {
        // The capacity goes 0, 8, 16 and so on. Only the array of pointers may move, so statements
        // already handed out at lower depths keep their addresses.
        uint32_t capacity = pool->capacity ? pool->capacity * 2 : 8;
        auto* grown = static_cast<Statement**>(std::realloc(pool->items, capacity * sizeof(Statement*)));
        if (!grown) {
            in->error_code = ERR_NO_MEMORY;
            return nullptr;
        }
        // realloc leaves the new slots undefined. They must be null for the test below and for the
        // destructor, which frees every slot.
        for (uint32_t i = pool->capacity; i < capacity; ++i) grown[i] = nullptr;
        pool->items = grown;
        pool->capacity = capacity;
    }
    if (!pool->items[depth]) {
        pool->items[depth] = allocate_statement();
        if (!pool->items[depth]) in->error_code = ERR_NO_MEMORY;
    }
    return pool->items[depth];
}

// Copes with a run state that is only partly built, as when initialize fails midway, and can be
// called again, because pointers are set to null once freed. The text, which may be null, becomes
// the message.
void Interpreter::release_run_state(const char* text) {
    if (scopes.count) {
        // The first saved scope holds the program's globals. Every other
        // saved scope, and the current one, belongs to a call that never
        // returned; all of them are released.
        Variable* top = static_cast<Variable*>(scopes.remove_head());
        Variable* current = current_scope(this);
        // The current scope may also be among the saved ones, so it is released here once and
        // skipped in the loop.
        if (current && current != top) release_variables(this, current, false);
        while (scopes.count) {
            Variable* held = static_cast<Variable*>(scopes.remove_head());
            if (held && held != top && held != current) release_variables(this, held, false);
        }
        make_current(this, top);
        scopes.clear();
    }

    // An error code already set takes precedence, and the message is then left as it was.
    if (error_code == ERR_NONE && text) bounded_copy(message, text, MESSAGE_SIZE - 1);

    free_statement(statement);
    statement = nullptr;
    free_statement(scratch_statement);
    scratch_statement = nullptr;
    std::free(output_scratch);
    output_scratch = nullptr;
    output_used = 0;
    std::free(control_stack);
    control_stack = nullptr;
    control_top = 0;
    release_kept_lines(this);
    std::free(lines);
    lines = nullptr;
    std::free(line_numbers);
    line_numbers = nullptr;

    release_variables(this, &system_stdout, false);
    release_variables(this, &anonymous, false);
    anonymous.next = nullptr;
    release_parameter_frames(this);
    live_release_all(&live_records);
    release_system_state(this);
    stream_release_all(this);
    block_release_all(&blocks);
    // Restores the chain of the built-in variables as the constructor made it, so that the next
    // initialize starts from the same list.
    system_stdout.prev = nullptr;
    system_stdout.next = &system_stdin;
    system_stdin.prev = &system_stdout;
    system_stdin.next = &decimal_prec;
    decimal_prec.prev = &system_stdin;
    decimal_prec.next = nullptr;
    system_string0 = system_int0 = system_float0 = nullptr;
    system_double0 = system_pointer0 = system_int64 = nullptr;

    // record_types may point into the middle of its list, so the walk goes back to the head first
    // and then frees forwards, reading next before each free.
    if (RecordType* t = record_types) {
        while (t->prev) t = t->prev;
        while (t) {
            RecordType* next = t->next;
            std::free(t);
            t = next;
        }
        record_types = nullptr;
    }

    named_values.clear();
    release_lookup_table(this);
    release_compiled_expressions(this);
    symbols_changed(this);
    // Without its statements and lines the interpreter cannot run until it
    // is initialised again.
    prepared = 0;
}

// Gives the source number of the line before current_line, so it names the line just run only once
// run has stepped past it. The result is 0 when no line has been passed, the numbers are released
// or the index is beyond the program.
uint16_t Interpreter::current_source_line() const {
    if (!line_numbers || current_line == 0) return 0;
    uint16_t index = static_cast<uint16_t>(current_line - 1);
    if (index >= line_count) return 0;
    return line_numbers[index];
}
