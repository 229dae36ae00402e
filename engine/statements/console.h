// Console operations: printing lines, reading lines into variables, polling
// keys and key states, clearing the screen, placing the cursor, choosing
// colours and the number of printed decimals.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

struct Interpreter;
struct Statement;
struct ArgValue;
struct Variable;

Statement* op_print(Interpreter* in, Statement* st);         // 0
Statement* op_input(Interpreter* in, Statement* st);         // 1
Statement* op_set_cursor(Interpreter* in, Statement* st);    // 27
Statement* op_set_decimals(Interpreter* in, Statement* st);  // 37
Statement* op_read_key(Interpreter* in, Statement* st);      // 39
Statement* op_clear_screen(Interpreter* in, Statement* st);  // 86
Statement* op_set_color(Interpreter* in, Statement* st);     // 88
Statement* op_key_state(Interpreter* in, Statement* st);     // 178

// Where print_line writes: the console with a newline, the console without
// one (INPUT's prompt), or the FILE named by argument 0 (which is not printed).
enum class PrintTo { CONSOLE, PROMPT, FILE };

// Prints the first [count] arguments of [st] as one line to [to]. Returns
// [st], or null with the ErrorCode set.
Statement* print_line(Interpreter* in, Statement* st, int count, PrintTo to);

// Bytes of the input line buffer: a typed line of up to 254 characters fits.
constexpr int INPUT_LINE_SIZE = 255;

// Writes the printed form of [value] (its type's print format, the fractional
// rule with [precision] decimals for FLOAT and DOUBLE) into [out], at most
// [capacity] - 1 characters, always terminated when [capacity] > 0. Returns
// the number of characters written.
size_t print_value_text(const ArgValue& value, int32_t precision, char* out, size_t capacity);

// Reads one line from [stream] into [line] (INPUT_LINE_SIZE bytes): the
// newline is removed; of a longer line the first 254 characters are kept and
// the rest of that line is read and dropped. False when the stream ended
// before any character.
bool read_input_line(Interpreter* in, FILE* stream, char* line);

// True once read_input_line met a Ctrl-Z in standard input on a host whose
// C library does not end text input there itself: the input has ended for
// good, as it has on Windows.
bool standard_input_ended_at_ctrl_z(const Interpreter* in);

// Stores the typed [line] into [target]'s current element by the target's
// type. False with ErrorCode 14 when the type has no conversion.
bool store_input_line(Interpreter* in, Variable* target, const char* line);
