// dos_rt.h - what the pieces of the DOS runtime share.
//
// The runtime is a DPMI 0.9 client: it reaches DOS only through the host's
// function 0300h (simulate a real-mode interrupt) with its own transfer
// buffer in conventional memory, so it works under any host.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>

#include "platform/dos/dos_real_regs.h"
#include "platform/dos/dos_start.h"

/* The general registers for an int 31h call, in the order dos_int31 loads
 * and stores them. */
struct DosRegs {
    std::uint32_t eax, ebx, ecx, edx, esi, edi;
};

extern "C" {
/* dos_int31 (dos_entry.asm): int 31h with the registers in r, which come
 * back as the host left them; returns 1 when the host set the carry flag. */
int dos_int31(DosRegs* r);
/* dos_terminate (dos_entry.asm): int 21h AH=4Ch with AL = status. */
[[noreturn]] void dos_terminate(int status);
}

/* The block the start hands over, for the runtime's lifetime. */
extern const DosStart* dos_start_block;

/* ---- the transfer buffer (dos_io.cpp) ---- */
/* Conventional memory for DOS calls: its real-mode segment, its address and
 * its size in bytes (0 until dos_io_init has found one). */
extern std::uint16_t dos_xfer_segment;
extern std::uint8_t* dos_xfer;
extern std::uint32_t dos_xfer_size;
/* Takes the transfer buffer from the host; false when none could be had. */
bool dos_io_init();
/* Real-mode interrupt n through DPMI 0300h with the host's stack; false
 * when the host refused the call.  The real-mode carry flag comes back in
 * r->flags. */
bool dos_real_int(std::uint8_t n, DosRealRegs* r);
/* int 21h with the registers in r; false when the host refused it or DOS
 * set the carry flag (AX then holds the DOS error). */
bool dos_int21(DosRealRegs* r);
/* Releases the transfer buffer. */
void dos_io_finish();

/* ---- the system calls (dos_sys.cpp, and dos_files.cpp, dos_names.cpp,
 * dos_clock.cpp, dos_process.cpp) ---- */
/* Sets errno, both newlib's global one (which its wrappers read) and the
 * one a program reads, to `error`; returns -1. */
int dos_sys_fail(int error);
/* DOS's error code (AX after a failed int 21h) as an errno value. */
int dos_errno_of(std::uint32_t dos_error);
/* A path into the transfer buffer at `at`, with its 0; false (and errno)
 * when it is empty or does not fit. */
bool dos_put_path(const char* path, std::uint32_t at);
/* int 21h AX with BX, CX, DS:DX = the transfer buffer and ES:DI = DI bytes
 * into it; AX after it, or -1 with errno set from DOS's error. */
long dos_sys_call(std::uint16_t ax, std::uint16_t bx, std::uint16_t cx, std::uint16_t di = 0);
/* int 21h 42h on a handle: the new position, or -1. */
long long dos_seek_to(int fd, std::uint8_t how, std::int32_t offset);
/* Seconds from 1970-01-01 00:00 to the date and time of t (its year, month,
 * day, hour, minute and second fields), as UTC. */
long long dos_seconds_of(const std::tm& t);
/* The same of a DOS file's date and time words; 0 for a date DOS cannot
 * have written. */
long long dos_time_of_stamp(std::uint16_t date, std::uint16_t time);

/* ---- the platform (dos_pc.cpp) ---- */
/* Locks a range of memory (DPMI 0600h): the interrupt handlers touch the
 * image and the heap, which a host with virtual memory must not page out.
 * A host without paging does nothing. */
void dos_lock(std::uint32_t linear, std::uint32_t bytes);
/* Puts back every protected-mode vector the program changed. */
void dos_pc_restore();
/* The text mode (03h) again, unless the display is in a text mode. */
void dos_text_mode();

/* ---- later processors' instructions (dos_cpu.cpp, dos_trap.asm) ---- */
/* What the invalid-opcode handler saw at the fault: the general registers
 * in PUSHAD's order (its ESP slot unused), then EIP, EFLAGS, ESP, CS, SS.
 * dos_cpu_emulate changes them as the instruction would have. */
struct DosTrapFrame {
    std::uint32_t regs[8];
    std::uint32_t eip, eflags, esp;
    std::uint32_t cs, ss;
};
struct __attribute__((packed)) DosFarPtr {
    std::uint32_t offset;
    std::uint16_t selector, pad;
};
extern "C" {
/* The handler (dos_trap.asm) and the one it chains to (selector 0 while
 * the runtime's is not installed). */
void dos_trap_ud();
extern DosFarPtr dos_trap_previous;
/* Carries out the instruction at frame->eip and steps over it: 1, or 0
 * when it is not one the runtime knows (the frame is then as it was). */
int dos_cpu_emulate(DosTrapFrame* frame);
}
/* Installs the invalid-opcode handler (DPMI 0203h); dos_cpu_remove gives
 * the vector back. */
void dos_cpu_install();
void dos_cpu_remove();

/* ---- the C++ library's needs (dos_cxx.cpp) ---- */
/* Sets up the exception globals before the constructors run.  The start
 * calls it, so that this file's one-thread versions of what libsupc++
 * otherwise keeps in thread-local storage are the ones linked. */
void dos_cxx_start();

/* ---- the process (dos_crt.cpp) ---- */
/* Puts back what the platform changed and ends the program with the status
 * (exit runs the exit handlers first, then comes here). */
[[noreturn]] void dos_exit(int status);
/* A fatal runtime error: the text mode back, "NAME: message" on standard
 * error, then status 255. */
[[noreturn]] void dos_fatal(const char* message);
/* The same with a printf format. */
[[noreturn]] void dos_fatalf(const char* format, ...) __attribute__((format(printf, 1, 2)));
