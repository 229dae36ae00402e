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
    bool ok = !std::ferror(f);
    if (!ok) *why = std::strerror(errno);
    std::fclose(f);
    return ok;
}

bool write_file_atomic(const std::string& path, std::string_view bytes, bool executable, std::string* why) {
    std::string temp = path + ".partXXXXXX";
    int fd = mkstemp(temp.data());
    if (fd < 0) {
        *why = std::string("cannot create a temporary file beside it: ") + std::strerror(errno);
        return false;
    }
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        ssize_t w = ::write(fd, p, left);
        if (w < 0) {
            if (errno == EINTR) continue;
            *why = std::strerror(errno);
            ::close(fd);
            ::unlink(temp.c_str());
            return false;
        }
        p += w;
        left -= static_cast<size_t>(w);
    }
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
