// Not yet built: every operation here runs as the no-operation.
#include "values/declarations.h"
#include "core/interpreter.h"

Statement* op_declare(Interpreter*, Statement* st) { return st; }
Statement* op_type_block(Interpreter*, Statement* st) { return st; }
RecordType* find_record_type(Interpreter*, const char*) { return nullptr; }
bool build_record_members(Interpreter*, Variable*, RecordType*) { return true; }
