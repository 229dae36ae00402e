// The caches of a run: what the engine derives once from a line's text and
// keeps between executions of the line, and what lookups remember. Every
// cache of the engine is described here; operations keep no state of their
// own between executions.
//
// Kept lines. Every program line is decoded the first time it runs and its
// decoded form (code, argument texts and kinds) is kept in [kept_lines],
// one KeptLine per line of the line table, in memory of the kept arena. A
// line's decoding depends on its text alone, which never changes once the
// lines are prepared, with one exception: a bare name line decodes as a call
// only while its name is a routine, and as a foreign call only while that
// routine is foreign. Such a line keeps its routine's name and kind and the
// generation it checked them at; when the generation has moved on, the name
// is looked up again before the kept form is used, and when it no longer
// names a routine of the same kind, the line is decoded from its text on
// every run from then on (so a line that changes between the two kinds
// cannot make the arena grow with the running time).
//
// Partners. Where a block statement's partner line is (the WEND of a WHILE,
// the line after the END IF or ELSE a false IF goes to, ...) depends only on
// the codes of the lines, which never change: it is found once and kept in
// the KeptLine.
//
// Single-line IFs. The condition, the THEN part and the ELSE part of a
// single-line IF are cut out of its text once and kept with the IF's line
// (KeptIf), each part decoded once and kept like a line of its own.
//
// ArgSlot: per argument of a kept line, what an operation or the evaluator
// derived from the argument's text (its expression compiled once, or the
// record its name was found as, stamped with the generation it was found
// at). A found record is valid only while the interpreter's generation is
// the one it was stamped with (or the shape, below); every creation or
// removal of a record and every change of the current scope gives out a new
// generation, so a lookup that could now find another record, or none, is
// never taken from a slot.
//
// Generations and calls (core/interpreter.h, values/scopes.cpp). A new
// generation is always one never given before ([generation_issued] counts
// them), but a call gives its caller's back: every stamp made before the
// call holds again after it when the call changed nothing the caller's
// lookups could see. What a lookup finds depends on the built-in records,
// the current scope's records and, inside a call, the top-level scope's.
// A call changes the current scope to its own (parameter copies, then the
// locals it makes) and back; when it ends, its own records are released.
// So the changes are of two kinds: symbols_changed, for a record that joins
// or leaves any chain a caller may search (the top-level scope, a caller's
// scope, member and parameter lists, the anonymous records; every removal,
// wherever it is; a frame's copies moving), counted in [shared_changes];
// and scope_changed, for a change of the current scope and for a record
// that joins the running call's own scope (a creation in the current scope
// while a call's own scope is current: ScopeList::entered) or leaves it at
// the call's end. A call notes the generation and the count when its own
// scope becomes current (open_call_scope); when the count is the same once
// its own records are released, its caller's chains are exactly as they
// were and the caller's generation is current again
// (restore_caller_generation). A lookup that ran a call is never stamped:
// it is known by a generation given out while it ran, even when the call
// gave the old one back. Every cache keyed by the generation (slots and
// sites, the TargetCache, the lookup table, the chain index, kept bare
// calls) is thereby right after the call: each entry holds what a lookup
// found under that generation, and the lookup would find the same again.
//
// Shapes. Each call of a routine is a scope of its own with a new
// generation, so its lines' sites would be stale at every call. But every
// call of one routine begins with the same records to find: copies of the
// same parameters in the same order, and the same other chains while the
// shared-changes count stays. Such a call gets the routine's shape (one
// per routine and count, from a table of CALL_SHAPES entries in
// ParameterFrames; a value given out like a generation), which is current
// beside the generation until anything changes (symbols_changed or
// scope_changed clear it: a local made, a variable removed, a call begun;
// the end of a nested call gives it back as it gives the generation back).
// A site or target found while a shape is current is stamped with the shape
// and holds in every call of that shape: a label, a built-in or a top-level
// record is the same record there; a parameter copy stands for the copy of
// the same parameter (CallCopy::index) in the running call's frame
// ([shape_frame]), which site_stamped (values/symbols.h) takes instead; a
// copy that borrows storage goes the whole way, which checks the storage.
// The lookup table and the chain index keep the generation alone: they
// hold copies of one call's frame. A frame's copies never move while a
// stamp on them could hold: their growth is a shared change.
//
// Jump and call targets (flow/subroutines.cpp). The slot of a jump's or a
// call's target name holds the label it was found as, stamped with the
// generation as above. Since every call changes the scope twice, that stamp
// alone would be stale after each call that changes anything shared (see
// generations and calls above); the TargetCache keeps, per target
// name, what makes a label found before still right under another
// generation: its identity (values/liveness.h) and whether it lives in the
// top-level scope. Such a label is what the lookup finds again as long as it
// lives and the current scope holds no other record of its name: at the top
// level no chain holds two records of one name, and inside a call the
// current scope (parameters and locals) is searched first and then the top
// level. So an entry is used when its generation is current, or when its
// label is top-level, still alive, and no record of the current call's
// scope hides it; it is then restamped, and so is the slot. A label found in
// a call's own scope is used under its generation (or shape) alone. Names whose lookup
// depends on more than the chains (a # designation, members, indices) and
// names taken from a string variable ($name) are never cached. Statements
// built for one run (a call inside an expression) have no slots and use the
// table alone, and so does the building of such a statement, which asks
// the table for its routine first (known_routine). The table has a fixed number of entries, picked by the name;
// a name that meets another's entry replaces it. Stale entries are harmless:
// identities are never given twice. Before the table, a text that is the
// very name of the label it gave last (blanks and all) takes that label
// while the stamp it was given under holds, without reading the name for
// its entry; the stamp is checked before the label is read, and no stamp
// holds once a label could be gone.
//
// Quick lines (core/quick_lines.cpp). A kept line of one of the shapes most
// loops are made of (a number, or a literal or plain name, assigned to a plain INT or DOUBLE name, a
// single-line IF, a block IF or a WHILE with an arithmetic condition, a
// WEND, a GOTO, the NEXT of a plain counter, ELSE and END IF) runs straight from its slots when everything it reads is a site still
// valid under the current stamp, and only while the interpreter runs the
// engine's own operation for the line's code. A condition or an arithmetic
// value read that way has no effect, so such a line is run whole or, when
// anything is not as the slots knew it (a stale site, a record of another
// type, an operator that fails, no room for a frame), not at all, and the
// line then runs through its operation as before, which refreshes the
// slots. An assignment of any other value to such a target evaluates the
// value exactly as its operation does (through the same slot, the target's
// storage taken before, its type read after) and ends as the operation
// would, failure and a run ended by a call inside included. The shape is
// found once and kept in the KeptLine. A line declined many times in a row
// is not tried again (an assignment of an arithmetic value then evaluates
// its value as an assignment of any other value does). The run loop offers each line to run_quick first, and
// goes straight on to the next line after one that ran.
//
// Held records. A quick line of arithmetic of at most HELD_OPERANDS
// operands without calls, or of one call of one operand, whose sites were all
// stamped with the current generation itself (outside any call's shape),
// each on a single INT or DOUBLE record (its target, or a counter) with
// storage of its own, keeps those records and that stamp in its KeptLine.
// While the generation is that stamp, every lookup at those places finds
// the same records (the rule every site's stamp rests on, a caller's stamp
// given back after a call included), so the line reads and writes them
// without checking its sites; anything else about them it checks as before
// (a constant, a FOR on the counter). A line held under an older stamp
// runs through its sites and is held again. A held IF that jumps holds its
// GOTO's label too, from the first jump whose label was found under the
// same stamp. A line that could not be held a few times is not tried again. The run loop runs a held assignment, IF
// that only jumps or NEXT itself (core/held_lines.h), without the call of
// run_quick.
//
// All of it is released with the run state (release_kept_lines), and grows
// with the program's size, never with its running time. Interpreter::caches
// off keeps every line decoded from its text on every run and every slot
// unused: the differential test run compares the two.
//
// The caches-off run: built with ENGINE_CACHES_OFF, the interpreter starts
// with [caches] false (core/interpreter.cpp), and nothing a program does can
// turn them on. The Linux build tree makes a second engine that way,
// engine_uncached, from the same objects but that one file; every end-to-end
// case and every documentation example runs on it as well, with the same
// expectations (e2e.uncached.*, docs.uncached; `./test -L uncached`), and
// unit.uncached checks that its interpreters start with the caches off. A
// cache that changes what a program sees fails there as a difference
// between the two engines on the same case.
#pragma once

