// Start-up: the image key, unscrambling and the engine directory.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/interpreter.h"
#include "platform/platform.h"
#include "startup/program_image.h"

namespace {

// The key as the header lists it, kept here only masked so that this test
// itself never holds the plain key as one constant.
constexpr unsigned char KEY_MASK = 0x5A;
// The list macro hands each byte to MASKED_KEY_BYTE, which masks it at compile time, so the array
// holds only masked values in the order of the list.
const unsigned char masked_key[IMAGE_KEY_SIZE] = {
#define MASKED_KEY_BYTE(index, value) static_cast<unsigned char>((value) ^ KEY_MASK),
    IMAGE_KEY_BYTES(MASKED_KEY_BYTE)
#undef MASKED_KEY_BYTE
};

std::vector<unsigned char> listed_key() {
    // The volatile read keeps the compiler from working out the unmasked bytes itself and storing
    // them in the executable, which would make the search test below fail.
    volatile unsigned char mask = KEY_MASK;
    std::vector<unsigned char> key(IMAGE_KEY_SIZE);
    for (int i = 0; i < IMAGE_KEY_SIZE; ++i) key[i] = masked_key[i] ^ mask;
    return key;
}

TEST(ImageKey, BuiltByteByByteAsListed) {
    unsigned char key[IMAGE_KEY_SIZE];
    build_image_key(key);
    EXPECT_EQ(std::vector<unsigned char>(key, key + IMAGE_KEY_SIZE), listed_key());
}

// The test searches its own executable file, not memory, so a key built at run time does not count
// as a find.
TEST(ImageKey, TheKeyNeverStandsWholeInTheExecutable) {
    char name[ENGINE_DIRECTORY_MAX];
    ASSERT_GT(platform::module_file_name(name, sizeof name), 0u);
    FILE* f = std::fopen(name, "rb");
    ASSERT_NE(f, nullptr) << name;
    std::vector<unsigned char> bytes;
    unsigned char chunk[65536];
    // All chunks are joined before the search, so a match across a chunk border is not missed.
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) bytes.insert(bytes.end(), chunk, chunk + n);
    std::fclose(f);
    // Guards against a failed or short read, with which the search would find nothing and pass for
    // the wrong reason.
    ASSERT_GT(bytes.size(), 1000u);
    std::vector<unsigned char> key = listed_key();
    // Not the key, nor any 8 consecutive bytes of it.
    for (int start = 0; start + 8 <= IMAGE_KEY_SIZE; ++start) {
        auto found = std::search(bytes.begin(), bytes.end(), key.begin() + start,
                                 key.begin() + start + 8);
        EXPECT_TRUE(found == bytes.end()) << "key bytes " << start << " to " << start + 7
                                          << " stand together at offset "
                                          << (found - bytes.begin());
    }
}

TEST(Unscramble, TheKeyRestartsEverySixteenBytes) {
    std::vector<unsigned char> plain(50);
    // The plain text repeats every 7 bytes and the key every 16, so the two patterns do not fall
    // in step within these 50 bytes.
    for (size_t i = 0; i < plain.size(); ++i) plain[i] = static_cast<unsigned char>('A' + i % 7);
    std::vector<unsigned char> key = listed_key();
    std::vector<unsigned char> image = plain;
    image_scramble(image.data(), static_cast<uint32_t>(image.size()), key.data());
    // The indexes stand on both sides of the places where the key starts again, at 16, 32 and 48.
    // Scrambling applies the key first and the inverse transform second, so unscrambling must undo
    // the transform before it applies the key.
    for (size_t i : {0u, 1u, 15u, 16u, 17u, 32u, 33u, 48u, 49u})
        EXPECT_EQ(image[i], image_transform_inverse(plain[i] ^ key[i % 16])) << i;
    // The plain text does not survive scrambling.
    EXPECT_EQ(std::search(image.begin(), image.end(), plain.begin(), plain.begin() + 4), image.end());

    // The result is a separate block that the caller frees with std::free. It has one byte more
    // than the image for the closing zero, since the image itself need not contain one.
    char* text = unscramble_program(image.data(), static_cast<uint32_t>(image.size()));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::vector<unsigned char>(text, text + plain.size()), plain);
    EXPECT_EQ(text[plain.size()], 0);  // ends at the image's end
    std::free(text);
}

