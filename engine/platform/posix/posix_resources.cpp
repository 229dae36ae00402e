// The engine's own resources on POSIX: the table that the packer appends to
// the engine's ELF file (format in docs/image-format.md). The table is read
// once, from the file that module_file_name names, and kept for the process;
// a missing or malformed table means there are no resources.
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "platform/host_services.h"

namespace platform {

namespace {

constexpr char TABLE_MAGIC[8] = {'E', 'N', 'G', 'R', 'S', 'R', 'C', '1'};
constexpr uint32_t TEXT_BIT = 0x80000000u;
constexpr uint32_t TRAILER_SIZE = 16;

struct Table {
    bool loaded = false;
    unsigned char* bytes = nullptr;  // the entries, trailer excluded; never freed
    uint32_t size = 0;
    uint32_t count = 0;
};

Table table;

uint32_t get32(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

bool read_exact(int fd, unsigned char* into, size_t size, off_t at) {
    while (size > 0) {
        ssize_t n = pread(fd, into, size, at);
        if (n <= 0) return false;
        into += n;
        size -= static_cast<size_t>(n);
        at += n;
    }
    return true;
}

bool table_is_sound(const unsigned char* bytes, uint32_t size, uint32_t count);

void load_table() {
    table.loaded = true;
    char path[4096];
    if (module_file_name(path, sizeof path) == 0) return;
    int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    struct stat st;
    unsigned char trailer[TRAILER_SIZE];
    if (fstat(fd, &st) == 0 && st.st_size >= static_cast<off_t>(TRAILER_SIZE) &&
        read_exact(fd, trailer, TRAILER_SIZE, st.st_size - TRAILER_SIZE) &&
        std::memcmp(trailer + 8, TABLE_MAGIC, 8) == 0) {
        uint32_t count = get32(trailer);
        uint32_t size = get32(trailer + 4);
        if (size >= TRAILER_SIZE && static_cast<uint64_t>(size) <= static_cast<uint64_t>(st.st_size)) {
            uint32_t body = size - TRAILER_SIZE;
            unsigned char* bytes = static_cast<unsigned char*>(std::malloc(body ? body : 1));
            if (bytes && read_exact(fd, bytes, body, st.st_size - size) && table_is_sound(bytes, body, count)) {
                table.bytes = bytes;
                table.size = body;
                table.count = count;
            } else {
                std::free(bytes);
            }
        }
    }
    close(fd);
}

// One entry of the table, with its texts and data located.
struct Entry {
    uint32_t type_word, name_word, size;
    const unsigned char* type_text;
    const unsigned char* name_text;
    const unsigned char* data;
    uint32_t length;  // bytes the entry takes, padding included
};

// Reads the entry at [p] with [left] bytes of table left. False when it does
// not fit.
bool read_entry(const unsigned char* p, uint32_t left, Entry* e) {
    if (left < 12) return false;
    e->type_word = get32(p);
    e->name_word = get32(p + 4);
    e->size = get32(p + 8);
    uint32_t type_len = e->type_word & TEXT_BIT ? e->type_word & 0xFFFF : 0;
    uint32_t name_len = e->name_word & TEXT_BIT ? e->name_word & 0xFFFF : 0;
    uint32_t used = 12;
    if (left - used < type_len) return false;
    e->type_text = p + used;
    used += type_len;
    if (left - used < name_len) return false;
    e->name_text = p + used;
    used += name_len;
    if (left - used < e->size) return false;
    e->data = p + used;
    used += e->size;
    if (left - used < ((4 - used % 4) % 4)) return false;
    e->length = (used + 3) & ~3u;
    return true;
}

// True when [count] entries fill exactly the [size] bytes at [bytes].
bool table_is_sound(const unsigned char* bytes, uint32_t size, uint32_t count) {
    Entry e;
    for (uint32_t i = 0; i < count; ++i) {
        if (!read_entry(bytes, size, &e)) return false;
        bytes += e.length;
        size -= e.length;
    }
    return size == 0;
}

// True when the key written in an entry ([word], and [text] when it is a
// text) is [id]. Texts are compared without regard to ASCII case.
bool key_matches(uint32_t word, const unsigned char* text, ResourceId id) {
    if (!(word & TEXT_BIT)) return id.text == nullptr && (word & 0xFFFF) == id.number;
    if (id.text == nullptr) return false;
    size_t len = word & 0xFFFF;
    return std::strlen(id.text) == len && strncasecmp(reinterpret_cast<const char*>(text), id.text, len) == 0;
}

// A text "#" and a decimal number names that number, as it does for the
// Windows resource calls.
ResourceId numbered(ResourceId id) {
    if (!id.text || id.text[0] != '#' || !id.text[1]) return id;
    uint32_t value = 0;
    for (const char* p = id.text + 1; *p; ++p) {
        if (*p < '0' || *p > '9') return id;
        value = value * 10 + static_cast<uint32_t>(*p - '0');
        if (value > 0xFFFF) return id;
    }
    return ResourceId{nullptr, static_cast<uint16_t>(value)};
}

}  // namespace

bool host::find_own_resource(ResourceId name, ResourceId type, ResourceView* out) {
    if (!table.loaded) load_table();
    name = numbered(name);
    type = numbered(type);
    const unsigned char* p = table.bytes;
    uint32_t left = table.size;
    Entry e;
    for (uint32_t i = 0; i < table.count && p && read_entry(p, left, &e); ++i) {
        if (key_matches(e.type_word, e.type_text, type) && key_matches(e.name_word, e.name_text, name)) {
            out->bytes = e.data;
            out->size = e.size;
            return true;
        }
        p += e.length;
        left -= e.length;
    }
    return false;
}

}  // namespace platform
