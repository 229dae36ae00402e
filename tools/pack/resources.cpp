// Resource keys and the appended resource table of Linux engines.
//
// The appended table (documented in docs/image-format.md) follows the last
// byte of the ELF file, which the loader never maps:
//
//   entry*      one per resource, each starting at a multiple of 4 from the
//               table's start:
//                 u32 type word   bit 31 set: a text of (low 16 bits) bytes
//                                 follows; clear: the low 16 bits are the number
//                 u32 name word   the same for the name
//                 u32 size        number of data bytes
//                 type text, name text, data, zero padding to a multiple of 4
//   trailer     16 bytes: u32 entry count, u32 table size (from the first
//               entry to the end of the file, trailer included), the 8 bytes
//               "ENGRSRC1"
//
// All numbers are little-endian.
#include <algorithm>
#include <cctype>
#include <cstring>

#include "resources.h"

namespace pack {

namespace {

// Eight characters with no terminating zero, so each use passes the length 8 explicitly.
constexpr char TABLE_MAGIC[8] = {'E', 'N', 'G', 'R', 'S', 'R', 'C', '1'};
// A number key fits in 16 bits, so it can't set bit 31 by itself and the two kinds of key word
// stay distinct.
constexpr uint32_t TEXT_BIT = 0x80000000u;
constexpr size_t TRAILER_SIZE = 16;

// Each byte goes through unsigned char first, or a byte of 0x80 and above would be sign-extended
// and flood the higher bits. The bytes 10 02 00 00 give 0x210, that is 528. There is no bounds
// check: the caller must know that four bytes exist at [at].
uint32_t get32(std::string_view s, size_t at) {
    return static_cast<uint32_t>(static_cast<unsigned char>(s[at])) |
           static_cast<uint32_t>(static_cast<unsigned char>(s[at + 1])) << 8 |
           static_cast<uint32_t>(static_cast<unsigned char>(s[at + 2])) << 16 |
           static_cast<uint32_t>(static_cast<unsigned char>(s[at + 3])) << 24;
}

// Low byte first, the exact inverse of get32, whatever the byte order of the host.
void put32(std::string* s, uint32_t v) {
    for (int i = 0; i < 4; ++i) s->push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

struct StandardType {
    const char* name;
    uint16_t number;
};

// The names must be in upper case, because parse_resource_key compares them with a text that
// of_text has already folded.
constexpr StandardType STANDARD_TYPES[] = {
    {"RT_CURSOR", 1},   {"RT_BITMAP", 2},       {"RT_ICON", 3},          {"RT_MENU", 4},
    {"RT_DIALOG", 5},   {"RT_STRING", 6},       {"RT_FONTDIR", 7},       {"RT_FONT", 8},
    {"RT_ACCELERATOR", 9}, {"RT_RCDATA", 10},   {"RT_MESSAGETABLE", 11}, {"RT_GROUP_CURSOR", 12},
    {"RT_GROUP_ICON", 14}, {"RT_VERSION", 16},  {"RT_HTML", 23},         {"RT_MANIFEST", 24},
};

}  // namespace

// Folding here, once, is what lets operator== and key_less compare texts byte by byte and still
// ignore case.
ResourceKey ResourceKey::of_text(std::string_view t) {
    ResourceKey k;
    k.is_text = true;
    k.text.assign(t);
    for (char& c : k.text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return k;
}

bool key_less(const ResourceKey& a, const ResourceKey& b) {
    if (a.is_text != b.is_text) return a.is_text;
    if (a.is_text) return a.text < b.text;
    return a.number < b.number;
}

bool parse_resource_key(std::string_view text, ResourceKey* out) {
    if (text.empty() || text.size() > 255) return false;
    if (std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        // Five digits at most keep the value below 100000, so strtoul can't overflow and the next
        // test only has to refuse 65536 to 99999. Leading zeros count: "00010" is 10, "000010" is
        // refused.
        if (text.size() > 5) return false;
        unsigned long v = std::strtoul(std::string(text).c_str(), nullptr, 10);
        if (v > 65535) return false;
        *out = ResourceKey::of_number(static_cast<uint16_t>(v));
        return true;
    }
    // The folded key serves both the lookup and the result, so "rt_rcdata" becomes number 10 and
    // "logo" becomes the text LOGO.
    ResourceKey k = ResourceKey::of_text(text);
    for (const StandardType& t : STANDARD_TYPES)
        if (k.text == t.name) {
            *out = ResourceKey::of_number(t.number);
            return true;
        }
    // Only printable ASCII passes; control characters, DEL and the bytes of UTF-8 sequences are
    // refused.
    for (char c : k.text)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E) return false;
    *out = k;
    return true;
}

void merge_resources(std::vector<Resource>* existing, const std::vector<Resource>& incoming) {
    for (const Resource& r : incoming)
        existing->erase(std::remove_if(existing->begin(), existing->end(),
                                       [&](const Resource& e) { return e.type == r.type && e.name == r.name; }),
                        existing->end());
    // Insertion waits until all removals are done, so the survivors keep their order and the
    // incoming resources follow in theirs.
    existing->insert(existing->end(), incoming.begin(), incoming.end());
}

bool is_elf(std::string_view file) {
    // The literal is in two pieces because E is a hex digit and would otherwise be read as part of
    // the \x escape.
    return file.size() >= 4 && file.substr(0, 4) == std::string_view("\x7F" "ELF", 4);
}

bool read_appended_table(std::string_view file, size_t* base_size, std::vector<Resource>* out,
                         std::string* why) {
    // The outputs start as the answer for a file without a table. [base_size] changes only once
    // the whole table has been read, while [out] may hold the earlier entries after a failure.
    out->clear();
    *base_size = file.size();
    // The size is tested first, so that the subtraction can't wrap on a short file.
    if (file.size() < TRAILER_SIZE || std::memcmp(file.data() + file.size() - 8, TABLE_MAGIC, 8) != 0)
        return true;
    uint32_t count = get32(file, file.size() - 16);
    uint32_t table_size = get32(file, file.size() - 12);
    // These two bounds guarantee start <= end <= file size, on which the subtractions below rely.
    if (table_size < TRAILER_SIZE || table_size > file.size()) {
        *why = "the appended resource table is larger than the file";
        return false;
    }
    size_t start = file.size() - table_size;
    size_t end = file.size() - TRAILER_SIZE;
    size_t at = start;
    for (uint32_t i = 0; i < count; ++i) {
        // Written as a subtraction because [at] never passes [end] here, while at + length could
        // wrap where size_t has 32 bits.
        if (end - at < 12) {
            *why = "the appended resource table ends inside an entry";
            return false;
        }
        uint32_t words[3] = {get32(file, at), get32(file, at + 4), get32(file, at + 8)};
        at += 12;
        Resource r;
        ResourceKey* keys[2] = {&r.type, &r.name};
        for (int k = 0; k < 2; ++k) {
            if (words[k] & TEXT_BIT) {
                uint32_t len = words[k] & 0xFFFF;
                if (end - at < len) {
                    *why = "the appended resource table ends inside a name";
                    return false;
                }
                *keys[k] = ResourceKey::of_text(file.substr(at, len));
                at += len;
            } else {
                *keys[k] = ResourceKey::of_number(static_cast<uint16_t>(words[k] & 0xFFFF));
            }
        }
        if (end - at < words[2]) {
            *why = "the appended resource table ends inside a resource";
            return false;
        }
        r.bytes.assign(file.substr(at, words[2]));
        at += words[2];
        // Rounds up from the table's start, not the file's, since the ELF part may have any
        // length: 17 bytes into the table becomes 20. The padding can step over [end], hence the
        // test that follows.
        at = start + ((at - start + 3) & ~static_cast<size_t>(3));
        if (at > end) {
            *why = "the appended resource table ends inside an entry";
            return false;
        }
        out->push_back(std::move(r));
    }
    *base_size = start;
    return true;
}

// The reader consumes key words, size, texts and data in just this order, so both functions must
// change together.
void write_appended_table(std::string* file, const std::vector<Resource>& resources) {
    size_t start = file->size();
    for (const Resource& r : resources) {
        const ResourceKey* keys[2] = {&r.type, &r.name};
        for (const ResourceKey* k : keys)
            put32(file, k->is_text ? TEXT_BIT | static_cast<uint32_t>(k->text.size()) : k->number);
        put32(file, static_cast<uint32_t>(r.bytes.size()));
        for (const ResourceKey* k : keys)
            if (k->is_text) file->append(k->text);
        file->append(r.bytes);
        while ((file->size() - start) % 4) file->push_back('\0');
    }
    // The trailer is counted before it is written. One entry with number keys and 5 data bytes
    // takes 12 + 5, padded to 20, so the size is 36; an empty list gives 16.
    uint32_t table_size = static_cast<uint32_t>(file->size() - start + TRAILER_SIZE);
    put32(file, static_cast<uint32_t>(resources.size()));
    put32(file, table_size);
    file->append(TABLE_MAGIC, 8);
}

}  // namespace pack
