// The character classes and case folding of program text, held against the
// C library's classes in the "C" locale, where they must agree byte for byte
// below 0x80 and the engine's must stay empty above.
#include <gtest/gtest.h>

#include <cctype>

#include "core/characters.h"

TEST(Characters, ClassesAgreeWithTheCLocaleAndLeaveHighBytesOut) {
    for (int b = 0; b < 256; ++b) {
        unsigned char c = static_cast<unsigned char>(b);
        bool ascii = b < 0x80;
        EXPECT_EQ(is_letter(c), ascii && std::isalpha(b) != 0) << b;
        EXPECT_EQ(is_digit(c), ascii && std::isdigit(b) != 0) << b;
        EXPECT_EQ(is_blank(c), ascii && std::isblank(b) != 0) << b;
        EXPECT_EQ(is_white(c), ascii && std::isspace(b) != 0) << b;
        char folded = ascii_upper(static_cast<char>(c));
        EXPECT_EQ(static_cast<unsigned char>(folded), ascii ? std::toupper(b) : b) << b;
    }
}

TEST(Characters, WholeWordsCompareWithoutRegardToCase) {
    struct Case {
        const char* text;
        const char* word;
        bool equal;
    } cases[] = {
        {"on", "ON", true},     {"On", "ON", true},    {"ON", "ON", true},
        {"o", "ON", false},     {"onx", "ON", false},  {"on ", "ON", false},
        {"", "", true},         {"", "ON", false},     {"x", "", false},
        {"user_0", "USER_0", true},
        {"\xE9t\xE9", "\xC9T\xC9", false},  // no folding beyond ASCII
    };
    for (const Case& c : cases) EXPECT_EQ(equals_upper_word(c.text, c.word), c.equal) << c.text << " / " << c.word;
}
