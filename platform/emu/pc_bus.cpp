// pc_bus.cpp - the I/O port bus of the emulated PC.
//
// Each device claims its ports in its init; pc_inp and pc_outp look the port
// up here.  A port nobody claims reads 0xFF and drops writes, as on an ISA
// bus with nothing behind the address; such accesses are counted.
// In stepped mode every access also takes pc_config.io_cost_ns of virtual
// time, so that a program polling a port sees the clock move.
#include <array>
#include <atomic>

#include "platform/emu/pc_internal.h"

namespace {

struct PcPort {
    PcPortRead read;
    PcPortWrite write;
};

std::array<PcPort, 65536> pc_ports;
std::atomic<std::uint64_t> pc_unclaimed{0};

/* pc_bus_after_access:
 *  the time n accesses take, in stepped mode.
 */
void pc_bus_after_access(std::uint64_t n = 1)
{
    if (pc_config.mode == PcEmuMode::STEPPED && pc_config.io_cost_ns)
        pc_clock_advance(pc_config.io_cost_ns * n);
}

} // namespace

void pc_bus_reset()
{
    pc_ports.fill(PcPort{nullptr, nullptr});
    pc_unclaimed = 0;
}

void pc_bus_claim(std::uint16_t port, PcPortRead read, PcPortWrite write)
{
    pc_ports[port] = PcPort{read, write};
}

void pc_bus_out_locked(std::uint16_t port, std::uint8_t value)
{
    if (pc_ports[port].write)
        pc_ports[port].write(port, value);
}

std::uint8_t pc_inp(std::uint16_t port)
{
    pc_machine_poll();
    std::uint8_t value = 0xFF;
    {
        std::lock_guard<std::mutex> lock(pc_bus_mutex);
        if (pc_ports[port].read)
            value = pc_ports[port].read(port);
        else
            pc_unclaimed.fetch_add(1, std::memory_order_relaxed);
    }
    pc_bus_after_access();
    return value;
}

void pc_outp(std::uint16_t port, std::uint8_t value)
{
    pc_machine_poll();
    {
        std::lock_guard<std::mutex> lock(pc_bus_mutex);
        if (pc_ports[port].write)
            pc_ports[port].write(port, value);
        else
            pc_unclaimed.fetch_add(1, std::memory_order_relaxed);
    }
    pc_bus_after_access();
}

/* pc_outp_block, pc_inp_block:
 *  a string instruction is one instruction: interrupts and frames are looked
 *  at before it, the bus is held for all its bytes, and the clock moves by
 *  their accesses' time after it.
 */
void pc_outp_block(std::uint16_t port, const std::uint8_t* src, std::uint32_t n)
{
    pc_machine_poll();
    {
        std::lock_guard<std::mutex> lock(pc_bus_mutex);
        const PcPortWrite write = pc_ports[port].write;
        if (write) {
            for (std::uint32_t i = 0; i < n; i++)
                write(port, src[i]);
        } else {
            pc_unclaimed.fetch_add(n, std::memory_order_relaxed);
        }
    }
    pc_bus_after_access(n);
}

void pc_inp_block(std::uint16_t port, std::uint8_t* dst, std::uint32_t n)
{
    pc_machine_poll();
    {
        std::lock_guard<std::mutex> lock(pc_bus_mutex);
        const PcPortRead read = pc_ports[port].read;
        for (std::uint32_t i = 0; i < n; i++)
            dst[i] = read ? read(port) : 0xFF;
        if (!read)
            pc_unclaimed.fetch_add(n, std::memory_order_relaxed);
    }
    pc_bus_after_access(n);
}

std::uint64_t pc_emu_unclaimed_port_count()
{
    return pc_unclaimed.load(std::memory_order_relaxed);
}
