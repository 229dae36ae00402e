// The host's own implementations of the services that tests may replace
// (platform::ServiceHooks). platform/service_hooks.cpp defines the public
// calls of platform.h over these; the Win32 and POSIX files implement them.
#pragma once

#include "platform/platform.h"

namespace platform::host {

int message_box(const char* text, const char* caption, uint32_t style);
bool copy_file(const char* from, const char* to, bool fail_if_exists);
bool delete_file(const char* path);
bool make_directory(const char* path);
bool remove_directory(const char* path);
DirectorySearch* directory_open(const char* pattern, char* name, uint32_t* error);
bool shell_open(const char* document, const char* parameters);
bool play_sound(const void* sound, uint32_t size, uint32_t flags);
bool find_own_resource(ResourceId name, ResourceId type, ResourceView* out);

}  // namespace platform::host
