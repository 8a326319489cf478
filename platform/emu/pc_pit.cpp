// pc_pit.cpp - channel 0 of the 8253/8254 programmable interval timer.
//
// Ports:
//   43h write: control word.  Bits 7-6 channel (only 0 is modelled; 3 is the
//              read-back command, ignored), bits 5-4 access (00 latch the
//              count, 01 low byte, 10 high byte, 11 low then high), bits 3-1
//              mode, bit 0 BCD (not modelled: counts are binary).
//   40h write: the count, in the access order set; a count of 0 means 65536.
//              Writing the last byte starts a new period at once.
//   40h read:  the count left in the current period (or the latched one),
//              in the same access order.
// Every mode is run as mode 2 (rate generator): IRQ 0 is raised once per
// period of count cycles of the input clock, PC_PIT_CLOCK_HZ (pc.h).
// Channels 1 and 2 (the old DRAM refresh and the speaker) are not modelled;
// their ports are unclaimed.
#include "platform/emu/pc_internal.h"

namespace {

std::uint32_t pc_pit_count = 65536;   /* reload value in force */
std::uint64_t pc_pit_next = 65536;    /* input cycle of the next IRQ 0 */
std::uint8_t pc_pit_access = 3;       /* 1 low, 2 high, 3 low then high */
bool pc_pit_write_high = false;       /* low/high toggle for writes */
bool pc_pit_read_high = false;        /* and for reads */
std::uint16_t pc_pit_new_count = 0;   /* count being written */
bool pc_pit_latched = false;
std::uint16_t pc_pit_latch = 0;

std::uint64_t pc_pit_now_cycle()
{
    const unsigned __int128 ns = pc_clock_now_locked();
    return static_cast<std::uint64_t>(ns * PC_PIT_CLOCK_HZ / 1000000000u);
}

void pc_pit_load(std::uint16_t value)
{
    pc_pit_count = value == 0 ? 65536u : value;
    pc_pit_next = pc_pit_now_cycle() + pc_pit_count;
    pc_irq_cv.notify_all();
}

std::uint16_t pc_pit_remaining()
{
    const std::uint64_t now = pc_pit_now_cycle();
    const std::uint64_t left = pc_pit_next > now ? pc_pit_next - now : 0;
    return static_cast<std::uint16_t>(left > 65535 ? 0 : left);
}

void pc_pit_write_43(std::uint16_t, std::uint8_t value)
{
    if ((value >> 6) != 0)
        return; /* channels 1, 2 and read-back are not modelled */
    const std::uint8_t access = (value >> 4) & 3;
    if (access == 0) { /* counter latch command */
        pc_pit_latched = true;
        pc_pit_latch = pc_pit_remaining();
        pc_pit_read_high = false;
        return;
    }
    pc_pit_access = access;
    pc_pit_write_high = false;
    pc_pit_read_high = false;
}

void pc_pit_write_40(std::uint16_t, std::uint8_t value)
{
    switch (pc_pit_access) {
    case 1:
        pc_pit_load(value);
        break;
    case 2:
        pc_pit_load(static_cast<std::uint16_t>(value << 8));
        break;
    default:
        if (!pc_pit_write_high) {
            pc_pit_new_count = value;
            pc_pit_write_high = true;
        } else {
            pc_pit_new_count = static_cast<std::uint16_t>(pc_pit_new_count | (value << 8));
            pc_pit_write_high = false;
            pc_pit_load(pc_pit_new_count);
        }
        break;
    }
}

std::uint8_t pc_pit_read_40(std::uint16_t)
{
    const std::uint16_t value = pc_pit_latched ? pc_pit_latch : pc_pit_remaining();
    std::uint8_t byte;
    if (pc_pit_access == 1) {
        byte = value & 0xFF;
        pc_pit_latched = false;
    } else if (pc_pit_access == 2) {
        byte = value >> 8;
        pc_pit_latched = false;
    } else if (!pc_pit_read_high) {
        byte = value & 0xFF;
        pc_pit_read_high = true;
    } else {
        byte = value >> 8;
        pc_pit_read_high = false;
        pc_pit_latched = false;
    }
    return byte;
}

} // namespace

void pc_pit_init()
{
    /* The BIOS leaves channel 0 at count 0 (65536): 18.2 Hz. */
    pc_pit_count = 65536;
    pc_pit_access = 3;
    pc_pit_write_high = pc_pit_read_high = pc_pit_latched = false;
    pc_pit_next = pc_pit_now_cycle() + pc_pit_count;
    pc_bus_claim(0x40, pc_pit_read_40, pc_pit_write_40);
    pc_bus_claim(0x43, nullptr, pc_pit_write_43);
}

std::uint32_t pc_pit_count_locked()
{
    return pc_pit_count;
}

std::uint64_t pc_pit_next_cycle_locked()
{
    return pc_pit_next;
}

void pc_pit_fire_locked()
{
    pc_pit_next += pc_pit_count;
}
