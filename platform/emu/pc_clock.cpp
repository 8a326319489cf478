// pc_clock.cpp - time on the emulated PC.
//
// Stepped mode: a virtual clock in nanoseconds that moves only when asked
// (pc_emu_advance_ns, the cost of a port access, a released time slice).
// Moving it raises IRQ 0 at every PIT period passed and delivers the
// interrupts that fall due, in order.
// Real-time mode: the host's steady clock since pc_emu_start; the interrupt
// thread asks pc_clock_poll_real_time_locked which IRQ 0s are due.
#include <atomic>
#include <chrono>

#include "platform/emu/pc_internal.h"

namespace {

std::atomic<std::uint64_t> pc_clock_virtual{0};
std::chrono::steady_clock::time_point pc_clock_start;

std::uint64_t pc_clock_cycle_to_ns(std::uint64_t cycle)
{
    const unsigned __int128 c = cycle;
    return static_cast<std::uint64_t>((c * 1000000000u + PC_PIT_CLOCK_HZ - 1) / PC_PIT_CLOCK_HZ);
}

std::uint64_t pc_clock_host_ns()
{
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                          std::chrono::steady_clock::now() - pc_clock_start)
                                          .count());
}

} // namespace

void pc_clock_reset()
{
    pc_clock_virtual = 0;
    pc_clock_start = std::chrono::steady_clock::now();
}

std::uint64_t pc_clock_now_locked()
{
    if (pc_config.mode == PcEmuMode::STEPPED)
        return pc_clock_virtual.load(std::memory_order_relaxed);
    return pc_clock_host_ns();
}

std::uint64_t pc_emu_now_ns()
{
    return pc_clock_now_locked();
}

void pc_clock_advance(std::uint64_t ns)
{
    if (pc_config.mode != PcEmuMode::STEPPED)
        return;
    const std::uint64_t target = pc_clock_virtual.load(std::memory_order_relaxed) + ns;
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(pc_bus_mutex);
            const std::uint64_t due = pc_clock_cycle_to_ns(pc_pit_next_cycle_locked());
            if (due > target) {
                pc_clock_virtual.store(target, std::memory_order_relaxed);
                break;
            }
            if (due > pc_clock_virtual.load(std::memory_order_relaxed))
                pc_clock_virtual.store(due, std::memory_order_relaxed);
            pc_pit_fire_locked();
            pc_pic_raise(0);
        }
        if (!pc_irq_in_handler())
            pc_irq_service();
    }
    if (!pc_irq_in_handler())
        pc_irq_service();
}

std::uint64_t pc_clock_poll_real_time_locked()
{
    const std::uint64_t now = pc_clock_host_ns();
    const unsigned __int128 n = now;
    const auto now_cycle = static_cast<std::uint64_t>(n * PC_PIT_CLOCK_HZ / 1000000000u);
    if (pc_pit_next_cycle_locked() <= now_cycle) {
        pc_pic_raise(0);
        pc_pit_fire_locked();
        /* One interrupt per call, so that each is delivered before the next
         * is raised; a host that fell far behind (a stopped process) drops
         * what is more than 50 ms old, as a PC with interrupts masked would
         * lose those ticks. */
        const std::uint64_t late = PC_PIT_CLOCK_HZ / 20;
        while (pc_pit_next_cycle_locked() + late <= now_cycle)
            pc_pit_fire_locked();
    }
    return pc_clock_cycle_to_ns(pc_pit_next_cycle_locked());
}
