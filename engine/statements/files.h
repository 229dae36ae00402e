// File operations: opening text FILE and binary BFILE variables, closing
// them, end of file, sequential reads and writes, fixed-size records by
// number, and byte positions. Every stream handle a variable holds is
// checked against the interpreter's stream table before the C library sees
// it. Outcomes of input and output reach the program through the file
// status (built-in constant 70, and SYSTEM_INT0 after most operations).
#pragma once

#include <cstdint>

struct Interpreter;
struct Statement;
struct Variable;

// The file status values.
constexpr int32_t FILE_STATUS_OK = 0;
constexpr int32_t FILE_STATUS_READ_OPEN_FAILED = 205;    // mode R
constexpr int32_t FILE_STATUS_WRITE_OPEN_FAILED = 206;   // mode W
constexpr int32_t FILE_STATUS_UPDATE_OPEN_FAILED = 207;  // mode A
constexpr int32_t FILE_STATUS_POSITION_FAILED = 997;     // a position outside 0 to FILE_POSITION_MAX, or refused
constexpr int32_t FILE_STATUS_WRITE_FAILED = 998;        // a write did not take the whole value
constexpr int32_t FILE_STATUS_NOTHING_READ = 999;        // a read got less than the whole value, or nothing

// The largest byte position a program can set or reach by record number:
// positions are reported as 32-bit integers.
constexpr int64_t FILE_POSITION_MAX = 0x7FFFFFFF;

// Longest file name an open takes; a longer one fails as a missing file would.
constexpr uint32_t FILE_NAME_MAX = 4095;

Statement* op_file_open(Interpreter* in, Statement* st);          // 14
Statement* op_file_close(Interpreter* in, Statement* st);         // 15
Statement* op_file_read(Interpreter* in, Statement* st);          // 16
Statement* op_file_write(Interpreter* in, Statement* st);         // 17
Statement* op_file_eof(Interpreter* in, Statement* st);           // 116
Statement* op_file_position(Interpreter* in, Statement* st);      // 117
Statement* op_file_get_record(Interpreter* in, Statement* st);    // 118
Statement* op_file_put_record(Interpreter* in, Statement* st);    // 119

// Writes the printed [line] to the text stream of the FILE variable [file]
// (the file-output form of print). False with ErrorCode 52 when [file]
// holds no live stream. A write the C library refuses sets the file status
// to FILE_STATUS_WRITE_FAILED and still returns true.
bool write_text_line(Interpreter* in, Variable* file, const char* line);
