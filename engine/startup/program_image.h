// Start-up: finding the program image in the engine's own executable,
// unscrambling it into the program text, and driving the one run of the
// Interpreter.
#pragma once

#include <cstdint>

#include "startup/image_scramble.h"

// The resource that holds the program image.
constexpr const char* PROGRAM_IMAGE_NAME = "A6F2D1FB";

// Writes the image key into [key], one byte at a time.
void build_image_key(unsigned char key[IMAGE_KEY_SIZE]);

// Ends [file_name] right after its last [separator], so that the directory
// keeps its trailing separator. A name without one stays whole.
void cut_to_directory(char* file_name, char separator);

// A private, writable, unscrambled copy of the [size] bytes of [image]: the
// program text. It holds one byte more than the image, a terminator, so a
// text without a zero byte of its own ends at the image's end. Null when
// out of memory. The caller frees it with free().
char* unscramble_program(const unsigned char* image, uint32_t size);

// The whole start-up: finds the image, runs the program once and tears
// everything down. Returns the process exit code, always 0.
int run_engine();
