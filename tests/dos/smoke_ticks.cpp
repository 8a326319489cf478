// smoke_ticks.cpp - a protected-mode handler on IRQ 0 (DPMI 0205h) that
// counts every tick and chains to the saved handler, so that the BIOS tick
// count at 46Ch still advances.  Half the waiting is done in real mode (a
// routine that halts until the next interrupt, called through 0301h), so
// the host must pass ticks that arrive in real mode up to the handler.
// The real-mode routine sets the direction flag, which the handler must
// not inherit.  Ends with status 0 when the handler saw exactly the ticks
// the BIOS counted, always with DF clear, 1 otherwise.
#include "tests/dos/smoke.h"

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

    // std; sti; hlt; cli; cld; retf - in conventional memory, for 0301h.
    const std::uint8_t routine[] = {0xFD, 0xFB, 0xF4, 0xFA, 0xFC, 0xCB};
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

    for (int round = 0; round < SMOKE_ROUNDS; round++) {
        // In real mode until an interrupt comes.
        SmokeRmRegs rm{};
        rm.cs = smoke_conv.segment;
        rm.ip = 0;
        smoke_real_call(0x0301, 0, rm);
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
    smoke_puts(smoke_tick_df == 0 ? ", DF clear\r\n" : ", DF SET\r\n");
    smoke_done();
    return seen == bios && bios >= SMOKE_ROUNDS && was_on && smoke_tick_df == 0 ? 0 : 1;
}
