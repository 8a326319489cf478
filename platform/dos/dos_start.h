// dos_start.h - what the loader hands the 32-bit image at its entry.
//
// At the image's entry (_start) the loader (platform/dos/stub.asm) leaves:
//   CS          flat 32-bit code selector, base 0, limit 4 GB
//   DS ES FS GS SS  flat data selector, base 0, limit 4 GB
//   ESP         top of the image's stack (16-byte aligned), just below this
//               block
//   EBX         linear address of this block
//   interrupts  enabled
// Linear addresses below 1 MB are physical: the PSP is at psp_segment * 16,
// its command tail at psp_segment * 16 + 0x80.  Under a DPMI host that was
// already there, the PSP's word at 2Ch may by now hold a selector; use
// env_segment instead.
#pragma once

#include <cstdint>

struct DosStart {
    std::uint32_t size;           /* bytes of this block: 32 */
    std::uint16_t psp_segment;    /* real-mode segment of the PSP */
    std::uint16_t env_segment;    /* real-mode segment of the environment (0: none) */
    std::uint16_t flat_code_sel;  /* the CS above */
    std::uint16_t flat_data_sel;  /* the DS above */
    std::uint32_t image_base;     /* linear address the image was loaded at */
    std::uint32_t image_end;      /* end of code, data, bss and stack = this block */
    std::uint16_t own_host;       /* 1: the stub's own DPMI host; 0: one that was there */
    std::uint16_t reserved;
    std::uint32_t image_handle;   /* DPMI 0501h handle of the image's memory */
    std::uint32_t reserved2;
};

static_assert(sizeof(DosStart) == 32, "the loader writes 32 bytes");
