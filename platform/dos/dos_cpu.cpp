// dos_cpu.cpp - the instructions of later processors, carried out for a
// program that runs on an earlier one.
//
// The image's own code is compiled for the 386, but the C++ library it
// links (Debian's i386 libstdc++, libsupc++ and libgcc_eh) is compiled for
// the Pentium Pro, and the 486 added a few instructions of its own.  What
// those libraries use that a 386, a 486, a Pentium or DOSBox lacks raises
// invalid opcode; the handler (dos_trap.asm) hands the fault here, and
// this file carries the instruction out and steps over it:
//   CMOVcc r, r/m                    (Pentium Pro)
//   FCMOVcc, FCOMI, FCOMIP, FUCOMI, FUCOMIP   (Pentium Pro)
//   the hint NOPs 0F 18-1F /r, among them ENDBR32 and RDSSPD, and
//   INCSSPD: control-flow protection, which nothing on DOS enables, so
//   each is the NOP it is on a processor without it   (Pentium Pro, later)
//   CMPXCHG, XADD, BSWAP             (486)
// DOSBox passes over the x87 ones without raising anything (and without
// doing them), so hf_dosimage makes each of them in the image UD2 and lists
// its two bytes in dos_x87_patches, which this file looks the fault's
// address up in.  Anything else (and an instruction with a 16-bit address)
// is left to the handler that was there before, which ends the program
// naming the exception.  The program has one thread and the handler runs with the
// interrupts as the host left them, so a LOCK prefix needs nothing more.
#include <cstdint>

#include "platform/dos/dos_image.h"
#include "platform/dos/dos_rt.h"

/* The x87 instructions hf_dosimage turned into UD2, by their offset in the
 * image, in order (tools/dosimage/dosimage.cpp fills it in; the format is
 * dos_image.h's). */
extern "C" volatile DosX87Patches dos_x87_patches;
volatile DosX87Patches dos_x87_patches = {DOS_X87_MAGIC, DOS_X87_CAPACITY, 0, {}};

namespace {

/* Register numbers as instructions encode them: EAX ECX EDX EBX ESP EBP
 * ESI EDI; frame->regs holds them in PUSHAD's order, the reverse. */
std::uint32_t& dos_cpu_reg(DosTrapFrame* f, unsigned n)
{
    return n == 4 ? f->esp : f->regs[7 - n];
}

constexpr std::uint32_t DOS_CF = 0x001, DOS_PF = 0x004, DOS_AF = 0x010, DOS_ZF = 0x040, DOS_SF = 0x080,
                        DOS_OF = 0x800;
constexpr std::uint32_t DOS_ARITH_FLAGS = DOS_CF | DOS_PF | DOS_AF | DOS_ZF | DOS_SF | DOS_OF;

/* dos_cpu_condition:
 *  whether condition code cc (the low nibble of Jcc, SETcc, CMOVcc) holds
 *  for the flags.
 */
bool dos_cpu_condition(unsigned cc, std::uint32_t flags)
{
    const bool cf = flags & DOS_CF, zf = flags & DOS_ZF, sf = flags & DOS_SF, of = flags & DOS_OF,
               pf = flags & DOS_PF;
    bool holds = false;
    switch (cc >> 1) {
    case 0: holds = of; break;
    case 1: holds = cf; break;
    case 2: holds = zf; break;
    case 3: holds = cf || zf; break;
    case 4: holds = sf; break;
    case 5: holds = pf; break;
    case 6: holds = sf != of; break;
    case 7: holds = zf || sf != of; break;
    }
    return (cc & 1) ? !holds : holds;
}

/* An operand named by a ModRM byte: a register, or memory at a flat
 * address. */
struct DosCpuOperand {
    bool is_reg;
    unsigned reg;
    std::uint32_t addr;
};

/* dos_cpu_modrm:
 *  decodes the ModRM byte at p (and its SIB and displacement) with 32-bit
 *  addressing; p is left after them.  *reg_field is the byte's reg field.
 */
DosCpuOperand dos_cpu_modrm(DosTrapFrame* f, const std::uint8_t*& p, unsigned* reg_field)
{
    const std::uint8_t modrm = *p++;
    const unsigned mod = modrm >> 6, rm = modrm & 7;
    *reg_field = (modrm >> 3) & 7;
    if (mod == 3)
        return DosCpuOperand{true, rm, 0};
    std::uint32_t addr = 0;
    if (rm == 4) {
        const std::uint8_t sib = *p++;
        const unsigned scale = sib >> 6, index = (sib >> 3) & 7, base = sib & 7;
        if (index != 4)
            addr = dos_cpu_reg(f, index) << scale;
        if (base == 5 && mod == 0) {
            addr += static_cast<std::uint32_t>(p[0] | p[1] << 8 | p[2] << 16 | p[3] << 24);
            p += 4;
        } else {
            addr += dos_cpu_reg(f, base);
        }
    } else if (rm == 5 && mod == 0) {
        addr = static_cast<std::uint32_t>(p[0] | p[1] << 8 | p[2] << 16 | p[3] << 24);
        p += 4;
    } else {
        addr = dos_cpu_reg(f, rm);
    }
    if (mod == 1) {
        addr += static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<std::int8_t>(*p++)));
    } else if (mod == 2) {
        addr += static_cast<std::uint32_t>(p[0] | p[1] << 8 | p[2] << 16 | p[3] << 24);
        p += 4;
    }
    return DosCpuOperand{false, 0, addr};
}

