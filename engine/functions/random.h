// The engine's own random generator: one 32-bit linear congruential state,
// state * 214013 + 2531011 modulo 2^32, each value bits 16 to 30 of the new
// state (0 to 32767). The same sequence on every host; the C library's
// generator is never used.
#pragma once

#include <cstdint>

constexpr uint32_t RANDOM_MULTIPLIER = 214013u;
constexpr uint32_t RANDOM_INCREMENT = 2531011u;

// Advances [state] and returns the value drawn, 0 to 32767.
inline uint32_t random_next(uint32_t* state) {
    *state = *state * RANDOM_MULTIPLIER + RANDOM_INCREMENT;
    return (*state >> 16) & 0x7FFFu;
}

// Seeds [state] as initialisation does: the clock [seconds] since 1970 as an
// unsigned 32-bit number, shifted right by one bit, then one value drawn and
// dropped.
inline void random_seed(uint32_t* state, int64_t seconds) {
    *state = static_cast<uint32_t>(static_cast<uint64_t>(seconds)) >> 1;
    random_next(state);
}
