// The heap over POSIX: the C library's malloc and free are fast enough as
// they are, so the engine keeps no small-block heap of its own here.
#include "platform/platform.h"

namespace platform {

bool is_small_block(const void*) { return false; }

}  // namespace platform
