// Dynamic libraries on Windows: the system loader itself.
#include <windows.h>

#include "platform/platform.h"

namespace platform {

ModuleHandle load_library(const char* name) {
    if (name == nullptr) return nullptr;
    return reinterpret_cast<ModuleHandle>(LoadLibraryA(name));
}

void* find_export(ModuleHandle module, const char* name) {
    if (module == nullptr || name == nullptr) return nullptr;
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(module), name));
}

void free_library(ModuleHandle module) {
    if (module != nullptr) FreeLibrary(static_cast<HMODULE>(module));
}

ModuleHandle loaded_module(const char* name) {
    // A null name would ask for the engine's own executable.
    if (name == nullptr) return nullptr;
    return reinterpret_cast<ModuleHandle>(GetModuleHandleA(name));
}

}  // namespace platform
