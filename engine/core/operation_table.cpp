// The binding of every statement code to its operation. Codes the table does
// not name run as the no-operation; slot 249 holds none.
#include "core/interpreter.h"
#include "expressions/assignment.h"
#include "flow/blocks.h"
#include "flow/routines.h"
#include "flow/subroutines.h"
#include "statements/console.h"
#include "statements/system.h"
#include "values/declarations.h"

Statement* op_no_operation(Interpreter*, Statement* st) { return st; }

namespace {

struct Binding {
    int code;
    Operation op;
};

// Codes 7 (END IF), 75 (ENDTYPE) and 218 (the THEN marker) are partners of
// block scans or markers inside text; they keep the no-operation.
constexpr Binding bindings[] = {
    {0, op_print},
    {1, op_input},
    {2, op_for},
    {3, op_next},
    {4, op_while},
    {5, op_wend},
    {6, op_if},
    {13, op_goto},
    {20, op_assign},
    {21, op_declare},
    {22, op_end},
    {23, op_label},
    {27, op_set_cursor},
    {37, op_set_decimals},
    {39, op_read_key},
    {41, op_select},
    {42, op_case},
    {43, op_end_select},
    {44, op_call},
    {45, op_return},
    {52, op_case},
    {55, op_else},
    {56, op_label},
    {66, op_goto},
    {74, op_type_block},
    {78, op_repeat},
    {79, op_until},
    {83, op_declare_routine},
    {86, op_clear_screen},
    {88, op_set_color},
    {120, op_call_foreign},
    {178, op_key_state},
    {203, op_free_library},
    {243, op_set_implicit_declare},
};

struct Table {
    Operation slots[HANDLER_SLOTS];
};

constexpr Table build_table() {
    Table t{};
    for (int i = 0; i < HANDLER_SLOTS - 1; ++i) t.slots[i] = op_no_operation;
    t.slots[HANDLER_SLOTS - 1] = nullptr;
    for (const Binding& b : bindings) t.slots[b.code] = b.op;
    return t;
}

constexpr Table table = build_table();

}  // namespace

const Operation* const operation_table = table.slots;
