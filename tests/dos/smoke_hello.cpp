// smoke_hello.cpp - the loader's work, seen from the image: output through
// DPMI 0300h, relocated pointers, zeroed bss, libgcc's 64-bit division, the
// DosStart block, the command tail, DOS and extended memory blocks.  Ends
// with status 42 when everything holds, 1 when something does not.
#include "smoke.h"

namespace {

// Absolute addresses in data: each is one relocation.
const char* const smoke_words[] = {"relocated", "pointers", "work"};
std::uint32_t smoke_zeros[8192];

}  // namespace

extern "C" int smoke_main(const DosStart* start)
{
    if (!smoke_init())
        return 2;
    int status = 42;
    smoke_puts("hello from protected mode\r\n");

    for (const char* w : smoke_words) {
        smoke_puts(w);
        smoke_puts(" ");
    }
    smoke_puts("\r\n");

    bool zero = true;
    for (std::uint32_t z : smoke_zeros)
        zero = zero && z == 0;
    smoke_puts(zero ? "bss is zero\r\n" : "bss is NOT zero\r\n");
    if (!zero)
        status = 1;

    volatile std::uint64_t a = 0x0123456789ABCDEFull, b = 12345;
    const bool div_ok = a / b == 0x0123456789ABCDEFull / 12345 && a % b == 0x0123456789ABCDEFull % 12345;
    smoke_puts(div_ok ? "64-bit division works\r\n" : "64-bit division FAILS\r\n");
    if (!div_ok)
        status = 1;

    const std::uint32_t esp = reinterpret_cast<std::uint32_t>(&status);
    const bool block_ok = start->size == sizeof(DosStart) && start->image_end == reinterpret_cast<std::uint32_t>(start) &&
                          esp > start->image_base && esp < start->image_end &&
                          reinterpret_cast<std::uint32_t>(&smoke_zeros) > start->image_base;
    smoke_puts(block_ok ? "start block fits\r\n" : "start block is WRONG\r\n");
    if (!block_ok)
        status = 1;
    smoke_puts(start->own_host ? "host: own\r\n" : "host: present\r\n");

    // The command tail: length byte, then the characters.
    const std::uint8_t* tail = smoke_linear<std::uint8_t>(start->psp_segment * 16u + 0x80);
    smoke_puts("tail:[");
    smoke_write(1, reinterpret_cast<const char*>(tail + 1), tail[0] < 127 ? tail[0] : 127);
    smoke_puts("]\r\n");

    // A megabyte of extended memory, written and read back.
    SmokeDpmi r{0x0501, 0x10, 0, 0, 0, 0};
    bool mem_ok = smoke_int31(r);
    if (mem_ok) {
        std::uint32_t* p = smoke_linear<std::uint32_t>(r.ebx << 16 | (r.ecx & 0xFFFF));
        for (std::uint32_t i = 0; i < 0x40000; i++)
            p[i] = i * 2654435761u;
        for (std::uint32_t i = 0; i < 0x40000; i++)
            mem_ok = mem_ok && p[i] == i * 2654435761u;
        SmokeDpmi f{0x0502, 0, 0, 0, r.esi, r.edi};
        mem_ok = smoke_int31(f) && mem_ok;
        SmokeDpmi again{0x0502, 0, 0, 0, r.esi, r.edi};
        mem_ok = !smoke_int31(again) && mem_ok;  // a freed handle is refused
    }
    smoke_puts(mem_ok ? "extended memory works\r\n" : "extended memory FAILS\r\n");
    if (!mem_ok)
        status = 1;

    smoke_done();
    return status;
}
