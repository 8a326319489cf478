// dos_stack.cpp - the stack's limit, and the end of a program that passes it.
//
// Every function of a DOS program, of the runtime and of newlib is compiled
// with -fsplit-stack (toolchain.cmake): on entry it compares the stack
// pointer, less its frame, with the word at %gs:0x30, and calls __morestack
// when it is below.  The runtime points GS at a small block of its own
// whose word at 0x30 is the stack's bottom (the end of the bss, where the
// loader puts the stack: dos_start.h) plus DOS_STACK_RESERVE, room for the
// C and C++ libraries' own functions that check nothing (Debian's
// libstdc++, libgcc) and for the 256 bytes a small frame may go past the
// limit unchecked.  __morestack (dos_stack.asm) moves onto a stack of its
// own and calls dos_stack_overflow: the text mode back, "NAME: stack
// overflow" on standard error, status 255.
//
// Code that runs on another stack (the interrupt stubs of dos_handlers.asm,
// the invalid-opcode handler of dos_trap.asm, __morestack itself) loads
// dos_unchecked_gs, whose word at 0x30 is 0: nothing is below it.
#include <cstdint>

#include "platform/dos/dos_rt.h"

extern "C" {
/* image.ld: the end of the bss, the stack's bottom. */
extern char __bss_end[];
std::uint16_t dos_stack_gs = 0;
std::uint16_t dos_unchecked_gs = 0;
[[noreturn]] void dos_stack_overflow();
void* __morestack_allocate_stack_space(std::uint32_t size);
int dos_stack_start() __attribute__((no_split_stack));
}

namespace {

/* What the functions that check nothing may use below the limit. */
constexpr std::uint32_t DOS_STACK_RESERVE = 32 * 1024;
/* The word the checks read is at 0x30 of GS's segment. */
constexpr int DOS_STACK_LIMIT_WORD = 0x30 / 4;

std::uint16_t dos_stack_selector(std::uint32_t* block) __attribute__((no_split_stack));

alignas(16) std::uint32_t dos_stack_block[16];
alignas(16) std::uint32_t dos_unchecked_block[16];

/* dos_stack_selector:
 *  a data selector like DS (DPMI 000Ah) whose segment is the 64 bytes at
 *  `block`; 0 when the host refused.
 */
std::uint16_t dos_stack_selector(std::uint32_t* block)
{
    std::uint16_t ds;
    asm volatile("mov %%ds, %0" : "=r"(ds));
    DosRegs r{};
    r.eax = 0x000A;
    r.ebx = ds;
    if (dos_int31(&r) != 0)
        return 0;
    const std::uint16_t selector = static_cast<std::uint16_t>(r.eax);
    const auto base = reinterpret_cast<std::uint32_t>(block);
    r = DosRegs{};
    r.eax = 0x0007;
    r.ebx = selector;
    r.ecx = base >> 16;
    r.edx = base & 0xFFFF;
    if (dos_int31(&r) != 0)
        return 0;
    r = DosRegs{};
    r.eax = 0x0008;
    r.ebx = selector;
    r.ecx = 0;
    r.edx = 63;
    if (dos_int31(&r) != 0)
        return 0;
    return selector;
}

} // namespace

/* dos_stack_start:
 *  called by _start before any function that checks the stack: the two
 *  selectors, the limit, and GS.  1, or 0 when the host gave no selector
 *  (the program cannot run: every function would read a limit that is not
 *  one).
 */
int dos_stack_start()
{
    dos_stack_block[DOS_STACK_LIMIT_WORD] = reinterpret_cast<std::uint32_t>(__bss_end) + DOS_STACK_RESERVE;
    dos_unchecked_block[DOS_STACK_LIMIT_WORD] = 0;
    dos_stack_gs = dos_stack_selector(dos_stack_block);
    dos_unchecked_gs = dos_stack_selector(dos_unchecked_block);
    if (dos_stack_gs == 0 || dos_unchecked_gs == 0)
        return 0;
    asm volatile("mov %0, %%gs" : : "r"(dos_stack_gs));
    return 1;
}

void dos_stack_overflow()
{
    dos_fatal("stack overflow");
}

/* A split-stack function's alloca that would pass the limit asks for
 * memory elsewhere: there is none. */
void* __morestack_allocate_stack_space(std::uint32_t)
{
    dos_stack_overflow();
}
