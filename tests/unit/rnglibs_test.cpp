// The four generator libraries, loaded through the engine's module loader and
// called as a program would call them, against reference arithmetic that uses
// plain 64-bit division; and their files, which must import nothing.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "library_files.h"
#include "platform/platform.h"

#if defined(_WIN32)
#include <windows.h>
#endif

namespace {

// Loads each generator library, resolves its three exports and compares results and internal state
// with a model that computes the same recurrences in 64-bit arithmetic. The state belongs to the
// loaded library, so a test seeds it first, then steps library and model side by side; reading it
// goes through the seeding routine with a seed that changes nothing. Further tests cover seeding
// from the clock, argument removal from the stack, and the library files themselves, parsed as PE
// or ELF images. The function types must carry the stdcall convention, or calls through them would
// leave the stack pointer wrong.
typedef uint32_t(__attribute__((stdcall)) * InitFn)(uint32_t);
typedef int32_t(__attribute__((stdcall)) * RandFn)(int32_t);
typedef int32_t(__attribute__((stdcall)) * ArrayFn)(int32_t*, uint32_t, int32_t, uint32_t);

// The values index GENERATOR_NAMES, so both lists must keep the same order.
enum Generator { SCHRAGE16807, MULT65539, LCG214013, LEHMER64 };
const char* const GENERATOR_NAMES[] = {"schrage16807", "mult65539", "lcg214013", "lehmer64"};

constexpr uint32_t KEEP_STATE = 2147483647u;  // a seed that leaves the state as it is

// One library, loaded for the lifetime of the object. Programs name the
// Windows file; the loader finds the .so beside the binary on Linux.
struct Library {
    // A failed load or lookup leaves null pointers behind instead of reporting anything, so a test
    // has to check ready() before it calls through them.
    explicit Library(Generator g) : generator(g) {
        module = platform::load_library((std::string(GENERATOR_NAMES[g]) + ".dll").c_str());
        if (module == nullptr) return;
        init = reinterpret_cast<InitFn>(platform::find_export(module, "InitRand32"));
        rand = reinterpret_cast<RandFn>(platform::find_export(module, "Rand32"));
        array = reinterpret_cast<ArrayFn>(platform::find_export(module, "RandomIntArray"));
    }
    ~Library() { platform::free_library(module); }
    bool ready() const { return module && init && rand && array; }
    // Seeding with KEEP_STATE returns the current state without stepping, which makes it usable
    // between draws.
    uint32_t state() const { return init(KEEP_STATE); }

    Generator generator;
    platform::ModuleHandle module = nullptr;
    InitFn init = nullptr;
    RandFn rand = nullptr;
    ArrayFn array = nullptr;
};

// The generators by their definitions, with 64-bit division and remainders.
int32_t reference_draw(Generator g, uint32_t& s, int32_t range) {
    uint64_t r = static_cast<uint32_t>(range);
    switch (g) {
        case SCHRAGE16807: {
            // Splits the state so that the product stays small: 282475249 gives hi 2210 and lo
            // 96919, and 16807 * 96919 - 2836 * 2210 = 1622650073. A negative difference wraps
            // modulo 2^32 here; the modulus 2^31 - 1 is not added back, which is what separates
            // this generator from LEHMER64.
            int64_t hi = s / 127773u, lo = s % 127773u;
            s = static_cast<uint32_t>(static_cast<uint64_t>(16807 * lo - 2836 * hi) % 4294967296ull);
            return r ? static_cast<int32_t>(s % r) : 0;
        }
        case MULT65539:
            s = static_cast<uint32_t>(static_cast<uint64_t>(s) * 65539u % 2147483648ull);
            return r ? static_cast<int32_t>(s % r) : 0;
        case LCG214013: {
            // From state 1 this gives 2745024, whose bits 16 to 30 are 41; the draw uses only
            // those 15 bits, while the full 32 bits are kept as state.
            s = static_cast<uint32_t>((static_cast<uint64_t>(s) * 214013u + 2531011u) % 4294967296ull);
            uint64_t value = (s >> 16) & 0x7FFFu;
            return r ? static_cast<int32_t>(value % r) : 0;
        }
        case LEHMER64:
            // Must come before the step, because a refused range leaves the state alone.
            if (range <= 0) return -1;
            s = static_cast<uint32_t>(static_cast<uint64_t>(s) * 16807u % 2147483647ull);
            // Scales the state into the range instead of taking a remainder. State 282475249 with
            // range 10 gives 5649504980 / 2^32, so 1. Both factors are below 2^31, so the doubled
            // product stays below 2^63 and the result below the range.
            return static_cast<int32_t>(2ull * s * r / 4294967296ull);
    }
    return 0;
}

}  // namespace

