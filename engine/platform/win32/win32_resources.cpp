// The engine's own resources on Windows: the resource section of its own
// module, through the loader's resource calls. Numeric names and types go in
// as MAKEINTRESOURCE values.
#include <windows.h>

#include "platform/host_services.h"

namespace platform {

namespace {
LPCSTR resource_id(ResourceId id) { return id.text ? id.text : MAKEINTRESOURCEA(id.number); }
}  // namespace

bool host::find_own_resource(ResourceId name, ResourceId type, ResourceView* out) {
    HMODULE module = GetModuleHandleA(nullptr);
    HRSRC found = FindResourceA(module, resource_id(name), resource_id(type));
    if (!found) return false;
    DWORD size = SizeofResource(module, found);
    HGLOBAL loaded = LoadResource(module, found);
    if (!loaded) return false;
    const void* bytes = LockResource(loaded);
    if (!bytes && size != 0) return false;
    out->bytes = static_cast<const unsigned char*>(bytes);
    out->size = size;
    return true;
}

}  // namespace platform
