// Not yet built.
#include "platform/platform.h"

namespace platform {
bool find_own_resource(ResourceId, ResourceId, ResourceView*) { return false; }
}  // namespace platform
