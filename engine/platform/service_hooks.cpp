// The services tests may replace: each public call goes to its stand-in when
// one is set, else to the host's own implementation.
#include "platform/host_services.h"

namespace platform {

namespace {
// Puts one shared table between the public service calls and the host functions. For the message
// box, resources, the shell and sounds, a set entry takes over the whole call. File and directory
// calls differ: allow_path only grants or refuses the path, and the host still does the work.
// Nothing here locks the table.
ServiceHooks hooks{};

bool allowed(const char* path) { return !hooks.allow_path || hooks.allow_path(path); }
}  // namespace

// Copies the table whole, so entries left null in the new one go back to the host; null clears
// them all.
void set_service_hooks(const ServiceHooks* replacement) { hooks = replacement ? *replacement : ServiceHooks{}; }

int message_box(const char* text, const char* caption, uint32_t style) {
    if (hooks.message_box) return hooks.message_box(text, caption, style);
    return host::message_box(text, caption, style);
}

bool copy_file(const char* from, const char* to, bool fail_if_exists) {
    // Both paths must pass before the host is called, so a refusal touches no file.
    return allowed(from) && allowed(to) && host::copy_file(from, to, fail_if_exists);
}

bool delete_file(const char* path) { return allowed(path) && host::delete_file(path); }
bool make_directory(const char* path) { return allowed(path) && host::make_directory(path); }
bool remove_directory(const char* path) { return allowed(path) && host::remove_directory(path); }

DirectorySearch* directory_open(const char* pattern, char* name, uint32_t* error) {
    // The hook sees the search pattern, not a plain directory name. On refusal name is left
    // unwritten.
    if (!allowed(pattern)) {
        *error = STATUS_PATH_NOT_FOUND;
        return nullptr;
    }
    return host::directory_open(pattern, name, error);
}

bool find_own_resource(ResourceId name, ResourceId type, ResourceView* out) {
    if (hooks.find_resource) return hooks.find_resource(name, type, out);
    return host::find_own_resource(name, type, out);
}

bool shell_open(const char* document, const char* parameters) {
    if (hooks.shell_open) return hooks.shell_open(document, parameters);
    return host::shell_open(document, parameters);
}

bool play_sound(const void* sound, uint32_t size, uint32_t flags) {
    if (hooks.play_sound) return hooks.play_sound(sound, size, flags);
    return host::play_sound(sound, size, flags);
}

}  // namespace platform
