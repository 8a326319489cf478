// pc_bios.cpp - the software interrupts of the emulated PC's BIOS and
// drivers: interrupt 10h to the video BIOS (pc_vbe.cpp), interrupt 33h to
// the mouse driver (pc_mouse.cpp).  Any other interrupt has no service and
// leaves the registers as they were.
#include "platform/emu/pc_internal.h"

namespace {

/* pc_bios_call:
 *  one software interrupt, with ES as given; a mode set reaches the front
 *  end's hook once the bus lock is given back.
 */
void pc_bios_call(std::uint8_t n, PcRegs* r, std::uint16_t es)
{
    pc_machine_poll();
    std::uint16_t mode_changed = 0xFFFF;
    {
        std::lock_guard<std::mutex> lock(pc_bus_mutex);
        if (n == 0x10)
            pc_vbe_int10_locked(r, es, &mode_changed);
        else if (n == 0x33)
            pc_mouse_int33_locked(r);
    }
    if (mode_changed != 0xFFFF && pc_hooks.on_mode)
        pc_hooks.on_mode(mode_changed);
}

} // namespace

void pc_int(std::uint8_t n, PcRegs* regs)
{
    pc_bios_call(n, regs, 0);
}

void pc_real_int(std::uint8_t n, const PcRegs* in, PcRegs* out, const PcSegRegs* seg)
{
    PcRegs r = *in;
    pc_bios_call(n, &r, seg->es);
    *out = r;
}

PcSegRegs pc_segment_regs()
{
    /* Flat protected mode: one data selector for ES, SS, DS; none for FS, GS. */
    return PcSegRegs{0x0088, 0x0080, 0x0088, 0x0088, 0x0000, 0x0000};
}
