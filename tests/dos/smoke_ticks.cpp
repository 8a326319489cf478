// smoke_ticks.cpp - a protected-mode handler on IRQ 0 (DPMI 0205h) that
// counts every tick and chains to the saved handler, so that the BIOS tick
// count at 46Ch still advances.  Half the waiting is done in real mode (a
// routine that halts until the next interrupt, called through 0301h), so
// the host must pass ticks that arrive in real mode up to the handler.
// The real-mode routine sets the direction flag, which the handler must
// not inherit, and the high half of ESP, which it must find again after
// the interrupt (real-mode code may use 32-bit stack addressing); it also
// reports that it was called with that half 0.  Ends with status 0 when the handler saw exactly the ticks
// the BIOS counted, always with DF clear, 1 otherwise.
#include "smoke.h"

extern "C" void smoke_tick_stub();
extern "C" std::uint32_t smoke_tick_saved[2];
extern "C" volatile std::uint32_t smoke_tick_count;
extern "C" volatile std::uint32_t smoke_tick_df;

namespace {

constexpr int SMOKE_ROUNDS = 10;

volatile std::uint32_t* smoke_bios_ticks()
{
    return smoke_linear<volatile std::uint32_t>(0x46C);
}

/* smoke_interrupts:
 *  DPMI 0900h (off) or 0901h (on); returns the state before.
 */
bool smoke_interrupts(bool on)
{
    SmokeDpmi r{on ? 0x0901u : 0x0900u, 0, 0, 0, 0, 0};
    smoke_int31(r);
    return (r.eax & 0xFF) != 0;
}

}  // namespace

extern "C" int smoke_main(const DosStart* start)
{
    if (!smoke_init())
        return 2;
    SmokeDpmi get{0x0204, 0x08, 0, 0, 0, 0};
    smoke_int31(get);
    smoke_tick_saved[0] = get.edx;
    smoke_tick_saved[1] = get.ecx & 0xFFFF;

    // In conventional memory, for 0301h: EBX = ESP as the routine finds it;
    // the high half of ESP set to 1234h; std; sti; hlt; cli; cld; EAX = ESP
    // after the interrupt; ESP put back; retf.
    const std::uint8_t routine[] = {
        0x66, 0x89, 0xE3,        // mov ebx, esp
        0x66, 0xC1, 0xCC, 0x10,  // ror esp, 16
        0xBC, 0x34, 0x12,        // mov sp, 1234h
        0x66, 0xC1, 0xCC, 0x10,  // ror esp, 16
        0xFD, 0xFB, 0xF4, 0xFA, 0xFC,  // std; sti; hlt; cli; cld
        0x66, 0x89, 0xE0,        // mov eax, esp
        0x66, 0xC1, 0xCC, 0x10,  // ror esp, 16
        0x66, 0xC1, 0xCB, 0x10,  // ror ebx, 16
        0x89, 0xDC,              // mov sp, bx
        0x66, 0xC1, 0xCB, 0x10,  // ror ebx, 16
        0x66, 0xC1, 0xCC, 0x10,  // ror esp, 16
        0xCB,                    // retf
    };
    std::uint8_t* code = smoke_linear<std::uint8_t>(smoke_conv.segment * 16u);
    for (std::size_t i = 0; i < sizeof routine; i++)
        code[i] = routine[i];

    SmokeDpmi set{0x0205, 0x08, start->flat_code_sel, reinterpret_cast<std::uint32_t>(&smoke_tick_stub), 0, 0};
    if (!smoke_int31(set)) {
        smoke_puts("0205h refused\r\n");
        return 1;
    }
    const bool was_on = smoke_interrupts(false);
    const std::uint32_t bios0 = *smoke_bios_ticks();
    const std::uint32_t count0 = smoke_tick_count;
    smoke_interrupts(true);

    bool esp_clear = true, esp_kept = true;
    for (int round = 0; round < SMOKE_ROUNDS; round++) {
        // In real mode until an interrupt comes.
        DosRealRegs rm{};
        rm.cs = smoke_conv.segment;
        rm.ip = 0;
        smoke_real_call(0x0301, 0, rm);
        esp_clear = esp_clear && (rm.ebx >> 16) == 0;
        esp_kept = esp_kept && (rm.eax >> 16) == 0x1234;
        // In protected mode until the BIOS count moves.
        const std::uint32_t t = *smoke_bios_ticks();
        while (*smoke_bios_ticks() == t) {
        }
    }

    smoke_interrupts(false);
    const std::uint32_t bios = *smoke_bios_ticks() - bios0;
    const std::uint32_t seen = smoke_tick_count - count0;
    smoke_interrupts(true);
    SmokeDpmi restore{0x0205, 0x08, smoke_tick_saved[1], smoke_tick_saved[0], 0, 0};
    smoke_int31(restore);

    smoke_puts("ticks: handler ");
    smoke_put_uint(seen);
    smoke_puts(", BIOS ");
    smoke_put_uint(bios);
    smoke_puts(was_on ? ", interrupts were on" : ", interrupts were off");
    smoke_puts(smoke_tick_df == 0 ? ", DF clear" : ", DF SET");
    smoke_puts(esp_clear ? ", ESP high half 0" : ", ESP high half NOT 0");
    smoke_puts(esp_kept ? ", ESP kept\r\n" : ", ESP CHANGED\r\n");
    smoke_done();
    return seen == bios && bios >= SMOKE_ROUNDS && was_on && smoke_tick_df == 0 && esp_clear && esp_kept ? 0 : 1;
}
