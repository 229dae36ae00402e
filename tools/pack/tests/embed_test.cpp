/*
 * Embeds a tokenized program and extra resources into small made-up engines, then reads the result
 * back. The Linux form keeps its resources in a table appended to the file, the Windows form in a
 * .rsrc section, and a table of formats lets the same test bodies run over both. The program image
 * is stored scrambled, so tests undo that before they compare it. Further tests cover damaged
 * tables, resource keys, version numbers, a symbol table that has to move, and what outside tools
 * make of a packed file.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "embed.h"
#include "files.h"
#include "resources.h"
#include "startup/image_scramble.h"
#include "version_info.h"

namespace {

using pack::Resource;
using pack::ResourceKey;

// The final zero byte is added separately, because a literal converted to a string stops at its
// first zero. The quoted words serve as a marker that must not be readable in the packed file.
const std::string PROGRAM = std::string("\xFF\xE0\xE0 \"secret words here\"\r\n") + std::string(1, '\0');

// Works on its own copy, with the key and routine of startup/image_scramble.h and not with pack's
// function, so a difference between the two sides shows up as a failed comparison.
std::string unscramble(std::string bytes) {
    unsigned char key[IMAGE_KEY_SIZE];
#define KEY_BYTE(i, v) key[i] = v;
    // The list macro applies KEY_BYTE to its entries, each storing one byte. The array starts
    // uninitialised, so the list has to cover every index below IMAGE_KEY_SIZE.
    IMAGE_KEY_BYTES(KEY_BYTE)
#undef KEY_BYTE
    image_unscramble(reinterpret_cast<unsigned char*>(bytes.data()), static_cast<uint32_t>(bytes.size()), key);
    return bytes;
}

Resource extra(ResourceKey name, ResourceKey type, std::string bytes) {
    Resource r;
    r.name = std::move(name);
    r.type = std::move(type);
    r.bytes = std::move(bytes);
    return r;
}

// Returns a pointer into the given vector, valid only while that vector is unchanged, or null if
// nothing matches. It searches to the end instead of stopping at the first match, so that a
// duplicate is reported.
const Resource* find(const std::vector<Resource>& all, const ResourceKey& name, const ResourceKey& type) {
    const Resource* found = nullptr;
    for (const Resource& r : all)
        if (r.name == name && r.type == type) {
            EXPECT_EQ(found, nullptr) << "two resources of one name and type";
            found = &r;
        }
    return found;
}

// The name under which embed_program stores the program image, together with type 10, the standard
// number for raw data resources.
const ResourceKey IMAGE = ResourceKey::of_text("A6F2D1FB");
const ResourceKey RCDATA = ResourceKey::of_number(10);

TEST(Scramble, KeyRestartsEverySixteenBytes) {
    // Input of three 16-byte blocks of zeros makes the key's pattern visible: equal blocks show
    // that it restarts, and two different neighbouring bytes show that it is not one constant
    // value.
    std::string zeros(48, '\0');
    std::string s = pack::scramble_image(zeros);
    EXPECT_EQ(s.substr(0, 16), s.substr(16, 16));
    EXPECT_EQ(s.substr(0, 16), s.substr(32, 16));
    EXPECT_NE(s[0], s[1]);
    EXPECT_EQ(unscramble(s), zeros);
}

// A minimal 32-bit PE image: headers and one code section.
std::string minimal_pe() {
    // The file is 0x400 bytes: headers in the first 0x200, the code section's bytes in the second.
    std::string f(0x400, '\0');
    auto put16 = [&](size_t at, uint16_t v) { f[at] = char(v & 0xFF), f[at + 1] = char(v >> 8); };
    auto put32 = [&](size_t at, uint32_t v) { put16(at, uint16_t(v & 0xFFFF)), put16(at + 2, uint16_t(v >> 16)); };
    f[0] = 'M', f[1] = 'Z';
    // Offset 0x3C of the DOS header holds the position of the PE signature.
    put32(0x3C, 0x40);
    f.replace(0x40, 4, std::string("PE\0\0", 4));
    // The file header follows the 4-byte signature at 0x44. It is 20 bytes long, so the optional
    // header starts at 0x58.
    size_t coff = 0x44, opt = coff + 20;
    put16(coff, 0x14C);
    put16(coff + 2, 1);
    // Size of the optional header: 96 bytes of fields plus 16 data directories of 8 bytes. The
    // section table is found through it, so it must agree with the 224 added for sec below.
    put16(coff + 16, 224);
    put16(coff + 18, 0x102);
    put16(opt, 0x10B);
    put32(opt + 16, 0x1000);   // entry point
    put32(opt + 28, 0x400000); // image base
    // The two values after this are the section alignment in memory, 0x1000, and the alignment in
    // the file, 0x200.
    put32(opt + 32, 0x1000);
    put32(opt + 36, 0x200);
    put16(opt + 40, 4);
    put16(opt + 48, 4);
    // Image size in memory: one 0x1000 page for the headers and one for the code section.
    put32(opt + 56, 0x2000);
    put32(opt + 60, 0x200);
    put16(opt + 68, 3);
    put32(opt + 92, 16);
    // The section table starts at 0x138 and its single 40-byte entry ends at 0x160. The space up
    // to 0x200 leaves room for the header of the resource section that embedding adds.
    size_t sec = opt + 224;
    f.replace(sec, 5, ".text");
    put32(sec + 8, 0x10);
    put32(sec + 12, 0x1000);
    put32(sec + 16, 0x200);
    put32(sec + 20, 0x200);
    put32(sec + 36, 0x60000020);
    // A single return instruction at the entry point: address 0x1000 in memory corresponds to file
    // offset 0x200.
    f[0x200] = char(0xC3);
    return f;
}

// One engine kind with the reader for its resources, so that a test can loop over both kinds
// without knowing how either stores them.
struct Format {
    const char* name;
    pack::Target target;
    std::string engine;
    bool (*read)(const std::string& file, std::vector<Resource>* out);
};

bool read_elf(const std::string& file, std::vector<Resource>* out) {
    size_t base = 0;
    std::string why;
    return pack::read_appended_table(file, &base, out, &why);
}

bool read_pe(const std::string& file, std::vector<Resource>* out) {
    std::string why;
    bool ok = pack::read_pe_resources(file, out, &why);
    EXPECT_TRUE(ok) << why;
    return ok;
}

std::vector<Format> formats() {
    // The literal is split because \x7FE would be read as one longer hex escape. The engine is
    // 1025 bytes, an odd length, so the appended table does not start on an aligned offset.
    std::string elf = std::string("\x7F" "ELF", 4) + std::string(1021, 'e');
    return {{"linux", pack::Target::LINUX, elf, read_elf}, {"windows", pack::Target::WINDOWS, minimal_pe(), read_pe}};
}

TEST(Embed, ImageAndExtraResourcesReadBack) {
    for (const Format& fm : formats()) {
        SCOPED_TRACE(fm.name);
        std::string engine = fm.engine;
        // Together these cover text and numeric keys, data with a zero byte inside, and a resource
        // with no data at all.
        std::vector<Resource> extras = {
            extra(ResourceKey::of_text("greeting"), ResourceKey::of_text("Texts"), "hello"),
            extra(ResourceKey::of_number(7), ResourceKey::of_number(300), std::string("\0\1\2", 3)),
            extra(ResourceKey::of_text("MIXED"), ResourceKey::of_number(10), ""),
        };
        std::string why;
        ASSERT_TRUE(pack::embed_program(&engine, PROGRAM, extras, fm.target, &why)) << why;
        EXPECT_EQ(engine.find("secret words"), std::string::npos) << "plain program text in the executable";
        std::vector<Resource> back;
        ASSERT_TRUE(fm.read(engine, &back));
        // Three extras and the program image.
        ASSERT_EQ(back.size(), 4u);
        const Resource* image = find(back, IMAGE, RCDATA);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(unscramble(image->bytes), PROGRAM);
        // The key was given as "greeting" and "Texts"; text keys have to match whatever their
        // case.
        const Resource* text = find(back, ResourceKey::of_text("GREETING"), ResourceKey::of_text("TEXTS"));
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->bytes, "hello");
        const Resource* numeric = find(back, ResourceKey::of_number(7), ResourceKey::of_number(300));
        ASSERT_NE(numeric, nullptr);
        EXPECT_EQ(numeric->bytes, std::string("\0\1\2", 3));
        const Resource* empty = find(back, ResourceKey::of_text("mixed"), RCDATA);
        // An empty resource must still be listed, which is different from not being there.
        ASSERT_NE(empty, nullptr);
        EXPECT_EQ(empty->bytes, "");
        // The engine's own code bytes are untouched.
        EXPECT_EQ(engine.substr(0x200, 0x200), fm.engine.substr(0x200, 0x200));
    }
}

TEST(Embed, SecondEmbedReplacesTheImageAndKeepsOtherResources) {
    for (const Format& fm : formats()) {
        SCOPED_TRACE(fm.name);
        std::string engine = fm.engine, why;
        std::vector<Resource> first = {extra(ResourceKey::of_text("KEEP"), RCDATA, "kept"),
                                       extra(ResourceKey::of_text("SWAP"), RCDATA, "old")};
        ASSERT_TRUE(pack::embed_program(&engine, PROGRAM, first, fm.target, &why)) << why;
        size_t once = engine.size();
        // Shorter than the first program, so the file has no reason to grow and its size after the
        // first embedding can serve as the upper limit.
        std::string second_program = std::string("\xFF\xE1\xE6\r\n", 5) + std::string(1, '\0');
        ASSERT_TRUE(pack::embed_program(&engine, second_program, {extra(ResourceKey::of_text("SWAP"), RCDATA, "new")},
                                        fm.target, &why))
            << why;
        std::vector<Resource> back;
        ASSERT_TRUE(fm.read(engine, &back));
        // The image, KEEP and SWAP: the second call replaces what has the same name and type, and
        // KEEP survives although it is not passed again.
        ASSERT_EQ(back.size(), 3u);
        EXPECT_EQ(unscramble(find(back, IMAGE, RCDATA)->bytes), second_program);
        EXPECT_EQ(find(back, ResourceKey::of_text("KEEP"), RCDATA)->bytes, "kept");
        EXPECT_EQ(find(back, ResourceKey::of_text("SWAP"), RCDATA)->bytes, "new");
        // The earlier table or section is gone, not stacked.
        EXPECT_LE(engine.size(), once);
        EXPECT_EQ(engine.find("secret words"), std::string::npos);
    }
}

TEST(Embed, RefusesTheWrongEngineKindAndTheImageNameAsExtra) {
    std::string why;
    // Relies on the order in formats(): Linux first, Windows second.
    std::string elf = formats()[0].engine, pe = formats()[1].engine;
    EXPECT_FALSE(pack::embed_program(&pe, PROGRAM, {}, pack::Target::LINUX, &why));
    EXPECT_NE(why.find("--target windows"), std::string::npos) << why;
    EXPECT_FALSE(pack::embed_program(&elf, PROGRAM, {}, pack::Target::WINDOWS, &why));
    EXPECT_NE(why.find("--target linux"), std::string::npos) << why;
    std::string text = "just text";
    EXPECT_FALSE(pack::embed_program(&text, PROGRAM, {}, pack::Target::LINUX, &why));
    // The image's own name and type are reserved, since an extra resource under them would collide
    // with the program.
    EXPECT_FALSE(pack::embed_program(&elf, PROGRAM, {extra(IMAGE, RCDATA, "x")}, pack::Target::LINUX, &why));
}

TEST(AppendedTable, MalformedTablesAreRefused) {
    std::string engine = formats()[0].engine, why;
    ASSERT_TRUE(pack::embed_program(&engine, PROGRAM, {}, pack::Target::LINUX, &why));
    // Takes the file by value, so each damaged version starts from the intact engine. As the calls
    // below use it, 12 bytes before the end is the table size and 16 the entry count, which is 1
    // here.
    auto patch32 = [](std::string f, size_t from_end, uint32_t v) {
        size_t at = f.size() - from_end;
        for (int i = 0; i < 4; ++i) f[at + i] = char((v >> (8 * i)) & 0xFF);
        return f;
    };
    std::vector<Resource> out;
    size_t base = 0;
    EXPECT_FALSE(pack::read_appended_table(patch32(engine, 12, 1u << 30), &base, &out, &why));  // size beyond file
    EXPECT_FALSE(pack::read_appended_table(patch32(engine, 16, 5), &base, &out, &why));        // too many entries
    EXPECT_FALSE(pack::read_appended_table(patch32(engine, 12, 15), &base, &out, &why));       // below the trailer
    // The unpatched table must still be accepted; otherwise the refusals above could have another
    // cause. base is where the table begins, which is the length of the original engine.
    ASSERT_TRUE(pack::read_appended_table(engine, &base, &out, &why));
    EXPECT_EQ(base, formats()[0].engine.size());
}

TEST(ResourceKeys, CommandLineForms) {
    struct Case {
        const char* text;
        bool ok;
        bool is_text;
        uint16_t number;
        const char* upper;
    } cases[] = {
        {"10", true, false, 10, ""},      {"65535", true, false, 65535, ""}, {"65536", false, false, 0, ""},
        {"RT_RCDATA", true, false, 10, ""}, {"rt_manifest", true, false, 24, ""}, {"logo", true, true, 0, "LOGO"},
        {"", false, false, 0, ""},        {"a\tb", false, false, 0, ""},
    };
    // Digits give a number up to 65535, the predefined type names give their number in either
    // case, and other text becomes an upper-case name. Empty text and control characters are
    // refused, and then the key is not looked at.
    for (const Case& c : cases) {
        ResourceKey k;
        EXPECT_EQ(pack::parse_resource_key(c.text, &k), c.ok) << c.text;
        if (!c.ok) continue;
        EXPECT_EQ(k.is_text, c.is_text) << c.text;
        if (c.is_text) EXPECT_EQ(k.text, c.upper);
        else EXPECT_EQ(k.number, c.number) << c.text;
    }
}

uint32_t le32(const std::string& f, size_t at) {
    // Each byte goes through uint8_t first: where char is signed, 0x80 would otherwise widen with
    // all its upper bits set and spoil the result.
    return uint32_t(uint8_t(f[at])) | uint32_t(uint8_t(f[at + 1])) << 8 | uint32_t(uint8_t(f[at + 2])) << 16 |
           uint32_t(uint8_t(f[at + 3])) << 24;
}

// An unstripped image keeps a symbol table and its strings after the last
// section's bytes. The new section goes before them, right after the last
// section's bytes, and they move behind it with their pointer; packing again
// replaces the section and leaves them as they were.
TEST(Embed, SymbolTableMovesBehindTheResourceSection) {
    std::string engine = minimal_pe();
    // Two symbol records of 18 bytes make 36 bytes, the 8-character marker included; the string
    // table follows directly.
    const std::string symbols = "SYMBOLS!" + std::string(18 * 2 - 8, 's') + std::string("\x0c\0\0\0strings", 11);
    size_t coff = 0x44, first_section = coff + 20 + 224;
    // The file header's symbol table pointer is set to 0x400, the present end of the file. This
    // has to happen before the symbols are appended, or it would point behind them.
    for (int i = 0; i < 4; ++i) engine[coff + 8 + i] = char((engine.size() >> (8 * i)) & 0xFF);
    engine[coff + 12] = 2;  // two 18-byte symbols
    engine += symbols;
    std::string why;
    // The first round adds the section, the second replaces it. The same expectations hold for
    // both, so nothing may pile up.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(pack::embed_program(&engine, PROGRAM, {}, pack::Target::WINDOWS, &why)) << why;
        // The resource section's header is the second 40-byte entry in the section table.
        size_t rsrc = first_section + 40;
        ASSERT_EQ(engine.substr(rsrc, 6), std::string(".rsrc\0", 6));
        uint32_t raw_size = le32(engine, rsrc + 16), raw_pointer = le32(engine, rsrc + 20);
        EXPECT_EQ(raw_pointer, 0x400u) << "not right after the code section's bytes";
        uint32_t moved = le32(engine, coff + 8);
        // The order in the file is code, resource section, symbols, so the pointer must equal the
        // end of the section's bytes, and the symbols must reach exactly to the end of the file.
        EXPECT_EQ(moved, raw_pointer + raw_size);
        EXPECT_EQ(engine.substr(moved), symbols);
        EXPECT_EQ(engine.size(), moved + symbols.size());
        std::vector<Resource> back;
        ASSERT_TRUE(read_pe(engine, &back));
        ASSERT_EQ(back.size(), 1u);
        EXPECT_EQ(unscramble(back[0].bytes), PROGRAM);
    }
}

TEST(VersionInfo, VersionsAreUpToFourDottedNumbers) {
    struct Case {
        const char* text;
        bool ok;
        uint16_t parts[4];
    } cases[] = {
        {"1", true, {1, 0, 0, 0}},          {"1.2", true, {1, 2, 0, 0}},
        {"1.2.3.4", true, {1, 2, 3, 4}},    {"65535.0.0.65535", true, {65535, 0, 0, 65535}},
        {"00007.1", true, {7, 1, 0, 0}},    {"65536", false, {}},
        {"1.2.3.4.5", false, {}},           {"1.", false, {}},
        {".1", false, {}},                  {"1..2", false, {}},
        {"1.2b", false, {}},                {"", false, {}},
        {"1 .2", false, {}},                {"-1", false, {}},
        {"0000000001", false, {}},
    };
    for (const Case& c : cases) {
        // Filled with 9 so that a part left out of the text is seen to be set to 0: "1.2" must
        // give 1, 2, 0, 0. Leading zeros are accepted in 00007 but not in the ten digits of
        // 0000000001.
        uint16_t v[4] = {9, 9, 9, 9};
        EXPECT_EQ(pack::parse_version(c.text, v), c.ok) << c.text;
        for (int i = 0; c.ok && i < 4; ++i) EXPECT_EQ(v[i], c.parts[i]) << c.text << " part " << i;
    }
}

// The independent tools must accept a packed Windows image.
std::string run(const std::string& command) {
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    if (!p) return out;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, n);
    // The exit status is dropped, because callers judge by the text. Errors are not captured
    // unless the command itself redirects them.
    pclose(p);
    return out;
}

TEST(PeTools, WrestoolAndObjdumpReadTheSection) {
    if (std::system("command -v wrestool >/dev/null && command -v i686-w64-mingw32-objdump >/dev/null") != 0)
        GTEST_SKIP() << "wrestool or objdump not installed";
    std::string engine = minimal_pe(), why;
    ASSERT_TRUE(pack::embed_program(&engine, PROGRAM, {extra(ResourceKey::of_number(5), ResourceKey::of_number(300), "x")},
                                    pack::Target::WINDOWS, &why));
    std::string path = testing::TempDir() + "pack_tools_test.exe";
    ASSERT_TRUE(pack::write_file_atomic(path, engine, true, &why)) << why;
    std::string listing = run("wrestool -l " + path + " 2>&1");
    EXPECT_NE(listing.find("--type=10 --name='A6F2D1FB'"), std::string::npos) << listing;
    EXPECT_NE(listing.find("--type=300 --name=5"), std::string::npos) << listing;
    // Standard error is not merged here, since a message mixed into the raw bytes would spoil the
    // comparison.
    std::string raw = run("wrestool -x --raw --type=10 --name=A6F2D1FB " + path);
    EXPECT_EQ(unscramble(raw), PROGRAM);
    std::string dump = run("i686-w64-mingw32-objdump -p " + path + " 2>&1");
    EXPECT_NE(dump.find("Resource Directory [.rsrc]"), std::string::npos) << dump;
    // Types appear in hexadecimal: 0x0a is 10, the raw data type, and 0x12c further down is 300.
    EXPECT_NE(dump.find("Entry: ID: 0x00000a"), std::string::npos) << dump;
    EXPECT_NE(dump.find("len 8]: A6F2D1FB"), std::string::npos) << dump;
    EXPECT_NE(dump.find("Entry: ID: 0x00012c"), std::string::npos) << dump;
    EXPECT_EQ(dump.find("Corrupt"), std::string::npos) << dump;
    // Leaving out the first letter matches both "Error" and "error".
    EXPECT_EQ(dump.find("rror"), std::string::npos) << dump;
    std::remove(path.c_str());
}

}  // namespace