#include <cstddef>
#include <cstdint>

#include "values/liveness.h"

struct Interpreter;
struct Statement;
struct Variable;
enum class LineEnd;

struct IndexPlan;

struct ArgSlot {
    void* compiled;       // the argument's expression in compiled form, or null
    uint64_t generation;  // the generation [variable] was found at; 0: none
    Variable* variable;   // the record the argument's name named then
    IndexPlan* index;     // a name site's index part, read once (values/symbols.cpp); null before
};

struct TargetEntry {
    Variable* label;      // null: empty
    RecordId id;          // the label's identity when it was found
    uint64_t generation;  // the generation it was found or last confirmed at
    uint32_t top_level;   // it lives in the top-level scope
};

constexpr uint32_t TARGET_ENTRIES = 128;  // a power of two

struct TargetCache {
    TargetEntry entries[TARGET_ENTRIES] = {};
    // The label the table gave or took last, and the stamp it held under:
    // a text that is exactly its name finds it again while the stamp holds.
    Variable* last = nullptr;
    uint64_t last_stamp = 0;
};

enum KeptState : uint8_t {
    KEPT_NOT_YET = 0,  // not decoded yet
    KEPT_READY,        // the kept form is the line's decoding
    KEPT_NEVER,        // decoded from its text on every run
};

