// Terminal key sequences turned into the character and virtual-key code of
// the Windows key event they stand for.
#ifndef _WIN32
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/platform.h"

namespace {

struct KeyCase {
    const char* bytes;
    size_t used;
    int character;
    int virtual_key;
};

TEST(ConsoleTerminalKeys, SequencesAndCharacters) {
    const KeyCase cases[] = {
        {"\x1b[D", 3, 0, 37},      {"\x1b[A", 3, 0, 38},      {"\x1b[C", 3, 0, 39},
        {"\x1b[B", 3, 0, 40},      {"\x1bOD", 3, 0, 37},      {"\x1bOA", 3, 0, 38},
        {"\x1b[1;5D", 6, 0, 37},   // with a modifier
        {"\x1b[H", 3, 0, 36},      {"\x1b[F", 3, 0, 35},      {"\x1b[1~", 4, 0, 36},
        {"\x1b[4~", 4, 0, 35},     {"\x1bOH", 3, 0, 36},      {"\x1b[2~", 4, 0, 45},
        {"\x1b[3~", 4, 0, 46},     {"\x1b[5~", 4, 0, 33},     {"\x1b[6~", 4, 0, 34},
        {"\x1bOP", 3, 0, 112},     {"\x1bOS", 3, 0, 115},     {"\x1b[15~", 5, 0, 116},
        {"\x1b[17~", 5, 0, 117},   {"\x1b[21~", 5, 0, 121},   {"\x1b[23~", 5, 0, 122},
        {"\x1b[24~", 5, 0, 123},   {"\x1b[11~", 5, 0, 112},   {"\x1b[[A", 4, 0, 112},
        {"\x1b[3;2~", 6, 0, 46},
        {"\x1b[99~", 5, 0, 0},     // an unknown key: a key, but no code
        {"\x1b", 1, 27, 27},       // Escape alone
        {"\x1bx", 1, 27, 27},      // Escape, then another key
        {"a", 1, 'a', 'A'},        {"Z", 1, 'Z', 'Z'},        {"7", 1, '7', '7'},
        {"!", 1, '!', '1'},        {"(", 1, '(', '9'},        {";", 1, ';', 0xBA},
        {"?", 1, '?', 0xBF},       {"\"", 1, '"', 0xDE},      {"~", 1, '~', 0xC0},
        {" ", 1, ' ', 32},         {"\r", 1, 13, 13},         {"\n", 1, 13, 13},
        {"\t", 1, 9, 9},           {"\x7f", 1, 8, 8},         {"\x08", 1, 8, 8},
        {"\x01", 1, 1, 'A'},       {"\x1a", 1, 26, 'Z'},      // control and a letter
        {"\xc3\xa9x", 2, '\xc3', 0},  // one multibyte character is one key
    };
    for (const KeyCase& c : cases) {
        platform::KeyEvent key;
        std::string bytes = c.bytes;
        bytes += "q";  // a following key is never taken with the first
        size_t used = platform::decode_terminal_key(
            reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), &key);
        std::string shown;
        for (unsigned char b : std::string(c.bytes)) shown += b < 32 ? "^" + std::to_string(b) : std::string(1, b);
        EXPECT_TRUE(key.key_down) << shown;
        EXPECT_EQ(used, c.used) << shown;
        EXPECT_EQ(static_cast<unsigned char>(key.character), static_cast<unsigned char>(c.character)) << shown;
        EXPECT_EQ(key.virtual_key, c.virtual_key) << shown;
    }
}

TEST(ConsoleTerminalKeys, EmptyAndCutSequences) {
    platform::KeyEvent key;
    EXPECT_EQ(platform::decode_terminal_key(nullptr, 0, &key), 0u);
    EXPECT_FALSE(key.key_down);
    // A sequence cut by the end of the input is taken whole, as an unknown key.
    const unsigned char cut[] = {0x1b, '[', '1', ';'};
    EXPECT_EQ(platform::decode_terminal_key(cut, sizeof cut, &key), sizeof cut);
    EXPECT_TRUE(key.key_down);
    EXPECT_EQ(key.virtual_key, 0);
    const unsigned char cut_console[] = {0x1b, '[', '['};
    EXPECT_EQ(platform::decode_terminal_key(cut_console, sizeof cut_console, &key), 3u);
}

}  // namespace
#endif
