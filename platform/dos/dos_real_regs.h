// dos_real_regs.h - the DPMI real-mode call structure.
//
// The registers DPMI functions 0300h-0302h run real-mode code with (at
// ES:EDI), and where the host leaves those the code returns with.  The
// runtime (dos_io.cpp, dos_pc.cpp) and the DOS smoke programs both use this
// one definition; it has no dependencies, as the smoke programs link no
// runtime.  The stub and its host (stub.asm, the RMS_ offsets) read and
// write the same 50 bytes.
#pragma once

#include <cstddef>
#include <cstdint>

struct __attribute__((packed)) DosRealRegs {
    std::uint32_t edi, esi, ebp, reserved, ebx, edx, ecx, eax;
    std::uint16_t flags, es, ds, fs, gs, ip, cs, sp, ss;
};
static_assert(sizeof(DosRealRegs) == 50);
static_assert(offsetof(DosRealRegs, flags) == 0x20 && offsetof(DosRealRegs, ss) == 0x30,
              "the offsets of the DPMI real-mode call structure");
