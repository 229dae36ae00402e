// The engine's own executable, the message box and the clocks over POSIX.
// There is no message box here: its text goes to standard error, and on a
// terminal the user answers it there.
#include <pthread.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <strings.h>
#include <initializer_list>

#include "platform/host_services.h"

#if defined(__i386__) || defined(__x86_64__)
#include <x86intrin.h>
#endif

namespace platform {

size_t module_file_name(char* buffer, size_t capacity) {
    if (capacity == 0) return 0;
    ssize_t length = readlink("/proc/self/exe", buffer, capacity - 1);
    if (length <= 0) {
        buffer[0] = 0;
        return 0;
    }
    buffer[length] = 0;
    return static_cast<size_t>(length);
}

char path_separator() { return '/'; }

namespace {

struct StackRun {
    void (*body)(void*);
    void* context;
};

// The signals a user or the system sends to end the process.
void fill_ending_signals(sigset_t* set) {
    sigemptyset(set);
    for (int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(set, s);
}

void* run_body(void* argument) {
    StackRun* r = static_cast<StackRun*>(argument);
    sigset_t ending;
    fill_ending_signals(&ending);
    pthread_sigmask(SIG_UNBLOCK, &ending, nullptr);
    r->body(r->context);
    return nullptr;
}

}  // namespace

// The main thread's stack is fixed by the user's limit (often 8 MB), so the
// run gets a thread of its own whose stack is reserved, not committed: pages
// are only used as deep calls reach them. Without a thread the body runs on
// the main stack.
// Signals that end the process are taken by the running thread alone: their
// handlers restore the terminal, which must not race with the run changing
// it on another thread.
bool run_with_stack(uint32_t bytes, void (*body)(void*), void* context) {
    StackRun r{body, context};
    sigset_t ending, previous;
    fill_ending_signals(&ending);
    pthread_sigmask(SIG_BLOCK, &ending, &previous);
    pthread_attr_t attributes;
    pthread_t thread;
    bool started = pthread_attr_init(&attributes) == 0 &&
                   pthread_attr_setstacksize(&attributes, bytes) == 0 &&
                   pthread_create(&thread, &attributes, run_body, &r) == 0;
    pthread_attr_destroy(&attributes);
    if (started) pthread_join(thread, nullptr);
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    return started;
}

namespace {

struct ButtonSet {
    int count;
    int buttons[3];
};

// The buttons of each Windows button style (bits 0-3), in their order.
const ButtonSet BUTTON_SETS[] = {
    {1, {BUTTON_OK}},
    {2, {BUTTON_OK, BUTTON_CANCEL}},
    {3, {BUTTON_ABORT, BUTTON_RETRY, BUTTON_IGNORE}},
    {3, {BUTTON_YES, BUTTON_NO, BUTTON_CANCEL}},
    {2, {BUTTON_YES, BUTTON_NO}},
    {2, {BUTTON_RETRY, BUTTON_CANCEL}},
    {3, {BUTTON_CANCEL, BUTTON_TRY_AGAIN, BUTTON_CONTINUE}},
};

const char* button_name(int button) {
    switch (button) {
    case BUTTON_OK: return "OK";
    case BUTTON_CANCEL: return "Cancel";
    case BUTTON_ABORT: return "Abort";
    case BUTTON_RETRY: return "Retry";
    case BUTTON_IGNORE: return "Ignore";
    case BUTTON_YES: return "Yes";
    case BUTTON_NO: return "No";
    case BUTTON_TRY_AGAIN: return "Try Again";
    default: return "Continue";
    }
}

// The button whose name [answer] starts (without regard to case) and no
// other's; 0 when none or several do.
int button_answered(const ButtonSet& set, const char* answer, size_t length) {
    int found = 0;
    for (int i = 0; i < set.count; ++i) {
        const char* name = button_name(set.buttons[i]);
        if (length <= std::strlen(name) && strncasecmp(name, answer, length) == 0) {
            if (found) return 0;
            found = set.buttons[i];
        }
    }
    return found;
}

// Asks on the terminal until a button is named; the default for an empty
// line or the end of input.
int ask_terminal(const ButtonSet& set, int default_button) {
    console_line_mode();
    for (;;) {
        for (int i = 0; i < set.count; ++i)
            std::fprintf(stderr, "%s%s", i ? "/" : "", button_name(set.buttons[i]));
        std::fprintf(stderr, " [%s]? ", button_name(default_button));
        std::fflush(stderr);
        char line[64];
        if (!std::fgets(line, sizeof line, stdin)) return default_button;
        size_t length = std::strlen(line);
        bool whole_line = length > 0 && line[length - 1] == '\n';
        while (!whole_line) {  // the rest of a long answer
            int c = std::fgetc(stdin);
            if (c == EOF || c == '\n') break;
        }
        while (length > 0 && (line[length - 1] == '\n' || line[length - 1] == '\r' || line[length - 1] == ' '))
            line[--length] = 0;
        const char* answer = line;
        while (*answer == ' ') ++answer, --length;
        if (length == 0) return default_button;
        if (int button = button_answered(set, answer, length)) return button;
    }
}

}  // namespace

int host::message_box(const char* text, const char* caption, uint32_t style) {
    std::fflush(stdout);
    std::fprintf(stderr, "%s: %s\n", caption ? caption : "", text ? text : "");
    std::fflush(stderr);
    uint32_t kind = style & 0xF;
    const ButtonSet& set = BUTTON_SETS[kind < sizeof BUTTON_SETS / sizeof *BUTTON_SETS ? kind : 0];
    uint32_t default_index = (style >> 8) & 0xF;
    int default_button = set.buttons[default_index < static_cast<uint32_t>(set.count) ? default_index : 0];
    if (set.count < 2 || !isatty(STDIN_FILENO)) return default_button;
    return ask_terminal(set, default_button);
}

uint64_t timestamp_counter() {
#if defined(__i386__) || defined(__x86_64__)
    return __rdtsc();
#else
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint64_t>(now.tv_sec) * 1000000000u + static_cast<uint64_t>(now.tv_nsec);
#endif
}

}  // namespace platform
