// The scrambling of the embedded program image, shared by the engine (which
// unscrambles) and the packer (which scrambles). Each image byte i is the
// plain byte XORed with key byte (i mod 16) and then passed through the
// inverse of the byte transform; the engine applies the transform first and
// the XOR second.
//
// The key is listed as (index, value) pairs so that the engine can build it
// one constant byte at a time on its stack, and no 16-byte run of it stands
// in the executable.
#pragma once

#include <cstdint>

#define IMAGE_KEY_BYTES(X)                                                       \
    X(0, 0x3C) X(1, 0xA9) X(2, 0x5E) X(3, 0x17) X(4, 0xD2) X(5, 0x68) X(6, 0x0B) \
    X(7, 0xF4) X(8, 0x81) X(9, 0x2D) X(10, 0xC6) X(11, 0x73) X(12, 0x9A)         \
    X(13, 0x40) X(14, 0xEF) X(15, 0x25)

constexpr int IMAGE_KEY_SIZE = 16;

// The byte transform: rotate left by three, then flip the bits of 0xB5.
constexpr uint8_t image_transform(uint8_t b) {
    return static_cast<uint8_t>(((b << 3) | (b >> 5)) ^ 0xB5);
}

// Its inverse: flip the bits of 0xB5, then rotate right by three.
constexpr uint8_t image_transform_inverse(uint8_t b) {
    uint8_t x = static_cast<uint8_t>(b ^ 0xB5);
    return static_cast<uint8_t>((x >> 3) | (x << 5));
}

// Unscrambles [size] bytes in place with [key], position 0 using key byte 0.
inline void image_unscramble(unsigned char* bytes, uint32_t size, const unsigned char* key) {
    for (uint32_t i = 0; i < size; ++i)
        bytes[i] = static_cast<unsigned char>(image_transform(bytes[i]) ^ key[i % IMAGE_KEY_SIZE]);
}

// Scrambles [size] bytes in place with [key]: the exact inverse of
// image_unscramble.
inline void image_scramble(unsigned char* bytes, uint32_t size, const unsigned char* key) {
    for (uint32_t i = 0; i < size; ++i)
        bytes[i] = image_transform_inverse(static_cast<uint8_t>(bytes[i] ^ key[i % IMAGE_KEY_SIZE]));
}
