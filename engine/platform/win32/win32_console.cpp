// The console on Windows: the console API on the standard handles. Results
// of the calls are not checked; on a redirected handle they fail and leave
// the screen as it was, and the zeroed records then describe an empty
// buffer and no input event.
#include <windows.h>

#include "platform/platform.h"

namespace platform {

void console_begin() {}

void console_restore() {}

bool console_is_screen() {
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode) != 0;
}

void console_clear() {
    HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    CONSOLE_SCREEN_BUFFER_INFO info = {};
    GetConsoleScreenBufferInfo(out, &info);
    // The whole buffer, not only the visible window.
    DWORD cells = static_cast<DWORD>(info.dwSize.X) * static_cast<DWORD>(info.dwSize.Y);
    COORD home = {0, 0};
    DWORD written = 0;
    FillConsoleOutputCharacterA(out, ' ', cells, home, &written);
    GetConsoleScreenBufferInfo(out, &info);
    FillConsoleOutputAttribute(out, info.wAttributes, cells, home, &written);
    SetConsoleCursorPosition(out, home);
}

void console_set_cursor(int16_t column, int16_t row) {
    COORD position = {column, row};
    SetConsoleCursorPosition(GetStdHandle(STD_OUTPUT_HANDLE), position);
}

void console_set_attribute(uint16_t attribute) {
    SetConsoleTextAttribute(GetStdHandle(STD_OUTPUT_HANDLE), attribute);
}

void console_poll_key(KeyEvent* out) {
    *out = KeyEvent{};
    HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
    INPUT_RECORD record = {};
    DWORD events = 0;
    PeekConsoleInputA(in, &record, 1, &events);
    if (events == 0) return;
    events = 0;
    ReadConsoleInputA(in, &record, 1, &events);
    if (events == 0 || record.EventType != KEY_EVENT || !record.Event.KeyEvent.bKeyDown) return;
    FlushConsoleInputBuffer(in);
    out->key_down = true;
    out->character = record.Event.KeyEvent.uChar.AsciiChar;
    out->virtual_key = record.Event.KeyEvent.wVirtualKeyCode;
}

int16_t async_key_state(int32_t virtual_key) {
    return static_cast<int16_t>(GetAsyncKeyState(virtual_key));
}

void console_line_mode() {}

}  // namespace platform