TEST(RandomLibraries, ExportTheThreeRoutinesThroughTheLoader) {
    for (Generator g : {SCHRAGE16807, MULT65539, LCG214013, LEHMER64}) {
        Library lib(g);
        ASSERT_TRUE(lib.ready()) << GENERATOR_NAMES[g];
        // Names that are not exported must come back null; otherwise the non-null pointers ready()
        // looks for would prove nothing.
        EXPECT_EQ(platform::find_export(lib.module, "Rand64"), nullptr);
        EXPECT_EQ(platform::find_export(lib.module, "rand32_draw"), nullptr) << "internal step leaked";
    }
}

TEST(RandomLibraries, FirstStepsFromSeedOne) {
    struct Case {
        Generator g;
        int32_t range;
        // states and results run in parallel, one entry per step; the loop takes its length from
        // states, so results needs at least as many.
        std::vector<uint32_t> states;
        std::vector<int32_t> results;
    };
    const Case cases[] = {
        {SCHRAGE16807, 10, {16807, 282475249, 1622650073}, {7, 9, 3}},
        {LEHMER64, 10, {16807, 282475249, 1622650073}, {0, 1, 7}},
        {MULT65539, 10, {65539, 393225, 1769499}, {9, 5, 9}},
        {LCG214013, 32768, {2745024}, {41}},
        // A range of 2^31 or more divides as unsigned: the whole state, or
        // the whole 15-bit value.
        {SCHRAGE16807, -1, {16807, 282475249}, {16807, 282475249}},
        {MULT65539, INT32_MIN, {65539}, {65539}},
        {LCG214013, -1, {2745024}, {41}},
        {LEHMER64, 1, {16807, 282475249}, {0, 0}},
        {LEHMER64, INT32_MAX, {16807}, {16806}},  // scaled, not a remainder
    };
    for (const Case& c : cases) {
        Library lib(c.g);
        ASSERT_TRUE(lib.ready());
        ASSERT_EQ(lib.init(1), 1u);
        for (size_t i = 0; i < c.states.size(); ++i) {
            // Draw first, then read: the state expected is the one after the step.
            EXPECT_EQ(lib.rand(c.range), c.results[i]) << GENERATOR_NAMES[c.g] << " step " << i + 1;
            EXPECT_EQ(lib.state(), c.states[i]) << GENERATOR_NAMES[c.g] << " step " << i + 1;
        }
    }
}

TEST(RandomLibraries, SchrageLeavesTheMinimalStandardAtStep39) {
    Library schrage(SCHRAGE16807), lehmer(LEHMER64);
    ASSERT_TRUE(schrage.ready() && lehmer.ready());
    schrage.init(1);
    lehmer.init(1);
    // The 38 steps before the split must agree. The range does not influence the state, but it has
    // to be positive or LEHMER64 would not step.
    for (int step = 1; step < 39; ++step) {
        schrage.rand(10);
        lehmer.rand(10);
        ASSERT_EQ(schrage.state(), lehmer.state()) << "step " << step;
    }
    schrage.rand(10);
    lehmer.rand(10);
    EXPECT_EQ(schrage.state(), 4275720228u);
    EXPECT_EQ(lehmer.state(), 2128236579u);
    // At step 39 the Schrage difference turns negative for the first time, to -19247068. Wrapping
    // adds 2^32 where the true reduction adds 2^31 - 1, and the gap between the two is 2147483649.
    EXPECT_EQ(schrage.state() - lehmer.state(), 2147483649u);
}

