// Named and typed resources as the packer carries them between an engine
// file and its embedders, and the two embedders: the appended resource table
// of Linux engines and the PE resource section of Windows engines.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pack {

// A resource name or type: a text (stored in upper case, compared without
// regard to case) or a 16-bit number.
struct ResourceKey {
    bool is_text = false;
    uint16_t number = 0;
    std::string text;

    static ResourceKey of_number(uint16_t n) { return ResourceKey{false, n, {}}; }
    static ResourceKey of_text(std::string_view t);
    bool operator==(const ResourceKey& o) const {
        return is_text == o.is_text && (is_text ? text == o.text : number == o.number);
    }
};

// Orders keys as a PE resource directory does: texts first, by their
// characters, then numbers ascending.
bool key_less(const ResourceKey& a, const ResourceKey& b);

struct Resource {
    ResourceKey type;
    ResourceKey name;
    uint16_t language = 0;
    uint32_t code_page = 0;
    std::string bytes;
};

// The name and type of the program image.
constexpr const char* IMAGE_NAME = "A6F2D1FB";
constexpr uint16_t RT_RCDATA_ID = 10;

// Parses a name or type as given on the command line: digits are a number
// (up to 65535), a standard type name such as RT_RCDATA its number, anything
// else a text. Returns false for an empty or out-of-range value.
bool parse_resource_key(std::string_view text, ResourceKey* out);

// Puts [incoming] into [existing]: every resource with the same type and name
// as an incoming one (in any language) is removed first, so each name and
// type is present once.
void merge_resources(std::vector<Resource>* existing, const std::vector<Resource>& incoming);

// UTF-8 [text] as the UTF-16 units PE resources store (names, version
// strings); characters beyond 16 bits are not expected there.
std::vector<uint16_t> text_to_utf16(const std::string& text);

// --- Linux engines: the appended resource table (docs/image-format.md)

// True when [file] starts like an ELF file.
bool is_elf(std::string_view file);

// Reads the appended table of [file]. Returns the length of the file without
// the table in [base_size] and its resources in [out]. A file without a table
// gives no resources and its whole length. False when a table is there but
// malformed ([why] says how).
bool read_appended_table(std::string_view file, size_t* base_size, std::vector<Resource>* out,
                         std::string* why);

// Appends the table of [resources] to [file] (which must hold no table).
void write_appended_table(std::string* file, const std::vector<Resource>& resources);

// --- Windows engines: the PE resource section

// True when [file] is a PE image (MZ header and PE signature).
bool is_pe(std::string_view file);

// Reads every resource of the PE image [file] into [out]. False when the file
// is not a PE image the packer can work on or its resource directory is
// malformed ([why] says how).
bool read_pe_resources(std::string_view file, std::vector<Resource>* out, std::string* why);

// Rewrites the PE image [file] so that its resource directory holds exactly
// [resources], in a new last section. False with [why] when the image cannot
// take a section.
bool write_pe_resources(std::string* file, const std::vector<Resource>& resources, std::string* why);

}  // namespace pack
