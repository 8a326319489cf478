// dos_pc.cpp - the pc_ operations on a real PC, as a DPMI 0.9 client.
//
// Ports are reached with in and out, the BIOS through DPMI function 0300h,
// conventional memory through 0100h/0101h and protected-mode vectors
// through 0204h/0205h.  The image runs on flat selectors with base 0 and the
// host keeps the first megabyte at its physical addresses, so a physical
// address below 1 MB is its own pointer.
//
// A handler is installed through a stub (dos_handlers.asm) that keeps every
// register, loads the flat data selector and ends with iretd; pc_handler_ptr
// gives each handler function a stub slot of its own, the same one every
// time.  Every vector the program sets has its first value remembered, and
// pc_exit (and the end of main) puts it back.
#include "platform/pc.h"

#include <cstdlib>

#include "platform/dos/dos_counters.h"
#include "platform/dos/dos_rt.h"

extern "C" {
/* dos_handlers.asm: the number of slots, the entry of each slot's stub, and
 * the function each slot calls (null while the slot is free). */
extern const std::uint32_t dos_handler_slots;
extern const std::uint32_t dos_handler_stubs[];
extern PcHandler dos_handler_fns[];
}

std::uint32_t dos_pc_int_count = 0;

namespace {

struct DosSavedVector {
    bool saved;
    PcFarPtr original;
};
DosSavedVector dos_saved_vectors[256];

std::uint16_t dos_code_selector()
{
    std::uint16_t cs;
    asm volatile("mov %%cs, %0" : "=r"(cs));
    return cs;
}

void dos_regs_to_real(const PcRegs& in, DosRealRegs* r)
{
    r->eax = in.ax;
    r->ebx = in.bx;
    r->ecx = in.cx;
    r->edx = in.dx;
    r->esi = in.si;
    r->edi = in.di;
}

/* dos_real_vector_set:
 *  whether real-mode vector n points anywhere (DPMI 0200h).  A vector of
 *  0000:0000 is an interrupt nothing has taken, as 33h is on a PC without a
 *  mouse driver: calling it would run the vector table as code.
 */
bool dos_real_vector_set(std::uint8_t n)
{
    DosRegs r{};
    r.eax = 0x0200;
    r.ebx = n;
    if (dos_int31(&r) != 0)
        return false;
    return (r.ecx & 0xFFFF) != 0 || (r.edx & 0xFFFF) != 0;
}

void dos_regs_from_real(const DosRealRegs& r, PcRegs* out)
{
    out->ax = static_cast<std::uint16_t>(r.eax);
    out->bx = static_cast<std::uint16_t>(r.ebx);
    out->cx = static_cast<std::uint16_t>(r.ecx);
    out->dx = static_cast<std::uint16_t>(r.edx);
    out->si = static_cast<std::uint16_t>(r.esi);
    out->di = static_cast<std::uint16_t>(r.edi);
}

} // namespace

void pc_outp(std::uint16_t port, std::uint8_t value)
{
    asm volatile("outb %0, %1" : : "a"(value), "Nd"(port));
}

std::uint8_t pc_inp(std::uint16_t port)
{
    std::uint8_t value;
    asm volatile("inb %1, %0" : "=a"(value) : "Nd"(port));
    return value;
}

/* pc_outp_block, pc_inp_block:
 *  the string forms as a loop of single accesses, which is what REP OUTSB
 *  and REP INSB do, without relying on ES for the destination.
 */
void pc_outp_block(std::uint16_t port, const std::uint8_t* src, std::uint32_t n)
{
    for (std::uint32_t i = 0; i < n; i++)
        asm volatile("outb %0, %1" : : "a"(src[i]), "Nd"(port));
}

void pc_inp_block(std::uint16_t port, std::uint8_t* dst, std::uint32_t n)
{
    for (std::uint32_t i = 0; i < n; i++) {
        std::uint8_t value;
        asm volatile("inb %1, %0" : "=a"(value) : "Nd"(port));
        dst[i] = value;
    }
}

/* pc_int:
 *  a BIOS service that takes only general registers: run in real mode
 *  through 0300h, with ES and DS 0.  An interrupt whose vector is
 *  0000:0000 has no service, and the registers come back as they went.
 */
void pc_int(std::uint8_t n, PcRegs* regs)
{
    DosRealRegs r{};
    dos_regs_to_real(*regs, &r);
    dos_pc_int_count++;
    if (dos_real_vector_set(n) && dos_real_int(n, &r))
        dos_regs_from_real(r, regs);
}

void pc_real_int(std::uint8_t n, const PcRegs* in, PcRegs* out, const PcSegRegs* seg)
{
    DosRealRegs r{};
    dos_regs_to_real(*in, &r);
    r.es = seg->es;
    r.ds = seg->ds;
    r.fs = seg->fs;
    r.gs = seg->gs;
    if (dos_real_vector_set(n) && dos_real_int(n, &r))
        dos_regs_from_real(r, out);
    else if (out != in)
        *out = *in;
}

