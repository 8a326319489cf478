// The stepped machine's on_clock hook: a program that spins on a port runs
// its virtual clock on without a wait, and the front end is told once a
// frame's time of it, as a front end that keeps the clock to a real one
// (the web page's) needs.
#include <gtest/gtest.h>

#include "platform/pc.h"
#include "platform/pc_emu.h"

namespace {

int g_clock_calls = 0;

/* Polls the status register until the virtual clock reads ns. */
void spin_until(std::uint64_t ns)
{
    while (pc_emu_now_ns() < ns)
        pc_inp(0x3DA);
}

} // namespace

TEST(PlatformClockHook, ASpinningProgramCallsItOnceAFrame)
{
    pc_emu_start(PcEmuConfig{});
    g_clock_calls = 0;
    PcEmuHooks hooks;
    hooks.on_clock = [] {
        g_clock_calls++;
        /* pc_ calls of the hook itself call no hook, however long. */
        spin_until(pc_emu_now_ns() + 2 * PC_EMU_CLOCK_HOOK_NS);
    };
    pc_emu_set_hooks(hooks);
    spin_until(1000000000ull);
    pc_emu_set_hooks(PcEmuHooks{});
    pc_emu_stop();
    /* Each call takes two frames of the clock itself, then one frame
     * passes before the next: a call every three frames of the second. */
    EXPECT_NEAR(g_clock_calls, 20, 1);
}

TEST(PlatformClockHook, AProgramThatWaitsOrPresentsDoesNotCallIt)
{
    pc_emu_start(PcEmuConfig{});
    g_clock_calls = 0;
    PcEmuHooks hooks;
    hooks.on_clock = [] { g_clock_calls++; };
    /* The wait lets 10 ms pass, less than a frame between two waits. */
    hooks.on_idle = [] { pc_emu_advance_ns(10000000); };
    pc_emu_set_hooks(hooks);
    while (pc_emu_now_ns() < 1000000000ull)
        pc_release_time_slice();
    const int while_waiting = g_clock_calls;
    pc_emu_set_hooks(PcEmuHooks{});
    /* Without the hook set the same spin calls nothing. */
    spin_until(pc_emu_now_ns() + 100000000ull);
    pc_emu_stop();
    EXPECT_EQ(while_waiting, 0);
    EXPECT_EQ(g_clock_calls, 0);
}