constexpr int32_t PARTNER_UNKNOWN = -2;  // not searched yet; -1: there is none

struct KeptIf;

// The most operands a held line's form may have (Held records, above).
constexpr int HELD_OPERANDS = 5;

// How a held line's form is read (core/held_lines.h): one operator between
// two operands, one call of one operand, or its steps.
enum HeldForm : uint8_t { HELD_ONE_OPERATOR = 0, HELD_CALL, HELD_STEPS };

struct KeptLine {
    uint8_t state;             // KeptState
    uint8_t bare_call;         // decoded from a bare name: valid while the name is a routine
    uint8_t routine_foreign;   // bare call: the routine was foreign
    uint8_t quick;             // QuickKind (core/quick_lines.h)
    uint8_t quick_declines;    // quick runs declined in a row
    uint8_t hold_misses;       // quick runs that could not hold their records
    uint8_t target_indexed;    // quick assignment: its target's text has an index
    uint8_t held_form;         // quick line with held records: HeldForm
    const struct ArithmeticForm* quick_form;  // the arithmetic a quick line reads, or null
    uint16_t code;
    uint16_t arg_count;
    int32_t partner;           // the block partner's line (see above), or PARTNER_UNKNOWN
    uint64_t generation;       // bare call: the generation the routine was checked at
    const char* routine_name;  // bare call: the name as the decoder looked it up
    char* raw_text;
    char** args;
    int32_t* kinds;
    ArgSlot* slots;            // STATEMENT_ARGS slots
    KeptIf* if_parts;          // a single-line IF's parts, once cut out; null before
    uint64_t held_at;          // quick line: the stamp its held records were found under; 0: none
    struct Variable* held[1 + HELD_OPERANDS];  // quick line: its target or counter, then its form's operands
    struct Variable* held_label;  // held IF that jumps: the GOTO's label, once a jump found it under [held_at]
};

// The parts of a single-line IF. [is_single] is false for a block IF, whose
// line has no THEN marker.
struct KeptIf {
    bool is_single;
    char* condition;  // the condition's text
    ArgSlot condition_slot;
    char* then_text;  // the THEN part, blanks skipped
    char* else_text;  // the ELSE part, or null when there is none
    KeptLine then_line;
    KeptLine else_line;
};

// Memory for everything the caches keep, freed whole with the run state.
struct KeptArena {
    struct Chunk* chunks = nullptr;
    size_t used = 0;      // bytes used of the newest chunk
    size_t capacity = 0;  // bytes of the newest chunk
};

// Makes the table of kept lines for the prepared lines, when the caches are
// on. Without memory for it the lines are decoded on every run, as with the
// caches off.
void keep_lines(Interpreter* in);

// Frees the kept lines and the arena.
void release_kept_lines(Interpreter* in);

// [bytes] of zeroed memory in the kept arena, aligned for any record;
// null when memory ran out.
void* kept_allocate(Interpreter* in, size_t bytes);

// A terminated copy of the [length] bytes at [text] in the kept arena; null
// when memory ran out.
char* kept_copy(Interpreter* in, const char* text, size_t length);

// What run_kept (core/interpreter.h) does when [kept] is not ready to run
// as it stands: keeps the line at its first run, checks a bare call's
// routine again, or decodes [text] when the line cannot be kept or the
// caches are off. As run_line.
LineEnd run_unkept(Interpreter* in, Statement* st, KeptLine* kept, char* text, Statement** ran);
// - LookupTable (values/symbols.cpp): what a search of one chain for one name
//   gave, the record or none, so that a lookup does not walk every record of
//   a long chain. Keyed by the chain's first record and the name's
//   significant characters in upper case; direct-mapped, LOOKUP_ENTRIES
//   entries, so its memory is fixed. An entry holds only while the
//   generation is the one it was filled at: any creation, removal or scope
//   change in between makes the search run again. It keeps the record, never
//   its data; positioning and every other effect of a lookup happen after the
//   search as before. Allocated at the first lookup, freed with the run state.
constexpr uint32_t LOOKUP_ENTRIES = 1024;  // a power of two
constexpr uint32_t LOOKUP_NAME_MAX = 30;   // characters of a name that count

