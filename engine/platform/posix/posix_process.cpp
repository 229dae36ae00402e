// The engine's own executable, the message box and the clocks over POSIX.
// There is no message box here: its text goes to standard error.
#include <pthread.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <initializer_list>

#include "platform/platform.h"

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
void run_with_stack(uint32_t bytes, void (*body)(void*), void* context) {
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
    if (!started) body(context);
}

int message_box(const char* text, const char* caption, uint32_t) {
    std::fflush(stdout);
    std::fprintf(stderr, "%s: %s\n", caption ? caption : "", text ? text : "");
    std::fflush(stderr);
    return 1;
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