PcSegRegs pc_segment_regs()
{
    PcSegRegs s{};
    asm volatile("mov %%es, %0" : "=r"(s.es));
    asm volatile("mov %%cs, %0" : "=r"(s.cs));
    asm volatile("mov %%ss, %0" : "=r"(s.ss));
    asm volatile("mov %%ds, %0" : "=r"(s.ds));
    asm volatile("mov %%fs, %0" : "=r"(s.fs));
    asm volatile("mov %%gs, %0" : "=r"(s.gs));
    return s;
}

PcDosBlock pc_dos_alloc(std::uint16_t paragraphs)
{
    DosRegs r{};
    r.eax = 0x0100;
    r.ebx = paragraphs;
    if (paragraphs == 0 || dos_int31(&r) != 0)
        return PcDosBlock{0, 0, false};
    return PcDosBlock{static_cast<std::uint16_t>(r.eax), static_cast<std::uint16_t>(r.edx), true};
}

void pc_dos_free(std::uint16_t selector)
{
    DosRegs r{};
    r.eax = 0x0101;
    r.edx = selector;
    dos_int31(&r);
}

std::uint8_t* pc_phys_ptr(std::uint32_t physical)
{
    return reinterpret_cast<std::uint8_t*>(static_cast<std::uintptr_t>(physical));
}

PcFarPtr pc_get_vector(std::uint8_t n)
{
    DosRegs r{};
    r.eax = 0x0204;
    r.ebx = n;
    dos_int31(&r);
    return PcFarPtr{static_cast<std::uint16_t>(r.ecx), r.edx};
}

void pc_set_vector(std::uint8_t n, PcFarPtr handler)
{
    DosSavedVector& saved = dos_saved_vectors[n];
    if (!saved.saved) {
        saved.original = pc_get_vector(n);
        saved.saved = true;
    }
    DosRegs r{};
    r.eax = 0x0205;
    r.ebx = n;
    r.ecx = handler.selector;
    r.edx = handler.offset;
    dos_int31(&r);
}

PcFarPtr pc_handler_ptr(PcHandler fn)
{
    const int slots = static_cast<int>(dos_handler_slots);
    int slot = -1;
    for (int i = 0; i < slots && slot < 0; i++)
        if (dos_handler_fns[i] == fn)
            slot = i;
    for (int i = 0; i < slots && slot < 0; i++)
        if (!dos_handler_fns[i]) {
            dos_handler_fns[i] = fn;
            slot = i;
        }
    if (slot < 0)
        dos_fatal("more interrupt handlers than stubs");
    return PcFarPtr{dos_code_selector(), dos_handler_stubs[slot]};
}

/* pc_chain:
 *  the saved handler entered as an interrupt enters it: the flags pushed,
 *  then a far call; its iretd comes back here with the flags as they were.
 */
void pc_chain(PcFarPtr handler)
{
    struct __attribute__((packed)) {
        std::uint32_t offset;
        std::uint16_t selector;
    } target{handler.offset, handler.selector};
    /* The address in a register: an ESP-relative operand would be off by
     * the flags just pushed. */
    asm volatile("pushfl\n\tlcall *(%0)" : : "r"(&target) : "memory", "cc");
}

void pc_disable_interrupts()
{
    asm volatile("cli" : : : "memory");
}

void pc_enable_interrupts()
{
    asm volatile("sti" : : : "memory");
}

void pc_release_time_slice()
{
    std::uint32_t ax = 0x1680; /* AL comes back 0 where the host takes the call */
    asm volatile("int $0x2f" : "+a"(ax) : : "memory", "cc");
}

/* As on the host: the exit handlers run and the streams are flushed (what
 * a program wrote before a fatal error is not lost), then _exit puts the
 * platform back (dos_crt.cpp). */
void pc_exit(int status)
{
    std::exit(status);
}

void dos_lock(std::uint32_t linear, std::uint32_t bytes)
{
    DosRegs r{};
    r.eax = 0x0600;
    r.ebx = linear >> 16;
    r.ecx = linear & 0xFFFF;
    r.esi = bytes >> 16;
    r.edi = bytes & 0xFFFF;
    dos_int31(&r);
}

void dos_text_mode()
{
    DosRealRegs r{};
    r.eax = 0x0F00; /* the video mode: AL */
    if (dos_real_int(0x10, &r) && ((r.eax & 0x7F) == 0x03 || (r.eax & 0x7F) == 0x07))
        return;
    r = DosRealRegs{};
    r.eax = 0x0003;
    dos_real_int(0x10, &r);
}

void dos_pc_restore()
{
    for (int n = 0; n < 256; n++) {
        DosSavedVector& saved = dos_saved_vectors[n];
        if (!saved.saved)
            continue;
        saved.saved = false;
        DosRegs r{};
        r.eax = 0x0205;
        r.ebx = static_cast<std::uint32_t>(n);
        r.ecx = saved.original.selector;
        r.edx = saved.original.offset;
        dos_int31(&r);
    }
}
