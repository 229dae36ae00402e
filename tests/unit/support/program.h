// Helpers for the interpreter core's tests: statement tokens and constant
// references as the tokeniser writes them.
#pragma once

#include <string>

// The statement token of [code] followed by [text].
inline std::string token(int code, const std::string& text = "") {
    std::string s;
    s += static_cast<char>(0xFF);
    s += static_cast<char>(0xE0 + (code >> 4));
    s += static_cast<char>(0xE0 + (code & 15));
    return s + text;
}

// A constant reference to entry [index].
inline std::string constant_ref(int index) {
    std::string s;
    s += static_cast<char>(0xFE);
    s += static_cast<char>(0xE0 + index / 16);
    s += static_cast<char>(0xE0 + index % 16);
    return s;
}
