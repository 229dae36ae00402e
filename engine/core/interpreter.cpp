// Not yet built.
#include "core/interpreter.h"

#include <cstring>

Interpreter::Interpreter() {
    std::memset(&decimal_prec, 0, sizeof decimal_prec);
    std::memset(&system_stdin, 0, sizeof system_stdin);
    std::memset(&system_stdout, 0, sizeof system_stdout);
    std::memcpy(constants, constant_table, sizeof constants);
    for (int i = 0; i < HANDLER_SLOTS; ++i) handlers[i] = operation_table[i];
}
Interpreter::~Interpreter() {}
void Interpreter::on_run_end() {}
void Interpreter::on_run_begin() {}
bool Interpreter::initialize() { return false; }
bool Interpreter::run() { return false; }
void Interpreter::release_run_state(const char*) {}
uint16_t Interpreter::current_source_line() const { return 0; }
