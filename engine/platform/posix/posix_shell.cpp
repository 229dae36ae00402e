// Opening documents and programs on POSIX. An executable file is started
// itself with the parameters as its arguments; anything else is handed to
// the desktop's opener, xdg-open. Neither goes through a shell, so no text
// of the program is ever read as a command. The started process gets its
// own process group (a Ctrl-C for the engine does not reach it) and
// /dev/null as its standard streams, as a program started from the Windows
// shell gets a console of its own.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "platform/host_services.h"
#include "platform/posix/posix_paths.h"

extern char** environ;

namespace platform {

namespace {

// How long the opener may take to report a failure.
constexpr int OPENER_WAIT_MS = 1500;
constexpr int LEFT_RUNNING_MAX = 64;

// Openers still running when shell_open returned, reaped later.
pid_t left_running[LEFT_RUNNING_MAX];
int left_running_count = 0;

void reap_finished() {
    int kept = 0;
    for (int i = 0; i < left_running_count; ++i)
        if (waitpid(left_running[i], nullptr, WNOHANG) == 0) left_running[kept++] = left_running[i];
    left_running_count = kept;
}

// Splits [parameters] at blanks outside double quotes into [argv] from
// index 1 on, the quotes removed; [storage] receives the words. Returns the
// argument count including argv[0], or -1 when memory runs out.
int split_parameters(const char* parameters, char** storage, char*** argv) {
    size_t length = parameters ? std::strlen(parameters) : 0;
    *storage = static_cast<char*>(std::malloc(length + 1));
    *argv = static_cast<char**>(std::malloc((length / 2 + 3) * sizeof(char*)));
    if (!*storage || !*argv) return -1;
    int count = 1;
    char* out = *storage;
    size_t i = 0;
    while (i < length) {
        while (i < length && (parameters[i] == ' ' || parameters[i] == '\t')) ++i;
        if (i >= length) break;
        (*argv)[count++] = out;
        bool quoted = false;
        while (i < length && (quoted || (parameters[i] != ' ' && parameters[i] != '\t'))) {
            if (parameters[i] == '"') quoted = !quoted;
            else *out++ = parameters[i];
            ++i;
        }
        *out++ = 0;
    }
    (*argv)[count] = nullptr;
    return count;
}

bool is_executable_file(const char* path) {
    struct stat st;
    return stat(path, &st) == 0 && S_ISREG(st.st_mode) && access(path, X_OK) == 0;
}

// Starts [argv] (argv[0] searched in PATH when [search]) with its streams on
// /dev/null, in a process group of its own, with no signal blocked.
bool spawn(char** argv, bool search, pid_t* pid) {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    if (posix_spawn_file_actions_init(&actions) != 0) return false;
    if (posix_spawnattr_init(&attributes) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        return false;
    }
    for (int fd = 0; fd < 3; ++fd)
        posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0);
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    for (int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGCHLD}) sigaddset(&defaults, s);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);
    int failed = search ? posix_spawnp(pid, argv[0], &actions, &attributes, argv, environ)
                        : posix_spawn(pid, argv[0], &actions, &attributes, argv, environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return failed == 0;
}

// Waits up to OPENER_WAIT_MS for [pid]: false when it ended with a failure
// status; true when it succeeded or is still running (then kept for
// reaping).
bool opener_succeeded(pid_t pid) {
    for (int waited = 0; waited < OPENER_WAIT_MS; waited += 10) {
        int status = 0;
        pid_t r = waitpid(pid, &status, WNOHANG);
        if (r == pid) return WIFEXITED(status) && WEXITSTATUS(status) == 0;
        if (r < 0) return false;
        struct timespec pause = {0, 10 * 1000 * 1000};
        nanosleep(&pause, nullptr);
    }
    if (left_running_count < LEFT_RUNNING_MAX) left_running[left_running_count++] = pid;
    return true;
}

}  // namespace

bool host::shell_open(const char* document, const char* parameters) {
    reap_finished();
    char path[posix::HOST_PATH_SIZE];
    if (!posix::host_path(document, path)) return false;
    if (is_executable_file(path)) {
        char* storage = nullptr;
        char** argv = nullptr;
        bool started = false;
        if (split_parameters(parameters, &storage, &argv) > 0) {
            argv[0] = path;
            pid_t pid;
            started = spawn(argv, false, &pid);
            if (started && left_running_count < LEFT_RUNNING_MAX) left_running[left_running_count++] = pid;
        }
        std::free(storage);
        std::free(argv);
        return started;
    }
    char opener[] = "xdg-open";
    char* argv[] = {opener, path, nullptr};
    pid_t pid;
    return spawn(argv, true, &pid) && opener_succeeded(pid);
}

}  // namespace platform
