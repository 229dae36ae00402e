// The one way the engine calls a foreign routine: a small assembly thunk that
// lays out the argument words exactly where a native x86 caller pushes them
// and calls the routine. Shared by both hosts (32-bit x86 only).
//
// The thunk keeps the caller's stack pointer in its frame pointer and takes
// it back from there after the call, so a routine that removes more or fewer
// bytes than were placed (a declaration that does not match the routine, or
// the wrong convention) cannot unbalance the engine's stack. For the same
// reason the two conventions need no separate paths: after a callee-cleans
// routine there is nothing left to remove, after a caller-cleans one the
// thunk removes it.
//
// The x87 register stack is empty at every call by the ABI of both hosts, so
// anything on it afterwards was left by the routine: the top is its floating
// result, and whatever is there is popped, so that a floating result the
// program ignores cannot fill the register stack and corrupt the engine's
// own arithmetic. An empty top is never popped (that would be a stack fault).
#include "platform/platform.h"

#if !defined(__i386__)
#error "foreign calls are implemented for 32-bit x86 only"
#endif

namespace {

// Filled by the thunk; offsets are fixed in the assembly below.
struct ThunkResult {
    uint32_t eax;       // 0
    uint32_t edx;       // 4
    double st0;         // 8
    uint32_t has_st0;   // 16
    uint32_t removed;   // 20: bytes the routine removed from the stack
};
static_assert(offsetof(ThunkResult, edx) == 4 && offsetof(ThunkResult, st0) == 8 &&
              offsetof(ThunkResult, has_st0) == 16 && offsetof(ThunkResult, removed) == 20);

// Places [count] words from [words] at the stack top, word 0 lowest (where the
// last of a native caller's pushes ends up), 16-byte aligned as the Linux ABI
// requires and Windows tolerates, calls [routine] and writes what it left into
// [out]. Ordinary caller-cleans function itself.
extern "C" void engine_x86_invoke(void* routine, const uint32_t* words, uint32_t count,
                                  ThunkResult* out) asm("engine_x86_invoke");

}  // namespace

#if defined(__ELF__)
#define THUNK_SYMBOL_PROLOGUE ".hidden engine_x86_invoke\n.type engine_x86_invoke, @function\n"
#define THUNK_SYMBOL_EPILOGUE ".size engine_x86_invoke, .-engine_x86_invoke\n"
#else
#define THUNK_SYMBOL_PROLOGUE ""
#define THUNK_SYMBOL_EPILOGUE ""
#endif

// X87 status after FXAM: C3 C2 C0 = 1 0 1 (mask 0x4500, value 0x4100) means
// the register is empty.
__asm__(
    ".text\n"
    ".globl engine_x86_invoke\n" THUNK_SYMBOL_PROLOGUE
    ".p2align 4\n"
    "engine_x86_invoke:\n"
    "    pushl %ebp\n"
    "    movl  %esp, %ebp\n"
    "    pushl %ebx\n"
    "    pushl %esi\n"
    "    pushl %edi\n"
    "    movl  16(%ebp), %ecx\n"         // count
    "    movl  12(%ebp), %esi\n"         // words
    "    leal  0(,%ecx,4), %eax\n"
    "    subl  %eax, %esp\n"
    "    andl  $-16, %esp\n"
    "    movl  %esp, %edi\n"
    "    cld\n"
    "    rep movsl\n"
    "    movl  8(%ebp), %eax\n"
    "    movl  %esp, %ebx\n"             // callee-saved in both conventions
    "    call  *%eax\n"
    "    movl  %esp, %esi\n"
    "    subl  %ebx, %esi\n"
    "    leal  -12(%ebp), %esp\n"        // back to the saved registers, whatever was removed
    "    movl  20(%ebp), %ecx\n"         // out
    "    movl  %eax, 0(%ecx)\n"
    "    movl  %edx, 4(%ecx)\n"
    "    movl  %esi, 20(%ecx)\n"
    "    movl  $0, 16(%ecx)\n"
    "    movl  $8, %edi\n"               // at most the eight x87 registers
    "    fxam\n"
    "    fnstsw %ax\n"
    "    andw  $0x4500, %ax\n"
    "    cmpw  $0x4100, %ax\n"
    "    je    2f\n"
    "    fstpl 8(%ecx)\n"
    "    movl  $1, 16(%ecx)\n"
    "1:  decl  %edi\n"
    "    jz    2f\n"
    "    fxam\n"
    "    fnstsw %ax\n"
    "    andw  $0x4500, %ax\n"
    "    cmpw  $0x4100, %ax\n"
    "    je    2f\n"
    "    fstp  %st(0)\n"
    "    jmp   1b\n"
    "2:  popl  %edi\n"
    "    popl  %esi\n"
    "    popl  %ebx\n"
    "    popl  %ebp\n"
    "    ret\n" THUNK_SYMBOL_EPILOGUE);

namespace platform {

void call_foreign(void* routine, const uint32_t* words, int count, bool caller_cleans,
                  ForeignResult* out) {
    // The stack pointer is restored from the frame either way, which is
    // exactly what a caller-cleans caller does after the call.
    (void)caller_cleans;
    *out = ForeignResult{};
    if (routine == nullptr || count < 0 || count > FOREIGN_MAX_WORDS ||
        (count > 0 && words == nullptr))
        return;
    ThunkResult result{};
    engine_x86_invoke(routine, words, static_cast<uint32_t>(count), &result);
    out->eax = result.eax;
    out->edx = result.edx;
    out->st0 = result.has_st0 ? result.st0 : 0.0;
    out->stack_removed = result.removed;
}

}  // namespace platform
