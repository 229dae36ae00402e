// Program file streams over the Windows C library, whose text mode is the
// platform's own.
#include <io.h>

#include <climits>
#include <cstdio>

#include "platform/platform.h"

namespace platform {

void* stream_open(const char* path, const char* mode) { return std::fopen(path, mode); }

bool stream_seek(void* stream, int64_t offset) {
    FILE* file = static_cast<FILE*>(stream);
    if (offset >= 0 && offset <= LONG_MAX) return std::fseek(file, static_cast<long>(offset), SEEK_SET) == 0;
    // Some C libraries' 64-bit seek leaves the end-of-file indicator set.
    if (fseeko64(file, offset, SEEK_SET) != 0) return false;
    std::clearerr(file);
    return true;
}

int64_t stream_tell(void* stream) { return ftello64(static_cast<FILE*>(stream)); }

bool text_mode_is_native() { return true; }

int64_t stream_file_length(void* stream) {
    if (!stream) return 0;
    long long length = _filelengthi64(_fileno(static_cast<FILE*>(stream)));
    return length < 0 ? 0 : length;
}

}  // namespace platform
