// pc_vga.cpp - the VGA colour registers (DAC) and input status register 1.
//
// Ports:
//   3C6h       PEL mask: stored, reads back; not applied to the picture.
//   3C7h write DAC read index: the entry that 3C9h reads next.
//   3C7h read  DAC state: 03h after a read index was set, 00h after a write
//              index.
//   3C8h write DAC write index: the entry that 3C9h writes next; read: it.
//   3C9h       DAC data: red, green, blue in turn, 6 bits each (the top two
//              bits of a write are dropped).  A written entry changes when
//              its blue arrives; after blue the index moves to the next entry
//              by itself, for reads as for writes.
//   3DAh read  input status 1: bit 3 set during the vertical retrace, bit 0
//              set while the display is blanked (vertical or horizontal).
// The display runs at 60 Hz, 525 lines a frame; the vertical retrace is
// taken to be the 45-line vertical blanking interval at the start of each
// frame (about 1.4 ms), the horizontal blanking the last fifth of each line.
// Reading 3DAh does not reset an attribute-controller flip-flop here: the
// attribute controller is not modelled.
#include "platform/emu/pc_internal.h"

namespace {

constexpr std::uint64_t PC_VGA_FRAME_NS = 1000000000ull / 60;
constexpr std::uint64_t PC_VGA_LINE_NS = PC_VGA_FRAME_NS / 525;
constexpr std::uint64_t PC_VGA_RETRACE_NS = PC_VGA_LINE_NS * 45;

std::uint8_t pc_vga_dac[256][3];
std::uint8_t pc_vga_write_index = 0, pc_vga_write_step = 0;
std::uint8_t pc_vga_read_index = 0, pc_vga_read_step = 0;
std::uint8_t pc_vga_latch[3];
std::uint8_t pc_vga_pel_mask = 0xFF;
bool pc_vga_reading = false;

std::uint8_t pc_vga_read_3c6(std::uint16_t)
{
    return pc_vga_pel_mask;
}

void pc_vga_write_3c6(std::uint16_t, std::uint8_t value)
{
    pc_vga_pel_mask = value;
}

std::uint8_t pc_vga_read_3c7(std::uint16_t)
{
    return pc_vga_reading ? 0x03 : 0x00;
}

void pc_vga_write_3c7(std::uint16_t, std::uint8_t value)
{
    pc_vga_read_index = value;
    pc_vga_read_step = 0;
    pc_vga_reading = true;
}

std::uint8_t pc_vga_read_3c8(std::uint16_t)
{
    return pc_vga_write_index;
}

void pc_vga_write_3c8(std::uint16_t, std::uint8_t value)
{
    pc_vga_write_index = value;
    pc_vga_write_step = 0;
    pc_vga_reading = false;
}

std::uint8_t pc_vga_read_3c9(std::uint16_t)
{
    const std::uint8_t value = pc_vga_dac[pc_vga_read_index][pc_vga_read_step];
    if (++pc_vga_read_step == 3) {
        pc_vga_read_step = 0;
        pc_vga_read_index++;
    }
    return value;
}

void pc_vga_write_3c9(std::uint16_t, std::uint8_t value)
{
    pc_vga_latch[pc_vga_write_step] = value & 0x3F;
    if (++pc_vga_write_step == 3) {
        pc_vga_write_step = 0;
        for (int c = 0; c < 3; c++)
            pc_vga_dac[pc_vga_write_index][c] = pc_vga_latch[c];
        pc_vga_write_index++;
    }
}

std::uint8_t pc_vga_read_3da(std::uint16_t)
{
    const std::uint64_t t = pc_clock_now_locked() % PC_VGA_FRAME_NS;
    const bool vretrace = t < PC_VGA_RETRACE_NS;
    const bool hblank = (t % PC_VGA_LINE_NS) >= PC_VGA_LINE_NS * 4 / 5;
    return static_cast<std::uint8_t>((vretrace ? 0x08 : 0) | ((vretrace || hblank) ? 0x01 : 0));
}

} // namespace

void pc_vga_init()
{
    for (auto& entry : pc_vga_dac)
        entry[0] = entry[1] = entry[2] = 0;
    pc_vga_write_index = pc_vga_write_step = 0;
    pc_vga_read_index = pc_vga_read_step = 0;
    pc_vga_pel_mask = 0xFF;
    pc_vga_reading = false;
    pc_bus_claim(0x3C6, pc_vga_read_3c6, pc_vga_write_3c6);
    pc_bus_claim(0x3C7, pc_vga_read_3c7, pc_vga_write_3c7);
    pc_bus_claim(0x3C8, pc_vga_read_3c8, pc_vga_write_3c8);
    pc_bus_claim(0x3C9, pc_vga_read_3c9, pc_vga_write_3c9);
    pc_bus_claim(0x3DA, pc_vga_read_3da, nullptr);
}

void pc_vga_dac_locked(int index, std::uint8_t rgb[3])
{
    for (int c = 0; c < 3; c++)
        rgb[c] = pc_vga_dac[index & 0xFF][c];
}
