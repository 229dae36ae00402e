// Every block of a version resource is: u16 length (of the block with its
// children), u16 value length, u16 kind (0 binary, 1 text), the key as UTF-16
// with its zero, padding to 4, the value, then the children, each starting at
// a multiple of 4. The root VS_VERSION_INFO holds the fixed information as
// its value and two children: StringFileInfo with one string table, and
// VarFileInfo with the Translation (language, code page) of that table.
#include "version_info.h"

#include <algorithm>
#include <cstring>

namespace pack {

namespace {

constexpr uint32_t FIXED_SIGNATURE = 0xFEEF04BDu;
constexpr uint32_t FIXED_STRUCTURE_VERSION = 0x00010000u;
constexpr uint32_t FIXED_FLAGS_MASK = 0x3Fu;
constexpr uint32_t FILE_OS_NT_WINDOWS32 = 0x00040004u;
constexpr uint32_t FILE_TYPE_APP = 1;
constexpr uint16_t LANGUAGE_US_ENGLISH = 0x0409;
constexpr uint16_t CODE_PAGE_UNICODE = 0x04B0;
// The language and code page above as eight hex digits, 0409 then 04B0; change all three together,
// or the table and the Translation value disagree.
constexpr const char* STRING_TABLE_KEY = "040904B0";
constexpr size_t MAX_BLOCK = 0xFFFF;

// Writes the low byte first whatever the host's byte order, and drops any bits above 16.
void put16(std::string* s, uint32_t v) {
    s->push_back(static_cast<char>(v & 0xFF));
    s->push_back(static_cast<char>((v >> 8) & 0xFF));
}
void put32(std::string* s, uint32_t v) {
    put16(s, v & 0xFFFF);
    put16(s, v >> 16);
}
// Counts from the start of the string, so a block's inner alignment survives nesting only because
// its parent also places it at a multiple of 4.
void pad4(std::string* s) {
    while (s->size() % 4) s->push_back('\0');
}
std::string utf16z(const std::string& text) {
    std::string out;
    for (uint16_t u : text_to_utf16(text)) put16(&out, u);
    put16(&out, 0);
    return out;
}

// One block; false when it would not fit its 16-bit length.
bool block(const std::string& key, const std::string& value, uint16_t value_length, uint16_t kind,
           const std::vector<std::string>& children, std::string* out) {
    // Reserves the six header bytes, since the length is known only at the end. For "Translation"
    // the header and key take 6 + 24 = 30 bytes, padding makes 32, and the 4-byte value gives a
    // length of 36.
    std::string b(6, '\0');
    b += utf16z(key);
    pad4(&b);
    b += value;
    for (const std::string& child : children) {
        // Padding goes before a child and not after the last one, so it counts in the parent's
        // length but never in the child's own.
        pad4(&b);
        b += child;
    }
    if (b.size() > MAX_BLOCK) return false;
    b[0] = static_cast<char>(b.size() & 0xFF);
    b[1] = static_cast<char>(b.size() >> 8);
    // Taken from the caller unchecked: UTF-16 units including the zero for text, bytes for binary.
    b[2] = static_cast<char>(value_length & 0xFF);
    b[3] = static_cast<char>(value_length >> 8);
    b[4] = static_cast<char>(kind);
    *out = std::move(b);
    return true;
}

}  // namespace

// Clears all four parts first, so "1.2" gives 1, 2, 0, 0. After a failure the parts already read
// stay in the output.
bool parse_version(const std::string& text, uint16_t out[4]) {
    for (int i = 0; i < 4; ++i) out[i] = 0;
    size_t at = 0;
    for (int part = 0; part < 4; ++part) {
        size_t start = at;
        uint32_t v = 0;
        // Five digits at most keep the number below 100000, so it cannot overflow; a sixth digit
        // then fails the test for a dot.
        while (at < text.size() && text[at] >= '0' && text[at] <= '9' && at - start < 5)
            v = v * 10 + static_cast<uint32_t>(text[at++] - '0');
        if (at == start || v > 0xFFFF) return false;
        out[part] = static_cast<uint16_t>(v);
        if (at == text.size()) return true;
        if (text[at] != '.') return false;
        ++at;
    }
    // Reached only when a dot follows the fourth part, as in "1.2.3.4.5".
    return false;
}

bool version_resource(const std::vector<std::string>& entries, Resource* out, std::string* where,
                      std::string* why) {
    std::vector<std::string> keys, strings;
    uint16_t file_version[4] = {0, 0, 0, 0}, product_version[4] = {0, 0, 0, 0};
    bool has_product_version = false;
    for (const std::string& entry : entries) {
        *where = "--version-info " + entry;
        // Splits at the first equals sign, so a value may be empty or contain further ones.
        size_t eq = entry.find('=');
        if (eq == std::string::npos || eq == 0) return *why = "expected KEY=VALUE", false;
        std::string key = entry.substr(0, eq), value = entry.substr(eq + 1);
        for (char c : key)
            if (static_cast<unsigned char>(c) < 0x21 || static_cast<unsigned char>(c) > 0x7E)
                return *why = "the key must be printable text without blanks", false;
        for (const std::string& k : keys)
            if (k == key) return *why = "the key " + key + " is given twice", false;
        // Both keys are also stored below as ordinary strings, with the text exactly as given.
        if (key == "FileVersion" || key == "ProductVersion") {
            uint16_t* into = key == "FileVersion" ? file_version : product_version;
            if (!parse_version(value, into))
                return *why = key + " must be up to four dotted numbers from 0 to 65535, as 1.2.3.4", false;
            has_product_version |= key == "ProductVersion";
        }
        std::string s;
        // The cap stops the count from wrapping in 16 bits. A value that long needs at least
        // 131070 bytes, so block() refuses it and a capped count is never written.
        uint16_t units = static_cast<uint16_t>(std::min<size_t>(text_to_utf16(value).size() + 1, MAX_BLOCK));
        if (!block(key, utf16z(value), units, 1, {}, &s)) return *why = "the value is too long", false;
        keys.push_back(key);
        strings.push_back(std::move(s));
    }
    // Waits until all entries are read, because the two versions may come in either order.
    if (!has_product_version) std::memcpy(product_version, file_version, sizeof file_version);

    std::string fixed;
    put32(&fixed, FIXED_SIGNATURE);
    put32(&fixed, FIXED_STRUCTURE_VERSION);
    for (const uint16_t* v : {file_version, product_version}) {
        put32(&fixed, static_cast<uint32_t>(v[0]) << 16 | v[1]);
        put32(&fixed, static_cast<uint32_t>(v[2]) << 16 | v[3]);
    }
    put32(&fixed, FIXED_FLAGS_MASK);
    put32(&fixed, 0);  // flags: not a debug, patched or pre-release build
    put32(&fixed, FILE_OS_NT_WINDOWS32);
    put32(&fixed, FILE_TYPE_APP);
    put32(&fixed, 0);  // subtype
    put32(&fixed, 0);  // date, high and low
    put32(&fixed, 0);

    std::string translation;
    put16(&translation, LANGUAGE_US_ENGLISH);
    put16(&translation, CODE_PAGE_UNICODE);
    std::string table, string_info, var, var_info, root;
    *where = "--version-info";
    // Builds from the inside out, since a parent copies the finished bytes of its children; the
    // first failure stops the chain.
    if (!block(STRING_TABLE_KEY, "", 0, 1, strings, &table) || !block("StringFileInfo", "", 0, 1, {table}, &string_info) ||
        !block("Translation", translation, 4, 0, {}, &var) || !block("VarFileInfo", "", 0, 1, {var}, &var_info) ||
        !block("VS_VERSION_INFO", fixed, static_cast<uint16_t>(fixed.size()), 0, {string_info, var_info}, &root))
        return *why = "the version information is larger than the 64 KB its format allows", false;

    // The resource is touched only from here on, so a failure leaves it as it was.
    out->type = ResourceKey::of_number(RT_VERSION_ID);
    out->name = ResourceKey::of_number(1);
    out->bytes = std::move(root);
    return true;
}

}  // namespace pack
