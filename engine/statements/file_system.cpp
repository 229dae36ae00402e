// Copying and deleting files, creating and removing directories.
#include "core/interpreter.h"
#include "expressions/arguments.h"
#include "platform/platform.h"
#include "statements/string_arguments.h"
#include "statements/system.h"

namespace {

// The one-name operations: fetch the name, call [service], store 1 or 0.
Statement* run_on_name(Interpreter* in, Statement* st, bool (*service)(const char*)) {
    if (st->arg_count != 1) {
        in->error_code = ERR_ARGUMENT_COUNT;
        return nullptr;
    }
    const char* name = fetch_text(in, st, 0);
    if (!name) return nullptr;
    // A service that fails is no program error: the run goes on with 0 as the result, and only a
    // bad argument stops it.
    int_result(in, st, service(name) ? 1 : 0);
    return st;
}

}  // namespace

Statement* op_copy_file(Interpreter* in, Statement* st) {
    if (st->arg_count != 3) {
        in->error_code = ERR_ARGUMENT_COUNT;
        return nullptr;
    }
    // Both names are held as copies because the text of a string expression lasts only until the
    // next one is evaluated; a plain pointer to the first could be stale once the second is
    // fetched.
    TextCopy from, to;
    if (!fetch_text_copy(in, st, 0, &from) || !fetch_text_copy(in, st, 1, &to)) return nullptr;
    ArgValue keep;
    if (!fetch_arg(in, &keep, st, 2, FETCH_NUMBER)) return nullptr;
    // The copy starts only after all three arguments were fetched, so a bad third one leaves the
    // files untouched.
    int_result(in, st, platform::copy_file(from.text(), to.text(), keep.int_value != 0) ? 1 : 0);
    return st;
}

Statement* op_delete_file(Interpreter* in, Statement* st) { return run_on_name(in, st, platform::delete_file); }
Statement* op_make_dir(Interpreter* in, Statement* st) { return run_on_name(in, st, platform::make_directory); }
Statement* op_remove_dir(Interpreter* in, Statement* st) { return run_on_name(in, st, platform::remove_directory); }
