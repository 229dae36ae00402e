// Operating-system services and interpreter switches reached by programs:
// documents, sounds, message boxes, resources, the file system and directory
// listings, the engine directory, named values, implicit declaration and
// the zero function. Failures of the host's services are results (0, 1 or
// an empty string), never ErrorCodes; misuse by the program is an ErrorCode.
#pragma once

struct Interpreter;
struct Statement;

// 36: the document or program (string) and optional parameters (string)
// opened with the host's "open" action; INT 0 when it started, 1 when not.
// ErrorCode 56 for another argument count than 1 or 2.
Statement* op_shell_open(Interpreter* in, Statement* st);

// 240: resource name, type (each a string, or a number whose low 16 bits
// are an identifier) and a target: a STRING receives at most its capacity
// minus 2 bytes and a terminator, an INT the address of the bytes, a MEMORY
// variable a new block (its old block released); INT 1 when loaded, 0 when
// the resource is missing or the target of another type. ErrorCode 56 for
// another count than 3, 14 for a name or type of another type, 1 for a
// target without storage, 58 for a constant target.
Statement* op_load_resource(Interpreter* in, Statement* st);

// 153: a sound (STRING file name, the empty text stopping the sound playing;
// or a MEMORY block holding a WAV image) and the program's sound flags. A
// block is played only when it is live and its image's own sizes fit in its
// recorded size. No result. ErrorCode 56 for another count than 2, 14 for a
// sound of another type.
Statement* op_play_sound(Interpreter* in, Statement* st);

// 168: owner (unused), text, caption, optional style (48, an exclamation
// box with OK, without it); INT the button chosen. ErrorCode 56 for another
// count than 3 or 4; a style that cannot be fetched still shows the box with
// style 48, then fails with the fetch's code.
Statement* op_message_box(Interpreter* in, Statement* st);

// 199: source, destination (strings) and the keep-existing flag (number);
// INT 1 copied, 0 not. 200, 201, 202: one name (string); INT 1 when the file
// was deleted, the directory created or removed (only when empty), else 0.
// ErrorCode 56 for another argument count.
Statement* op_copy_file(Interpreter* in, Statement* st);
Statement* op_delete_file(Interpreter* in, Statement* st);
Statement* op_make_dir(Interpreter* in, Statement* st);
Statement* op_remove_dir(Interpreter* in, Statement* st);

// 205: a wildcard pattern (string; the empty text means "*.*"); INT a
// listing handle, 0 when nothing matches or the full path of the pattern is
// longer than 259 characters. 206: a handle (INT); STRING the next entry,
// empty after the last; handle 0 records no result. 207: a handle (INT);
// ends the listing. A handle that names no live listing gives the empty
// string (206) or does nothing (207). ErrorCode 56 for another count than 1;
// 20 for a handle that is not an INT (14 for a UINT).
Statement* op_dir_open(Interpreter* in, Statement* st);
Statement* op_dir_next(Interpreter* in, Statement* st);
Statement* op_dir_close(Interpreter* in, Statement* st);

// 171: no argument; STRING the engine directory (at most 260 characters).
// ErrorCode 56 for any argument.
Statement* op_engine_dir(Interpreter* in, Statement* st);

// 155: a name (string, upper-cased) and a value (number): sets the named
// value read as @NAME. ErrorCode 56 for another count than 2.
Statement* op_define_constant(Interpreter* in, Statement* st);

// 243: one string argument, "ON" or "OFF" in any case, switches implicit
// declaration on or off; an empty text changes nothing. ErrorCode 56 for
// another argument count, 15 for any other text.
Statement* op_set_implicit_declare(Interpreter* in, Statement* st);

// 223: no argument; INT 0. ErrorCode 1 for any argument.
Statement* op_constant_zero(Interpreter* in, Statement* st);

// Ends every listing the program left open and stops its sound: part of
// releasing the run state.
void release_system_state(Interpreter* in);
