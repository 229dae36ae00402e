// Dynamic libraries on POSIX: the dlopen family, searched the way the Windows
// loader searches for a library a program names, so that the same program
// finds the same library on both hosts.
#include <dlfcn.h>
#include <strings.h>
#include <unistd.h>

#include <cstring>

#include "platform/platform.h"

namespace platform {
namespace {

constexpr size_t PATH_CAPACITY = 4096;
constexpr int OPEN_FLAGS = RTLD_NOW | RTLD_LOCAL;  // bind everything at load, as Windows does

// Writes the engine directory, its final '/' included, into [buffer]. Returns
// its length, 0 when it cannot be had.
size_t engine_directory(char* buffer, size_t capacity) {
    size_t length = module_file_name(buffer, capacity);
    if (length == 0 || length >= capacity) {
        ssize_t got = readlink("/proc/self/exe", buffer, capacity - 1);
        if (got <= 0) return 0;
        length = static_cast<size_t>(got);
        buffer[length] = 0;
    }
    char* slash = strrchr(buffer, '/');
    if (slash == nullptr) return 0;
    slash[1] = 0;
    return static_cast<size_t>(slash + 1 - buffer);
}

// Joins [directory] (may be empty) and the first [name_length] characters of
// [name], then [suffix], into [out]. False, leaving nothing usable, when the
// whole does not fit: a cut name must never be opened.
bool join(char* out, const char* directory, size_t directory_length, const char* name,
          size_t name_length, const char* suffix) {
    size_t suffix_length = strlen(suffix);
    if (directory_length + name_length + suffix_length >= PATH_CAPACITY) return false;
    memcpy(out, directory, directory_length);
    memcpy(out + directory_length, name, name_length);
    memcpy(out + directory_length + name_length, suffix, suffix_length + 1);
    return true;
}

// Offers [attempt] each file name that stands for [name], in the Windows
// loader's order: the engine directory, then the host loader's own search
// (which a bare name reaches through dlopen); in each the name as written,
// then with a final ".dll" (any case) replaced by ".so", or with ".so"
// added to a file name without an extension, which the Windows loader reads
// as one ending in ".dll". A name holding a path is taken as that path only.
// Returns the first non-null answer.
template <typename Attempt>
void* search(const char* name, Attempt attempt) {
    if (name == nullptr || name[0] == 0) return nullptr;
    size_t length = strlen(name);
    bool windows_name = length > 4 && strcasecmp(name + length - 4, ".dll") == 0;
    const char* file = strrchr(name, '/');
    size_t stem = windows_name ? length - 4 : length;
    bool so_name = windows_name || strchr(file ? file + 1 : name, '.') == nullptr;
    char directory[PATH_CAPACITY];
    size_t directory_length = 0;
    if (strchr(name, '/') == nullptr) directory_length = engine_directory(directory, sizeof directory);
    char path[PATH_CAPACITY];
    const size_t prefixes[2] = {directory_length, 0};
    for (int round = directory_length ? 0 : 1; round < 2; ++round) {
        size_t prefix = prefixes[round];
        if (join(path, directory, prefix, name, length, "")) {
            if (void* found = attempt(path)) return found;
        }
        if (so_name && join(path, directory, prefix, name, stem, ".so")) {
            if (void* found = attempt(path)) return found;
        }
    }
    return nullptr;
}

}  // namespace

ModuleHandle load_library(const char* name) {
    return search(name, [](const char* path) { return dlopen(path, OPEN_FLAGS); });
}

void* find_export(ModuleHandle module, const char* name) {
    if (module == nullptr || name == nullptr) return nullptr;
    return dlsym(module, name);
}

void free_library(ModuleHandle module) {
    if (module != nullptr) dlclose(module);
}

ModuleHandle loaded_module(const char* name) {
    return search(name, [](const char* path) -> void* {
        // A successful no-load open still counts as a reference; give it back
        // at once. The module stays loaded by the references it had.
        void* handle = dlopen(path, OPEN_FLAGS | RTLD_NOLOAD);
        if (handle != nullptr) dlclose(handle);
        return handle;
    });
}

}  // namespace platform
