// Not yet built.
#include "platform/platform.h"

namespace platform {
void console_begin() {}
void console_restore() {}
bool console_is_screen() { return false; }
void console_clear() {}
void console_set_cursor(int16_t, int16_t) {}
void console_set_attribute(uint16_t) {}
void console_poll_key(KeyEvent* out) { *out = KeyEvent{}; }
int16_t async_key_state(int32_t) { return 0; }
}  // namespace platform
