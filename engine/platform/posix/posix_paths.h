// Program file names on POSIX: a backslash is a path separator, as on
// Windows, so programs written for Windows name the same files here.
#pragma once

#include <cstddef>

namespace platform::posix {

// Longest host path accepted, terminator included.
constexpr size_t HOST_PATH_SIZE = 4096;

// Writes [name] with every backslash turned into a slash into [out]
// (HOST_PATH_SIZE bytes). False, with [out] empty, for a null or empty name
// or one too long for the host.
bool host_path(const char* name, char* out);

}  // namespace platform::posix
