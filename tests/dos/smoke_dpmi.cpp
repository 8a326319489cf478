// smoke_dpmi.cpp - each DPMI function the runtime relies on, called as a
// client would and checked against what DPMI 0.9 says it returns.  One line
// per check, "ok NAME" or "FAIL NAME"; status 0 when every check held.
#include "smoke.h"

// Exercises the host's int 31h services in turn: descriptors, conventional memory, interrupt
// vectors, extended memory and the interrupt flag. Calls go through one register block that is
// refilled for the next call, so a result needed later is copied out first. Checks chain calls
// with &&, which makes their order part of the test: a later call runs only if the earlier
// conditions held. Selectors, the real-mode code block and the saved vectors carry over from one
// check to the next, and the failure count decides the exit status.
extern "C" void smoke_soft_stub();
extern "C" volatile std::uint32_t smoke_soft_count;

namespace {

int smoke_failures = 0;

void smoke_check(bool ok, const char* name)
{
    smoke_puts(ok ? "ok " : "FAIL ");
    smoke_puts(name);
    smoke_puts("\r\n");
    if (!ok)
        smoke_failures++;
}

/* smoke_call:
 *  int 31h function ax with bx, cx, dx; r receives the registers.
 */
bool smoke_call(SmokeDpmi& r, std::uint32_t ax, std::uint32_t bx = 0, std::uint32_t cx = 0, std::uint32_t dx = 0)
{
    // Clears ESI, EDI and the unused arguments too, so the last call's values can't pass for
    // results: 0006h after 0007h starts with CX = DX = 0. Functions that take a buffer in EDI need
    // their own SmokeDpmi.
    r = SmokeDpmi{ax, bx, cx, dx, 0, 0};
    return smoke_int31(r);
}

// LSL gives the limit in bytes even for a page-granular descriptor, so both kinds compare
// directly.
std::uint32_t smoke_lsl(std::uint16_t sel)
{
    std::uint32_t limit = 0;
    asm volatile("lsl %1, %0" : "=r"(limit) : "r"(static_cast<std::uint32_t>(sel)) : "cc");
    return limit;
}

// LAR leaves the access byte in bits 8-15 and the size and granularity flags in bits 20-23.
std::uint32_t smoke_lar(std::uint16_t sel)
{
    std::uint32_t rights = 0;
    asm volatile("lar %1, %0" : "=r"(rights) : "r"(static_cast<std::uint32_t>(sel)) : "cc");
    return rights;
}

// Reads through sel rather than the flat data segment. ES is put back because compiled code
// expects it to stay flat.
std::uint8_t smoke_peek(std::uint16_t sel, std::uint32_t offset)
{
    std::uint8_t v;
    asm volatile("push %%es\n\tmov %w1, %%es\n\tmovb %%es:(%2), %0\n\tpop %%es" : "=q"(v) : "r"(sel), "r"(offset));
    return v;
}

// The memory clobber makes the compiler reload a byte that is afterwards read through its linear
// address.
void smoke_poke(std::uint16_t sel, std::uint32_t offset, std::uint8_t v)
{
    asm volatile("push %%es\n\tmov %w0, %%es\n\tmovb %2, %%es:(%1)\n\tpop %%es" : : "r"(sel), "r"(offset), "q"(v) : "memory");
}

}  // namespace

