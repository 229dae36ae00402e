// The engine's one boundary with the operating system. Every service the
// engine needs from the host (its own file and resources, the message box,
// the console and keyboard, the file system, documents and sounds, dynamic
// libraries, dates and clocks) is declared here and implemented twice: once
// over the Win32 API (platform/win32/) and once over POSIX (platform/posix/).
// Only those implementations include operating-system headers; nothing in
// this header names a host type.
//
// All handles cross this boundary as 32-bit words or opaque pointers, so the
// language's data model (4-byte handles and addresses) is the same on both
// hosts.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

// ---------------------------------------------------------------------------
// The engine's own executable

// Writes the full file name of the running executable into [buffer] (at most
// [capacity] - 1 characters, always terminated). Returns its length, or 0 when
// it cannot be had.
size_t module_file_name(char* buffer, size_t capacity);

// The separator that ends the engine directory: '\\' on Windows, '/' on POSIX.
char path_separator();

// A resource name or type: a text name, or a 16-bit number when [text] is null.
struct ResourceId {
    const char* text;
    uint16_t number;
};

constexpr uint16_t RESOURCE_RCDATA = 10;

// Read-only bytes of a resource; valid for the rest of the process.
struct ResourceView {
    const unsigned char* bytes;
    uint32_t size;
};

// Finds the resource [name] of [type] in the engine's own executable. Returns
// false, leaving [out] untouched, when there is none or it cannot be loaded.
bool find_own_resource(ResourceId name, ResourceId type, ResourceView* out);

// Runs [body] with [context] on a stack of at least [bytes] and returns when
// it returns. Nested subroutine calls recurse natively, so the run needs more
// than a host's default stack; where the executable's own stack is reserved
// large enough at link time (Windows), [body] runs directly.
void run_with_stack(uint32_t bytes, void (*body)(void*), void* context);

// ---------------------------------------------------------------------------
// Message box

constexpr uint32_t MESSAGE_ICON_ERROR = 0x10;  // the host's error icon style

// Shows a modal message box with [text], [caption] and [style] (the Windows
// style bits). Returns the button the user chose (1 for OK). On POSIX there is
// no box: "caption: text" and a newline go to standard error, and 1 is returned.
int message_box(const char* text, const char* caption, uint32_t style);

// ---------------------------------------------------------------------------
// Clocks

// The processor's time-stamp counter, or on hosts without one any monotonic
// high-resolution counter.
uint64_t timestamp_counter();

// Writes the local date into [buffer] formatted by the host's short or long
// date picture [picture] (null: the host's default short form). Returns the
// length written, 0 on failure.
size_t format_date(char* buffer, size_t capacity, const char* picture);

// ---------------------------------------------------------------------------
// Console and keyboard

// Prepares the console for the run (on POSIX: remembers the terminal state so
// that console_restore can put it back). Safe to call more than once.
void console_begin();

// Puts the terminal back as console_begin found it. Called on every way out
// of the process, an error included. Safe to call more than once.
void console_restore();

// True when standard output is an interactive console (a terminal). When it is
// not, the screen operations below do nothing.
bool console_is_screen();

// Fills the whole screen buffer with blanks in the current attribute and moves
// the cursor to the top-left cell.
void console_clear();

// Moves the cursor to [column], [row], counted from 0. A position outside the
// buffer is ignored.
void console_set_cursor(int16_t column, int16_t row);

// Sets the attribute of text written from now on: the Windows console
// character attribute (bits 0-3 foreground, 4-7 background; blue 1, green 2,
// red 4, intensity 8).
void console_set_attribute(uint16_t attribute);

// One polled console input event.
struct KeyEvent {
    bool key_down;         // a key-down event was taken from the queue
    char character;        // its character, 0 when it has none
    uint16_t virtual_key;  // its Windows virtual-key code
};

// Without waiting: takes at most one pending input event from the queue. When
// it is a key-down event, every other pending event is discarded and [out]
// describes the key; in every other case (nothing pending, a key-up or a
// non-key event, which stays consumed) [out] is all zero.
void console_poll_key(KeyEvent* out);

// The asynchronous state of virtual key [virtual_key] as the Windows call
// reports it: bit 15 set while the key is down, bit 0 set when it was pressed
// since the previous query.
int16_t async_key_state(int32_t virtual_key);