// The division-free reductions inside the libraries against the definitions,
// over long runs from seeds at the edges of the valid range and with ranges
// of every kind, small, large, negative and 0.
TEST(RandomLibraries, MatchTheirDefinitionsOverLongRuns) {
    // 20443707 and 49959309: the first product's folded halves reach the
    // modulus, so the fold's final subtraction is needed at once.
    const uint32_t seeds[] = {1,          2,          16807,      127773,    20443707,
                              49959309,   1234567890, 2147483646, 2147483645};
    // Used in rotation. For LEHMER64 the four ranges below 1 must leave both library and model
    // where they are, so they also check that a refusal in mid-sequence does not shift later
    // draws.
    const int32_t ranges[] = {10, 1, 7, 32768, 1000000007, INT32_MAX, -1, -5, INT32_MIN, 0, 3};
    for (Generator g : {SCHRAGE16807, MULT65539, LCG214013, LEHMER64}) {
        Library lib(g);
        ASSERT_TRUE(lib.ready());
        for (uint32_t seed : seeds) {
            ASSERT_EQ(lib.init(seed), seed);
            // The model is seeded once and never reset from the library, so an error in any step
            // shows up at that step.
            uint32_t model = seed;
            for (int i = 0; i < 20000; ++i) {
                int32_t range = ranges[i % (sizeof ranges / sizeof ranges[0])];
                int32_t expected = reference_draw(g, model, range);
                int32_t got = lib.rand(range);
                // A plain comparison that stops at the first mismatch; after it the two sequences
                // have parted and further failures would say nothing new.
                if (got != expected || lib.state() != model) {
                    FAIL() << GENERATOR_NAMES[g] << " seed " << seed << " step " << i << " range "
                           << range << ": got " << got << " state " << lib.state() << ", expected "
                           << expected << " state " << model;
                }
            }
        }
    }
}

TEST(RandomLibraries, SeedRules) {
    for (Generator g : {SCHRAGE16807, MULT65539, LCG214013, LEHMER64}) {
        SCOPED_TRACE(GENERATOR_NAMES[g]);
        Library lib(g);
        ASSERT_TRUE(lib.ready());
        EXPECT_EQ(lib.init(5), 5u);
        // Seeds from 2147483647 up are ignored and the current state is returned; 2147483646 below
        // is the largest one accepted.
        EXPECT_EQ(lib.init(2147483647u), 5u);
        EXPECT_EQ(lib.init(4294967295u), 5u);
        EXPECT_EQ(lib.init(2147483648u), 5u);
        EXPECT_EQ(lib.init(2147483646u), 2147483646u);
        // Seeds that are ignored leave the sequence where it was.
        lib.init(5);
        uint32_t model = 5;
        int32_t first = lib.rand(1000);
        EXPECT_EQ(first, reference_draw(g, model, 1000));
        // Here model already holds the state after one draw, so the return value shows the present
        // state rather than the last seed given.
        EXPECT_EQ(lib.init(0xFFFFFFFFu), model);
        EXPECT_EQ(lib.rand(1000), reference_draw(g, model, 1000));
    }
}

TEST(RandomLibraries, SeedZeroAndLoadingSeedFromTheClock) {
    for (Generator g : {SCHRAGE16807, MULT65539, LCG214013, LEHMER64}) {
        SCOPED_TRACE(GENERATOR_NAMES[g]);
        // The load-time seed can only be observed on a fresh mapping. A reference held elsewhere
        // would keep the old state alive, and the Library objects below would not cause a new
        // load.
        ASSERT_EQ(platform::loaded_module((std::string(GENERATOR_NAMES[g]) + ".dll").c_str()), nullptr)
            << "another test kept the library loaded";
        std::set<uint32_t> seen;
        {
            // A freshly mapped library starts at 0 and is seeded by its load
            // notification, so its state is already a valid seed.
            Library lib(g);
            ASSERT_TRUE(lib.ready());
            uint32_t at_load = lib.state();
            EXPECT_GE(at_load, 1u);
            EXPECT_LE(at_load, 2147483646u);
            seen.insert(at_load);
            for (int i = 0; i < 3; ++i) {
                // Seed 0 asks for a seed from the clock, and the return value is the one chosen.
                uint32_t seeded = lib.init(0);
                EXPECT_GE(seeded, 1u);
                EXPECT_LE(seeded, 2147483646u);
                EXPECT_EQ(lib.state(), seeded);
                seen.insert(seeded);
            }
        }
        {
            // The scope above has ended, so the first object has released the library and this one
            // loads it anew.
            Library again(g);
            ASSERT_TRUE(again.ready());
            seen.insert(again.state());
        }
        // One state at the first load, three reseedings and one state at the second load: a set
        // drops duplicates, so five entries mean that no two were equal.
        EXPECT_EQ(seen.size(), 5u) << "time-based seeds repeated";
    }
}