extern "C" int smoke_main(const DosStart* start)
{
    // Output passes through the conventional block, so without it only the status can report the
    // failure.
    if (!smoke_init())
        return 2;
    SmokeDpmi r{};

    // AX = 005Ah is major 0, minor 5Ah = 90; CL of 3 or more means a 386 or later.
    smoke_check(smoke_call(r, 0x0400) && (r.eax & 0xFFFF) == 0x005A && (r.ebx & 1) &&
                    (r.edx & 0xFFFF) == 0x0870 && (r.ecx & 0xFF) >= 3,
                "0400h version 0.90, 32-bit, PICs at 08h and 70h");
    smoke_check(!smoke_call(r, 0xEEEE) && (r.eax & 0xFFFF) == 0x8001 && !smoke_call(r, 0xFFFF) &&
                    (r.eax & 0xFFFF) == 0x8001,
                "unknown functions (EEEEh, FFFFh): CF, 8001h");

    // Descriptors.
    const bool got = smoke_call(r, 0x0000, 0, 3);
    // The first of three consecutive selectors; the others lie 8 and 16 above it.
    const std::uint16_t sel = static_cast<std::uint16_t>(r.eax);
    smoke_check(got && sel != 0, "0000h three descriptors");
    smoke_check(smoke_call(r, 0x0003) && (r.eax & 0xFFFF) == 8, "0003h increment 8");
    smoke_check(smoke_call(r, 0x0007, sel, 0x1234, 0x5678) && smoke_call(r, 0x0006, sel) &&
                    (r.ecx & 0xFFFF) == 0x1234 && (r.edx & 0xFFFF) == 0x5678,
                "0007h/0006h base set and read back");
    smoke_check(smoke_call(r, 0x0008, sel, 0x0001, 0x2345) && smoke_lsl(sel) == 0x12345, "0008h byte limit");
    // Past 1 MB a limit counts 4 KB pages, so its low 12 bits must be ones: FFFFFFh fits, while
    // 123456h in the next check ends in 456h.
    smoke_check(smoke_call(r, 0x0008, sel, 0x00FF, 0xFFFF) && smoke_lsl(sel) == 0xFFFFFF, "0008h page limit");
    smoke_check(!smoke_call(r, 0x0008, sel, 0x0012, 0x3456) && (r.eax & 0xFFFF) == 0x8021,
                "0008h refuses a big limit that is not whole pages");
    // F2h in CL lands in LAR bits 8-15 and 40h in CH sets bit 22; the mask picks present (8000h),
    // non-system (1000h) and 32-bit (400000h).
    smoke_check(smoke_call(r, 0x0009, sel, 0x40F2) && (smoke_lar(sel) & 0x00409000) == 0x00409000,
                "0009h rights: present data, 32-bit");
    smoke_check(!smoke_call(r, 0x0009, sel, 0x0082) && (r.eax & 0xFFFF) == 0x8021, "0009h refuses a system segment");
    smoke_check(!smoke_call(r, 0x0007, 0x1234 | 4, 0, 0) && (r.eax & 0xFFFF) == 0x8022, "0007h refuses a bad selector");

    const bool aliased = smoke_call(r, 0x000A, start->flat_code_sel);
    const std::uint16_t alias = static_cast<std::uint16_t>(r.eax);
    const std::uint32_t code_at = reinterpret_cast<std::uint32_t>(&smoke_main);
    // Bit 11 of the rights marks executable segments; clear means the alias is data.
    smoke_check(aliased && smoke_peek(alias, code_at) == *reinterpret_cast<const std::uint8_t*>(code_at) &&
                    (smoke_lar(alias) & 0x0800) == 0,
                "000Ah data alias of the code selector");
    std::uint8_t desc[8] = {};
    SmokeDpmi g{0x000B, start->flat_data_sel, 0, 0, 0, reinterpret_cast<std::uint32_t>(desc)};
    // Limit FFFFFh with the granularity bit set, which is 4 GB. Copied into sel, it replaces the
    // base 12345678h, so offset 46Ch becomes linear 46Ch.
    const bool got_desc = smoke_int31(g) && desc[0] == 0xFF && desc[1] == 0xFF && (desc[6] & 0x8F) == 0x8F;
    SmokeDpmi s{0x000C, sel, 0, 0, 0, reinterpret_cast<std::uint32_t>(desc)};
    smoke_check(got_desc && smoke_int31(s) && smoke_peek(sel, 0x46C) == *smoke_linear<std::uint8_t>(0x46C),
                "000Bh/000Ch copy the flat data descriptor");
    smoke_check(smoke_call(r, 0x0001, alias) && !smoke_call(r, 0x0001, alias) && (r.eax & 0xFFFF) == 0x8022,
                "0001h frees once");
    smoke_call(r, 0x0001, sel);
    smoke_call(r, 0x0001, sel + 8);
    smoke_call(r, 0x0001, sel + 16);

    // Conventional memory.
    const bool dos_got = smoke_call(r, 0x0100, 0x100);
    const std::uint16_t dos_seg = static_cast<std::uint16_t>(r.eax), dos_sel = static_cast<std::uint16_t>(r.edx);
    // 100h paragraphs are 4096 bytes, hence limit FFFh. The poke at the last byte waits for this,
    // as a smaller limit would fault.
    bool dos_ok = dos_got && smoke_lsl(dos_sel) == 0xFFF;
    if (dos_ok) {
        smoke_poke(dos_sel, 0xFFF, 0x5A);
        dos_ok = *smoke_linear<std::uint8_t>(dos_seg * 16u + 0xFFF) == 0x5A;
    }
    smoke_check(dos_ok, "0100h block, selector and segment agree");
    smoke_check(smoke_call(r, 0x0101, 0, 0, dos_sel) && !smoke_call(r, 0x0101, 0, 0, dos_sel), "0101h frees once");
    smoke_check(!smoke_call(r, 0x0100, 0xFFFF) && (r.ebx & 0xFFFF) > 0x100 && (r.ebx & 0xFFFF) < 0xA000,
                "0100h too big: CF, BX = largest");

    // Vectors: a protected-mode handler, then real-mode reflection.
    const bool code_got = smoke_call(r, 0x0100, 1);
    const std::uint16_t code_seg = static_cast<std::uint16_t>(r.eax), code_sel = static_cast<std::uint16_t>(r.edx);
    std::uint8_t* rm_code = smoke_linear<std::uint8_t>(code_seg * 16u);
    const std::uint8_t routine[] = {0xB8, 0x34, 0x12, 0xCF};  // mov ax, 1234h; iret
    for (std::size_t i = 0; i < sizeof routine; i++)
        rm_code[i] = routine[i];
    SmokeDpmi old_rm{}, old_pm{};
    // Saved before either vector changes, for putting back below.
    smoke_call(old_rm, 0x0200, 0x66);
    smoke_call(old_pm, 0x0204, 0x66);
    smoke_check(code_got && smoke_call(r, 0x0201, 0x66, code_seg, 0) && smoke_call(r, 0x0200, 0x66) &&
                    (r.ecx & 0xFFFF) == code_seg && (r.edx & 0xFFFF) == 0,
                "0201h/0200h real-mode vector");
    smoke_check(smoke_call(r, 0x0205, 0x66, start->flat_code_sel, reinterpret_cast<std::uint32_t>(&smoke_soft_stub)) &&
                    smoke_call(r, 0x0204, 0x66) && (r.ecx & 0xFFFF) == start->flat_code_sel &&
                    r.edx == reinterpret_cast<std::uint32_t>(&smoke_soft_stub),
                "0205h/0204h protected-mode vector");
    std::uint32_t ax = 0;
    asm volatile("int $0x66" : "+a"(ax) : : "memory");
    // AX still 0 shows that the real-mode routine, which loads 1234h, did not run.
    smoke_check(smoke_soft_count == 1 && ax == 0, "int 66h runs the protected-mode handler");
    smoke_check(smoke_call(r, 0x0205, 0x66, old_pm.ecx, old_pm.edx), "0205h puts the default back");
    asm volatile("int $0x66" : "+a"(ax) : : "memory");
    smoke_check(smoke_soft_count == 1 && (ax & 0xFFFF) == 0x1234, "int 66h reflected to real mode, AX back");
    DosRealRegs rm{};
    smoke_check(smoke_real_call(0x0300, 0x66, rm) && (rm.eax & 0xFFFF) == 0x1234, "0300h int 66h");
    rm = DosRealRegs{};
    rm.cs = code_seg;
    smoke_check(smoke_real_call(0x0302, 0, rm) && (rm.eax & 0xFFFF) == 0x1234, "0302h iret procedure");
    // 0300h enters like an interrupt (IF clear); 0302h with the flags given.
    rm_code[4] = 0x9C;  // pushf
    // The pushed flags come back in AX, where 0200h is IF. This second routine starts at offset 4,
    // behind the first.
    rm_code[5] = 0x58;  // pop ax
    rm_code[6] = 0xCF;  // iret
    rm = DosRealRegs{};
    rm.cs = code_seg;
    rm.ip = 4;
    rm.flags = 0x0202;
    const bool iret_if = smoke_real_call(0x0302, 0, rm) && (rm.eax & 0x0200) != 0;
    smoke_call(r, 0x0201, 0x66, code_seg, 4);
    rm = DosRealRegs{};
    rm.flags = 0x0202;
    smoke_check(iret_if && smoke_real_call(0x0300, 0x66, rm) && (rm.eax & 0x0200) == 0,
                "0300h clears IF at entry, 0302h keeps the flags given");
    SmokeDpmi words{0x0300, 0x66, 1, 0, 0, reinterpret_cast<std::uint32_t>(&rm)};
    smoke_check(!smoke_int31(words) && (words.eax & 0xFFFF) == 0x8021, "0300h refuses stack words to copy");
    // The vector must leave the block before the block is freed, or int 66h would jump into
    // released memory.
    smoke_call(r, 0x0201, 0x66, old_rm.ecx, old_rm.edx);
    smoke_call(r, 0x0101, 0, 0, code_sel);

    // Release time slice, from protected mode and through 0300h.
    std::uint32_t ax2 = 0x1680;
    asm volatile("int $0x2F" : "+a"(ax2) : : "memory");
    rm = DosRealRegs{};
    rm.eax = 0x1680;
    smoke_check(smoke_real_call(0x0300, 0x2F, rm), "int 2Fh 1680h returns");

    // Extended memory.
    std::uint32_t info[12] = {};
    SmokeDpmi m{0x0500, 0, 0, 0, 0, reinterpret_cast<std::uint32_t>(info)};
    smoke_check(smoke_int31(m) && info[0] >= (1u << 20) && info[1] == 0xFFFFFFFFu, "0500h largest block");
    smoke_check(!smoke_call(r, 0x0501, 0xFFFF, 0xFFFF) && (r.eax & 0xFFFF) == 0x8013, "0501h refuses 4 GB");
    smoke_check(smoke_call(r, 0x0600) && smoke_call(r, 0x0601), "0600h/0601h lock");

    // Interrupt flag.
    smoke_call(r, 0x0900);
    // 0900h and 0901h return the state from before the call, 0902h the current one, so each AL is
    // taken before the next call overwrites it.
    const bool was = (r.eax & 0xFF) == 1;
    smoke_call(r, 0x0902);
    const bool off = (r.eax & 0xFF) == 0;
    smoke_call(r, 0x0901);
    const bool was_off = (r.eax & 0xFF) == 0;
    smoke_call(r, 0x0902);
    smoke_check(was && off && was_off && (r.eax & 0xFF) == 1, "0900h/0901h/0902h interrupt flag");

    smoke_puts(smoke_failures == 0 ? "all ok\r\n" : "some FAILED\r\n");
    smoke_done();
    return smoke_failures == 0 ? 0 : 1;
}
