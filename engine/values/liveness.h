// Which variable records are still alive, so that nothing follows a
// reference to a record that was removed or released.
//
// What it keeps: every record create_variable makes gets an identity, a slot
// in the interpreter's LiveRecords table and a serial number that no other
// record of that interpreter is ever given. A POINTER keeps the identity its
// target had when it was designated, and a record that borrowed another's
// storage (a parameter bound by reference) keeps the identity of the record
// that owns the storage. Whether such an identity still lives is read from
// the table, never from the record, which may be freed.
//
// What invalidates it: a record's entry is cleared when the record is freed
// (release_variables, remove_variable). Why it is never stale: a serial is
// never given twice, so a new record that happens to get a freed record's
// address or slot never passes for it.
//
// It also keeps the hold mark: while an operation evaluates an expression
// whose calls may run program lines, the records that existed before may be
// in that operation's hands, and none of them may be removed.
#pragma once

#include <cstdint>

struct Interpreter;
struct Variable;

// A record's identity; serial 0 is no identity (a record the table does not
// track, such as the nameless head of a member chain).
struct RecordId {
    uint64_t serial;
    uint32_t slot;
};

struct LiveRecord {
    Variable* record;    // null while the slot is free
    uint64_t serial;     // the serial of the record in it; 0 while free
    uint32_t next_free;  // free slots: the next free one, 0 for none
};

// Slot 0 is never used, so a zero identity never matches. Plain storage;
// zero-initialised is empty. The Interpreter owns it.
struct LiveRecords {
    LiveRecord* entries = nullptr;
    uint32_t count = 0;      // slots handed out so far, slot 0 included
    uint32_t slots = 0;      // slots allocated
    uint32_t free_head = 0;  // first free slot, 0 for none
    uint64_t next_serial = 1;
    uint64_t held_below = 0;  // records with a lower serial are held; 0: none
};

// Gives [v] an identity in [table]. False, with [v] untouched, when the
// table cannot grow.
bool live_track(LiveRecords* table, Variable* v);

// Clears [v]'s entry; [v] is about to be freed. A record without an
// identity is ignored.
void live_forget(LiveRecords* table, Variable* v);

// True when [id] is the identity of a record that is still alive.
bool live_id(const LiveRecords* table, RecordId id);

// Frees the table's storage. Serials go on counting, so no identity taken
// before is ever alive again.
void live_release_all(LiveRecords* table);

// Makes [pointer] designate [target] (null: nothing), keeping its identity.
void designate(Variable* pointer, Variable* target);

// Makes [to] designate what [from] designates, alive or not.
void copy_designation(Variable* to, const Variable* from);

// The variable [pointer] designates, or null when it designates nothing or
// the variable it designated has been removed or released since. Every
// reading of a POINTER's target goes through here.
Variable* pointer_designation(Interpreter* in, Variable* pointer);

// Records that [borrower] now uses storage of [owner] (or of the record
// [owner] itself borrowed it from).
void lend_storage(Variable* borrower, const Variable* owner);

// False when [v] borrowed its storage from a record that no longer lives:
// the storage is gone and [v] must not be read or written.
bool storage_alive(Interpreter* in, const Variable* v);

// True when [v] existed before the innermost expression that is being
// evaluated while its calls run program lines: the operation evaluating it
// may hold [v].
bool live_held(const Interpreter* in, const Variable* v);

// Marks the records that exist now as held for as long as it lives; put
// around every place where an operation's expression runs another
// operation (and through it, perhaps, program lines).
class RecordHold {
public:
    explicit RecordHold(Interpreter* in);
    ~RecordHold();
    RecordHold(const RecordHold&) = delete;
    RecordHold& operator=(const RecordHold&) = delete;

private:
    Interpreter* in_;
    uint64_t saved_;
};