/* Reading and writing an operand of 1, 2 or 4 bytes.  A byte register is
 * AL CL DL BL AH CH DH BH by number. */
std::uint32_t dos_cpu_get(DosTrapFrame* f, const DosCpuOperand& o, unsigned size)
{
    if (!o.is_reg) {
        const auto* m = reinterpret_cast<const volatile std::uint8_t*>(o.addr);
        if (size == 1)
            return m[0];
        if (size == 2)
            return *reinterpret_cast<const volatile std::uint16_t*>(m);
        return *reinterpret_cast<const volatile std::uint32_t*>(m);
    }
    if (size == 1)
        return (dos_cpu_reg(f, o.reg & 3) >> (o.reg & 4 ? 8 : 0)) & 0xFF;
    const std::uint32_t v = dos_cpu_reg(f, o.reg);
    return size == 2 ? v & 0xFFFF : v;
}

void dos_cpu_set(DosTrapFrame* f, const DosCpuOperand& o, unsigned size, std::uint32_t value)
{
    if (!o.is_reg) {
        auto* m = reinterpret_cast<volatile std::uint8_t*>(o.addr);
        if (size == 1)
            m[0] = static_cast<std::uint8_t>(value);
        else if (size == 2)
            *reinterpret_cast<volatile std::uint16_t*>(m) = static_cast<std::uint16_t>(value);
        else
            *reinterpret_cast<volatile std::uint32_t*>(m) = value;
        return;
    }
    if (size == 1) {
        std::uint32_t& r = dos_cpu_reg(f, o.reg & 3);
        const unsigned shift = o.reg & 4 ? 8 : 0;
        r = (r & ~(0xFFu << shift)) | ((value & 0xFF) << shift);
        return;
    }
    std::uint32_t& r = dos_cpu_reg(f, o.reg);
    r = size == 2 ? (r & 0xFFFF0000u) | (value & 0xFFFF) : value;
}

/* dos_cpu_arith_flags:
 *  the arithmetic flags the processor itself sets for a - b (cmp, 1) or
 *  a + b (add, 0) at the operand size, in place in flags.
 */
std::uint32_t dos_cpu_arith_flags(bool cmp, std::uint32_t a, std::uint32_t b, unsigned size, std::uint32_t flags)
{
    const unsigned shift = 32 - size * 8;
    std::uint32_t x = a << shift, y = b << shift, got;
    if (cmp)
        asm("cmpl %2, %1\n\tpushfl\n\tpopl %0" : "=r"(got) : "r"(x), "r"(y) : "cc");
    else
        asm("addl %2, %1\n\tpushfl\n\tpopl %0" : "=r"(got), "+r"(x) : "r"(y) : "cc");
    /* Shifted to the top, CF, ZF, SF and OF come out right for the size;
     * PF and AF look at the low byte, which the shift moved. */
    std::uint32_t low;
    std::uint32_t la = a & 0xFF;
    const std::uint32_t lb = b & 0xFF;
    if (cmp)
        asm("cmpb %b2, %b1\n\tpushfl\n\tpopl %0" : "=r"(low) : "q"(la), "q"(lb) : "cc");
    else
        asm("addb %b2, %b1\n\tpushfl\n\tpopl %0" : "=r"(low), "+q"(la) : "q"(lb) : "cc");
    got = (got & (DOS_CF | DOS_ZF | DOS_SF | DOS_OF)) | (low & (DOS_PF | DOS_AF));
    return (flags & ~DOS_ARITH_FLAGS) | got;
}

