// Calls into the probe library through the engine's foreign-call mechanism,
// and the module loader's search, counting and failure paths.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "library_files.h"
#include "platform/platform.h"

namespace {

// Calls probe routines through platform::call_foreign and checks what comes back: the result
// registers, the bytes the routine took off the stack, and the probe's own record of the words it
// received. The ForeignCall tests each hold the library through a local Probe and pass arguments
// as an array of 32-bit words, with pointers narrowed by word_of. The ModuleLoader tests load and
// free directly. Loads are counted for the whole process, so every test must give back what it
// took, or CountsLoadsAndReleases fails at its first check.
uint32_t word_of(const void* p) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p)); }

// The probe library for the lifetime of the object.
struct Probe {
    // A failed load leaves module null, so each test asserts on it before calling anything.
    // Copying a Probe would free the same load twice.
    Probe() { module = platform::load_library("foreign_probe.dll"); }
    ~Probe() { platform::free_library(module); }
    void* routine(const char* name) const { return platform::find_export(module, name); }

    // Calls probe routine [name] with [count] words.
    platform::ForeignResult call(const char* name, const uint32_t* words, int count,
                                 bool caller_cleans) const {
        platform::ForeignResult out;
        // The fill makes a field that the call leaves unset show up as 0xA5 bytes instead of a
        // plausible zero.
        std::memset(&out, 0xA5, sizeof out);
        platform::call_foreign(routine(name), words, count, caller_cleans, &out);
        return out;
    }
    // These queries are foreign calls themselves, and the tests count on them leaving the record
    // of the previous routine's words untouched.
    uint32_t received_count() const { return call("probe_received_count", nullptr, 0, false).eax; }
    uint32_t received(uint32_t i) const { return call("probe_received", &i, 1, false).eax; }
    // RefusesWhatCannotBeCalled compares two of these results for equality, so asking must not add
    // to the count.
    uint32_t calls() const { return call("probe_calls", nullptr, 0, false).eax; }

    platform::ModuleHandle module = nullptr;
};

// The x87 tag word: 0xFFFF when all eight registers are empty.
uint16_t x87_tags() {
    // 28 bytes is the size of the x87 environment in 32-bit protected mode. fnstenv masks all
    // floating-point exceptions after storing, so fldenv loads the saved state straight back.
    unsigned char environment[28];
    __asm__ __volatile__("fnstenv %0\n\tfldenv %0" : "=m"(environment));
    // The tag word lies at offset 8, low byte first, with two bits for each register; binary 11
    // means empty.
    return static_cast<uint16_t>(environment[8] | environment[9] << 8);
}

uint16_t x87_status() {
    uint16_t status;
    __asm__ __volatile__("fnstsw %0" : "=m"(status));
    return status;
}

}  // namespace

TEST(ForeignCall, WordsArriveInOrderInBothConventions) {
    Probe probe;
    ASSERT_NE(probe.module, nullptr);
    // A caller-cleans routine: the count, then that many words.
    for (int n : {0, 1, 2, 7, 29}) {
        // The largest case needs the count plus 29 words, which fills the array exactly.
        uint32_t words[30];
        words[0] = static_cast<uint32_t>(n);
        uint32_t sum = 0;
        // Each word differs, so a swap or a gap shows in the received words. The sum wraps at 32
        // bits: for n = 2 it is 0x81010101 + 0x82020202, which leaves 0x03030303.
        for (int i = 1; i <= n; ++i) sum += words[i] = 0x01010101u * static_cast<uint32_t>(i) + 0x80000000u;
        platform::ForeignResult out = probe.call("probe_cdecl_words", words, n + 1, true);
        EXPECT_EQ(out.eax, sum) << n;
        EXPECT_EQ(out.stack_removed, 0u) << n;
        ASSERT_EQ(probe.received_count(), static_cast<uint32_t>(n));
        // The probe's record leaves out the count, so its index 0 is words[1].
        for (int i = 0; i < n; ++i) EXPECT_EQ(probe.received(i), words[i + 1]) << n << ":" << i;
    }
    // A callee-cleans routine with the full thirty words.
    uint32_t words[30];
    for (uint32_t i = 0; i < 30; ++i) words[i] = 0xC0DE0000u + i * 3;
    platform::ForeignResult out = probe.call("probe_stdcall30", words, 30, false);
    EXPECT_EQ(out.eax, words[0]);
    // Thirty words of four bytes each, removed by the routine itself.
    EXPECT_EQ(out.stack_removed, 120u);
    ASSERT_EQ(probe.received_count(), 30u);
    for (uint32_t i = 0; i < 30; ++i) EXPECT_EQ(probe.received(i), words[i]) << i;

    uint32_t three[3] = {100, 7, static_cast<uint32_t>(-2)};
    out = probe.call("probe_stdcall3", three, 3, false);
    // The expected value is a - 2b + 3c for the words 100, 7 and -2, which is 80. The unequal
    // weights make the result depend on the order of the words.
    EXPECT_EQ(static_cast<int32_t>(out.eax), 100 - 14 - 6);
    EXPECT_EQ(out.stack_removed, 12u);
}

