// The emulated PC with its interrupt thread: interrupts arrive on their own,
// as on hardware, while the program polls memory.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/pc.h"
#include "platform/pc_emu.h"

namespace {

// The handlers here leave what they saw in two atomics, because the emulator's interrupt thread
// runs them while the test body reads from its own thread. Each test starts the emulator in
// real-time mode, zeroes its atomic and only then sets its vector. It stops the emulator before
// the final checks.
std::atomic<std::uint32_t> g_ticks{0};
std::atomic<std::uint8_t> g_last_key{0};

void test_rt_clock()
{
    pc_disable_interrupts();
    g_ticks.fetch_add(1, std::memory_order_relaxed);
    // End of interrupt to the interrupt controller; without it the next timer interrupt would be
    // held back.
    pc_outp(0x20, 0x20);
    pc_enable_interrupts();
}

void test_rt_keyboard()
{
    pc_disable_interrupts();
    g_last_key.store(pc_inp(0x60), std::memory_order_relaxed);
    pc_outp(0x20, 0x20);
    pc_enable_interrupts();
}

PcEmuConfig real_time()
{
    PcEmuConfig config;
    config.mode = PcEmuMode::REAL_TIME;
    return config;
}

} // namespace

TEST(PlatformRealTime, TimerInterruptsFollowTheProgrammedRate)
{
    pc_emu_start(real_time());
    g_ticks = 0;
    pc_set_vector(8, pc_handler_ptr(test_rt_clock));
    // Channel 0, low byte then high byte, so the two writes to 0x40 must keep this order: 1193 is
    // 0x04A9, sent as 0xA9, then 0x04.
    pc_outp(0x43, 0x34);
    pc_outp(0x40, 1193 & 0xFF); /* 1000 Hz */
    pc_outp(0x40, 1193 >> 8);
    const auto start = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // Divides by the time really elapsed, since a sleep may last longer than 300 ms.
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    pc_emu_stop();
    const double rate = g_ticks.load() / seconds;
    /* Loose bounds: a loaded machine delays the thread, it must not stop it. */
    EXPECT_GT(rate, 300.0);
    EXPECT_LT(rate, 1100.0);
}

TEST(PlatformRealTime, ForegroundPollingMemorySeesTheKeyboardHandler)
{
    pc_emu_start(real_time());
    g_last_key = 0;
    pc_set_vector(9, pc_handler_ptr(test_rt_keyboard));
    std::thread typist([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        pc_emu_key_byte(0x1C);
    });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Zero means no key yet, which works because the byte sent is 0x1C; at the deadline the loop
    // gives up and the last check fails.
    while (g_last_key.load(std::memory_order_relaxed) == 0 && std::chrono::steady_clock::now() < deadline) {
        /* no platform call: the interrupt thread must deliver on its own */
    }
    typist.join();
    pc_emu_stop();
    EXPECT_EQ(g_last_key.load(), 0x1C);
}

TEST(PlatformRealTime, DisabledInterruptsHoldDeliveryBack)
{
    pc_emu_start(real_time());
    g_last_key = 0;
    pc_set_vector(9, pc_handler_ptr(test_rt_keyboard));
    pc_disable_interrupts();
    pc_emu_key_byte(0x39);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    // Sampled before interrupts are enabled again, after 30 ms in which a wrongly delivered key
    // would show.
    const std::uint8_t while_masked = g_last_key.load();
    pc_enable_interrupts();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (g_last_key.load() == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    pc_emu_stop();
    EXPECT_EQ(while_masked, 0);
    EXPECT_EQ(g_last_key.load(), 0x39);
}

TEST(PlatformRealTime, MouseFedFromAnotherThreadCountsEveryPress)
{
    /* A front end's thread clicks while the program polls the driver and
     * the interrupt thread ticks: every press is counted once. */
    pc_emu_start(real_time());
    PcRegs r{};
    pc_int(0x33, &r);
    constexpr int CLICKS = 200;
    std::thread hand([] {
        for (int i = 0; i < CLICKS; i++) {
            pc_emu_mouse_move(i % 640, i % 480);
            pc_emu_mouse_button(0, true);
            pc_emu_mouse_button(0, false);
            pc_emu_mouse_wheel(1);
        }
    });
    int presses = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (presses < CLICKS && std::chrono::steady_clock::now() < deadline) {
        PcRegs p{0x0005, 0, 0, 0, 0, 0};
        pc_int(0x33, &p);
        presses += p.bx;
    }
    hand.join();
    pc_emu_stop();
    EXPECT_EQ(presses, CLICKS);
}
