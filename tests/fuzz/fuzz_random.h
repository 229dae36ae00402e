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

// The lines (each ending in a newline) that free [name] and declare it
// again with the type the pass picks, pass % 4: INT, DOUBLE, FLOAT or
// STRING, each with a first value; a line that reads it meets a record of
// another type in every pass.
inline std::string retyped_by_pass(const std::string& name) {
    static const char* const TYPES[] = {"INT", "DOUBLE", "FLOAT", "STRING"};
    static const char* const VALUES[] = {"k", "k / 3", "0.25 - k", "\"x\""};
    std::string s = "FREE " + name + "\nSELECT pass % 4\n";
    for (int t = 0; t < 4; ++t) {
        s += t < 3 ? "CASE " + std::to_string(t) + "\n" : std::string("CASE ELSE\n");
        s += "  DIM " + name + " : " + TYPES[t] + "\n";
        s += "  " + name + " = " + VALUES[t] + "\n";
    }
    return s + "END SELECT\n";
}

// The statement token of [code].
inline std::string token(int code) {
    std::string s;
    s += static_cast<char>(0xFF);
    s += static_cast<char>(0xE0 + ((code >> 4) & 0x1F));
    s += static_cast<char>(0xE0 + (code & 15));
    return s;
}

}  // namespace fuzz
