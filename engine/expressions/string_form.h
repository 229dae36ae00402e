// String forms: a compiled expression that only joins strings with +, each
// piece a string literal, a single STRING named without an index, or a cut
// of one (MID, LEFT, RIGHT) at positions given by numbers, names and
// arithmetic, built straight into SYSTEM_STRING0 without the statements,
// argument texts and temporaries its levels go through; or such a join
// compared with one more piece, which gives 1 or 0. It runs only when every
// site it reads still holds (core/caches.h) and nothing in it can fail; it
// then has exactly the effect the levels would have. Otherwise it declines
// with nothing done (but an array element its arithmetic reads, positioned
// as the levels then position it again), and the levels run.
#pragma once

#include <cstdint>

#include "expressions/evaluator.h"
#include "values/results.h"

struct ArgSlot;
struct ArithmeticForm;
struct Interpreter;

// A number argument of a cut, as the call receives it.
enum FormNumberKind : uint8_t {
    FORM_CONSTANT,    // a number literal, negated as written
    FORM_NAME,        // an INT or a DOUBLE passed by name: the call's argument site
    FORM_ARITHMETIC,  // numbers and names joined by operators
};

struct FormNumber {
    uint8_t kind;
    int32_t least;                // the least value the call takes (a MID's start 1, a count 0)
    double number;                // FORM_CONSTANT
    const ArgSlot* site;          // FORM_NAME
    const ArithmeticForm* form;   // FORM_ARITHMETIC
};

enum StringPieceKind : uint8_t {
    STRING_TEXT,      // a string literal
    STRING_VARIABLE,  // a STRING variable's text
    STRING_CUT,       // part of a literal or of a STRING variable's text
};

struct StringPiece {
    uint8_t kind;
    uint8_t number_count;  // STRING_CUT: its number arguments, one or two
    bool held;             // STRING_CUT: a number is passed by name, which holds the text in a copy
    uint16_t code;         // STRING_CUT: CODE_MID, CODE_LEFT or CODE_RIGHT
    const char* text;      // the literal (a cut's source when it is one), or null
    uint32_t length;       // its bytes, as the call or the join receives them
    ArgSlot* site;         // the STRING's site (the call's argument site for a cut)
    FormNumber numbers[2];
};

struct StringForm {
    uint8_t piece_count;
    // A comparison operator (evaluation::OperatorCode) between the join of
    // all pieces but the last and the last, or 0 for a join of them all.
    uint8_t compare;
    uint8_t declines;      // declines in a row; at STRING_FORM_DECLINES it is not tried again
    // The pieces to check before anything is done: the cuts in the order
    // their argument levels run (which reads the array elements their
    // arithmetic holds in the same order), then the variables.
    uint8_t check_count;
    uint8_t checks[LEVEL_OPERANDS];
    // The number the expression gives beside its text: the last number its
    // argument levels commit; null: none, 0.
    const FormNumber* last;
    StringPiece pieces[LEVEL_OPERANDS];
};

constexpr uint8_t STRING_FORM_DECLINES = 16;

// Runs [form] into SYSTEM_STRING0 and gives the expression's value in
// [value]. False, with nothing done, when it declines: the caches are off, a
// site is stale or holds another kind of record, a cut would fail, a cut's
// function is no longer the engine's own.
bool run_string_form(Interpreter* in, StringForm* form, ResultValue* value);
