// The harness's source of choices and the statement tokens it writes, shared
// by its generators.
#pragma once

#include <cstdint>
#include <string>

namespace fuzz {

// splitmix64, seeded so that nearby seeds draw unrelated sequences.
struct Random {
    uint64_t state;
    explicit Random(uint64_t seed) : state(seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull) {}
    uint64_t next() {  // splitmix64
        uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    uint32_t below(uint32_t n) { return n ? static_cast<uint32_t>(next() % n) : 0; }
    bool chance(uint32_t percent) { return below(100) < percent; }
};

// The statement token of [code].
inline std::string token(int code) {
    std::string s;
    s += static_cast<char>(0xFF);
    s += static_cast<char>(0xE0 + ((code >> 4) & 0x1F));
    s += static_cast<char>(0xE0 + (code & 15));
    return s;
}

}  // namespace fuzz
