// Program file streams over the Windows C library, whose text mode is the
// platform's own.
#include <cstdio>

#include "platform/platform.h"

namespace platform {

void* stream_open(const char* path, const char* mode) { return std::fopen(path, mode); }

bool stream_seek(void* stream, int64_t offset) {
    return fseeko64(static_cast<FILE*>(stream), offset, SEEK_SET) == 0;
}

int64_t stream_tell(void* stream) { return ftello64(static_cast<FILE*>(stream)); }

bool text_mode_is_native() { return true; }

}  // namespace platform