TEST(RandomLibraries, Lehmer64RefusesRangesBelowOneWithoutStepping) {
    Library lib(LEHMER64);
    ASSERT_TRUE(lib.ready());
    lib.init(1234);
    for (int32_t range : {0, -5, -1, INT32_MIN}) {
        EXPECT_EQ(lib.rand(range), -1) << range;
        EXPECT_EQ(lib.state(), 1234u) << range;
    }
    int32_t filled[2] = {77, 77};
    // The arguments are buffer, count, range and seed. Seeding still takes place, and each refused
    // draw stores -1.
    EXPECT_EQ(lib.array(filled, 2, 0, 1234), -1);
    EXPECT_EQ(filled[0], -1);
    EXPECT_EQ(filled[1], -1);
    EXPECT_EQ(lib.state(), 1234u);
}

// A remainder by 0 is undefined; these three return 0 and still step.
TEST(RandomLibraries, RangeZeroGivesZeroAndSteps) {
    // LEHMER64 is left out because it answers range 0 with -1 and does not step.
    for (Generator g : {SCHRAGE16807, MULT65539, LCG214013}) {
        SCOPED_TRACE(GENERATOR_NAMES[g]);
        Library lib(g);
        ASSERT_TRUE(lib.ready());
        lib.init(1);
        uint32_t model = 1;
        reference_draw(g, model, 0);
        EXPECT_EQ(lib.rand(0), 0);
        EXPECT_EQ(lib.state(), model);
        // Makes sure the model itself moved; a state stuck at 1 would satisfy the comparison above
        // as well.
        EXPECT_NE(model, 1u);
    }
}

TEST(RandomLibraries, RandomIntArraySeedsAndFills) {
    for (Generator g : {SCHRAGE16807, MULT65539, LCG214013, LEHMER64}) {
        SCOPED_TRACE(GENERATOR_NAMES[g]);
        Library lib(g);
        ASSERT_TRUE(lib.ready());
        // -7 cannot be a draw, since range 100 yields 0 to 99, so a cell still holding it was not
        // written.
        int32_t cells[5] = {-7, -7, -7, -7, -7};

        // Count 0: nothing written, the seeding result returned.
        EXPECT_EQ(lib.array(cells, 0, 100, 99), 99);
        // A null buffer is acceptable with count 0. The continuing seed returns the 99 set by the
        // call before.
        EXPECT_EQ(lib.array(nullptr, 0, 100, 2147483647u), 99) << "continuing seed";
        for (int32_t c : cells) EXPECT_EQ(c, -7);

        // Count 3: three draws from the seed, the third returned, nothing beyond.
        uint32_t model = 42;
        int32_t expected[3];
        for (int32_t& e : expected) e = reference_draw(g, model, 100);
        EXPECT_EQ(lib.array(cells, 3, 100, 42), expected[2]);
        EXPECT_EQ(cells[0], expected[0]);
        EXPECT_EQ(cells[1], expected[1]);
        EXPECT_EQ(cells[2], expected[2]);
        EXPECT_EQ(cells[3], -7);
        // The array routine must leave the state exactly where three single draws would, neither
        // short of it nor one step further.
        EXPECT_EQ(lib.state(), model);

        // Seed 2147483647 goes on from where the sequence stands.
        int32_t next[2];
        int32_t expected_next[2];
        for (int32_t& e : expected_next) e = reference_draw(g, model, 100);
        EXPECT_EQ(lib.array(next, 2, 100, 2147483647u), expected_next[1]);
        EXPECT_EQ(next[0], expected_next[0]);
        EXPECT_EQ(next[1], expected_next[1]);

        // Seed 0 seeds from the clock before filling.
        EXPECT_GE(lib.array(cells, 1, 100, 0), 0);
        EXPECT_NE(lib.state(), model);
    }
}

