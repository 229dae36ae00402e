// The console on a POSIX terminal. The screen operations write ECMA-48
// control sequences through the standard output stream, so they stay in
// order with printed text; the cell grid is the terminal window. Key polling
// switches the terminal out of line mode (no echo, no waiting) and leaves it
// so while a program keeps polling; a line read by the input operation, the
// end of the run and every fatal signal put the saved terminal state back.
//
// A terminal reports key presses only, never releases, so the asynchronous
// key state is a stand-in: a key counts as down while it was seen in the
// terminal input within the last KEY_DOWN_WINDOW_MS milliseconds (a held key
// repeats faster than that once auto-repeat starts), and as pressed since
// the previous query when it was seen since the previous query of that key.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/platform.h"

namespace platform {

namespace {

constexpr int64_t KEY_DOWN_WINDOW_MS = 150;
constexpr int ESCAPE_WAIT_MS = 30;  // the rest of a key sequence split across reads
constexpr int KEY_QUEUE_SIZE = 64;
constexpr int INPUT_CHUNK = 256;

constexpr uint16_t VK_BACK = 0x08, VK_TAB = 0x09, VK_CLEAR = 0x0C, VK_RETURN = 0x0D,
                   VK_SHIFT = 0x10, VK_CONTROL = 0x11, VK_ESCAPE = 0x1B, VK_SPACE = 0x20,
                   VK_PRIOR = 0x21, VK_NEXT = 0x22, VK_END = 0x23, VK_HOME = 0x24,
                   VK_LEFT = 0x25, VK_UP = 0x26, VK_RIGHT = 0x27, VK_DOWN = 0x28,
                   VK_INSERT = 0x2D, VK_DELETE = 0x2E, VK_F1 = 0x70;

struct TerminalState {
    bool begun = false;
    bool saved_valid = false;
    struct termios saved;
    volatile sig_atomic_t key_mode = 0;       // terminal out of line mode
    volatile sig_atomic_t attribute_set = 0;  // colours were changed
    KeyEvent queue[KEY_QUEUE_SIZE];
    int queued = 0;
    int64_t seen_ms[256];     // when each virtual key was last seen; -1 never
    bool pressed[256];        // seen since the previous query of that key
};

TerminalState state;

const char RESET_SEQUENCE[] = "\x1b[0m";

// Only async-signal-safe calls: used from the fatal-signal handler too.
void restore_now() {
    if (state.key_mode && state.saved_valid) tcsetattr(STDIN_FILENO, TCSANOW, &state.saved);
    state.key_mode = 0;
    if (state.attribute_set && isatty(STDOUT_FILENO)) {
        ssize_t ignored = write(STDOUT_FILENO, RESET_SEQUENCE, sizeof RESET_SEQUENCE - 1);
        (void)ignored;
    }
    state.attribute_set = 0;
}

void on_fatal_signal(int signal_number) {
    restore_now();
    // The handler was installed with SA_RESETHAND: the default action follows.
    raise(signal_number);
}

void restore_at_exit() { console_restore(); }

int64_t now_ms() {
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

bool enter_key_mode() {
    if (state.key_mode) return true;
    if (!isatty(STDIN_FILENO)) return false;
    console_begin();
    if (!state.saved_valid) return false;
    struct termios raw = state.saved;
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    raw.c_cc[VMIN] = 0;
    raw.c_cc[VTIME] = 0;
    // Marked first: a signal that lands while the mode changes must still
    // find something to restore.
    state.key_mode = 1;
    if (tcsetattr(STDIN_FILENO, TCSANOW, &raw) != 0) {
        state.key_mode = 0;
        return false;
    }
    return true;
}

// True when [bytes] is the start of an escape sequence that is not complete.
bool partial_escape(const unsigned char* bytes, size_t length) {
    if (length == 0 || bytes[0] != 0x1B) return false;
    if (length == 1) return true;
    if (bytes[1] == 'O') return length == 2;
    if (bytes[1] != '[') return false;
    size_t i = 2;
    if (i < length && bytes[i] == '[') return length == 3;  // the Linux console's F1-F5
    while (i < length && ((bytes[i] >= '0' && bytes[i] <= '9') || bytes[i] == ';')) ++i;
    return i == length;
}

bool shifted_character(char c) {
    return (c >= 'A' && c <= 'Z') || (c && std::strchr("~!@#$%^&*()_+{}|:\"<>?", c));
}

void mark_seen(uint16_t virtual_key, int64_t now) {
    state.seen_ms[virtual_key & 0xFF] = now;
    state.pressed[virtual_key & 0xFF] = true;
}

// Reads whatever the terminal holds into the key queue, marking each key seen.
void pump_input() {
    if (!enter_key_mode()) return;
    unsigned char bytes[INPUT_CHUNK];
    size_t length = 0;
    for (int waits = 0;;) {
        ssize_t n = read(STDIN_FILENO, bytes + length, sizeof bytes - length);
        if (n > 0) {
            length += static_cast<size_t>(n);
            if (length < sizeof bytes) continue;
            break;
        }
        // Wait briefly when the input ends inside a key sequence.
        size_t last = 0;
        KeyEvent ignored;
        for (size_t at = 0; at < length; at += decode_terminal_key(bytes + at, length - at, &ignored))
            last = at;
        if (waits++ < 2 && partial_escape(bytes + last, length - last)) {
            struct pollfd pfd = {STDIN_FILENO, POLLIN, 0};
            if (poll(&pfd, 1, ESCAPE_WAIT_MS) > 0) continue;
        }
        break;
    }
    if (length == 0) return;
    int64_t now = now_ms();
    size_t at = 0;
    while (at < length) {
        KeyEvent key;
        at += decode_terminal_key(bytes + at, length - at, &key);
        if (state.queued < KEY_QUEUE_SIZE) state.queue[state.queued++] = key;
        mark_seen(key.virtual_key, now);
        if (shifted_character(key.character)) mark_seen(VK_SHIFT, now);
        unsigned char c = static_cast<unsigned char>(key.character);
        if (c >= 1 && c <= 26 && key.virtual_key >= 'A' && key.virtual_key <= 'Z')
            mark_seen(VK_CONTROL, now);
    }
}

uint16_t csi_tilde_key(int number) {
    switch (number) {
    case 1: case 7: return VK_HOME;
    case 2: return VK_INSERT;
    case 3: return VK_DELETE;
    case 4: case 8: return VK_END;
    case 5: return VK_PRIOR;
    case 6: return VK_NEXT;
    case 11: case 12: case 13: case 14: case 15: return static_cast<uint16_t>(VK_F1 + number - 11);
    case 17: case 18: case 19: case 20: case 21: return static_cast<uint16_t>(VK_F1 + 5 + number - 17);
    case 23: case 24: return static_cast<uint16_t>(VK_F1 + 10 + number - 23);
    default: return 0;
    }
}

uint16_t final_byte_key(unsigned char c) {
    switch (c) {
    case 'A': return VK_UP;
    case 'B': return VK_DOWN;
    case 'C': return VK_RIGHT;
    case 'D': return VK_LEFT;
    case 'H': return VK_HOME;
    case 'F': return VK_END;
    case 'E': return VK_CLEAR;
    case 'P': case 'Q': case 'R': case 'S': return static_cast<uint16_t>(VK_F1 + (c - 'P'));
    case 'Z': return VK_TAB;  // shift-tab
    case 'M': return VK_RETURN;  // keypad enter
    default: return 0;
    }
}

// The virtual-key code a US keyboard gives for the printable character [c].
uint16_t printable_key(unsigned char c) {
    if (c >= 'a' && c <= 'z') return static_cast<uint16_t>(c - 'a' + 'A');
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return c;
    static const char shifted_digits[] = ")!@#$%^&*(";
    if (const char* p = std::strchr(shifted_digits, c); p && c) return static_cast<uint16_t>('0' + (p - shifted_digits));
    static const struct { char a, b; uint16_t key; } oem[] = {
        {';', ':', 0xBA}, {'=', '+', 0xBB}, {',', '<', 0xBC}, {'-', '_', 0xBD},
        {'.', '>', 0xBE}, {'/', '?', 0xBF}, {'`', '~', 0xC0}, {'[', '{', 0xDB},
        {'\\', '|', 0xDC}, {']', '}', 0xDD}, {'\'', '"', 0xDE},
    };
    for (const auto& k : oem)
        if (c == static_cast<unsigned char>(k.a) || c == static_cast<unsigned char>(k.b)) return k.key;
    return 0;
}

}  // namespace

size_t decode_terminal_key(const unsigned char* bytes, size_t length, KeyEvent* out) {
    *out = KeyEvent{};
    if (length == 0) return 0;
    out->key_down = true;
    unsigned char b = bytes[0];
    if (b == 0x1B) {
        if (length >= 3 && bytes[1] == 'O') {
            out->virtual_key = final_byte_key(bytes[2]);
            if (out->virtual_key == VK_RETURN) out->character = '\r';
            return 3;
        }
        if (length >= 3 && bytes[1] == '[') {
            if (bytes[2] == '[') {  // the Linux console's F1-F5: ESC [ [ A..E
                if (length >= 4 && bytes[3] >= 'A' && bytes[3] <= 'E') {
                    out->virtual_key = static_cast<uint16_t>(VK_F1 + (bytes[3] - 'A'));
                    return 4;
                }
                return length >= 4 ? 4 : length;
            }
            size_t i = 2;
            int first = 0;
            bool in_first = true;
            while (i < length && ((bytes[i] >= '0' && bytes[i] <= '9') || bytes[i] == ';')) {
                if (bytes[i] == ';') in_first = false;
                else if (in_first && first < 1000) first = first * 10 + (bytes[i] - '0');
                ++i;
            }
            if (i == length) return length;  // unterminated: an unknown key
            unsigned char final = bytes[i];
            out->virtual_key = final == '~' ? csi_tilde_key(first) : final_byte_key(final);
            if (out->virtual_key == VK_TAB) out->character = '\t';
            if (out->virtual_key == VK_RETURN) out->character = '\r';
            return i + 1;
        }
        out->character = 0x1B;  // Escape alone, or followed by another key
        out->virtual_key = VK_ESCAPE;
        return 1;
    }
    if (b == '\r' || b == '\n') {
        out->character = '\r';
        out->virtual_key = VK_RETURN;
        return 1;
    }
    if (b == 0x7F || b == 0x08) {
        out->character = 0x08;
        out->virtual_key = VK_BACK;
        return 1;
    }
    if (b == '\t') {
        out->character = '\t';
        out->virtual_key = VK_TAB;
        return 1;
    }
    if (b == ' ') {
        out->character = ' ';
        out->virtual_key = VK_SPACE;
        return 1;
    }
    out->character = static_cast<char>(b);
    if (b >= 1 && b <= 26) {
        out->virtual_key = static_cast<uint16_t>('A' + b - 1);  // control and a letter
        return 1;
    }
    if (b >= 0x80) {
        size_t n = 1;  // one character of a multibyte encoding is one key
        while (n < length && (bytes[n] & 0xC0) == 0x80) ++n;
        return n;
    }
    out->virtual_key = printable_key(b);
    return 1;
}

void console_begin() {
    if (state.begun) return;
    state.begun = true;
    for (auto& t : state.seen_ms) t = -1;
    if (isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &state.saved) == 0) state.saved_valid = true;
    static const int fatal[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGSEGV, SIGBUS, SIGFPE, SIGABRT, SIGILL};
    for (int s : fatal) {
        struct sigaction previous;
        // A signal the engine was started to ignore stays ignored.
        if (sigaction(s, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN) continue;
        struct sigaction action;
        std::memset(&action, 0, sizeof action);
        action.sa_handler = on_fatal_signal;
        action.sa_flags = SA_RESETHAND;
        sigemptyset(&action.sa_mask);
        sigaction(s, &action, nullptr);
    }
    std::atexit(restore_at_exit);
}

void console_restore() {
    if (state.attribute_set) std::fflush(stdout);
    restore_now();
}

bool console_is_screen() { return isatty(STDOUT_FILENO) != 0; }

void console_clear() {
    if (!console_is_screen()) return;
    // Erase the window and the scrollback in the current colours, then home.
    std::fputs("\x1b[2J\x1b[3J\x1b[H", stdout);
    std::fflush(stdout);
}

void console_set_cursor(int16_t column, int16_t row) {
    if (!console_is_screen()) return;
    if (column < 0 || row < 0) return;
    struct winsize size;
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0 &&
        (column >= size.ws_col || row >= size.ws_row))
        return;
    std::fprintf(stdout, "\x1b[%d;%dH", row + 1, column + 1);
    std::fflush(stdout);
}

void console_set_attribute(uint16_t attribute) {
    if (!console_is_screen()) return;
    console_begin();
    // Windows bit order is blue 1, green 2, red 4; the terminal's is red 1, green 2, blue 4.
    auto colour = [](unsigned bits) { return ((bits & 1) << 2) | (bits & 2) | ((bits & 4) >> 2); };
    unsigned foreground = colour(attribute & 7) + ((attribute & 0x08) ? 90 : 30);
    unsigned background = colour((attribute >> 4) & 7) + ((attribute & 0x80) ? 100 : 40);
    std::fprintf(stdout, "\x1b[0;%u;%um", foreground, background);
    std::fflush(stdout);
    state.attribute_set = 1;
}

void console_poll_key(KeyEvent* out) {
    *out = KeyEvent{};
    pump_input();
    if (state.queued == 0) return;
    *out = state.queue[0];
    state.queued = 0;  // every other pending key is discarded
}

int16_t async_key_state(int32_t virtual_key) {
    pump_input();
    if (virtual_key < 0 || virtual_key > 255 || !state.begun) return 0;
    uint16_t result = 0;
    int64_t seen = state.seen_ms[virtual_key];
    if (seen >= 0 && now_ms() - seen <= KEY_DOWN_WINDOW_MS) result |= 0x8000;
    if (state.pressed[virtual_key]) result |= 1;
    state.pressed[virtual_key] = false;
    return static_cast<int16_t>(result);
}

void console_line_mode() {
    if (state.key_mode && state.saved_valid) tcsetattr(STDIN_FILENO, TCSANOW, &state.saved);
    state.key_mode = 0;
}

}  // namespace platform
