// The file system and directory searches over POSIX, with the meanings of
// the Windows calls: a copy may refuse an existing destination and never
// copies a file onto itself, deleting takes files only, removing takes empty
// directories only, and a search matches names against a Windows wildcard
// pattern, "." and ".." included, in a fixed order (by name, without regard
// to case), since the host's own order differs between file systems.
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "platform/host_services.h"
#include "platform/posix/posix_paths.h"

namespace platform {

bool posix::host_path(const char* name, char* out) {
    out[0] = 0;
    if (!name || !*name) return false;
    size_t n = std::strlen(name);
    if (n >= HOST_PATH_SIZE) return false;
    for (size_t i = 0; i < n; ++i) out[i] = name[i] == '\\' ? '/' : name[i];
    out[n] = 0;
    return true;
}

namespace {

using posix::host_path;
using posix::HOST_PATH_SIZE;

bool write_all(int fd, const unsigned char* bytes, size_t size) {
    while (size > 0) {
        ssize_t n = write(fd, bytes, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// Copies the open file [in] into [out] from the start. False on a read or
// write failure.
bool copy_contents(int in, int out) {
    static unsigned char buffer[65536];
    for (;;) {
        ssize_t n = read(in, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return true;
        if (!write_all(out, buffer, static_cast<size_t>(n))) return false;
    }
}

}  // namespace

bool host::copy_file(const char* from, const char* to, bool fail_if_exists) {
    char source[HOST_PATH_SIZE], target[HOST_PATH_SIZE];
    if (!host_path(from, source) || !host_path(to, target)) return false;
    // Without waiting: a FIFO would block the open until someone writes.
    int in = open(source, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (in < 0) return false;
    struct stat from_stat;
    if (fstat(in, &from_stat) != 0 || !S_ISREG(from_stat.st_mode)) {
        close(in);
        return false;
    }
    int flags = O_WRONLY | O_CREAT | O_CLOEXEC | O_NONBLOCK | (fail_if_exists ? O_EXCL : 0);
    int out = open(target, flags, from_stat.st_mode & 07777);
    if (out < 0) {
        close(in);
        return false;
    }
    struct stat to_stat;
    // The same file under two names: truncating it would lose the source.
    bool ok = fstat(out, &to_stat) == 0 && S_ISREG(to_stat.st_mode) &&
              !(to_stat.st_dev == from_stat.st_dev && to_stat.st_ino == from_stat.st_ino);
    if (ok) ok = ftruncate(out, 0) == 0 && copy_contents(in, out);
    if (ok) {
        fchmod(out, from_stat.st_mode & 07777);
        struct timespec times[2] = {from_stat.st_atim, from_stat.st_mtim};
        futimens(out, times);
    }
    ok = close(out) == 0 && ok;
    close(in);
    return ok;
}

bool host::delete_file(const char* path) {
    char name[HOST_PATH_SIZE];
    if (!host_path(path, name)) return false;
    struct stat st;
    if (lstat(name, &st) != 0 || S_ISDIR(st.st_mode)) return false;
    return unlink(name) == 0;
}

bool host::make_directory(const char* path) {
    char name[HOST_PATH_SIZE];
    return host_path(path, name) && mkdir(name, 0777) == 0;
}

bool host::remove_directory(const char* path) {
    char name[HOST_PATH_SIZE];
    return host_path(path, name) && rmdir(name) == 0;
}

// As the Windows full-path conversion: made absolute against the current
// directory, then "." and ".." and repeated separators taken out by the
// text alone.
bool full_path_fits(const char* path) {
    char name[HOST_PATH_SIZE];
    if (!host_path(path, name)) return false;
    char full[2 * HOST_PATH_SIZE];
    size_t length = 0;
    if (name[0] != '/') {
        if (!getcwd(full, HOST_PATH_SIZE)) return false;
        length = std::strlen(full);
    }
    const char* p = name;
    while (*p) {
        while (*p == '/') ++p;
        const char* end = p;
        while (*end && *end != '/') ++end;
        size_t n = static_cast<size_t>(end - p);
        if (n == 2 && p[0] == '.' && p[1] == '.') {
            while (length > 0 && full[length - 1] != '/') --length;
            if (length > 0) --length;  // the separator before it
        } else if (n > 0 && !(n == 1 && p[0] == '.')) {
            full[length++] = '/';
            std::memcpy(full + length, p, n);
            length += n;
        }
        p = end;
    }
    // A path that ends in a separator keeps it.
    if (p > name && p[-1] == '/') ++length;
    return (length ? length : 1) <= FULL_PATH_MAX;
}

// ---------------------------------------------------------------------------
// Directory searches

namespace {

bool same_letter(char a, char b) {
    auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return fold(a) == fold(b);
}

// [name] against [pattern] ([length] characters of it): * any run of
// characters, ? exactly one, others the same letter without regard to case.
bool match_span(const char* pattern, size_t length, const char* name) {
    size_t p = 0, n = 0;
    size_t star = SIZE_MAX, star_name = 0;
    while (name[n]) {
        if (p < length && (pattern[p] == '?' || (pattern[p] != '*' && same_letter(pattern[p], name[n])))) {
            ++p;
            ++n;
        } else if (p < length && pattern[p] == '*') {
            star = p++;
            star_name = n;
        } else if (star != SIZE_MAX) {
            p = star + 1;
            n = ++star_name;
        } else {
            return false;
        }
    }
    while (p < length && pattern[p] == '*') ++p;
    return p == length;
}

// The Windows rules on top: "*.*" matches every name, a pattern ending in
// ".*" also matches the name without an extension, one ending in "." only
// names without one.
bool wildcard_match(const char* pattern, const char* name) {
    size_t length = std::strlen(pattern);
    if (match_span(pattern, length, name)) return true;
    bool has_dot = std::strchr(name, '.') != nullptr;
    if (length >= 2 && pattern[length - 2] == '.' && pattern[length - 1] == '*' && !has_dot)
        return match_span(pattern, length - 2, name);
    if (length >= 1 && pattern[length - 1] == '.' && !has_dot) {
        while (length > 0 && pattern[length - 1] == '.') --length;
        return length > 0 && match_span(pattern, length, name);
    }
    return false;
}

int compare_names(const void* a, const void* b) {
    const char* x = *static_cast<char* const*>(a);
    const char* y = *static_cast<char* const*>(b);
    int by_letters = strcasecmp(x, y);
    return by_letters ? by_letters : std::strcmp(x, y);
}

}  // namespace

// Every matching name, read whole when the search starts.
struct DirectorySearch {
    char** names;
    uint32_t count;
    uint32_t next;
};

void directory_close(DirectorySearch* search) {
    if (!search) return;
    for (uint32_t i = 0; i < search->count; ++i) std::free(search->names[i]);
    std::free(search->names);
    std::free(search);
}

DirectorySearch* host::directory_open(const char* pattern, char* name, uint32_t* error) {
    char path[HOST_PATH_SIZE];
    *error = STATUS_PATH_NOT_FOUND;
    if (!host_path(pattern, path)) return nullptr;
    char* slash = std::strrchr(path, '/');
    const char* wanted = slash ? slash + 1 : path;
    const char* directory = ".";
    if (slash == path) {
        directory = "/";
    } else if (slash) {
        *slash = 0;
        directory = path;
    }
    DIR* d = opendir(directory);
    if (!d) {
        *error = errno == EACCES ? 5 : STATUS_PATH_NOT_FOUND;
        return nullptr;
    }
    auto* search = static_cast<DirectorySearch*>(std::calloc(1, sizeof(DirectorySearch)));
    uint32_t slots = 0;
    bool ok = search != nullptr;
    while (ok) {
        errno = 0;
        dirent* entry = readdir(d);
        if (!entry) {
            ok = errno == 0;
            break;
        }
        if (std::strlen(entry->d_name) >= ENTRY_NAME_SIZE || !wildcard_match(wanted, entry->d_name)) continue;
        if (search->count == slots) {
            uint32_t more = slots ? slots * 2 : 16;
            void* grown = std::realloc(search->names, more * sizeof(char*));
            if (!grown) {
                ok = false;
                break;
            }
            search->names = static_cast<char**>(grown);
            slots = more;
        }
        char* copy = strdup(entry->d_name);
        if (!copy) {
            ok = false;
            break;
        }
        search->names[search->count++] = copy;
    }
    closedir(d);
    if (!ok || search->count == 0) {
        *error = ok ? STATUS_FILE_NOT_FOUND : 8;
        directory_close(search);
        return nullptr;
    }
    std::qsort(search->names, search->count, sizeof(char*), compare_names);
    std::strcpy(name, search->names[0]);
    search->next = 1;
    return search;
}

DirectoryStep directory_next(DirectorySearch* search, char* name) {
    if (search->next >= search->count) return DIRECTORY_END;
    std::strcpy(name, search->names[search->next++]);
    return DIRECTORY_ENTRY;
}

}  // namespace platform
