// pc_machine.cpp - the emulated PC as a whole: start, stop, front-end hooks,
// the process calls.
#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/emu/pc_internal.h"

// Holds the lock, wake-up condition, configuration and hooks that the device files share, and
// brings the devices up and down around them. Program calls reach the front end through
// pc_machine_poll, which runs at most one hook a call. Calls that raise an interrupt change device
// state under pc_bus_mutex, release it, then let pc_irq_service deliver.
std::mutex pc_bus_mutex;
std::condition_variable pc_irq_cv;
PcEmuConfig pc_config;
PcEmuHooks pc_hooks;

namespace {

// Until the first start has finished, pc_machine_poll returns without running a hook.
bool pc_machine_running = false;
bool pc_machine_in_hook = false;
std::uint64_t pc_machine_hook_ns = 0; /* virtual time when a hook last returned */

/* pc_machine_hook:
 *  runs a hook of the front end, marked as such, and notes when it
 *  returned.
 */
template <typename Hook, typename... Args>
void pc_machine_hook(const Hook& hook, Args... args)
{
    // A hook may itself make pc_ calls; the mark stops their polls from entering a hook again.
    pc_machine_in_hook = true;
    hook(args...);
    pc_machine_in_hook = false;
    pc_machine_hook_ns = pc_emu_now_ns();
}

} // namespace

void pc_emu_start(const PcEmuConfig& config)
{
    pc_irq_thread_stop();
    {
        std::lock_guard<std::mutex> lock(pc_bus_mutex);
        pc_config = config;
        pc_clock_reset();
        pc_mem_reset();
        pc_bus_reset();
        pc_pic_init();
        pc_pit_init();
        pc_kbc_init();
        pc_vga_init();
        pc_vbe_init();
        pc_mouse_init();
    }
    pc_irq_reset();
    pc_machine_hook_ns = 0;
    pc_machine_running = true;
    if (config.mode == PcEmuMode::REAL_TIME)
        pc_irq_thread_start();
}

void pc_emu_stop()
{
    pc_irq_thread_stop();
}

void pc_emu_set_hooks(const PcEmuHooks& hooks)
{
    pc_hooks = hooks;
}

const PcEmuConfig& pc_emu_config()
{
    return pc_config;
}

void pc_machine_poll()
{
    if (pc_irq_in_handler() || pc_machine_in_hook || !pc_machine_running)
        return;
    if (pc_vbe_take_frame() && pc_hooks.on_frame) {
        pc_machine_hook(pc_hooks.on_frame);
        return;
    }
    if (pc_hooks.on_clock && pc_emu_now_ns() - pc_machine_hook_ns >= PC_EMU_CLOCK_HOOK_NS)
        pc_machine_hook(pc_hooks.on_clock);
}

bool pc_emu_key_byte(std::uint8_t byte)
{
    bool queued;
    {
        std::lock_guard<std::mutex> lock(pc_bus_mutex);
        queued = pc_kbc_queue_locked(byte);
    }
    pc_irq_service();
    return queued;
}

std::size_t pc_emu_key_queue_size()
{
    std::lock_guard<std::mutex> lock(pc_bus_mutex);
    return pc_kbc_queue_size_locked();
}

void pc_emu_raise_irq(int irq)
{
    if (irq < 0 || irq > 7)
        return;
    {
        std::lock_guard<std::mutex> lock(pc_bus_mutex);
        pc_pic_raise(irq);
    }
    pc_irq_service();
}

void pc_emu_advance_ns(std::uint64_t ns)
{
    if (pc_config.mode == PcEmuMode::STEPPED)
        pc_clock_advance(ns);
    else
        std::this_thread::sleep_for(std::chrono::nanoseconds(ns));
}

void pc_emu_deliver()
{
    pc_irq_service();
}

std::uint32_t pc_emu_pit_count()
{
    std::lock_guard<std::mutex> lock(pc_bus_mutex);
    return pc_pit_count_locked();
}

void pc_release_time_slice()
{
    pc_machine_poll();
    // on_idle replaces the built-in wait; a call made from within a hook falls through to that
    // wait.
    if (pc_hooks.on_idle && !pc_machine_in_hook) {
        pc_machine_hook(pc_hooks.on_idle);
        return;
    }
    if (pc_config.mode == PcEmuMode::STEPPED)
        pc_clock_advance(pc_config.time_slice_ns);
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void pc_exit(int status)
{
    if (pc_hooks.on_exit)
        pc_hooks.on_exit(status);
    // Joined before exit, because destroying a std::thread that is still joinable ends the process
    // through std::terminate.
    pc_irq_thread_stop();
    std::exit(status);
}
