// The file-system services of the platform layer on a real directory: the
// Windows meanings of copying and deleting, and the wildcard patterns of a
// directory search. The same table runs on Linux against the POSIX
// replacement and on Windows against the Windows calls themselves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/platform.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace {

// Exercises the platform layer's copy, delete, directory and search calls on a scratch directory
// under the current directory. The fixture rebuilds that directory with five known files before
// each test and clears it afterwards. Paths handed to the platform layer use backslashes, while
// the helpers that write and read contents go straight to the C library with forward slashes, so
// results are checked independently of the code under test. Searches go through one helper that
// opens, walks, closes and sorts, and cleanup relies on it too.
const char SCRATCH[] = "platform_files_scratch";

std::string in_scratch(const std::string& name) { return std::string(SCRATCH) + "\\" + name; }

// A failed open ends only this helper, because ASSERT returns from the function it stands in; the
// calling test runs on with the failure recorded.
void write_file(const std::string& name, const std::string& bytes) {
    std::string path = std::string(SCRATCH) + "/" + name;
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr) << path;
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

// A missing file and an empty one both give an empty string, so callers compare against contents
// that are not empty.
std::string read_file(const std::string& name) {
    std::string path = std::string(SCRATCH) + "/" + name;
    std::string bytes;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        char buffer[256];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.append(buffer, n);
        std::fclose(f);
    }
    return bytes;
}

// Every name a search over [pattern] yields, sorted; the error code when it
// fails.
std::vector<std::string> listing(const std::string& pattern, uint32_t* error) {
    std::vector<std::string> names;
    char name[platform::ENTRY_NAME_SIZE];
    *error = 0;
    // The open already puts the first match into name, which is why the loop below stores before
    // it asks for the next.
    platform::DirectorySearch* search = platform::directory_open(pattern.c_str(), name, error);
    if (!search) return names;
    do names.push_back(name);
    while (platform::directory_next(search, name) == platform::DIRECTORY_ENTRY);
    platform::directory_close(search);
    std::sort(names.begin(), names.end());
    return names;
}

struct PlatformFiles : ::testing::Test {
    // The names cover an extension in another case, no extension, and .txt in the middle of a
    // name.
    const std::vector<std::string> files = {"a.txt", "b.TXT", "c", "d.dat", "ab.txt.bak"};

    void SetUp() override {
        // Clears what an interrupted run left behind; otherwise make_directory would fail on the
        // existing directory.
        TearDown();
        ASSERT_TRUE(platform::make_directory(SCRATCH));
        for (const std::string& f : files) write_file(f, "bytes of " + f);
    }
    void TearDown() override {
        uint32_t error;
        // The names are collected and the search closed before the first deletion. Results are
        // ignored, since on the call from SetUp there may be no directory yet.
        for (const std::string& f : listing(in_scratch("*"), &error))
            if (f != "." && f != "..") platform::delete_file(in_scratch(f).c_str());
        // A test that fills sub must empty it itself: only files directly in the scratch directory
        // are deleted above, and a directory goes only when empty, so sub also has to go before
        // its parent.
        platform::remove_directory(in_scratch("sub").c_str());
        platform::remove_directory(SCRATCH);
    }
};

TEST_F(PlatformFiles, CopyKeepsOrReplacesTheDestinationAndNeverCopiesOntoItself) {
    // With true as the last argument an existing destination makes the copy fail and stay
    // untouched; with false it is replaced.
    EXPECT_FALSE(platform::copy_file(in_scratch("a.txt").c_str(), in_scratch("c").c_str(), true));
    EXPECT_EQ(read_file("c"), "bytes of c");
    EXPECT_TRUE(platform::copy_file(in_scratch("a.txt").c_str(), in_scratch("c").c_str(), false));
    EXPECT_EQ(read_file("c"), "bytes of a.txt");
    EXPECT_TRUE(platform::copy_file(in_scratch("a.txt").c_str(), in_scratch("new").c_str(), true));
    EXPECT_EQ(read_file("new"), "bytes of a.txt");
    // Replacing is allowed here, so the refusal comes from source and destination being the same
    // file. Reading it back shows that it was not truncated first.
    EXPECT_FALSE(platform::copy_file(in_scratch("a.txt").c_str(), in_scratch("a.txt").c_str(), false));
    EXPECT_EQ(read_file("a.txt"), "bytes of a.txt");
    EXPECT_FALSE(platform::copy_file(in_scratch("missing").c_str(), in_scratch("x").c_str(), false));
    EXPECT_FALSE(platform::copy_file(SCRATCH, in_scratch("x").c_str(), false));
}

