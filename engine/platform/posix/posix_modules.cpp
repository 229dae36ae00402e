// Not yet built.
#include "platform/platform.h"

namespace platform {
ModuleHandle load_library(const char*) { return nullptr; }
void* find_export(ModuleHandle, const char*) { return nullptr; }
void free_library(ModuleHandle) {}
ModuleHandle loaded_module(const char*) { return nullptr; }
}  // namespace platform
