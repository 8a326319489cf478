// pc.h - the PC platform services the toolkit runs on.
//
// Everything outside platform/ reaches ports, interrupt vectors, the video
// BIOS, conventional memory and the DPMI host only through these operations.
// On a real protected-mode DOS machine they map onto the hardware and the
// DPMI 0.9 host; on an ordinary host they are provided by the emulated PC in
// platform/emu/.
#pragma once

#include <cstdint>

/* Register images handed to the BIOS interrupt calls. */
struct PcRegs {
    std::uint16_t ax, bx, cx, dx, si, di; /* the 16-bit general registers */
};

/* Segment register images for pc_real_int. */
struct PcSegRegs {
    std::uint16_t es, cs, ss, ds, fs, gs; /* real-mode segments */
};

/* A protected-mode far pointer: selector and 32-bit offset.  Interrupt
 * handlers are C++ functions; pc_handler_ptr gives the far pointer under
 * which one can be installed. */
struct PcFarPtr {
    std::uint16_t selector; /* the code segment's selector */
    std::uint32_t offset;   /* the entry point within it */
};

/* Two far pointers name the same entry point. */
inline bool operator==(const PcFarPtr& a, const PcFarPtr& b)
{
    return a.selector == b.selector && a.offset == b.offset;
}

/* An interrupt handler: keeps every register (trivially, as a C++ function),
 * calls pc_disable_interrupts first and ends with pc_outp(0x20, 0x20) and
 * pc_enable_interrupts. */
using PcHandler = void (*)();

/* Result of pc_dos_alloc. */
struct PcDosBlock {
    std::uint16_t segment;   /* real-mode segment; the block is at segment*16 */
    std::uint16_t selector;  /* protected-mode selector, handed to pc_dos_free */
    bool ok;                 /* false: no block of that size was left */
};

/* ---- ports ---- */
/* The interval timer's (8253/8254 PIT's) input clock in hertz: 14.31818 MHz
 * divided by 12, 1193181.67 Hz, which the timers' arithmetic takes as
 * 1193180 (their PIT counts are 11931800 tenths of a hertz divided by the
 * fastest rate).  Channel 0 raises IRQ 0 once every `count` cycles of it. */
constexpr std::uint32_t PC_PIT_CLOCK_HZ = 1193180;
/* Writes a byte to an I/O port. */
void pc_outp(std::uint16_t port, std::uint8_t value);
/* Reads a byte from an I/O port. */
std::uint8_t pc_inp(std::uint16_t port);
/* The string forms (REP OUTSB, REP INSB): n bytes to or from one port, in
 * order; the same as n single accesses, for a device that takes bytes as
 * fast as the bus gives them, such as the DAC's data port. */
void pc_outp_block(std::uint16_t port, const std::uint8_t* src, std::uint32_t n);
/* The reading form of pc_outp_block. */
void pc_inp_block(std::uint16_t port, std::uint8_t* dst, std::uint32_t n);

/* ---- BIOS interrupts ---- */
/* Software interrupt n with the given registers; the registers come back
 * changed by the service. */
void pc_int(std::uint8_t n, PcRegs* regs);
/* Real-mode interrupt through the DPMI host (function 0300h): in's general
 * registers and seg's ES and DS go to the real-mode service; out receives the
 * general registers afterwards (out may be in). */
void pc_real_int(std::uint8_t n, const PcRegs* in, PcRegs* out, const PcSegRegs* seg);
/* The caller's current segment registers, as a base for pc_real_int. */
PcSegRegs pc_segment_regs();

/* ---- memory ---- */
/* Conventional memory: a block of `paragraphs` 16-byte paragraphs below 1 MB
 * (DPMI 0100h), released with pc_dos_free (DPMI 0101h). */
PcDosBlock pc_dos_alloc(std::uint16_t paragraphs);
/* Releases a block from pc_dos_alloc, named by its selector. */
void pc_dos_free(std::uint16_t selector);
/* The address of a physical byte of the first megabyte.  Inside the display
 * window (0xA0000-0xAFFFF) the pointer reaches the video memory the window
 * shows now; it is good until the window is moved. */
std::uint8_t* pc_phys_ptr(std::uint32_t physical);

/* ---- interrupt vectors ---- */
/* The protected-mode handler of interrupt vector n. */
PcFarPtr pc_get_vector(std::uint8_t n);
/* Installs handler on interrupt vector n. */
void pc_set_vector(std::uint8_t n, PcFarPtr handler);
/* The far pointer under which a handler function is installed. */
PcFarPtr pc_handler_ptr(PcHandler fn);
/* Runs a saved handler as on an interrupt, then returns. */
void pc_chain(PcFarPtr handler);
/* Masks interrupts (CLI): no handler runs until pc_enable_interrupts. */
void pc_disable_interrupts();
/* Unmasks interrupts (STI); one raised while they were masked comes in
 * then. */
void pc_enable_interrupts();

/* ---- the process ---- */
/* Gives the rest of this time slice away (DPMI 1680h on DOS): called by busy
 * waits so that they do not burn the processor. */
void pc_release_time_slice();
/* Ends the program with the given exit status, after the platform has put
 * its own devices and threads away. */
[[noreturn]] void pc_exit(int status);
