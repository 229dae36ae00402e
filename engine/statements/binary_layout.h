// The binary value layout shared by binary files and memory blocks: a value
// travels as its raw little-endian bytes with no header, separator or
// padding. A STRING is its whole buffer, an array every element in index
// order, a MEMORY variable its block's bytes, a record its fields in
// declaration order (nested records and arrays of records recursively),
// WINDOW, DIALOG and SYSTEM_0 nothing. This module measures values in that
// layout and moves them piece by piece through a caller's byte mover; it
// never reads or writes outside a variable's storage or a live block.
#pragma once

#include <cstddef>
#include <cstdint>

struct Interpreter;
struct Variable;

// What part of a variable a transfer covers.
enum LayoutScope : uint8_t {
    // Sequential binary read and write: the current element and the rest of
    // its array (every element of an array named without an index).
    LAYOUT_SEQUENTIAL,
    // Record get and put on a binary file: as sequential, except that a
    // record variable transfers the one record its index selects.
    LAYOUT_FILE_RECORD,
    // Memory get and put: as a file record, except that a MEMORY variable
    // itself transfers its address words rather than its block; the
    // fields of a record follow the file layout.
    LAYOUT_BLOCK_RECORD,
};

struct LayoutSize {
    uint64_t transfer;  // bytes the transfer moves, from the current element
    uint64_t record;    // the record size for record numbers: one record of a
                        // USER_0, the whole variable for any other type
    bool read_only;     // a constant would be written by a read into the value
};

// Measures [v] in [scope]. False with ErrorCode 14 when a MEMORY word the
// layout would follow is neither null nor a live block of the table.
bool layout_measure(Interpreter* in, Variable* v, LayoutScope scope, LayoutSize* out);

// Moves up to [count] bytes between [bytes] and the other side (a stream,
// a block); returns how many it moved.
struct LayoutMover {
    size_t (*move)(void* context, unsigned char* bytes, size_t count);
    void* context;
};

enum LayoutResult : uint8_t {
    LAYOUT_COMPLETE,  // every byte of the value moved
    LAYOUT_SHORT,     // a piece moved short: the transfer stopped there
    LAYOUT_FAILED,    // nothing moved; ErrorCode 14 as for layout_measure
};

// Transfers [v] in [scope] through [mover]: into the value when
// [into_value] (a read or get), out of it otherwise. After a read every
// STRING buffer the transfer reached ends with a zero byte, whatever the
// bytes were.
LayoutResult layout_transfer(Interpreter* in, Variable* v, LayoutScope scope, bool into_value,
                             const LayoutMover& mover);
