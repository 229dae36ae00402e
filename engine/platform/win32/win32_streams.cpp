// Open C streams over the Windows C library.
#include <io.h>

#include <cstdio>

#include "platform/platform.h"

namespace platform {

int64_t stream_file_length(void* stream) {
    if (!stream) return 0;
    long long length = _filelengthi64(_fileno(static_cast<FILE*>(stream)));
    return length < 0 ? 0 : length;
}

}  // namespace platform