// The routines remove their own arguments (the callee-cleans convention) on
// both hosts, so programs declare them identically everywhere.
TEST(RandomLibraries, RoutinesRemoveTheirOwnArguments) {
    for (Generator g : {SCHRAGE16807, MULT65539, LCG214013, LEHMER64}) {
        SCOPED_TRACE(GENERATOR_NAMES[g]);
        Library lib(g);
        ASSERT_TRUE(lib.ready());
        platform::ForeignResult out;
        uint32_t seed = 1;
        // Passes the arguments as raw 32-bit words and reports how many bytes the callee took off
        // the stack: 4 for one argument, 16 for the array routine's four. A routine that left the
        // cleanup to its caller would report 0.
        platform::call_foreign(reinterpret_cast<void*>(lib.init), &seed, 1, false, &out);
        EXPECT_EQ(out.eax, 1u);
        EXPECT_EQ(out.stack_removed, 4u);
        uint32_t range = 10;
        platform::call_foreign(reinterpret_cast<void*>(lib.rand), &range, 1, false, &out);
        EXPECT_EQ(out.stack_removed, 4u);
        int32_t cells[2] = {};
        // The words follow the declared order: buffer, count 2, range 10, seed 1. The pointer has
        // to fit in one 32-bit word.
        uint32_t words[4] = {static_cast<uint32_t>(reinterpret_cast<uintptr_t>(cells)), 2, 10, 1};
        platform::call_foreign(reinterpret_cast<void*>(lib.array), words, 4, false, &out);
        EXPECT_EQ(out.stack_removed, 16u);
        uint32_t model = 1;
        int32_t first = reference_draw(g, model, 10);
        int32_t second = reference_draw(g, model, 10);
        EXPECT_EQ(cells[0], first);
        // The array routine returns its last draw; for SCHRAGE16807 the cells are 7 and 9 and eax
        // holds 9.
        EXPECT_EQ(static_cast<int32_t>(out.eax), second);
    }
}

