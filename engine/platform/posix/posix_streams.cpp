// Open C streams over POSIX.
#define _FILE_OFFSET_BITS 64
#include <sys/stat.h>

#include <cstdio>

#include "platform/platform.h"

namespace platform {

int64_t stream_file_length(void* stream) {
    struct stat info;
    if (!stream || fstat(fileno(static_cast<FILE*>(stream)), &info) != 0) return 0;
    return static_cast<int64_t>(info.st_size);
}

}  // namespace platform