// A declaration that does not match the routine: too few or too many words
// for a callee-cleans routine, or a caller-cleans routine called as if it
// removed its own. The engine's stack must come through each of them; a
// mismatch that reached the thunk's own frame would not return here at all.
TEST(ForeignCall, StackSurvivesRoutinesThatRemoveTheWrongAmount) {
    Probe probe;
    ASSERT_NE(probe.module, nullptr);
    // Volatile forces real stores and reloads, so damage to this frame is seen at the end instead
    // of being hidden by values kept in registers.
    volatile uint32_t canary[8];
    for (uint32_t i = 0; i < 8; ++i) canary[i] = 0x5EED0000u + i;
    uint32_t words[30];
    for (uint32_t i = 0; i < 30; ++i) words[i] = i + 1;
    struct Case {
        const char* routine;
        int count;
        bool caller_cleans;
        uint32_t removed;
    };
    // The last column is what the routine pops, not what was passed: probe_stdcall3 takes off 12
    // bytes even when given no words. In the last row words[0] is 1, so the routine reads just one
    // word after the count.
    const Case cases[] = {
        {"probe_stdcall3", 0, false, 12},  {"probe_stdcall3", 1, false, 12},
        {"probe_stdcall3", 5, false, 12},  {"probe_stdcall3", 3, true, 12},
        {"probe_stdcall30", 2, false, 120}, {"probe_cdecl_words", 4, false, 0},
    };
    // Repeating the mismatches lets even a small stack drift per call add up over 300 calls.
    for (int round = 0; round < 50; ++round) {
        for (const Case& c : cases) {
            platform::ForeignResult out = probe.call(c.routine, words, c.count, c.caller_cleans);
            ASSERT_EQ(out.stack_removed, c.removed) << c.routine << " with " << c.count;
        }
    }
    // The three words that were there are the ones received, whatever the count.
    platform::ForeignResult out = probe.call("probe_stdcall3", words, 5, false);
    // Words 1, 2 and 3 arrive although five were passed: 1 - 2*2 + 3*3 = 6.
    EXPECT_EQ(static_cast<int32_t>(out.eax), 1 - 4 + 9);
    for (uint32_t i = 0; i < 8; ++i) EXPECT_EQ(canary[i], 0x5EED0000u + i);
}

