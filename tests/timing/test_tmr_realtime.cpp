// The software timers with the emulated PC's interrupt thread: the handler
// counts on its own while the program polls.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/pc.h"
#include "platform/pc_emu.h"
#include "timing/tmr.h"

TEST(TimersRealTime, SlotAt100HzCountsAbout100TicksASecond)
{
    PcEmuConfig config;
    config.mode = PcEmuMode::REAL_TIME;
    pc_emu_start(config);
    tmr_install();
    ASSERT_EQ(tmr_open(0), 1);
    tmr_set_rate(0, 100);
    tmr_start(0);

    /* A wait polls memory and gives its time slice away on each pass. */
    EXPECT_GE(tmr_wait_ticks(0, 5), 5u);

    tmr_reset_count(0);
    const auto start = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const std::uint32_t count = tmr_get_count(0);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    tmr_close(0);
    tmr_remove();
    pc_emu_stop();
    const double rate = count / seconds;
    /* Loose bounds: a loaded host delays the interrupt thread, it does not
     * speed it up. */
    EXPECT_GT(rate, 30.0);
    EXPECT_LT(rate, 110.0);
}
