// Not yet built.
#include "platform/platform.h"

namespace platform {
size_t module_file_name(char* buffer, size_t capacity) { if (capacity) buffer[0] = 0; return 0; }
char path_separator() { return '/'; }
int message_box(const char*, const char*, uint32_t) { return 1; }
uint64_t timestamp_counter() { return 0; }
size_t format_date(char* buffer, size_t capacity, const char*) { if (capacity) buffer[0] = 0; return 0; }
}  // namespace platform