TEST(ForeignCall, RoutinesWriteThroughPointers) {
    Probe probe;
    ASSERT_NE(probe.module, nullptr);
    char target[32];
    std::memset(target, '#', sizeof target);
    const char* source = "written back";
    uint32_t text_words[2] = {word_of(target), word_of(source)};
    EXPECT_EQ(probe.call("probe_write_text", text_words, 2, false).eax, 12u);
    EXPECT_STREQ(target, "written back");
    // The text fills 0 to 11 and its terminator 12, so 13 is the first byte that must keep its
    // fill.
    EXPECT_EQ(target[13], '#');

    int32_t cell = 17;
    uint32_t int_words[2] = {word_of(&cell), static_cast<uint32_t>(-99)};
    // The routine returns the old value, 17, and stores the new one through the pointer.
    EXPECT_EQ(probe.call("probe_store_int", int_words, 2, false).eax, 17u);
    EXPECT_EQ(cell, -99);

    unsigned char record[16] = {};
    // Offset 5 is deliberately unaligned. In little-endian order 0x44 lands at 5 and 0x11 at 8,
    // while byte 4 stays zero.
    uint32_t poke[3] = {word_of(record), 5, 0x11223344u};
    probe.call("probe_poke_word", poke, 3, false);
    EXPECT_EQ(record[5], 0x44);
    EXPECT_EQ(record[8], 0x11);
    EXPECT_EQ(record[4], 0);
    uint32_t peek[2] = {word_of(record), 5};
    EXPECT_EQ(probe.call("probe_word_at", peek, 2, false).eax, 0x11223344u);
}

TEST(ForeignCall, ResultRegisters) {
    Probe probe;
    ASSERT_NE(probe.module, nullptr);
    uint32_t pair[2] = {0x9ABCDEF0u, 0x12345678u};
    platform::ForeignResult out = probe.call("probe_int64", pair, 2, false);
    EXPECT_EQ(out.eax, 0x9ABCDEF0u);
    EXPECT_EQ(out.edx, 0x12345678u);
    // An integer routine leaves nothing in st0, and the field must then read as zero, not as the
    // 0xA5 fill.
    EXPECT_EQ(out.st0, 0.0);

    // A double crosses as two words in memory order.
    double value = 2.75;
    uint32_t halves[2];
    // 2.75 becomes the words 0x00000000 and 0x40060000. It and its double are exact in binary, so
    // comparing with == is sound.
    std::memcpy(halves, &value, sizeof value);
    out = probe.call("probe_double_twice", halves, 2, false);
    EXPECT_EQ(out.st0, 5.5);
    EXPECT_EQ(out.stack_removed, 8u);
    out = probe.call("probe_double_scaled", halves, 2, false);
    EXPECT_EQ(static_cast<int32_t>(out.eax), 27);

    uint32_t which = 1;
    out = probe.call("probe_text", &which, 1, false);
    EXPECT_STREQ(reinterpret_cast<const char*>(static_cast<uintptr_t>(out.eax)), "text from the probe");
    which = 0;
    EXPECT_EQ(probe.call("probe_text", &which, 1, false).eax, 0u);
}

// A floating result is always taken off the x87 stack, and an integer
// routine's empty stack is never popped: either mistake would leave the
// engine's own floating-point arithmetic wrong after a few calls.
TEST(ForeignCall, X87StackIsLeftEmpty) {
    Probe probe;
    ASSERT_NE(probe.module, nullptr);
    double one = 1.0;
    uint32_t halves[2];
    std::memcpy(halves, &one, sizeof one);
    // The exception flags are sticky; clearing them ties the later status check to the calls made
    // here.
    __asm__ __volatile__("fnclex");
    // Twenty results are more than the eight registers can hold, so results left behind would
    // overflow the stack.
    for (int i = 0; i < 20; ++i) probe.call("probe_double_twice", halves, 2, false);
    EXPECT_EQ(x87_tags(), 0xFFFF);
    for (int i = 0; i < 20; ++i) probe.call("probe_calls", nullptr, 0, false);
    EXPECT_EQ(x87_tags(), 0xFFFF);
    // Bit 0 is invalid operation and bit 6 is stack fault; popping an empty register sets both.
    EXPECT_EQ(x87_status() & 0x41, 0) << "stack fault or invalid operation";
    // Volatile keeps the compiler from folding the arithmetic, so it runs after the calls: 3.375 +
    // 1.5.
    volatile double a = 1.5, b = 2.25;
    EXPECT_EQ(a * b + a, 4.875);
}

