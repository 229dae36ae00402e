// Program file streams over the POSIX C library, with 64-bit offsets on the
// 32-bit build.
#define _FILE_OFFSET_BITS 64
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>

#include "platform/platform.h"

namespace platform {

void* stream_open(const char* path, const char* mode) {
    FILE* file = std::fopen(path, mode);
    if (!file) return nullptr;
    // Linux opens a directory for reading; Windows does not, and reads from
    // it would only fail.
    struct stat info;
    if (fstat(fileno(file), &info) == 0 && S_ISDIR(info.st_mode)) {
        std::fclose(file);
        errno = EISDIR;
        return nullptr;
    }
    return file;
}

bool stream_seek(void* stream, int64_t offset) {
    return fseeko(static_cast<FILE*>(stream), static_cast<off_t>(offset), SEEK_SET) == 0;
}

int64_t stream_tell(void* stream) { return static_cast<int64_t>(ftello(static_cast<FILE*>(stream))); }

bool text_mode_is_native() { return false; }

int64_t stream_file_length(void* stream) {
    struct stat info;
    if (!stream || fstat(fileno(static_cast<FILE*>(stream)), &info) != 0) return 0;
    return static_cast<int64_t>(info.st_size);
}

}  // namespace platform