struct LookupEntry {
    uint64_t generation;      // 0: empty
    const Variable* chain;    // the chain searched, by its first record
    Variable* found;          // null: no record of it has the name
    uint32_t length;          // significant characters of [name]
    char name[LOOKUP_NAME_MAX];  // upper case
};

struct LookupTable {
    LookupEntry entries[LOOKUP_ENTRIES];
};

// - Name sites (values/symbols.cpp resolve_at_site): an ArgSlot's [variable]
//   and [generation] for a name argument (fetched by name, an assignment's
//   target, a FOR or NEXT counter), and the same pair inside a compiled
//   expression for each of its names. Only a plain name found by that name
//   (or such a name with an index part ending the text, whose element is
//   selected again by the index on every use) is kept, never a parameter
//   borrowing another record's storage; a site
//   is used only while the generation it was stamped with holds, and every
//   use repeats what a lookup does to the record (a string's view opened,
//   an indexed record on its first element). A record without storage
//   fails as a lookup does: such a use goes the whole way. A site's
//   [compiled] holds the compiled form of its one index when that index is
//   an expression (the site's text never changes, so neither does the
//   index's), evaluated through the lookup service evaluate_at.
// - Index plans (values/symbols.cpp): the index part of a site's text read
//   once, the first time the site finds an indexed record there: the
//   closing bracket, the pieces between the commas, and for each whether it
//   is empty, a number (converted then), a name or an expression. Which of
//   these a piece is depends on its text alone. A name piece is a site of
//   its own and an expression piece keeps its compiled form in its own
//   slot, so every use reads the indices as a lookup would (the same
//   lookups, evaluations, range checks and errors, in the same order)
//   without splitting the text again. The plan keeps a copy of the text it
//   was read from and serves that text only. It lives in the kept arena,
//   as the sites that point to it do (directly, or through the compiled
//   expressions their slots hold), and is made once per site.

// - Call sites (expressions/compiled.cpp): a compiled expression keeps, per
//   call of a function token in it, STATEMENT_ARGS ArgSlots that become the
//   slots of the call's statement each time it is built. The call's text is
//   the same on every run, and so is what each argument is (a name passed on
//   by name, a negated name as an expression), so its names keep sites and
//   its expression arguments compiled forms exactly as a kept line's do,
//   under the same generation rule. They live in the compiled form's block,
//   released with it; with the caches off the statement has no slots.
//   A call of a routine's name keeps them too, the name's site first: the
//   label it was found as by op_call (find_label stamps it as a kept line's
//   target slot). While that stamp holds (every call of the routine inside
//   a call of one shape, and the caller's generation given back after each
//   call that changed nothing shared), the lookup would find the same
//   label, so the call's statement is built without it; a call whose
//   arguments are all numbers then runs without a statement at all
//   (Interpreter::call_subroutine, flow/subroutines.h), while op_call is
//   the handler of code 44. A stamp that does not hold goes the whole way,
//   which finds the label again or fails as before.
//
// - Kept literals (expressions/arguments.h KeptNumber): the slot of a number
//   literal argument of a kept line keeps, in [compiled], what the literal
//   reads as: fetch_arg's value in FETCH_ANY (or that the fetch fails) and
//   the INT and DOUBLE an assignment stores of it. It is read once, at its
//   first use, from the text, which never changes; nothing else about it
//   can, so it holds for the run. fetch_arg gives a kept line's literal
//   from it in every mode (a whole one made a window where the mode asks,
//   as the text would be); a literal whose fetch fails is read from its
//   text again and fails as before. The call binds such an argument from
//   it (flow/subroutines.cpp bind_arguments) as fetch_arg and
//   bind_parameter would, a code set before included. A quick assignment
//   of a literal stores it; one of a plain name reads the value's own
//   site, which op_assign fills. Only ARG_NUMBER arguments' slots hold
//   one, in the kept arena; so an argument an operation fetches is never
//   also evaluated or looked up through its slot (the conditions of IF and
//   WHILE, which are, are never fetched).
//
// - Levels of numbers (expressions/compiled.cpp): a level of a compiled
//   expression with operators and no list whose operands are numbers and
//   names has the order its operators apply in kept beside it, as an
//   arithmetic form, found once from its text. It gives its value from
//   that form when every name is a site still valid on an INT or DOUBLE
//   record (pure_arithmetic_value: no effect but its value); a level whose
//   operands also hold calls and temporaries does the same once they are
//   taken. Anything else, an operator that fails included, runs the level
//   through evaluate_level as before.
// - Forms of levels (expressions/compiled.cpp order_levels): a compiled
//   expression all of whose levels are such levels, each inner one standing
//   as one value in exactly one outer level (no lone group, no list, no
//   call, no string), keeps one arithmetic form of the whole: the operands
//   of every level in the order the levels are evaluated, and per level
//   where its operands and its steps end. It reads each level's operands
//   (elements positioned as their lookups position them), then applies its
//   operators, level after level, so that an operator that fails does so
//   before any element of a later level was positioned, as in the
//   evaluator; it declines, with nothing done the full evaluation would not
//   do again in the same order, exactly when a level would. It reads the
//   levels' own sites under their generation rule and keeps nothing else.
//   An element whose one index is an expression (a site's plan holds the
//   index's compiled form) is read there too: the index from the index's
//   own arithmetic form while its sites hold, truncated and checked as the
//   lookup does; any other index, or one out of range, declines. A level
//   alone with such an element is a form of one level. Quick lines, IF and
//   WHILE conditions and RETURN values take such forms as any other. The
//   compiled form counts the runs in a row in which evaluate_compiled found
//   its form (of levels or of math calls) declining, its one changing
//   field, and stops trying it after a few, so that a text whose names
//   never hold (a FLOAT among them) costs no more than before.
//
// - Subroutine bodies (flow/subroutines.cpp run_body): a kept RETURN line,
//   and a kept single-line IF without ELSE whose part is a RETURN, run in
//   the body loop itself while the engine's own operations are the
//   handlers of their codes and the call frame is on top: a value that is
//   nothing, a site of an INT or DOUBLE, or an arithmetic form whose sites
//   hold is stored as op_return stores it; any other value is evaluated
//   through the line's slot as op_return's fetch would. A call of a
//   subroutine without parameters whose first line is such a bare RETURN
//   pushes and pops its frame and nothing else. Nothing is kept for these
//   beyond the kept lines themselves.

