// The character classes of program text and its ASCII case folding: letters
// are A-Z and a-z, digits 0-9, blanks space and tab, white space the blanks
// and LF, VT, FF, CR. Bytes 0x80-0xFF belong to no class and fold to
// themselves, whatever the host's locale.
#pragma once

constexpr bool is_letter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
constexpr bool is_digit(unsigned char c) { return c >= '0' && c <= '9'; }
constexpr bool is_blank(unsigned char c) { return c == ' ' || c == '\t'; }
constexpr bool is_white(unsigned char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// [c] with a-z made A-Z.
constexpr char ascii_upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// True when all of [text] equals [word], which is given in upper case,
// without regard to the ASCII case of [text].
constexpr bool equals_upper_word(const char* text, const char* word) {
    for (; *word; ++text, ++word)
        if (ascii_upper(*text) != *word) return false;
    return *text == 0;
}
