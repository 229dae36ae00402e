// The C library functions the Windows engine replaces, entered as the C
// runtime and the C++ library may enter them: on a stack that is not 16-byte
// aligned. The engine's own code counts on that alignment (CMakeLists.txt);
// these functions realign for themselves (ENGINE_ENTERED_FROM_OUTSIDE).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#if defined(_WIN32) && defined(__i386__)

namespace {

using Word = uintptr_t;
using Function = Word (*)(Word, Word, Word);

// A call of [f] with three argument words, the stack [shift] bytes below a
// 16-byte boundary at the call. A function of fewer parameters ignores the
// rest: the caller removes the arguments of a C call.
struct OffAlignmentCall {
    Function f;
    Word a, b, c;
    Word shift;
    Word result;
};

__attribute__((noinline)) Word call_off_alignment(Function f, Word a, Word b, Word c, Word shift) {
    OffAlignmentCall call{f, a, b, c, shift, 0};
    asm volatile(
        "movl %%esp, %%edi\n\t"
        "andl $-16, %%esp\n\t"
        "subl 16(%[call]), %%esp\n\t"
        "subl $16, %%esp\n\t"
        "movl 4(%[call]), %%eax\n\t"
        "movl %%eax, 0(%%esp)\n\t"
        "movl 8(%[call]), %%eax\n\t"
        "movl %%eax, 4(%%esp)\n\t"
        "movl 12(%[call]), %%eax\n\t"
        "movl %%eax, 8(%%esp)\n\t"
        "call *0(%[call])\n\t"
        "movl %%edi, %%esp\n\t"
        "movl %%eax, 20(%[call])"
        :
        : [call] "S"(&call)
        : "eax", "ecx", "edx", "edi", "memory", "cc");
    return call.result;
}

template <typename F>
Function as_function(F* f) {
    return reinterpret_cast<Function>(reinterpret_cast<void*>(f));
}

template <typename T>
Word word(T* p) {
    return reinterpret_cast<Word>(p);
}

}  // namespace

TEST(PlatformEntryAlignment, RuntimeFunctionsWorkOnAnUnalignedStack) {
    for (Word shift : {Word{4}, Word{8}, Word{12}, Word{0}}) {
        SCOPED_TRACE(shift);
        auto call = [&](auto* f, Word a = 0, Word b = 0, Word c = 0) {
            return call_off_alignment(as_function(f), a, b, c, shift);
        };
        // A small block and a large one: the engine's own heap and the runtime's.
        for (Word size : {Word{40}, Word{100000}}) {
            char* p = reinterpret_cast<char*>(call(&std::malloc, size));
            ASSERT_NE(p, nullptr);
            call(&std::memset, word(p), 'x', size - 1);
            p[size - 1] = 0;
            p[size / 2] = 'y';
            EXPECT_EQ(call(&::strlen, word(p)), size - 1);
            EXPECT_EQ(call(&::strchr, word(p), 'y'), word(p + size / 2));
            EXPECT_EQ(call(&::memchr, word(p), 'y', size), word(p + size / 2));
            char* copy = reinterpret_cast<char*>(call(&std::calloc, size, 1));
            ASSERT_NE(copy, nullptr);
            EXPECT_EQ(copy[0], 0);
            call(&std::memcpy, word(copy), word(p), size);
            call(&std::memmove, word(copy + 1), word(copy), size - 1);
            EXPECT_EQ(std::memcmp(copy + 1, p, size - 1), 0);
            char* grown = reinterpret_cast<char*>(call(&std::realloc, word(p), size * 2));
            ASSERT_NE(grown, nullptr);
            EXPECT_EQ(grown[size / 2], 'y');
            call(&std::free, word(grown));
            call(&std::free, word(copy));
        }
    }
}

#else

TEST(PlatformEntryAlignment, RuntimeFunctionsWorkOnAnUnalignedStack) {
    GTEST_SKIP() << "only the Windows engine replaces the C library's functions";
}

#endif
