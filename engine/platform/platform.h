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

// Marks a function that code outside the engine calls: the C runtime's
// start-up calls main, and the runtime and the C++ library call the heap and
// string functions the Windows engine replaces. The Windows engine's own code
// is compiled to count on the 16-byte stack alignment its callers keep
// (CMakeLists.txt), which such a caller need not; these functions realign
// their frames themselves when they need it.
#if defined(_WIN32) && defined(__i386__)
#define ENGINE_ENTERED_FROM_OUTSIDE __attribute__((force_align_arg_pointer))
#else
#define ENGINE_ENTERED_FROM_OUTSIDE
#endif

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

// Runs [body] with [context] on a stack of at least [bytes] and returns true
// when it returns. Nested subroutine calls recurse natively, so the run needs
// more than a host's default stack; where the executable's own stack is
// reserved large enough at link time (Windows), [body] runs directly. False,
// without running [body], when no such stack can be had: on a smaller one the
// nesting the engine allows would overflow it.
bool run_with_stack(uint32_t bytes, void (*body)(void*), void* context);

// ---------------------------------------------------------------------------
// Message box

constexpr uint32_t MESSAGE_ICON_ERROR = 0x10;  // the host's error icon style

// Button identifiers a box returns.
enum MessageButton : int {
    BUTTON_OK = 1, BUTTON_CANCEL = 2, BUTTON_ABORT = 3, BUTTON_RETRY = 4, BUTTON_IGNORE = 5,
    BUTTON_YES = 6, BUTTON_NO = 7, BUTTON_TRY_AGAIN = 10, BUTTON_CONTINUE = 11,
};

// Shows a modal message box with [text], [caption] and [style] (the Windows
// style bits: buttons in bits 0-3, default button in bits 8-11) and returns
// the identifier of the button chosen, 0 when no box could be shown. On
// POSIX there is no box: "caption: text" and a newline go to standard error;
// when standard input is a terminal and the box has more than an OK button,
// the user answers there (a button's name or the start of it; an empty line
// takes the default), otherwise the default button is the answer.
int message_box(const char* text, const char* caption, uint32_t style);

// ---------------------------------------------------------------------------
// Clocks

// The processor's time-stamp counter, or on hosts without one any monotonic
// high-resolution counter.
uint64_t timestamp_counter();

// Seconds since 1970-01-01 00:00 UTC, 64 bits wide on every host, so the
// clock stays right after 2038.
int64_t current_time();

// A calendar date and time of day.
struct CalendarTime {
    int32_t year;     // e.g. 2026
    int32_t month;    // 1 to 12
    int32_t day;      // 1 to 31
    int32_t weekday;  // 0 Sunday to 6 Saturday
    int32_t hour;     // 0 to 23
    int32_t minute;
    int32_t second;
};

// The current local date and time. False (out zeroed) when the host cannot
// convert the clock.
bool current_local_time(CalendarTime* out);

// Writes [date] into [buffer] by the date picture [picture], the picture
// language of the Windows date formatter: d, dd (day), ddd, dddd (day name),
// M, MM (month), MMM, MMMM (month name), y (last digit of the year), yy,
// yyyy and yyyyy (year), g or gg (era), text in single quotes copied as it
// stands ('' inside quotes is one quote), every other character copied.
// Windows asks the host's formatter in the user's locale; POSIX formats it
// itself with English names and the era "A.D.". Returns the length written;
// 0 with an empty [buffer] when the picture is empty or the result does not
// fit [capacity] - 1 characters.
size_t format_calendar_date(char* buffer, size_t capacity, const char* picture, const CalendarTime& date);

// As format_calendar_date for the current local date.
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
//
// Names are the program's: on POSIX a backslash is a path separator as on
// Windows, and the calls keep the Windows meanings. Each returns true on
// success.

// Copies the file [from] to [to]; with [fail_if_exists] an existing [to] is
// left alone and the copy fails. A file is never copied onto itself.
bool copy_file(const char* from, const char* to, bool fail_if_exists);
// Deletes the file [path] (never a directory).
bool delete_file(const char* path);
// Creates the directory [path]; its parent must exist.
bool make_directory(const char* path);
// Removes the directory [path], which must be empty.
bool remove_directory(const char* path);

// Longest full path a listing pattern may have, terminator excluded.
constexpr size_t FULL_PATH_MAX = 259;
// Capacity of an entry name buffer of a directory search.
constexpr size_t ENTRY_NAME_SIZE = 260;

