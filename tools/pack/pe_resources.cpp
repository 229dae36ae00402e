// The PE resource section of Windows engines: reading the resource tree of
// an image and writing a new one, as the last section, in the layout every
// resource reader expects (type, name and language directories, named
// entries first and sorted, then numeric ones ascending; data entries
// holding RVAs).
#include <algorithm>
#include <cstring>
#include <map>

#include "resources.h"

namespace pack {

namespace {

// Marks the two kinds of word in a directory entry. On the key word it means a name string instead
// of a number; on the target word it means another directory instead of a data entry. The low 31
// bits are then an offset from the root directory, so 0x80000018 as a target is the directory 24
// bytes in.
constexpr uint32_t HIGH_BIT = 0x80000000u;
constexpr size_t SECTION_HEADER_SIZE = 40;
constexpr uint32_t RSRC_CHARACTERISTICS = 0x40000040u;  // initialised data, readable

// The records of a resource tree. A directory is a header followed by its
// entries, named ones first; an entry holds a key word and a target word (a
// directory with HIGH_BIT set, else a data entry); a data entry holds the
// data's RVA, its size and its code page.
constexpr uint32_t DIRECTORY_HEADER_SIZE = 16;
constexpr uint32_t DIRECTORY_NAMED_COUNT_AT = 12;  // uint16 count of named entries
constexpr uint32_t DIRECTORY_ID_COUNT_AT = 14;     // uint16 count of numbered entries
constexpr uint32_t DIRECTORY_ENTRY_SIZE = 8;
constexpr uint32_t ENTRY_TARGET_AT = 4;
constexpr uint32_t DATA_ENTRY_SIZE = 16;
constexpr uint32_t DATA_SIZE_AT = 4;
constexpr uint32_t DATA_CODE_PAGE_AT = 8;
constexpr uint32_t NAME_STRING_ALIGNMENT = 4;  // the data entries after the name strings
constexpr uint32_t DATA_ALIGNMENT = 8;         // each resource's bytes

// Bytes of a directory with [entries] entries.
constexpr uint32_t directory_size(size_t entries) {
    // Three entries take 16 + 8 * 3 = 40 bytes.
    return DIRECTORY_HEADER_SIZE + DIRECTORY_ENTRY_SIZE * static_cast<uint32_t>(entries);
}

// Offset of entry [i] of the directory at [directory].
constexpr uint32_t entry_at(uint32_t directory, size_t i) {
    // Entry 2 of the directory at 72 starts at 72 + 16 + 8 * 2 = 104.
    return directory + DIRECTORY_HEADER_SIZE + DIRECTORY_ENTRY_SIZE * static_cast<uint32_t>(i);
}

// Little-endian read. The casts to unsigned char keep bytes of 0x80 and up from being
// sign-extended into the high half. Bounds are not checked here, so callers must prove that the
// range lies inside the buffer first.
uint16_t get16(std::string_view s, size_t at) {
    return static_cast<uint16_t>(static_cast<unsigned char>(s[at]) | static_cast<unsigned char>(s[at + 1]) << 8);
}
uint32_t get32(std::string_view s, size_t at) {
    return static_cast<uint32_t>(get16(s, at)) | static_cast<uint32_t>(get16(s, at + 2)) << 16;
}
// Overwrites bytes in place and never grows the string, so the string must already reach past [at]
// + 1.
void set16(std::string* s, size_t at, uint16_t v) {
    (*s)[at] = static_cast<char>(v & 0xFF);
    (*s)[at + 1] = static_cast<char>(v >> 8);
}
void set32(std::string* s, size_t at, uint32_t v) {
    set16(s, at, static_cast<uint16_t>(v & 0xFFFF));
    set16(s, at + 2, static_cast<uint16_t>(v >> 16));
}
// Rounds up to a multiple of [a], which need not be a power of two: 0x1234 with 0x200 gives
// 0x1400. An [a] of zero leaves the value as it is.
uint32_t align_up(uint32_t v, uint32_t a) { return a ? (v + a - 1) / a * a : v; }

struct Section {
    size_t header;  // file offset of its header
    uint32_t virtual_size, virtual_address, raw_size, raw_pointer;
    // The eight header bytes plus a terminator, as a name of full length has none in the file.
    char name[9];
};

// The parts of the headers the packer reads and changes.
struct PeLayout {
    size_t coff;              // file offset of the COFF header
    size_t optional;          // file offset of the optional header
    size_t data_directories;  // file offset of DataDirectory[0]
    // parse_layout accepts no fewer than three, since the resource directory is the entry with
    // index 2.
    uint32_t directory_count;
    uint32_t section_alignment, file_alignment, size_of_headers;
    size_t section_table;
    // A snapshot of the section table in file order. Edits to the file do not reach it, so
    // write_pe_resources has to remove a dropped section here as well.
    std::vector<Section> sections;
};

// Checks each header's extent before reading from it, so the offsets left in [p] can be read by
// later code without new checks. On failure it sets [why] and [p] may be only partly filled.
bool parse_layout(std::string_view f, PeLayout* p, std::string* why) {
    if (f.size() < 0x40 || f[0] != 'M' || f[1] != 'Z') return *why = "not a PE image (no MZ header)", false;
    uint32_t lfanew = get32(f, 0x3C);
    // The 24 bytes are the 4 of the signature and the 20 of the COFF header behind it. The first
    // test keeps the subtraction from wrapping.
    if (lfanew > f.size() || f.size() - lfanew < 24 || f.substr(lfanew, 4) != std::string_view("PE\0\0", 4))
        return *why = "not a PE image (no PE signature)", false;
    p->coff = lfanew + 4;
    uint16_t count = get16(f, p->coff + 2);
    uint16_t optional_size = get16(f, p->coff + 16);
    p->optional = p->coff + 20;
    if (f.size() - p->optional < optional_size || optional_size < 2) return *why = "the optional header is cut off", false;
    uint16_t magic = get16(f, p->optional);
    size_t dirs_at;
    // The 32-bit and 64-bit optional headers differ in length ahead of the data directories. The
    // fields read below at 32, 36 and 60 sit at the same place in both, and the directory count is
    // the word just before the directories.
    if (magic == 0x10B) dirs_at = 96;
    else if (magic == 0x20B) dirs_at = 112;
    else return *why = "unknown optional header kind", false;
    if (optional_size < dirs_at) return *why = "the optional header is too short", false;
    p->section_alignment = get32(f, p->optional + 32);
    p->file_alignment = get32(f, p->optional + 36);
    p->size_of_headers = get32(f, p->optional + 60);
    p->directory_count = get32(f, p->optional + dirs_at - 4);
    p->data_directories = p->optional + dirs_at;
    // Both the stated count and the header's real length must cover entry 2, because the writer
    // fills that entry in place.
    if (p->directory_count < 3 || optional_size < dirs_at + 8 * 3)
        return *why = "the image has no resource directory entry", false;
    if (p->file_alignment == 0 || p->section_alignment == 0) return *why = "the image has no alignment", false;
    // The section table starts where the stated optional header size ends, not after the last
    // known field.
    p->section_table = p->optional + optional_size;
    if (f.size() - p->section_table < SECTION_HEADER_SIZE * count) return *why = "the section table is cut off", false;
    p->sections.clear();
    for (uint16_t i = 0; i < count; ++i) {
        size_t h = p->section_table + SECTION_HEADER_SIZE * i;
        Section s;
        s.header = h;
        std::memcpy(s.name, f.data() + h, 8);
        s.name[8] = 0;
        s.virtual_size = get32(f, h + 8);
        s.virtual_address = get32(f, h + 12);
        s.raw_size = get32(f, h + 16);
        s.raw_pointer = get32(f, h + 20);
        p->sections.push_back(s);
    }
    return true;
}

// The file offset of [size] bytes at [rva], or npos when they do not lie in
// one section's file data.
size_t rva_to_offset(std::string_view f, const PeLayout& p, uint32_t rva, uint32_t size) {
    for (const Section& s : p.sections) {
        if (rva < s.virtual_address) continue;
        uint32_t delta = rva - s.virtual_address;
        // Only bytes present in the file count, so the raw size is the limit here. With a section
        // at RVA 0x1000 and file offset 0x400, RVA 0x1010 gives delta 0x10 and file offset 0x410.
        if (delta >= s.raw_size || s.raw_size - delta < size) continue;
        size_t at = static_cast<size_t>(s.raw_pointer) + delta;
        if (at > f.size() || f.size() - at < size) return std::string_view::npos;
        return at;
    }
    return std::string_view::npos;
}

// Encodes each 16-bit unit by itself, in one to three bytes. Surrogate halves are not joined: each
// becomes three bytes, which text_to_utf16 turns back into the same unit, so names survive a read
// followed by a write.
std::string utf16_to_text(std::string_view f, size_t at, uint16_t units) {
    std::string out;
    for (uint16_t i = 0; i < units; ++i) {
        uint16_t u = get16(f, at + 2 * i);
        if (u < 0x80) {
            out.push_back(static_cast<char>(u));
        } else if (u < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (u >> 6)));
            out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xE0 | (u >> 12)));
            out.push_back(static_cast<char>(0x80 | ((u >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
        }
    }
    return out;
}

// Walks the tree depth first. Offsets in directory entries count from the root, and in_tree must
// accept a range before it is read at root + offset.
struct TreeReader {
    std::string_view f;
    const PeLayout& p;
    size_t root;         // file offset of the root directory
    uint32_t root_rva;
    uint32_t tree_size;  // bytes from the root that belong to the tree's section
    std::string* why;

    // Comparing the offset first keeps the subtraction from wrapping. With a tree of 100 bytes, 8
    // bytes at 96 fail because only 4 remain.
    bool in_tree(uint32_t offset, uint32_t size) const { return offset <= tree_size && tree_size - offset >= size; }

    bool read_key(uint32_t word, ResourceKey* key) {
        if (!(word & HIGH_BIT)) {
            *key = ResourceKey::of_number(static_cast<uint16_t>(word & 0xFFFF));
            return true;
        }
        uint32_t at = word & ~HIGH_BIT;
        if (!in_tree(at, 2)) return *why = "a resource name lies outside the resource section", false;
        // A name is a count of 16-bit units followed by the units, without a terminator. The count
        // has to be read before the length of the text can be checked.
        uint16_t units = get16(f, root + at);
        if (!in_tree(at + 2, 2u * units)) return *why = "a resource name lies outside the resource section", false;
        key->is_text = true;
        key->number = 0;
        key->text = utf16_to_text(f, root + at + 2, units);
        return true;
    }

    // Reads the directory at [offset] of [level] (0 types, 1 names, 2 languages).
    bool read_directory(uint32_t offset, int level, Resource* partial, std::vector<Resource>* out) {
        // [partial] carries the type and name chosen on the way down, and each data entry pushes a
        // full copy of it. On failure [out] may already hold the resources read up to then.
        if (!in_tree(offset, DIRECTORY_HEADER_SIZE)) return *why = "a resource directory lies outside the resource section", false;
        uint32_t entries = static_cast<uint32_t>(get16(f, root + offset + DIRECTORY_NAMED_COUNT_AT)) +
                           get16(f, root + offset + DIRECTORY_ID_COUNT_AT);
        if (!in_tree(offset + DIRECTORY_HEADER_SIZE, DIRECTORY_ENTRY_SIZE * entries)) return *why = "a resource directory is cut off", false;
        for (uint32_t i = 0; i < entries; ++i) {
            size_t e = root + entry_at(offset, i);
            uint32_t name_word = get32(f, e), target = get32(f, e + ENTRY_TARGET_AT);
            if (level == 0 && !read_key(name_word, &partial->type)) return false;
            if (level == 1 && !read_key(name_word, &partial->name)) return false;
            if (level == 2) partial->language = static_cast<uint16_t>(name_word & 0xFFFF);
            bool is_directory = (target & HIGH_BIT) != 0;
            // Levels 0 and 1 must lead to directories and level 2 to data. This also bounds the
            // recursion, so a directory that points back to itself ends in an error and not in
            // endless descent.
            if (is_directory != (level < 2)) return *why = "the resource tree is not three levels deep", false;
            if (is_directory) {
                if (!read_directory(target & ~HIGH_BIT, level + 1, partial, out)) return false;
                continue;
            }
            if (!in_tree(target, DATA_ENTRY_SIZE)) return *why = "a resource data entry lies outside the resource section", false;
            uint32_t data_rva = get32(f, root + target), size = get32(f, root + target + DATA_SIZE_AT);
            // Unlike the offsets above, this address is an RVA of the image, so the data may lie
            // in a different section from the tree.
            size_t at = rva_to_offset(f, p, data_rva, size);
            if (at == std::string_view::npos) return *why = "a resource's data lies outside the file", false;
            partial->code_page = get32(f, root + target + DATA_CODE_PAGE_AT);
            partial->bytes.assign(f.substr(at, size));
            out->push_back(*partial);
        }
        return true;
    }
};

// The resource directory's RVA and size, and the section that holds it.
const Section* resource_section(std::string_view f, const PeLayout& p, uint32_t* rva, uint32_t* size) {
    *rva = get32(f, p.data_directories + 16);
    *size = get32(f, p.data_directories + 20);
    // Callers tell two null results apart by [rva]: zero means the image has no resources,
    // anything else means that no section covers the address.
    if (*rva == 0) return nullptr;
    for (const Section& s : p.sections)
        if (*rva >= s.virtual_address && *rva - s.virtual_address < std::max(s.raw_size, s.virtual_size)) return &s;
    return nullptr;
}

// Lays out the resource tree of [resources] for a section at [section_rva].
std::string build_tree(const std::vector<Resource>& resources, uint32_t section_rva) {
    std::vector<const Resource*> sorted;
    for (const Resource& r : resources) sorted.push_back(&r);
    // Puts equal types, and equal names within them, next to each other, which the grouping below
    // relies on. Resources with the same type, name and language keep their input order.
    std::stable_sort(sorted.begin(), sorted.end(), [](const Resource* a, const Resource* b) {
        if (!(a->type == b->type)) return key_less(a->type, b->type);
        if (!(a->name == b->name)) return key_less(a->name, b->name);
        return a->language < b->language;
    });

    // Group into types -> names -> resources.
    struct NameGroup {
        // Points into the caller's resources, at the key of the group's first member. The same
        // pointer later looks up the name string.
        const ResourceKey* key;
        std::vector<const Resource*> items;
    };
    struct TypeGroup {
        const ResourceKey* key;
        std::vector<NameGroup> names;
    };
    std::vector<TypeGroup> types;
    for (const Resource* r : sorted) {
        // Comparing with the last group is enough because the list is sorted. [names] is taken
        // after this push, as growing the vector would leave an earlier reference dangling.
        if (types.empty() || !(*types.back().key == r->type)) types.push_back({&r->type, {}});
        auto& names = types.back().names;
        if (names.empty() || !(*names.back().key == r->name)) names.push_back({&r->name, {}});
        names.back().items.push_back(r);
    }

    // Sizes: all directories, then the name strings, then data entries, then data.
    uint32_t dir_size = directory_size(types.size());
    for (const TypeGroup& t : types) {
        dir_size += directory_size(t.names.size());
        for (const NameGroup& n : t.names) dir_size += directory_size(n.items.size());
    }
    // Zero filling matters: header fields that are not set below stay zero.
    std::string tree(dir_size, '\0');
    // Keyed by address, not by text, so a name used under two types is stored twice.
    std::map<const ResourceKey*, uint32_t> string_at;
    auto add_string = [&](const ResourceKey* k) {
        if (!k->is_text) return;
        std::vector<uint16_t> units = text_to_utf16(k->text);
        string_at[k] = static_cast<uint32_t>(tree.size());
        tree.push_back(static_cast<char>(units.size() & 0xFF));
        tree.push_back(static_cast<char>(units.size() >> 8));
        for (uint16_t u : units) {
            tree.push_back(static_cast<char>(u & 0xFF));
            tree.push_back(static_cast<char>(u >> 8));
        }
    };
    for (const TypeGroup& t : types) {
        add_string(t.key);
        for (const NameGroup& n : t.names) add_string(n.key);
    }
    while (tree.size() % NAME_STRING_ALIGNMENT) tree.push_back('\0');
    // All entries are reserved in one block before any data is appended, so their offsets stay
    // fixed while the tree grows behind them.
    uint32_t data_entries = static_cast<uint32_t>(tree.size());
    tree.append(DATA_ENTRY_SIZE * sorted.size(), '\0');

    auto key_word = [&](const ResourceKey* k) { return k->is_text ? HIGH_BIT | string_at[k] : k->number; };
    // [keys_begin] is a callable that returns the key of entry i. Only the counts are written; the
    // order, named keys first, comes from the sort.
    auto write_header = [&](uint32_t at, const auto& keys_begin, size_t count) {
        uint16_t named = 0;
        for (size_t i = 0; i < count; ++i) named += keys_begin(i)->is_text ? 1 : 0;
        set16(&tree, at + DIRECTORY_NAMED_COUNT_AT, named);
        set16(&tree, at + DIRECTORY_ID_COUNT_AT, static_cast<uint16_t>(count - named));
    };

    // Hands out directory space in the order of the walk: a type's directory, then those of its
    // names. The sizes must match the sum made for dir_size, or directories would run into the
    // name strings.
    uint32_t next_dir = directory_size(types.size());
    uint32_t next_entry = 0;
    write_header(0, [&](size_t i) { return types[i].key; }, types.size());
    for (size_t ti = 0; ti < types.size(); ++ti) {
        const TypeGroup& t = types[ti];
        uint32_t type_dir = next_dir;
        next_dir += directory_size(t.names.size());
        set32(&tree, entry_at(0, ti), key_word(t.key));
        set32(&tree, entry_at(0, ti) + ENTRY_TARGET_AT, HIGH_BIT | type_dir);
        write_header(type_dir, [&](size_t i) { return t.names[i].key; }, t.names.size());
        for (size_t ni = 0; ni < t.names.size(); ++ni) {
            const NameGroup& n = t.names[ni];
            uint32_t name_dir = next_dir;
            next_dir += directory_size(n.items.size());
            set32(&tree, entry_at(type_dir, ni), key_word(n.key));
            set32(&tree, entry_at(type_dir, ni) + ENTRY_TARGET_AT, HIGH_BIT | name_dir);
            // Languages are always numbers, so the named count stays zero.
            set16(&tree, name_dir + DIRECTORY_ID_COUNT_AT, static_cast<uint16_t>(n.items.size()));
            for (size_t li = 0; li < n.items.size(); ++li) {
                const Resource* r = n.items[li];
                uint32_t entry = data_entries + DATA_ENTRY_SIZE * next_entry++;
                set32(&tree, entry_at(name_dir, li), r->language);
                set32(&tree, entry_at(name_dir, li) + ENTRY_TARGET_AT, entry);
                while (tree.size() % DATA_ALIGNMENT) tree.push_back('\0');
                // The padding has to come first, since the data starts at the current end of the
                // tree. In a section at 0x5000, data at offset 88 gets RVA 0x5058.
                set32(&tree, entry, section_rva + static_cast<uint32_t>(tree.size()));
                set32(&tree, entry + DATA_SIZE_AT, static_cast<uint32_t>(r->bytes.size()));
                set32(&tree, entry + DATA_CODE_PAGE_AT, r->code_page);
                tree.append(r->bytes);
            }
        }
    }
    return tree;
}

// Adds the file up as 16-bit little-endian words, leaving out the checksum field, and then adds
// the file's length. A last odd byte counts as the low half of a word.
uint32_t pe_checksum(const std::string& f, size_t checksum_at) {
    uint64_t sum = 0;
    for (size_t i = 0; i < f.size(); i += 2) {
        if (i == checksum_at || i == checksum_at + 2) continue;
        uint32_t word = static_cast<unsigned char>(f[i]);
        if (i + 1 < f.size()) word |= static_cast<uint32_t>(static_cast<unsigned char>(f[i + 1])) << 8;
        sum += word;
        // Folds the carry back in, so 0xFFFF + 2 = 0x10001 becomes 2.
        sum = (sum & 0xFFFF) + (sum >> 16);
    }
    sum = (sum & 0xFFFF) + (sum >> 16);
    return static_cast<uint32_t>(sum + f.size());
}

}  // namespace

// The reverse of utf16_to_text, giving one unit per sequence of one to three bytes. The bytes C3
// A9 give 3 << 6 | 0x29 = 0xE9.
std::vector<uint16_t> text_to_utf16(const std::string& t) {
    std::vector<uint16_t> out;
    for (size_t i = 0; i < t.size();) {
        unsigned char c = static_cast<unsigned char>(t[i]);
        if (c < 0x80) {
            out.push_back(c);
            i += 1;
        } else if ((c & 0xE0) == 0xC0 && i + 1 < t.size()) {
            out.push_back(static_cast<uint16_t>((c & 0x1F) << 6 | (t[i + 1] & 0x3F)));
            i += 2;
        } else if (i + 2 < t.size()) {
            out.push_back(static_cast<uint16_t>((c & 0x0F) << 12 | (t[i + 1] & 0x3F) << 6 | (t[i + 2] & 0x3F)));
            i += 3;
        } else {
            // A lead byte with too few bytes after it becomes a unit of its own, so the loop still
            // moves on.
            out.push_back(c);
            i += 1;
        }
    }
    return out;
}

// Asks for all that parse_layout does, so an image without a resource directory entry is also
// refused.
bool is_pe(std::string_view file) {
    PeLayout p;
    std::string why;
    return parse_layout(file, &p, &why);
}

bool read_pe_resources(std::string_view file, std::vector<Resource>* out, std::string* why) {
    out->clear();
    PeLayout p;
    if (!parse_layout(file, &p, why)) return false;
    uint32_t rva, size;
    const Section* s = resource_section(file, p, &rva, &size);
    // An image without resources is a success with an empty list.
    if (rva == 0) return true;
    if (!s) return *why = "the resource directory lies in no section", false;
    uint32_t delta = rva - s->virtual_address;
    if (delta >= s->raw_size || s->raw_pointer > file.size() || file.size() - s->raw_pointer < s->raw_size)
        return *why = "the resource section lies outside the file", false;
    // The tree's limit is the rest of the section's file data, not the size given in the data
    // directory.
    TreeReader reader{file, p, s->raw_pointer + static_cast<size_t>(delta), rva, s->raw_size - delta, why};
    Resource partial;
    return reader.read_directory(0, 0, &partial, out);
}

// Replaces the whole resource set: what is not in [resources] is gone from the new tree. Old space
// is released first, then addresses are chosen, the tree is built for them, and the headers are
// updated last.
bool write_pe_resources(std::string* file, const std::vector<Resource>& resources, std::string* why) {
    PeLayout p;
    if (!parse_layout(*file, &p, why)) return false;
    uint32_t old_rva, old_size;
    const Section* old = resource_section(*file, p, &old_rva, &old_size);
    uint16_t count = static_cast<uint16_t>(p.sections.size());
    uint32_t initialized = get32(*file, p.optional + 8);

    // The COFF symbol table and its strings (unstripped engines) follow the
    // sections' bytes; they move behind the new section, whose bytes then
    // follow the last section's as tools that map sections expect.
    uint32_t symbols = get32(*file, p.coff + 8);
    // Works from the current [p] and file, so it gives a new answer after the old section is
    // dropped. Sections without file data do not count, and the result never passes the end of the
    // file.
    auto sections_end = [&] {
        size_t end = p.size_of_headers;
        for (const Section& s : p.sections)
            if (s.raw_size) end = std::max(end, static_cast<size_t>(s.raw_pointer) + s.raw_size);
        return std::min(end, file->size());
    };

    if (old && std::strncmp(old->name, ".rsrc", 8) == 0) {
        size_t index = static_cast<size_t>(old - p.sections.data());
        size_t old_end = static_cast<size_t>(old->raw_pointer) + old->raw_size;
        // Dropping needs the section to be last both in the table and in the file; otherwise later
        // sections would have to move.
        if (index + 1 == p.sections.size() && old_end <= file->size() && old_end == sections_end()) {
            // The packer's own section from an earlier embed: drop it whole.
            file->erase(old->raw_pointer, old->raw_size);
            // The erase moved everything behind the section down by its raw size. A zero pointer,
            // meaning no symbol table, stays zero.
            if (symbols >= old_end) symbols -= old->raw_size;
            std::memset(file->data() + old->header, 0, SECTION_HEADER_SIZE);
            initialized -= std::min(initialized, old->raw_size);
            // [old] points into this vector and must not be used after this.
            p.sections.pop_back();
            --count;
        } else if (old_end <= file->size()) {
            // A section in the middle of the image: its resources move to the
            // new section, and the old bytes are cleared.
            std::memset(file->data() + old->raw_pointer, 0, old->raw_size);
        }
    }

    // Counts one header more than remain. With the table at 0x188 and three sections it ends at
    // 0x188 + 40 * 4 = 0x228, which must not pass the headers' size or the first section's data.
    size_t header_end = p.section_table + SECTION_HEADER_SIZE * (count + 1u);
    uint32_t first_raw = p.size_of_headers;
    for (const Section& s : p.sections)
        if (s.raw_size && s.raw_pointer) first_raw = std::min(first_raw, s.raw_pointer);
    if (header_end > first_raw) return *why = "the image has no room for another section header", false;

    uint32_t end_of_image = align_up(p.size_of_headers, p.section_alignment);
    for (const Section& s : p.sections)
        end_of_image = std::max(end_of_image, s.virtual_address + align_up(std::max(s.virtual_size, s.raw_size),
                                                                           p.section_alignment));
    // The address must be settled before build_tree runs, because the data entries store absolute
    // RVAs.
    uint32_t rva = align_up(end_of_image, p.section_alignment);
    std::string tree = build_tree(resources, rva);
    size_t data_end = sections_end();
    // Saved before the resize below can cut it off, and put back behind the new section.
    std::string trailing = file->substr(data_end);
    uint32_t raw_pointer = align_up(static_cast<uint32_t>(data_end), p.file_alignment);
    uint32_t raw_size = align_up(static_cast<uint32_t>(tree.size()), p.file_alignment);
    file->resize(raw_pointer, '\0');
    file->append(tree);
    file->resize(static_cast<size_t>(raw_pointer) + raw_size, '\0');
    file->append(trailing);
    // Moves by the same distance as the trailing bytes. With data_end 0x1234, raw_pointer 0x1400
    // and raw_size 0x400, that is 0x1800 - 0x1234 = 0x5CC.
    if (symbols >= data_end) symbols += static_cast<uint32_t>(raw_pointer + raw_size - data_end);
    set32(file, p.coff + 8, symbols);

    size_t h = p.section_table + SECTION_HEADER_SIZE * count;
    std::memset(file->data() + h, 0, SECTION_HEADER_SIZE);
    // The cleared header pads the name with zeros. The next call looks for exactly this name to
    // find the section again.
    std::memcpy(file->data() + h, ".rsrc", 5);
    // The virtual size is the tree's real length, while the raw size includes the padding to the
    // file alignment.
    set32(file, h + 8, static_cast<uint32_t>(tree.size()));
    set32(file, h + 12, rva);
    set32(file, h + 16, raw_size);
    set32(file, h + 20, raw_pointer);
    set32(file, h + 36, RSRC_CHARACTERISTICS);

    set16(file, p.coff + 2, static_cast<uint16_t>(count + 1));
    set32(file, p.optional + 8, initialized + raw_size);
    // The size of the image in memory, which now ends with the new section.
    set32(file, p.optional + 56, align_up(rva + static_cast<uint32_t>(tree.size()), p.section_alignment));
    set32(file, p.data_directories + 16, rva);
    set32(file, p.data_directories + 20, static_cast<uint32_t>(tree.size()));
    set32(file, p.optional + 64, 0);
    // Must stay the last change, since it covers the headers written above.
    set32(file, p.optional + 64, pe_checksum(*file, p.optional + 64));
    return true;
}

}  // namespace pack
