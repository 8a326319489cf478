// pc_kbc.cpp - the 8042 keyboard controller, as far as the keyboard goes.
//
// Ports:
//   60h read:  the output buffer: the scan-code byte that raised IRQ 1.
//              Reading empties it; the next queued byte (if any) moves in at
//              once and raises IRQ 1 again, which the interrupt controller
//              holds until the current one is acknowledged.
//   60h write: a command for the keyboard; every byte is answered with
//              FAh (acknowledge), a reset (FFh) with FAh AAh.
//   64h read:  status: bit 0 output buffer full, bit 2 system flag (set
//              after the self-test), bit 4 keyboard not inhibited.
//   64h write: controller commands, not modelled.
// The keyboard side is a queue of 64 bytes; a byte queued while it is full
// is dropped, as a real keyboard's buffer overruns.  Not modelled: the
// auxiliary (mouse) port, the A20 gate, scan-code translation (the queue
// holds set-1 codes as the controller would pass them on).
#include <deque>

#include "platform/emu/pc_internal.h"

namespace {

constexpr std::size_t PC_KBC_QUEUE_MAX = 64;

std::deque<std::uint8_t> pc_kbc_queue;
std::uint8_t pc_kbc_output = 0;
bool pc_kbc_full = false;

void pc_kbc_fill_output()
{
    if (pc_kbc_full || pc_kbc_queue.empty())
        return;
    pc_kbc_output = pc_kbc_queue.front();
    pc_kbc_queue.pop_front();
    pc_kbc_full = true;
    pc_pic_raise(1);
}

std::uint8_t pc_kbc_read_60(std::uint16_t)
{
    const std::uint8_t value = pc_kbc_output;
    pc_kbc_full = false;
    pc_kbc_fill_output();
    return value;
}

void pc_kbc_write_60(std::uint16_t, std::uint8_t value)
{
    pc_kbc_queue_locked(0xFA);
    if (value == 0xFF)
        pc_kbc_queue_locked(0xAA);
}

std::uint8_t pc_kbc_read_64(std::uint16_t)
{
    return static_cast<std::uint8_t>((pc_kbc_full ? 0x01 : 0x00) | 0x04 | 0x10);
}

void pc_kbc_write_64(std::uint16_t, std::uint8_t)
{
}

} // namespace

void pc_kbc_init()
{
    pc_kbc_queue.clear();
    pc_kbc_output = 0;
    pc_kbc_full = false;
    pc_bus_claim(0x60, pc_kbc_read_60, pc_kbc_write_60);
    pc_bus_claim(0x64, pc_kbc_read_64, pc_kbc_write_64);
}

bool pc_kbc_queue_locked(std::uint8_t byte)
{
    if (pc_kbc_queue.size() >= PC_KBC_QUEUE_MAX)
        return false;
    pc_kbc_queue.push_back(byte);
    pc_kbc_fill_output();
    return true;
}

std::size_t pc_kbc_queue_size_locked()
{
    return pc_kbc_queue.size() + (pc_kbc_full ? 1 : 0);
}
