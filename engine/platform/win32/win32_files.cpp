// Not yet built: the file-system, document and sound services arrive with
// the operations that use them.
#include "platform/platform.h"

namespace platform {
bool copy_file(const char*, const char*, bool) { return false; }
bool delete_file(const char*) { return false; }
bool make_directory(const char*) { return false; }
bool remove_directory(const char*) { return false; }
uint32_t last_error() { return 0; }
void set_last_error(uint32_t) {}
DirectorySearch* directory_open(const char*, char* name, size_t capacity) { if (capacity) name[0] = 0; return nullptr; }
bool directory_next(DirectorySearch*, char* name, size_t capacity) { if (capacity) name[0] = 0; return false; }
void directory_close(DirectorySearch*) {}
int32_t shell_open(const char*) { return 0; }
bool play_sound(const char*, uint32_t) { return false; }
}  // namespace platform
