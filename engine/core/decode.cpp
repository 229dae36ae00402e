// Not yet built.
#include "core/interpreter.h"

Statement* new_statement(Interpreter*, int) { return nullptr; }
void free_statement(Statement*) {}
bool decode_statement(Interpreter* in, Statement*, char*) { in->error_code = ERR_MALFORMED; return false; }
char* skip_blanks(char* text) { return text; }
const char* skip_blanks(const char* text) { return text; }
char* find_unquoted(char*, char, bool, bool) { return nullptr; }
const char* find_unquoted(const char*, char, bool, bool) { return nullptr; }