TEST_F(PlatformFiles, DeleteTakesFilesAndRemoveOnlyEmptyDirectories) {
    ASSERT_TRUE(platform::make_directory(in_scratch("sub").c_str()));
    EXPECT_FALSE(platform::make_directory(in_scratch("sub").c_str()));
    // Only the last component is created; a missing parent is a failure.
    EXPECT_FALSE(platform::make_directory(in_scratch("none\\deeper").c_str()));
    EXPECT_FALSE(platform::delete_file(in_scratch("sub").c_str()));
    write_file("sub/inner", "x");
    EXPECT_FALSE(platform::remove_directory(in_scratch("sub").c_str()));
    EXPECT_TRUE(platform::delete_file(in_scratch("sub\\inner").c_str()));
    EXPECT_FALSE(platform::delete_file(in_scratch("sub\\inner").c_str()));
    EXPECT_TRUE(platform::remove_directory(in_scratch("sub").c_str()));
    EXPECT_FALSE(platform::remove_directory(in_scratch("sub").c_str()));
}

TEST_F(PlatformFiles, PatternsMatchAsOnWindows) {
    // Kept in the byte order listing sorts into: '.' comes before 'b', so a.txt precedes
    // ab.txt.bak.
    const std::vector<std::string> every = {".", "..", "a.txt", "ab.txt.bak", "b.TXT", "c", "d.dat"};
    struct Case {
        const char* pattern;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {"*.*", every},
        {"*", every},
        {"*.txt", {"a.txt", "b.TXT"}},
        {"?.TXT", {"a.txt", "b.TXT"}},
        {"a*", {"a.txt", "ab.txt.bak"}},
        {"*.t?t", {"a.txt", "b.TXT"}},
        {"c.*", {"c"}},
        {"A.TXT", {"a.txt"}},
        {"*.dat", {"d.dat"}},
        {"*txt*", {"a.txt", "ab.txt.bak", "b.TXT"}},
#ifndef _WIN32
        // Windows: names without an extension. Wine takes it as "*", so this
        // one is checked on Linux alone.
        {"*.", {".", "..", "c"}},
#endif
    };
    for (const Case& c : cases) {
        uint32_t error;
        EXPECT_EQ(listing(in_scratch(c.pattern), &error), c.names) << c.pattern;
    }
}

TEST_F(PlatformFiles, ASearchThatFindsNothingSaysWhy) {
    uint32_t error;
    // The directory exists but no name matches, unlike the next search, whose directory part is
    // missing; the two must give different codes.
    EXPECT_TRUE(listing(in_scratch("*.zip"), &error).empty());
    EXPECT_EQ(error, platform::STATUS_FILE_NOT_FOUND);
    EXPECT_TRUE(listing(in_scratch("nowhere\\*.*"), &error).empty());
    EXPECT_EQ(error, platform::STATUS_PATH_NOT_FOUND);
}

#ifndef _WIN32
// A FIFO with nobody at its other end would block an open that waits.
TEST_F(PlatformFiles, AFifoIsNeitherCopiedNorPlayedAndNothingWaitsForIt) {
    std::string fifo = std::string(SCRATCH) + "/fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_FALSE(platform::copy_file(in_scratch("fifo").c_str(), in_scratch("copy").c_str(), false));
    EXPECT_FALSE(platform::copy_file(in_scratch("a.txt").c_str(), in_scratch("fifo").c_str(), false));
    EXPECT_FALSE(platform::play_sound(in_scratch("fifo").c_str(), 0, platform::SOUND_FILENAME));
}
#endif

TEST_F(PlatformFiles, TheFullPathOfAPatternMustFitInMaxPath) {
    EXPECT_TRUE(platform::full_path_fits("*.*"));
    EXPECT_FALSE(platform::full_path_fits(std::string(300, 'a').c_str()));
    // Measured after "." and ".." are taken out, as the Windows conversion
    // does: with the current directory in front the text is longer than 259.
    std::string back_and_forth;
    // Each round adds seven characters that cancel out, 238 in total, so the first pattern shrinks
    // to the directory plus "*.*", while the 300 letters of the second remain too long after the
    // same reduction.
    for (int i = 0; i < 34; ++i) back_and_forth += "x\\..\\.\\";
    EXPECT_TRUE(platform::full_path_fits((back_and_forth + "*.*").c_str()));
    EXPECT_FALSE(platform::full_path_fits((back_and_forth + std::string(300, 'b')).c_str()));
}

}  // namespace