// - Math calls (expressions/compiled.cpp, ArithmeticForm): an expression
//   made only of calls of the one-number math functions (math_kernels.h)
//   over numbers and names joined by operators keeps, when it is compiled,
//   the form of its arithmetic with each call as a step that computes the
//   function's kernel. Nothing of it depends on what the names find but
//   the sites it reads, which are the levels' own and, for a name standing
//   alone as an argument, the call's argument site the operation reads; so
//   it holds exactly as long as they do. It is taken (by the quick lines
//   and by evaluate_compiled) only when every site holds an INT or DOUBLE
//   record not on SYSTEM_DOUBLE0's storage (a name read after a call would
//   read what the call left there), every function's operation is the
//   engine's own, no failure is pending, no operator fails and the caches
//   are on; then its one effect, the last call's value left in
//   SYSTEM_DOUBLE0, is the one the operations would have had, and it is
//   made only once everything else succeeded. Anything else runs the
//   calls' statements as before.
// - String forms (expressions/string_form.h): a compiled expression that
//   joins literals, STRING names and their cuts by MID, LEFT and RIGHT (or
//   compares such a join with one more piece) keeps, once, what each piece
//   is: which depends on its text alone. It keeps no record of its own: it
//   reads the sites of the compiled form (the last level's names, the
//   calls' argument sites, the arithmetic's operands), under their
//   generation rule, and runs only while every one of them holds, the
//   caches are on and each cut's code runs the engine's own operation;
//   otherwise the levels run and refill those same sites. Its one changing
//   field counts its declines in a row, so that a text whose sites never
//   hold stops being tried. It lives and is freed with its compiled form.

// - ChainIndex (values/symbols.cpp): the names of the current scope's chain
//   (the one a new variable joins) in a hash table, and its last record, so
//   that a creation neither walks the chain for a duplicate nor for its end.
//   It holds while the generation is the one it was stamped with; a
//   creation in that chain adds its record and stamps it again, anything
//   else that moves the generation leaves it stale, and the next creation
//   builds it again from the chain. Its size follows the records of the
//   chain; freed with the run state.
struct ChainIndex {
    uint64_t generation;  // valid while the interpreter's generation is this
    Variable* last;       // the chain's last record
    uint32_t capacity;    // entries of [records], a power of two
    uint32_t count;
    Variable** records;   // by name, open addressing
};
