// The streams the engine opened for a program (by op_file_open), beside the
// two standard streams. A FILE or BFILE variable holds only a handle word;
// whether that word names a live stream is asked here, so a word the
// program assigned, a copy of a stream closed through another variable, or
// raw bytes read over a handle are never handed to the C library. Each
// stream remembers the variable that opened it: releasing that variable
// closes it (or, for records that must not close, leaves it to teardown),
// and every stream still open is closed with the run state.
#pragma once

#include <cstdint>

struct Interpreter;
struct Variable;

enum StreamDirection : uint8_t {
    STREAM_IDLE = 0,   // nothing since opening or positioning
    STREAM_READING = 1,
    STREAM_WRITING = 2,
};

struct OpenStream {
    void* file;         // the C library stream (FILE*)
    Variable* owner;    // the variable it was opened into; null once released without closing
    uint8_t binary;     // opened as a BFILE
    uint8_t standard;   // standard input or output: never closed by the program
    uint8_t direction;  // the last transfer, so a switch between reading and writing repositions
    uint8_t ended;      // a text read met the end-of-text character (hosts that do not stop there)
};

// Plain storage; zero-initialised is empty. The standard streams' entries
// are filled on first use.
struct StreamTable {
    OpenStream* entries = nullptr;
    uint32_t count = 0;
    uint32_t slots = 0;
    OpenStream standard_input{};
    OpenStream standard_output{};
};

// The live stream whose handle is [handle]: a stream of [in]'s table or one
// of the two standard streams. Null for null, a closed stream or any other
// number. The pointer is valid until the table next changes.
OpenStream* stream_find(Interpreter* in, const void* handle);

// Records [file], just opened into [owner]. Null when memory runs out; the
// caller then still owns [file].
OpenStream* stream_add(Interpreter* in, void* file, Variable* owner, bool binary);

// Closes [stream] and forgets it. A standard stream stays open and known.
// False when the C library reported a failure while writing out the buffer.
bool stream_close(Interpreter* in, OpenStream* stream);

// [owner] is being released: with [close] the streams it opened are closed,
// otherwise they are kept for teardown and forget their owner.
void stream_release_owned(Interpreter* in, Variable* owner, bool close);

// Closes every stream of the table, frees the table's storage and puts the
// standard streams back into SYSTEM_STDIN0 and SYSTEM_STDOUT0.
void stream_release_all(Interpreter* in);