TEST(ForeignCall, RefusesWhatCannotBeCalled) {
    Probe probe;
    ASSERT_NE(probe.module, nullptr);
    uint32_t before = probe.calls();
    // The first word is a count of 30, which matches the 30 words after it, so the routine would
    // stay inside the array if it did run.
    uint32_t words[31] = {30};
    platform::ForeignResult out;
    // One more than the thirty words a call may carry, a negative count, and one far out of range.
    for (int count : {31, -1, 1000}) {
        std::memset(&out, 0xA5, sizeof out);
        platform::call_foreign(probe.routine("probe_cdecl_words"), words, count, true, &out);
        EXPECT_EQ(out.eax, 0u) << count;
        EXPECT_EQ(out.stack_removed, 0u) << count;
    }
    std::memset(&out, 0xA5, sizeof out);
    platform::call_foreign(nullptr, words, 1, true, &out);
    EXPECT_EQ(out.eax, 0u);
    EXPECT_EQ(out.edx, 0u);
    EXPECT_EQ(probe.calls(), before) << "a refused call reached the routine";
}

TEST(ModuleLoader, SearchesLikeTheWindowsLoader) {
    const std::string directory = test_files::binary_directory();
    const std::string names[] = {
        "foreign_probe.dll",  // beside the engine
        "foreign_probe.DLL",
        directory + test_files::library_file("foreign_probe"),  // a path is taken as it stands
#if !defined(_WIN32)
        "foreign_probe.so",
#endif
    };
    for (const std::string& name : names) {
        platform::ModuleHandle module = platform::load_library(name.c_str());
        ASSERT_NE(module, nullptr) << name;
        EXPECT_NE(platform::find_export(module, "probe_echo"), nullptr) << name;
        EXPECT_EQ(platform::find_export(module, "probe_missing"), nullptr) << name;
        // Released on every turn, so the next name has to be found by its own search and not
        // through a load still held.
        platform::free_library(module);
    }
    for (const char* missing : {"no_such_library.dll", "", "/no/such/dir/foreign_probe.dll",
                                "foreign_probe.dl"}) {
        EXPECT_EQ(platform::load_library(missing), nullptr) << missing;
        EXPECT_EQ(platform::loaded_module(missing), nullptr) << missing;
    }
    EXPECT_EQ(platform::load_library(nullptr), nullptr);
    EXPECT_EQ(platform::find_export(nullptr, "probe_echo"), nullptr);
    // Freeing null must simply return.
    platform::free_library(nullptr);

    std::string long_name(5000, 'x');
    EXPECT_EQ(platform::load_library((long_name + ".dll").c_str()), nullptr);
}

TEST(ModuleLoader, CountsLoadsAndReleases) {
    const char* name = "foreign_probe.dll";
    // The counts below hold only if they start from zero.
    ASSERT_EQ(platform::loaded_module(name), nullptr) << "another test kept the probe loaded";
    platform::ModuleHandle first = platform::load_library(name);
    ASSERT_NE(first, nullptr);
    platform::ModuleHandle second = platform::load_library(name);
    EXPECT_EQ(second, first);
    // Asking does not change the count.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(platform::loaded_module(name), first);
    // Both loads gave the same handle, so it is freed twice; the module must survive the first
    // release.
    platform::free_library(first);
    EXPECT_EQ(platform::loaded_module(name), first);
    platform::free_library(first);
    EXPECT_EQ(platform::loaded_module(name), nullptr);
}

TEST(ModuleLoader, ReachesTheSystemLibrary) {
#if defined(_WIN32)
    const char* name = "kernel32.dll";
    const char* routine = "GetTickCount";
#else
    const char* name = "libc.so.6";
    const char* routine = "strlen";
#endif
    platform::ModuleHandle module = platform::load_library(name);
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(platform::loaded_module(name), module);
    void* address = platform::find_export(module, routine);
    ASSERT_NE(address, nullptr);
#if !defined(_WIN32)
    const char* text = "seven c";
    uint32_t word = word_of(text);
    platform::ForeignResult out;
    // strlen is an ordinary C function, so the caller cleans up its single word.
    platform::call_foreign(address, &word, 1, true, &out);
    EXPECT_EQ(out.eax, 7u);
#endif
    platform::free_library(module);
}