namespace {

// Bounds-checked little-endian reads from a file image; a read outside it
// marks the whole parse as failed.
struct Image {
    const std::vector<unsigned char>& bytes;
    // Stays set once a read has failed. Failed numeric reads return 0, so a parser can carry on
    // and test the flag once at the end.
    bool bad = false;
    uint32_t u32(size_t at) {
        if (at + 4 > bytes.size()) return bad = true, 0;
        // Only the top byte needs the cast: shifted by 24, a value of 128 or more would not fit a
        // signed int.
        return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
    }
    uint32_t u16(size_t at) {
        if (at + 2 > bytes.size()) return bad = true, 0;
        return bytes[at] | bytes[at + 1] << 8;
    }
    std::string text(size_t at) {
        std::string s;
        while (at < bytes.size() && bytes[at]) s += static_cast<char>(bytes[at++]);
        // Reaching the end of the image without a terminator counts as a failed read, though the
        // characters gathered so far are returned.
        if (at >= bytes.size()) bad = true;
        return s;
    }
};

#if defined(_WIN32)
struct PeFacts {
    uint32_t import_rva = 0, import_size = 0, iat_size = 0, delay_size = 0, entry = 0;
    std::map<std::string, uint32_t> ordinals;  // export name -> ordinal
    uint32_t function_count = 0;
    bool ok = false;
};

// Finds the headers, translates the export directory's addresses to file positions and collects
// names with ordinals. ok becomes true only at the end, so an early return reports failure.
PeFacts read_pe(const std::vector<unsigned char>& bytes) {
    PeFacts facts;
    Image im{bytes};
    if (im.u16(0) != 0x5A4D) return facts;
    uint32_t pe = im.u32(0x3C);
    // Only 32-bit x86 images go on, because the directory offsets used below belong to the 32-bit
    // optional header.
    if (im.u32(pe) != 0x00004550 || im.u16(pe + 4) != 0x14C) return facts;
    uint32_t sections = im.u16(pe + 6), optional_size = im.u16(pe + 20);
    uint32_t opt = pe + 24;
    if (im.u16(opt) != 0x10B) return facts;
    facts.entry = im.u32(opt + 16);
    uint32_t directories = im.u32(opt + 92);
    // Gives one field of a directory entry, 0 for its address and 4 for its size. Entries beyond
    // the stated count read as 0, the same as absent ones; the bytes there belong to something
    // else.
    auto directory = [&](uint32_t i, uint32_t field) {
        return i < directories ? im.u32(opt + 96 + 8 * i + field) : 0;
    };
    facts.import_rva = directory(1, 0);
    facts.import_size = directory(1, 4);
    facts.iat_size = directory(12, 4);
    facts.delay_size = directory(13, 4);
    uint32_t table = opt + optional_size;
    // The image is read as a file, not mapped, so an address has to be moved from its section's
    // memory position to its file position. With a section at 0x1000 stored at 0x400, address
    // 0x1010 becomes 0x410. Addresses outside the stored data of the sections fail the parse.
    auto offset_of = [&](uint32_t rva) -> size_t {
        for (uint32_t s = 0; s < sections; ++s) {
            uint32_t h = table + 40 * s;
            uint32_t va = im.u32(h + 12), raw_size = im.u32(h + 16), raw = im.u32(h + 20);
            if (rva >= va && rva < va + raw_size) return raw + (rva - va);
        }
        im.bad = true;
        return 0;
    };
    size_t exports = offset_of(directory(0, 0));
    uint32_t base = im.u32(exports + 16);
    facts.function_count = im.u32(exports + 20);
    uint32_t names = im.u32(exports + 24);
    size_t name_table = offset_of(im.u32(exports + 32));
    size_t ordinal_table = offset_of(im.u32(exports + 36));
    for (uint32_t i = 0; i < names && !im.bad; ++i) {
        std::string name = im.text(offset_of(im.u32(name_table + 4 * i)));
        // The two tables run in parallel: entry i of the ordinal table belongs to name i and holds
        // an index counted from 0, to which the base is added.
        facts.ordinals[name] = base + im.u16(ordinal_table + 2 * i);
    }
    facts.ok = !im.bad;
    return facts;
}
#else
struct ElfFacts {
    std::vector<std::string> needed;
    std::vector<std::string> undefined;
    std::set<std::string> exported;  // defined global functions of default visibility
    bool ok = false;
};

ElfFacts read_elf(const std::vector<unsigned char>& bytes) {
    ElfFacts facts;
    Image im{bytes};
    // The length is tested first so that the comparison stays inside the data; 52 bytes is the
    // size of a 32-bit ELF header. The two bytes after the signature demand 32-bit, little-endian
    // data.
    if (bytes.size() < 52 || std::memcmp(bytes.data(), "\177ELF\1\1", 6) != 0) return facts;
    if (im.u16(16) != 3 || im.u16(18) != 3) return facts;  // ET_DYN, EM_386
    uint32_t shoff = im.u32(32), shentsize = im.u16(46), shnum = im.u16(48);
    auto section = [&](uint32_t i, uint32_t field) { return im.u32(shoff + shentsize * i + field); };
    for (uint32_t i = 0; i < shnum && !im.bad; ++i) {
        uint32_t type = section(i, 4);
        uint32_t off = section(i, 16), size = section(i, 20), link = section(i, 24);
        // For the two section types handled below, link is the index of the string table their
        // name offsets refer to.
        uint32_t strings = section(link, 16);
        if (type == 6) {  // SHT_DYNAMIC
            for (uint32_t e = 0; e + 8 <= size; e += 8) {
                if (im.u32(off + e) == 1) facts.needed.push_back(im.text(strings + im.u32(off + e + 4)));
            }
        } else if (type == 11) {  // SHT_DYNSYM
            // Starts at the second entry: the first symbol is a reserved null entry with section
            // index 0 and would be counted as undefined.
            for (uint32_t e = 16; e + 16 <= size; e += 16) {
                std::string name = im.text(strings + im.u32(off + e));
                unsigned info = bytes[off + e + 12], other = bytes[off + e + 13];
                uint32_t shndx = im.u16(off + e + 14);
                // Section index 0 marks a symbol the file needs from elsewhere. Of the rest only
                // global functions with default visibility count as exports, so hidden helpers and
                // data symbols are left out.
                if (shndx == 0) facts.undefined.push_back(name);
                else if ((info >> 4) == 1 && (info & 0xF) == 2 && (other & 3) == 0) facts.exported.insert(name);
            }
        }
    }
    facts.ok = !im.bad;
    return facts;
}
#endif

}  // namespace

