/*
 * Moves whole files between disk and memory and hands back the system's error text on failure.
 * Writing first looks at what stands at the destination: a device or pipe is filled directly,
 * while a regular or new file is built under a temporary name and renamed last. Both routes use
 * the same loop for partial writes.
 */
#include "files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pack {

bool read_file(const std::string& path, std::string* out, std::string* why) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        *why = std::strerror(errno);
        return false;
    }
    out->clear();
    char buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) out->append(buffer, n);
    // fread gives 0 both at the end of the file and on an error; ferror tells the two apart.
    bool ok = !std::ferror(f);
    if (!ok) *why = std::strerror(errno);
    std::fclose(f);
    return ok;
}

namespace {

bool write_all(int fd, std::string_view bytes, std::string* why) {
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        ssize_t w = ::write(fd, p, left);
        if (w < 0) {
            // A signal before any byte was taken is no failure, so the same span is tried again.
            if (errno == EINTR) continue;
            *why = std::strerror(errno);
            return false;
        }
        p += w;
        left -= static_cast<size_t>(w);
    }
    return true;
}

}  // namespace

bool write_file_atomic(const std::string& path, std::string_view bytes, bool executable, std::string* why) {
    // A device or a pipe (/dev/null, /dev/stdout) is written as it is: a
    // file renamed onto it would take its place.
    struct stat existing;
    if (::stat(path.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode)) {
        if (S_ISDIR(existing.st_mode)) {
            *why = "it is a directory";
            return false;
        }
        int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC);
        if (fd < 0) {
            *why = std::strerror(errno);
            return false;
        }
        bool ok = write_all(fd, bytes, why);
        if (::close(fd) != 0 && ok) {
            *why = std::strerror(errno);
            ok = false;
        }
        return ok;
    }
    // The temporary lies in the destination's directory because rename cannot cross file systems.
    // mkstemp fills in the six X's, so temp then holds the real name.
    std::string temp = path + ".partXXXXXX";
    int fd = mkstemp(temp.data());
    if (fd < 0) {
        *why = std::string("cannot create a temporary file beside it: ") + std::strerror(errno);
        return false;
    }
    if (!write_all(fd, bytes, why)) {
        ::close(fd);
        ::unlink(temp.c_str());
        return false;
    }
    // mkstemp gives access to the owner alone, so the final mode is set before the rename.
    if (::fchmod(fd, executable ? 0755 : 0644) != 0 || ::close(fd) != 0) {
        *why = std::strerror(errno);
        ::unlink(temp.c_str());
        return false;
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        *why = std::strerror(errno);
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

}  // namespace pack
