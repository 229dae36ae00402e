// An .ico file is a 6-byte header (reserved 0, type 1, image count), one
// 16-byte entry per image (width, height, colours, reserved, planes, bits per
// pixel, byte count, file offset) and the images. The group resource keeps
// the entries with the offset replaced by the RT_ICON number (14 bytes each).
#include "icon.h"

namespace pack {

namespace {

constexpr size_t HEADER = 6, FILE_ENTRY = 16;

uint32_t get16(std::string_view s, size_t at) {
    return static_cast<uint32_t>(static_cast<unsigned char>(s[at]) | static_cast<unsigned char>(s[at + 1]) << 8);
}
uint32_t get32(std::string_view s, size_t at) { return get16(s, at) | get16(s, at + 2) << 16; }
void put16(std::string* s, uint32_t v) {
    s->push_back(static_cast<char>(v & 0xFF));
    s->push_back(static_cast<char>((v >> 8) & 0xFF));
}

bool is_image(std::string_view data) {
    if (data.size() >= 8 && data.substr(0, 8) == std::string_view("\x89PNG\r\n\x1a\n", 8)) return true;
    if (data.size() < 4) return false;
    uint32_t header_size = get32(data, 0);  // BITMAPINFOHEADER or its later forms
    return (header_size == 40 || header_size == 108 || header_size == 124) && data.size() >= header_size;
}

}  // namespace

bool icon_resources(std::string_view ico, std::vector<Resource>* out, std::string* why) {
    out->clear();
    if (ico.size() < HEADER) return *why = "not an icon file (too short for the icon header)", false;
    if (get16(ico, 0) != 0 || (get16(ico, 2) != 1 && get16(ico, 2) != 2))
        return *why = "not an icon file (no icon header)", false;
    if (get16(ico, 2) == 2) return *why = "a cursor file, not an icon", false;
    uint32_t count = get16(ico, 4);
    if (count == 0) return *why = "the icon file holds no images", false;
    size_t directory_end = HEADER + FILE_ENTRY * count;
    if (ico.size() < directory_end) return *why = "the icon file's image directory is cut off", false;

    Resource group;
    group.type = ResourceKey::of_number(RT_GROUP_ICON_ID);
    group.name = ResourceKey::of_text(ICON_GROUP_NAME);
    put16(&group.bytes, 0);
    put16(&group.bytes, 1);
    put16(&group.bytes, count);
    for (uint32_t k = 1; k <= count; ++k) {
        size_t entry = HEADER + FILE_ENTRY * (k - 1);
        uint32_t size = get32(ico, entry + 8), offset = get32(ico, entry + 12);
        std::string image = "image " + std::to_string(k);
        if (size == 0) return *why = image + " is empty", false;
        if (offset < directory_end || offset > ico.size() || ico.size() - offset < size)
            return *why = image + " lies outside the file", false;
        std::string_view data = ico.substr(offset, size);
        if (!is_image(data)) return *why = image + " is neither a PNG nor a bitmap", false;
        Resource icon;
        icon.type = ResourceKey::of_number(RT_ICON_ID);
        icon.name = ResourceKey::of_number(static_cast<uint16_t>(k));
        icon.bytes.assign(data);
        out->push_back(std::move(icon));
        group.bytes.append(ico.substr(entry, 12));
        put16(&group.bytes, k);
    }
    out->push_back(std::move(group));
    return true;
}

}  // namespace pack
