// The binding of every statement code to its operation. Codes the table does
// not name run as the no-operation; slot 249 holds none.
#include "core/interpreter.h"
#include "core/statement_codes.h"
#include "expressions/assignment.h"
#include "flow/blocks.h"
#include "flow/lifetime.h"
#include "flow/routines.h"
#include "flow/subroutines.h"
#include "functions/conversions.h"
#include "functions/dates.h"
#include "functions/math.h"
#include "functions/strings.h"
#include "statements/console.h"
#include "statements/files.h"
#include "statements/memory.h"
#include "statements/system.h"
#include "statements/declarations.h"

// Turns a list of code and operation pairs into an array indexed by statement code, worked out by
// the compiler. At run time dispatch picks the operation from the interpreter's own copy of that
// array, with the line's code as the index. The shared array stays the reference: shape_of
// compares an interpreter's entry with it and gives a line no quick form when the two differ. The
// no-operation hands its statement back because null would stop the run; with ErrorCode 0 that
// would read as a normal end of the program.
Statement* op_no_operation(Interpreter*, Statement* st) { return st; }

namespace {

// One row of the list below. Rows are placed by their code, so their order matters only if two
// share a code: the later one then wins without a message.
struct Binding {
    // Used directly as an array index, so it must lie within 0 to 249.
    int code;
    Operation op;
};

// END IF, ENDTYPE and the THEN marker are partners of block scans or markers
// inside text; they keep the no-operation.
constexpr Binding bindings[] = {
    {CODE_PRINT, op_print},
    {CODE_INPUT, op_input},
    {CODE_FOR, op_for},
    {CODE_NEXT, op_next},
    {CODE_WHILE, op_while},
    {CODE_WEND, op_wend},
    {CODE_IF, op_if},
    {CODE_GOTO, op_goto},
    {CODE_ASSIGN, op_assign},
    {CODE_DECLARE, op_declare},
    {CODE_END, op_end},
    {CODE_LABEL, op_label},
    {CODE_SET_CURSOR, op_set_cursor},
    {CODE_SET_DECIMALS, op_set_decimals},
    {CODE_READ_KEY, op_read_key},
    {CODE_SELECT, op_select},
    {CODE_CASE, op_case},
    {CODE_END_SELECT, op_end_select},
    {CODE_CALL, op_call},
    {CODE_RETURN, op_return},
    {CODE_CASE_ELSE, op_case},
    {CODE_ELSE, op_else},
    {CODE_SUB, op_label},
    {CODE_JUMP, op_goto},
    {CODE_TYPE, op_type_block},
    {CODE_REPEAT, op_repeat},
    {CODE_UNTIL, op_until},
    {CODE_DECLARE_ROUTINE, op_declare_routine},
    {CODE_CLEAR_SCREEN, op_clear_screen},
    {CODE_SET_COLOR, op_set_color},
    {CODE_CALL_FOREIGN, op_call_foreign},
    {CODE_KEY_STATE, op_key_state},
    {CODE_FREE_LIBRARY, op_free_library},
    {CODE_SET_IMPLICIT_DECLARE, op_set_implicit_declare},
    {CODE_HEX, op_hex},
    {CODE_MID, op_mid},
    {CODE_LEFT, op_left},
    {CODE_RIGHT, op_right},
    {CODE_CONCAT, op_concat},
    {CODE_SIZE_OF, op_size_of},
    {CODE_CHAR_CODE, op_char_code},
    {CODE_CHAR_FROM_CODE, op_char_from_code},
    {CODE_DATE, op_date},
    {CODE_TIME, op_time},
    {CODE_SECONDS_OF_DAY, op_seconds_of_day},
    {CODE_VAL, op_val},
    {CODE_STR, op_str},
    {CODE_REPEAT_CHAR, op_repeat_char},
    {CODE_SPACES, op_spaces},
    {CODE_TRIM_LEFT, op_trim_left},
    {CODE_TRIM_RIGHT, op_trim_right},
    {CODE_FIND, op_find},
    {CODE_SIN, op_sin},
    {CODE_COS, op_cos},
    {CODE_TAN, op_tan},
    {CODE_ASIN, op_asin},
    {CODE_ACOS, op_acos},
    {CODE_ATAN, op_atan},
    {CODE_ABS, op_abs},
    {CODE_CEIL, op_ceil},
    {CODE_FLOOR, op_floor},
    {CODE_SQRT, op_sqrt},
    {CODE_EXP, op_exp},
    {CODE_RANDOM, op_random},
    {CODE_INT_FUNCTION, op_int32},
    {CODE_SINH, op_sinh},
    {CODE_COSH, op_cosh},
    {CODE_TANH, op_tanh},
    {CODE_LOG, op_log},
    {CODE_LOG10, op_log10},
    {CODE_SIGN, op_sign},
    {CODE_UPPER, op_upper},
    {CODE_LOWER, op_lower},
    {CODE_BIT_NOT, op_bit_not},
    {CODE_OVERWRITE, op_overwrite},
    {CODE_POINTER_TARGET_TYPE, op_pointer_target_type},
    {CODE_IS_INDEXED, op_is_indexed},
    {CODE_FORMAT, op_format},
    {CODE_CONST, op_const},
    {CODE_NEW, op_new},
    {CODE_DELETE, op_delete},
    {CODE_FREE, op_free},
    {CODE_SHELL_OPEN, op_shell_open},
    {CODE_PLAY_SOUND, op_play_sound},
    {CODE_DEFINE_CONSTANT, op_define_constant},
    {CODE_MESSAGE_BOX, op_message_box},
    {CODE_ENGINE_DIR, op_engine_dir},
    {CODE_COPY_FILE, op_copy_file},
    {CODE_DELETE_FILE, op_delete_file},
    {CODE_MAKE_DIR, op_make_dir},
    {CODE_REMOVE_DIR, op_remove_dir},
    {CODE_DIR_OPEN, op_dir_open},
    {CODE_DIR_NEXT, op_dir_next},
    {CODE_DIR_CLOSE, op_dir_close},
    {CODE_CONSTANT_ZERO, op_constant_zero},
    {CODE_LOAD_RESOURCE, op_load_resource},
    {CODE_FILE_OPEN, op_file_open},
    {CODE_FILE_CLOSE, op_file_close},
    {CODE_FILE_READ, op_file_read},
    {CODE_FILE_WRITE, op_file_write},
    {CODE_FILE_EOF, op_file_eof},
    {CODE_FILE_POSITION, op_file_position},
    {CODE_FILE_GET_RECORD, op_file_get_record},
    {CODE_FILE_PUT_RECORD, op_file_put_record},
    {CODE_MEM_ALLOC, op_mem_alloc},
    {CODE_MEM_FREE, op_mem_free},
    {CODE_MEM_GET, op_mem_get},
    {CODE_MEM_PUT, op_mem_put},
};

// Wraps the array in a struct because a function cannot return a bare array by value.
struct Table {
    Operation slots[HANDLER_SLOTS];
};

// Evaluated at compile time, so a row whose code falls outside the array fails the build instead
// of writing past its end.
constexpr Table build_table() {
    Table t{};
    // Fills slots 0 to 248 first, so that the rows applied afterwards replace the default and not
    // the reverse.
    for (int i = 0; i < HANDLER_SLOTS - 1; ++i) t.slots[i] = op_no_operation;
    // Code 249 passes dispatch's bound check (249 < 250), so it is this null that gets it refused
    // with ERR_MALFORMED.
    t.slots[HANDLER_SLOTS - 1] = nullptr;
    for (const Binding& b : bindings) t.slots[b.code] = b.op;
    return t;
}

// A compile-time constant needs no start-up code, so the table is complete before any constructor
// copies from it.
constexpr Table table = build_table();

}  // namespace

// The extern declaration in the header gives this const pointer external linkage. It carries no
// length, so readers must keep their index below HANDLER_SLOTS.
const Operation* const operation_table = table.slots;
