// The engine's own executable, the message box and the clocks over Win32.
#include <windows.h>
#include <intrin.h>

#include "platform/host_services.h"

namespace platform {

size_t module_file_name(char* buffer, size_t capacity) {
    if (capacity == 0) return 0;
    DWORD length = GetModuleFileNameA(GetModuleHandleA(nullptr), buffer, static_cast<DWORD>(capacity));
    if (length == 0) {
        buffer[0] = 0;
        return 0;
    }
    // A name cut to fit is not terminated on every version of Windows.
    if (length >= capacity) length = static_cast<DWORD>(capacity - 1);
    buffer[length] = 0;
    return length;
}

char path_separator() { return '\\'; }

int host::message_box(const char* text, const char* caption, uint32_t style) {
    return MessageBoxA(nullptr, text, caption, style);
}

uint64_t timestamp_counter() { return __rdtsc(); }

// The engine's stack reserve is set at link time, large enough for the
// deepest legal recursion, so the body runs on the main thread.
bool run_with_stack(uint32_t, void (*body)(void*), void* context) {
    body(context);
    return true;
}

}  // namespace platform