/* dos_cpu_x87_compare:
 *  FCOM / FUCOM of ST(0) with ST(i), and the status word's C0, C2 and C3.
 */
std::uint16_t dos_cpu_x87_compare(unsigned i, bool unordered)
{
    std::uint16_t sw = 0;
#define DOS_CPU_COMPARE(n)                                                                            \
    case n:                                                                                           \
        if (unordered)                                                                                \
            asm volatile("fucom %%st(" #n ")\n\tfnstsw %0" : "=a"(sw));                               \
        else                                                                                          \
            asm volatile("fcom %%st(" #n ")\n\tfnstsw %0" : "=a"(sw));                                \
        break;
    switch (i) {
        DOS_CPU_COMPARE(0)
        DOS_CPU_COMPARE(1)
        DOS_CPU_COMPARE(2)
        DOS_CPU_COMPARE(3)
        DOS_CPU_COMPARE(4)
        DOS_CPU_COMPARE(5)
        DOS_CPU_COMPARE(6)
        DOS_CPU_COMPARE(7)
    }
#undef DOS_CPU_COMPARE
    return sw;
}

/* dos_cpu_x87_copy:
 *  ST(0) = ST(i), the stack otherwise as it was (FXCH, then FST back).
 */
void dos_cpu_x87_copy(unsigned i)
{
#define DOS_CPU_COPY(n)                                                                               \
    case n:                                                                                           \
        asm volatile("fxch %st(" #n ")\n\tfst %st(" #n ")");                                        \
        break;
    switch (i) {
        DOS_CPU_COPY(1)
        DOS_CPU_COPY(2)
        DOS_CPU_COPY(3)
        DOS_CPU_COPY(4)
        DOS_CPU_COPY(5)
        DOS_CPU_COPY(6)
        DOS_CPU_COPY(7)
    }
#undef DOS_CPU_COPY
}

/* dos_cpu_x87:
 *  FCMOVcc (DA/DB C0-DF), FCOMI and FUCOMI (DB F0, E8), FCOMIP and FUCOMIP
 *  (DF F0, E8); false for any other x87 instruction.
 */
bool dos_cpu_x87(DosTrapFrame* f, std::uint8_t op, std::uint8_t modrm)
{
    if (modrm < 0xC0)
        return false;
    const unsigned i = modrm & 7, kind = (modrm >> 3) & 7;
    if ((op == 0xDA || op == 0xDB) && kind < 4) {
        /* B E BE U (DA), and their negations (DB) */
        static const std::uint8_t cc_of[4] = {0x2, 0x4, 0x6, 0xA};
        const bool holds = dos_cpu_condition(cc_of[kind] | (op == 0xDB ? 1 : 0), f->eflags);
        if (holds && i != 0)
            dos_cpu_x87_copy(i);
        return true;
    }
    if ((op == 0xDB || op == 0xDF) && (kind == 5 || kind == 6)) {
        const std::uint16_t sw = dos_cpu_x87_compare(i, kind == 5);
        std::uint32_t flags = f->eflags & ~DOS_ARITH_FLAGS;
        if (sw & 0x0100)
            flags |= DOS_CF; /* C0 */
        if (sw & 0x0400)
            flags |= DOS_PF; /* C2 */
        if (sw & 0x4000)
            flags |= DOS_ZF; /* C3 */
        f->eflags = flags;
        if (op == 0xDF)
            asm volatile("fstp %%st(0)" ::: "st");
        return true;
    }
    return false;
}

} // namespace

extern "C" int dos_cpu_emulate(DosTrapFrame* f)
{
    const std::uint8_t* p = reinterpret_cast<const std::uint8_t*>(f->eip);
    unsigned size = 4;
    bool rep = false;
    /* Prefixes: the segments are all flat; a 16-bit address is not ours. */
    for (int n = 0; n < 15; n++, p++) {
        const std::uint8_t b = *p;
        if (b == 0x66)
            size = 2;
        else if (b == 0xF3 || b == 0xF2)
            rep = true;
        else if (b == 0x67)
            return 0;
        else if (!(b == 0xF0 || b == 0x26 || b == 0x2E || b == 0x36 || b == 0x3E || b == 0x64 || b == 0x65))
            break;
    }
    const std::uint8_t op = *p++;
    unsigned reg = 0;
    if (op == 0x0F && *p == 0x0B && dos_start_block) { /* UD2: an x87 instruction hf_dosimage took out? */
        const std::uint32_t at = f->eip - dos_start_block->image_base;
        std::uint32_t lo = 0, hi = dos_x87_patches.count;
        while (lo < hi) {
            const std::uint32_t mid = (lo + hi) / 2;
            if (dos_x87_patches.entries[mid].offset < at)
                lo = mid + 1;
            else
                hi = mid;
        }
        if (lo == dos_x87_patches.count || dos_x87_patches.entries[lo].offset != at ||
            !dos_cpu_x87(f, dos_x87_patches.entries[lo].op, dos_x87_patches.entries[lo].modrm))
            return 0;
        f->eip += 2;
        return 1;
    }
    if (op >= 0xD8 && op <= 0xDF) {
        if (!dos_cpu_x87(f, op, *p))
            return 0;
        p++;
    } else if (op != 0x0F) {
        return 0;
    } else {
        const std::uint8_t op2 = *p++;
        if (op2 >= 0x40 && op2 <= 0x4F) { /* CMOVcc r, r/m */
            const DosCpuOperand src = dos_cpu_modrm(f, p, &reg);
            if (dos_cpu_condition(op2 & 0xF, f->eflags))
                dos_cpu_set(f, DosCpuOperand{true, reg, 0}, size, dos_cpu_get(f, src, size));
        } else if (op2 >= 0x18 && op2 <= 0x1F) { /* hint NOPs: ENDBR32, RDSSPD, ... */
            dos_cpu_modrm(f, p, &reg);
        } else if (op2 == 0xAE && rep && (*p & 0xF8) == 0xE8) { /* INCSSPD r */
            p++;
        } else if (op2 == 0xB0 || op2 == 0xB1) { /* CMPXCHG r/m, r */
            const unsigned n = op2 == 0xB0 ? 1 : size;
            const DosCpuOperand dest = dos_cpu_modrm(f, p, &reg);
            const std::uint32_t have = dos_cpu_get(f, dest, n);
            const DosCpuOperand acc{true, 0, 0};
            const std::uint32_t want = dos_cpu_get(f, acc, n);
            f->eflags = dos_cpu_arith_flags(true, want, have, n, f->eflags);
            if (have == want)
                dos_cpu_set(f, dest, n, dos_cpu_get(f, DosCpuOperand{true, reg, 0}, n));
            else
                dos_cpu_set(f, acc, n, have);
        } else if (op2 == 0xC0 || op2 == 0xC1) { /* XADD r/m, r */
            const unsigned n = op2 == 0xC0 ? 1 : size;
            const DosCpuOperand dest = dos_cpu_modrm(f, p, &reg);
            const DosCpuOperand src{true, reg, 0};
            const std::uint32_t a = dos_cpu_get(f, dest, n), b = dos_cpu_get(f, src, n);
            f->eflags = dos_cpu_arith_flags(false, a, b, n, f->eflags);
            dos_cpu_set(f, src, n, a);
            dos_cpu_set(f, dest, n, a + b);
        } else if (op2 >= 0xC8 && op2 <= 0xCF && size == 4) { /* BSWAP r */
            std::uint32_t& r = dos_cpu_reg(f, op2 & 7);
            r = (r >> 24) | ((r >> 8) & 0xFF00) | ((r << 8) & 0xFF0000) | (r << 24);
        } else {
            return 0;
        }
    }
    f->eip = reinterpret_cast<std::uint32_t>(p);
    return 1;
}

void dos_cpu_install()
{
    DosRegs r{};
    r.eax = 0x0202;
    r.ebx = 6;
    if (dos_int31(&r) != 0)
        return;
    dos_trap_previous.offset = r.edx;
    dos_trap_previous.selector = static_cast<std::uint16_t>(r.ecx);
    std::uint16_t cs;
    asm volatile("mov %%cs, %0" : "=r"(cs));
    r = DosRegs{};
    r.eax = 0x0203;
    r.ebx = 6;
    r.ecx = cs;
    r.edx = reinterpret_cast<std::uint32_t>(&dos_trap_ud);
    if (dos_int31(&r) != 0)
        dos_trap_previous.selector = 0;
}

void dos_cpu_remove()
{
    if (dos_trap_previous.selector == 0)
        return;
    DosRegs r{};
    r.eax = 0x0203;
    r.ebx = 6;
    r.ecx = dos_trap_previous.selector;
    r.edx = dos_trap_previous.offset;
    dos_int31(&r);
    dos_trap_previous.selector = 0;
}
