// Source text to the tokenised program format and back. The tokenised text is
// what the engine runs: one line per source line (CR LF ends), statement
// lines led by a three-byte operation token, function tokens and constant
// references inside argument text, everything else plain; it ends with a
// zero byte.
#pragma once

#include <string>
#include <string_view>

namespace pack {

struct Keyword;

// Where and why a text was refused. Line and column count from 1.
struct Diagnostic {
    int line = 0;
    int column = 0;
    std::string message;
};

// Tokenises the whole [source]. On success writes the tokenised program,
// terminating zero included, to [out] and returns true; otherwise fills
// [error] and returns false ([out] is then unspecified).
bool tokenize_program(std::string_view source, std::string* out, Diagnostic* error);

// Tokenises one statement [text] (no line end, leading blanks already
// skipped). [line] and [column] locate the text's first character for
// diagnostics. Returns true and writes [out], or fills [error].
bool tokenize_statement(std::string_view text, int line, int column, std::string* out,
                        Diagnostic* error);

// The statement keyword that [text] (a statement, leading blanks skipped)
// starts with, one word or two, or null for a plain line (an assignment, a
// call by name or a label line, also when a keyword is followed by "=" or
// ":"). On a keyword, [rest_at] is set to where its arguments begin.
const Keyword* statement_keyword(std::string_view text, size_t* rest_at);

// The number of bytes argument text [text] takes in the tokenised program:
// function keywords and constant names count as their three-byte tokens.
size_t tokenized_length(std::string_view text);

// Turns a tokenised program [program] (up to its first zero byte) back into
// source text with LF line ends. Every line it writes tokenises back to the
// same bytes; a line for which no such source exists is refused with a
// diagnostic.
bool detokenize_program(std::string_view program, std::string* out, Diagnostic* error);

}  // namespace pack