TEST(Unscramble, TheTextEndsAtItsFirstZeroByte) {
    // The zero is added as a single char because inside the literal it would end the text there
    // and "hidden" would never reach the image.
    std::string plain = std::string("x = 1\r\n") + '\0' + "hidden";
    std::vector<unsigned char> image(plain.begin(), plain.end());
    std::vector<unsigned char> key = listed_key();
    image_scramble(image.data(), static_cast<uint32_t>(image.size()), key.data());
    char* text = unscramble_program(image.data(), static_cast<uint32_t>(image.size()));
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, "x = 1\r\n");
    std::free(text);

    // An empty image gives the empty text.
    text = unscramble_program(image.data(), 0);
    // Even for size 0 the result is a real block, not null, and has to be freed.
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, "");
    std::free(text);
}

// Going through all 256 byte values proves the pair exact. Unscrambling relies on the first
// direction, the transform undoing its inverse.
TEST(Unscramble, TheTransformIsInvertible) {
    for (int b = 0; b < 256; ++b) {
        uint8_t x = static_cast<uint8_t>(b);
        EXPECT_EQ(image_transform(image_transform_inverse(x)), x);
        EXPECT_EQ(image_transform_inverse(image_transform(x)), x);
    }
}

TEST(EngineDirectory, KeepsTheTrailingSeparator) {
    struct Case {
        const char* name;
        char separator;
        const char* directory;
    };
    // The cut comes after the last separator of the given kind. With '/' the backslash is an
    // ordinary character, so a/b\c.exe becomes a/. A name without the separator is left whole, as
    // engine.exe shows, and is not emptied.
    const Case cases[] = {
        {"C:\\Programs\\Game\\engine.exe", '\\', "C:\\Programs\\Game\\"},
        {"C:\\engine.exe", '\\', "C:\\"},
        {"/usr/local/bin/engine", '/', "/usr/local/bin/"},
        {"/engine", '/', "/"},
        {"engine.exe", '\\', "engine.exe"},
        {"a/b\\c.exe", '/', "a/"},
        {"", '/', ""},
    };
    for (const Case& c : cases) {
        char buffer[ENGINE_DIRECTORY_MAX];
        // The cut is made in place, so each name is first copied into a writable buffer.
        std::strcpy(buffer, c.name);
        cut_to_directory(buffer, c.separator);
        EXPECT_STREQ(buffer, c.directory) << c.name;
    }
}

TEST(EngineDirectory, OwnFileName) {
    char name[ENGINE_DIRECTORY_MAX];
    size_t length = platform::module_file_name(name, sizeof name);
    ASSERT_GT(length, 0u);
    EXPECT_EQ(std::strlen(name), length);
    // Ties the test to the binary's file name: renaming the test program breaks this check.
    EXPECT_NE(std::strstr(name, "unit_tests"), nullptr) << name;
    EXPECT_NE(std::strrchr(name, platform::path_separator()), nullptr) << name;
    // Cut to fit a small buffer, always terminated.
    char small[8];
    // Eight bytes hold at most seven characters and the zero. The returned length is that of the
    // cut text, not of the full path.
    size_t cut = platform::module_file_name(small, sizeof small);
    EXPECT_LE(cut, 7u);
    EXPECT_EQ(std::strlen(small), cut);
}

// This test binary carries no program image: start-up ends at once with
// exit code 0 and writes nothing.
TEST(StartUp, WithoutAnImageNothingRuns) {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    int code = run_engine();
    // Both captures are ended before the checks, so that a failure message is not swallowed by
    // them.
    std::string out = testing::internal::GetCapturedStdout();
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, 0);
    EXPECT_EQ(out, "");
    EXPECT_EQ(err, "");
}

}  // namespace