// Windows error codes the listing status takes.
constexpr uint32_t STATUS_FILE_NOT_FOUND = 2;
constexpr uint32_t STATUS_PATH_NOT_FOUND = 3;
constexpr uint32_t STATUS_NO_MORE_FILES = 18;

// True when the full path of [path] (made absolute against the current
// directory) has at most FULL_PATH_MAX characters.
bool full_path_fits(const char* path);

// A directory search over a wildcard pattern ("dir\\*.txt": * any run of
// characters, ? one character, without regard to case; "." and ".." are
// entries like any other).
struct DirectorySearch;

// Starts a search; on success returns it with the first entry's bare name
// in [name] (ENTRY_NAME_SIZE bytes). Null when nothing matches or the
// directory cannot be read, with the Windows error code in [*error]. The
// caller ends the search with directory_close.
DirectorySearch* directory_open(const char* pattern, char* name, uint32_t* error);

enum DirectoryStep { DIRECTORY_ENTRY, DIRECTORY_END, DIRECTORY_FAILED };

// Writes the next entry's name into [name] (ENTRY_NAME_SIZE bytes):
// DIRECTORY_ENTRY; DIRECTORY_END when there is none left, DIRECTORY_FAILED
// when the search cannot go on ([name] untouched in both).
DirectoryStep directory_next(DirectorySearch* search, char* name);

// Ends a search and frees it; null is ignored.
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

// The length in bytes of the file open in the C stream [stream], as the host
// reports it for the stream's descriptor (data still in the stream's buffer
// is not counted); 0 when the host cannot tell.
int64_t stream_file_length(void* stream);

// ---------------------------------------------------------------------------
// Documents and sounds

// Opens [document] with the host's "open" action and [parameters] (null:
// none). True when it was started. Windows: the shell's registered
// application. POSIX: an executable file is started itself with the
// parameters as its arguments (split at blanks outside double quotes);
// anything else goes to the desktop's opener (xdg-open), started without a
// shell. False when the opener cannot be started or reports failure within
// a short wait; an opener still running then is left running.
bool shell_open(const char* document, const char* parameters);

// Windows sound flags the engine looks at.
constexpr uint32_t SOUND_ASYNC = 0x1;
constexpr uint32_t SOUND_NODEFAULT = 0x2;
constexpr uint32_t SOUND_MEMORY = 0x4;
constexpr uint32_t SOUND_LOOP = 0x8;
constexpr uint32_t SOUND_NOSTOP = 0x10;
constexpr uint32_t SOUND_FILENAME = 0x20000;

// Plays a sound with the Windows flags [flags]: with SOUND_MEMORY, [sound]
// is a complete WAV image of [size] bytes (already checked to hold its own
// sizes), copied before the call returns, so the caller may free it at
// once; otherwise [sound] is a file name. A null [sound] stops the sound
// playing. SOUND_ASYNC returns at once, SOUND_LOOP (with SOUND_ASYNC)
// repeats until the next sound, SOUND_NOSTOP leaves a playing sound alone
// and plays nothing. POSIX: PCM WAV through ALSA's libasound, loaded when
// first needed; without it, or without a device, nothing is played. Returns
// true when the sound started.
bool play_sound(const void* sound, uint32_t size, uint32_t flags);

// Stops any sound and frees what it was played from. Called when the run
// state is released.
void stop_sound();

// ---------------------------------------------------------------------------
// Test hooks
//
// Stand-ins a test harness puts in place of the services that would start a
// program, play a sound or wait for a user, a filter on every name the
// file-system services are given (a refused name fails like a missing
// file), and resources of its own. Null members keep the host's own
// service. Never set by the engine.
struct ServiceHooks {
    bool (*shell_open)(const char* document, const char* parameters);
    bool (*play_sound)(const void* sound, uint32_t size, uint32_t flags);
    int (*message_box)(const char* text, const char* caption, uint32_t style);
    bool (*allow_path)(const char* path);
    bool (*find_resource)(ResourceId name, ResourceId type, ResourceView* out);
};

// Puts [hooks] in place (copied); null puts the host's services back.
void set_service_hooks(const ServiceHooks* hooks);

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

// ---------------------------------------------------------------------------
// Memory

// True when [p] came from the engine's own small-block heap. On Windows the
// C library's malloc, calloc, realloc and free are the engine's (small
// blocks from free lists of their own, the rest from the C runtime), because
// the runtime's cost several times as much under Wine; on POSIX they are the
// C library's and this is always false.
bool is_small_block(const void* p);

}  // namespace platform