TEST(RandomLibraries, FilesImportNothingAndExportTheRoutines) {
    for (Generator g : {SCHRAGE16807, MULT65539, LCG214013, LEHMER64}) {
        std::string path = test_files::binary_directory() + test_files::library_file(GENERATOR_NAMES[g]);
        SCOPED_TRACE(path);
        std::vector<unsigned char> bytes = test_files::read_file(path);
        ASSERT_FALSE(bytes.empty());
#if defined(_WIN32)
        PeFacts pe = read_pe(bytes);
        // Has to come first: facts from a failed parse may still be zero and would pass the import
        // checks below.
        ASSERT_TRUE(pe.ok);
        EXPECT_EQ(pe.import_rva, 0u);
        EXPECT_EQ(pe.import_size, 0u);
        EXPECT_EQ(pe.iat_size, 0u);
        EXPECT_EQ(pe.delay_size, 0u);
        // The load notification that seeds the generator is delivered through the entry point, so
        // there must be one although nothing is imported.
        EXPECT_NE(pe.entry, 0u);
        // Counts the function table itself, so an export by ordinal alone would show here though
        // it has no entry in the name map.
        EXPECT_EQ(pe.function_count, 3u);
        std::map<std::string, uint32_t> expected = {{"InitRand32", 1}, {"Rand32", 2}, {"RandomIntArray", 3}};
        EXPECT_EQ(pe.ordinals, expected);
#else
        ElfFacts elf = read_elf(bytes);
        ASSERT_TRUE(elf.ok);
        // The message is evaluated only when the check fails, and then there is a first element to
        // print.
        EXPECT_TRUE(elf.needed.empty()) << elf.needed.size() << " needed libraries, first " << elf.needed[0];
        EXPECT_TRUE(elf.undefined.empty()) << elf.undefined.size() << " undefined symbols, first "
                                           << elf.undefined[0];
        std::set<std::string> expected = {"InitRand32", "Rand32", "RandomIntArray"};
        EXPECT_EQ(elf.exported, expected);
#endif
    }
}

#if defined(_WIN32)
// The load notification also comes for every thread that starts or ends, and
// each one seeds afresh from the counter: an explicit seed does not survive.
TEST(RandomLibraries, ThreadNotificationsSeedAgain) {
    for (Generator g : {SCHRAGE16807, MULT65539, LCG214013, LEHMER64}) {
        SCOPED_TRACE(GENERATOR_NAMES[g]);
        Library lib(g);
        ASSERT_TRUE(lib.ready());
        ASSERT_EQ(lib.init(5), 5u);
        ASSERT_EQ(lib.state(), 5u) << "the seed must hold while no thread starts";
        // The thread does no work; its start and its end are what bring the notifications.
        HANDLE thread = CreateThread(
            nullptr, 0, [](void*) -> DWORD __attribute__((stdcall)) { return 0; }, nullptr, 0, nullptr);
        ASSERT_NE(thread, nullptr);
        // The state is read only after the thread has ended, so that no notification from it can
        // still change the value between the checks below.
        WaitForSingleObject(thread, INFINITE);
        CloseHandle(thread);
        uint32_t after = lib.state();
        EXPECT_NE(after, 5u);
        EXPECT_GE(after, 1u);
        EXPECT_LE(after, 2147483646u);
    }
}
#endif