// Ends key polling before a line is read from standard input: on POSIX the
// terminal goes back to reading whole lines with echo (key polling takes it
// out of that mode again). Nothing on Windows.
void console_line_mode();

// POSIX terminals: decodes the first key of the terminal input [bytes]
// ([length] of them) into [out] (key_down set) and returns the bytes it
// took; 0 when [length] is 0. Escape sequences of arrows, function keys,
// Home, End, Insert, Delete and the page keys give their Windows virtual-key
// code and character 0; other bytes their character and the virtual-key code
// of a US keyboard. A lone escape byte is the Escape key.
size_t decode_terminal_key(const unsigned char* bytes, size_t length, KeyEvent* out);

// ---------------------------------------------------------------------------
// File system

// Each returns true on success. The host's last-error value tells why not.
bool copy_file(const char* from, const char* to, bool fail_if_exists);
bool delete_file(const char* path);
bool make_directory(const char* path);
bool remove_directory(const char* path);

uint32_t last_error();
void set_last_error(uint32_t code);

// Directory search over a wildcard pattern ("dir\\*.txt").
struct DirectorySearch;

// Starts a search; on success returns the search and writes the first entry's
// name into [name]; null when nothing matches.
DirectorySearch* directory_open(const char* pattern, char* name, size_t capacity);
// Writes the next entry's name; false when there is none left.
bool directory_next(DirectorySearch* search, char* name, size_t capacity);
// Ends a search; null is ignored.
void directory_close(DirectorySearch* search);

// ---------------------------------------------------------------------------
// Streams of program files

// Opens [path] with the C library's fopen [mode] ("r", "w+", "a+", "rb",
// "wb+", "rb+"), large files included. A directory is never opened (Windows
// refuses it itself). Returns the C library stream, or null on failure.
void* stream_open(const char* path, const char* mode);

// Positions [stream] at byte [offset] from the start. False when the host
// refuses the position.
bool stream_seek(void* stream, int64_t offset);

// The byte position of [stream], or -1 when it cannot be had.
int64_t stream_tell(void* stream);

// True when the C library's own text mode reads CR LF as the newline and
// stops at a Ctrl-Z (Windows); false where text streams are plain bytes
// and the engine reads them that way itself (POSIX).
bool text_mode_is_native();

// ---------------------------------------------------------------------------
// Documents and sounds

// Opens [document] with the host's "open" action. Returns a value above 32 on
// success, as the Windows shell does.
int32_t shell_open(const char* document);

// Plays the sound file [file] with the Windows sound flags [flags]. Returns
// true when it started.
bool play_sound(const char* file, uint32_t flags);

// ---------------------------------------------------------------------------
// Dynamic libraries and foreign calls

using ModuleHandle = void*;

// Loads [name] as LoadLibraryA does, raising its load count by one. On POSIX
// the search mirrors it: the engine directory first, then the host loader;
// in each the name as written, then with a final ".dll" replaced by ".so"; a
// name that holds a path is taken as that path. Null on failure.
ModuleHandle load_library(const char* name);

// The address of export [name] of [module], or null.
void* find_export(ModuleHandle module, const char* name);

// Lowers the load count of [module] by one; null is ignored.
void free_library(ModuleHandle module);

// The handle of [name] when it is already loaded, without changing its load
// count; null when it is not loaded.
ModuleHandle loaded_module(const char* name);

// What a foreign routine left in the x86 result registers.
struct ForeignResult {
    uint32_t eax;      // the 32-bit integer result
    uint32_t edx;      // the high half of a 64-bit integer result
    double st0;        // a floating-point result (0 when the routine left none)
    uint32_t stack_removed;  // bytes of arguments the routine itself removed
};

// Calls [routine] with [count] 32-bit argument words, [words][0] being the
// first argument, pushed as a native x86 caller pushes them (last word
// first). When [caller_cleans] the words are removed after the call (cdecl);
// otherwise the routine removes them (stdcall). The caller's stack pointer is
// restored whatever the routine removed. Anything the routine left on the x87
// register stack is popped; its top is [out]->st0. A null [routine] or a
// [count] outside 0..FOREIGN_MAX_WORDS calls nothing and leaves [out] zero.
constexpr int FOREIGN_MAX_WORDS = 30;
void call_foreign(void* routine, const uint32_t* words, int count, bool caller_cleans,
                  ForeignResult* out);

}  // namespace platform
