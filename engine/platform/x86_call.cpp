// Not yet built.
#include "platform/platform.h"

namespace platform {
void call_foreign(void*, const uint32_t*, int, bool, ForeignResult* out) { *out = ForeignResult{}; }
}  // namespace platform
