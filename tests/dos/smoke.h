// smoke.h - what the DOS smoke programs share: DPMI calls, output through DOS.
//
// The smoke programs try the loader and DPMI host in DOSBox before any
// runtime is linked: each is smoke_start.asm plus one smoke_*.cpp, built
// for the DOS target with no stack checks (no runtime keeps a limit).
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/dos/dos_real_regs.h"
#include "platform/dos/dos_start.h"

extern "C" int smoke_main(const DosStart* start);

/* Registers of an int 31h call, in and out. */
struct SmokeDpmi {
    std::uint32_t eax, ebx, ecx, edx, esi, edi;
};

/* smoke_int31:
 *  int 31h with r's registers; r receives them back.  True when CF is clear.
 */
inline bool smoke_int31(SmokeDpmi& r)
{
    bool cf;
    asm volatile("int $0x31"
                 : "=@ccc"(cf), "+a"(r.eax), "+b"(r.ebx), "+c"(r.ecx), "+d"(r.edx), "+S"(r.esi),
                   "+D"(r.edi)
                 :
                 : "memory");
    return !cf;
}

/* smoke_linear:
 *  A pointer to a linear address; hidden from the optimiser, which would
 *  otherwise treat small constant addresses as out-of-bounds.
 */
template <typename T>
inline T* smoke_linear(std::uint32_t address)
{
    asm("" : "+r"(address));
    return reinterpret_cast<T*>(address);
}

/* A conventional-memory block for DOS calls. */
struct SmokeConv {
    std::uint16_t segment, selector;
};
inline SmokeConv smoke_conv;
constexpr std::uint32_t SMOKE_CONV_BYTES = 1024;

inline bool smoke_real_call(std::uint16_t function, std::uint8_t vector, DosRealRegs& rm)
{
    SmokeDpmi r{function, vector, 0, 0, 0, reinterpret_cast<std::uint32_t>(&rm)};
    return smoke_int31(r);
}

/* smoke_dos:
 *  int 21h in real mode with DS = ES = the conventional block.  Returns
 *  DOS's carry flag as false.
 */
inline bool smoke_dos(DosRealRegs& rm)
{
    rm.ds = rm.es = smoke_conv.segment;
    rm.flags = 0;
    rm.sp = rm.ss = 0;
    return smoke_real_call(0x0300, 0x21, rm) && (rm.flags & 1) == 0;
}

inline bool smoke_init()
{
    SmokeDpmi r{0x0100, SMOKE_CONV_BYTES / 16, 0, 0, 0, 0};
    if (!smoke_int31(r))
        return false;
    smoke_conv.segment = static_cast<std::uint16_t>(r.eax);
    smoke_conv.selector = static_cast<std::uint16_t>(r.edx);
    return true;
}

inline void smoke_done()
{
    SmokeDpmi r{0x0101, 0, 0, smoke_conv.selector, 0, 0};
    smoke_int31(r);
}

/* smoke_write:
 *  n bytes to DOS handle h, through the conventional block.
 */
inline void smoke_write(std::uint16_t h, const char* s, std::size_t n)
{
    char* buf = smoke_linear<char>(smoke_conv.segment * 16u);
    while (n > 0) {
        const std::size_t part = n < SMOKE_CONV_BYTES ? n : SMOKE_CONV_BYTES;
        for (std::size_t i = 0; i < part; i++)
            buf[i] = s[i];
        DosRealRegs rm{};
        rm.eax = 0x4000;
        rm.ebx = h;
        rm.ecx = part;
        rm.edx = 0;
        smoke_dos(rm);
        s += part;
        n -= part;
    }
}

inline void smoke_puts(const char* s)
{
    std::size_t n = 0;
    while (s[n])
        n++;
    smoke_write(1, s, n);
}

inline void smoke_put_uint(std::uint32_t v)
{
    char digits[12];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v);
    char out[12];
    for (int i = 0; i < n; i++)
        out[i] = digits[n - 1 - i];
    smoke_write(1, out, static_cast<std::size_t>(n));
}
