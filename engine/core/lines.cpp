// Not yet built.
#include "core/interpreter.h"

bool Interpreter::prepare_lines() { return false; }
bool Interpreter::scan_labels() { return false; }
