// The software timers on the emulated PIT, in stepped mode: the counts the
// PIT is given, the slots' steps and ticks, the chained BIOS clock, the
// waits, and what happens at the edges (rate 0, n = 0, bad slot numbers).
#include <gtest/gtest.h>

#include <vector>

#include "platform/pc.h"
#include "platform/pc_emu.h"
#include "timing/tmr_slots.h"

namespace {

/* bios_ticks:
 *  the BIOS clock's tick count at 0040:006Ch.
 */
std::uint32_t bios_ticks()
{
    return *reinterpret_cast<const std::uint32_t*>(pc_phys_ptr(0x46C));
}

/* clear_timer_table:
 *  puts the table back to its all-zero start: it lives for the whole
 *  program, and each test is a new one.
 */
void clear_timer_table()
{
    for (TimerSlot& s : tmr_slots) {
        s.closed = 0;
        s.rate_tenths = 0;
        s.running = 0;
        s.count = 0;
        s.step = 0;
        s.phase = 0;
    }
    tmr_chain_step = 0;
    tmr_chain_phase = 0;
}

/* interrupts:
 *  delivers n timer interrupts at once, without moving the clock to the
 *  PIT's next period.
 */
void interrupts(int n)
{
    for (int i = 0; i < n; i++)
        pc_emu_raise_irq(0);
}

class Timers : public ::testing::Test {
protected:
    void SetUp() override
    {
        pc_emu_start(PcEmuConfig{});
        clear_timer_table();
        tmr_install();
    }
    void TearDown() override
    {
        pc_emu_set_hooks(PcEmuHooks{});
        tmr_remove();
        pc_emu_stop();
    }
};

struct PitCase {
    const char* name;
    std::vector<int> hertz;              /* slot i opened at hertz[i] */
    std::uint32_t pit;                   /* count written to the PIT */
    std::vector<std::uint32_t> steps;    /* step of slot i */
};

const PitCase PIT_CASES[] = {
    {"one slot at the default 100 Hz", {100}, 11931, {65536}},
    {"100 Hz and 30 Hz", {100, 30}, 11931, {65536, 19660}},
    {"1000 Hz", {1000}, 1193, {65536}},
    {"25 Hz alone", {25}, 47727, {65536}},
    {"1000 Hz beside 100 Hz", {100, 1000}, 1193, {6553, 65536}},
    {"10 Hz, slower than the 18.2 Hz floor", {10}, 65535, {36008}},
    {"rate 0", {0}, 65535, {0}},
    {"3276 Hz, the fastest rate", {3276}, 364, {65536}},
    {"5000 Hz is kept to 3276 Hz", {5000, 1638}, 364, {65536, 32768}},
    {"a negative rate is taken as 0", {-50, 100}, 11931, {0, 65536}},
};

} // namespace

TEST_F(Timers, PitFollowsTheFastestOpenedSlot)
{
    for (const PitCase& c : PIT_CASES) {
        SCOPED_TRACE(c.name);
        for (std::size_t i = 0; i < c.hertz.size(); i++) {
            ASSERT_EQ(tmr_open(static_cast<int>(i)), 1);
            tmr_set_rate(static_cast<int>(i), c.hertz[i]);
        }
        EXPECT_EQ(pc_emu_pit_count(), c.pit);
        EXPECT_EQ(tmr_chain_step.load(), c.pit);
        for (std::size_t i = 0; i < c.steps.size(); i++)
            EXPECT_EQ(tmr_slots[i].step.load(), c.steps[i]) << "slot " << i;
        for (std::size_t i = 0; i < c.hertz.size(); i++)
            tmr_close(static_cast<int>(i));
        EXPECT_EQ(pc_emu_pit_count(), 65535u) << "no slot left open";
        EXPECT_EQ(tmr_chain_step.load(), 65535u);
    }
}

TEST_F(Timers, InstallFreesEverySlotAndLeavesThePitAlone)
{
    EXPECT_EQ(pc_get_vector(8), pc_handler_ptr(tmr_handler));
    EXPECT_EQ(pc_emu_pit_count(), 65536u) << "BIOS rate until the first reprogram";
    EXPECT_EQ(tmr_chain_step.load(), 65536u);
    for (const TimerSlot& s : tmr_slots)
        EXPECT_EQ(s.closed.load(), 1);
}

TEST_F(Timers, OpenClaimsOnlyFreeSlotsAndCloseOnlyOpenedOnes)
{
    tmr_set_rate(3, 40);
    tmr_start(3);
    tmr_slots[3].count = 77;
    ASSERT_EQ(tmr_open(3), 1);
    EXPECT_EQ(tmr_slots[3].rate_tenths.load(), 1000) << "open gives 100 Hz";
    EXPECT_EQ(tmr_slots[3].running.load(), 0) << "open halts";
    EXPECT_EQ(tmr_get_count(3), 0u);

    tmr_set_rate(3, 25);
    EXPECT_EQ(tmr_open(3), 0) << "already opened";
    EXPECT_EQ(tmr_slots[3].rate_tenths.load(), 250) << "a failed open changes nothing";

    /* Closing a free slot must not write the PIT: give the PIT a count of
     * our own and see that it stays. */
    pc_outp(0x43, 0x34);
    pc_outp(0x40, 0x34);
    pc_outp(0x40, 0x12);
    tmr_close(4);
    EXPECT_EQ(pc_emu_pit_count(), 0x1234u);
    tmr_close(3);
    EXPECT_EQ(pc_emu_pit_count(), 65535u);
    EXPECT_EQ(tmr_slots[3].closed.load(), 1);
}

TEST_F(Timers, FreeSlotsTakeSettingsButStayOutOfThePitRate)
{
    ASSERT_EQ(tmr_open(0), 1);
    tmr_set_rate(5, 1000); /* free slot */
    EXPECT_EQ(tmr_slots[5].rate_tenths.load(), 10000);
    EXPECT_EQ(pc_emu_pit_count(), 11931u);
    tmr_start(5);
    tmr_start(0);
    interrupts(5);
    EXPECT_EQ(tmr_get_count(5), 0u) << "a free slot never counts";
    EXPECT_EQ(tmr_get_count(0), 4u);
}

TEST_F(Timers, SlotCountsFromTheSecondInterruptOn)
{
    ASSERT_EQ(tmr_open(0), 1);
    tmr_start(0);
    const std::uint32_t expected[] = {0, 1, 2, 3, 4, 5};
    for (std::uint32_t want : expected) {
        interrupts(1);
        EXPECT_EQ(tmr_get_count(0), want);
    }
}

TEST_F(Timers, SlowerSlotTicksOnTheInterruptAfterItsPhaseReachesAUnit)
{
    ASSERT_EQ(tmr_open(0), 1);
    ASSERT_EQ(tmr_open(1), 1);
    tmr_set_rate(0, 100);
    tmr_set_rate(1, 30); /* step 19660: four steps pass 65536 */
    tmr_start(1);
    struct {
        int after;
        std::uint32_t count;
    } const points[] = {
        {4, 0}, /* phase 78640 now, but the tick waits for the next interrupt */
        {5, 1},
        {7, 1},
        {8, 2},
        {1000, 299},
    };
    int done = 0;
    for (const auto& p : points) {
        interrupts(p.after - done);
        done = p.after;
        EXPECT_EQ(tmr_get_count(1), p.count) << "after " << p.after << " interrupts";
    }
    EXPECT_EQ(tmr_get_count(0), 0u) << "slot 0 was never started";
}

TEST_F(Timers, StartAndStopKeepTheCount)
{
    ASSERT_EQ(tmr_open(2), 1);
    tmr_start(2);
    interrupts(4);
    EXPECT_EQ(tmr_get_count(2), 3u);
    tmr_stop(2);
    interrupts(10);
    EXPECT_EQ(tmr_get_count(2), 3u);
    tmr_start(2);
    interrupts(2);
    EXPECT_EQ(tmr_get_count(2), 5u);
    tmr_reset_count(2);
    EXPECT_EQ(tmr_get_count(2), 0u);
}

TEST_F(Timers, OldHandlerRunsOncePer65536PitCycles)
{
    /* At the BIOS rate it is skipped on the first interrupt only. */
    const std::uint32_t t0 = bios_ticks();
    interrupts(3);
    EXPECT_EQ(bios_ticks() - t0, 2u);

    /* At 100 Hz (count 11931): once every 65536 / 11931 = 5.49 interrupts. */
    ASSERT_EQ(tmr_open(0), 1);
    tmr_chain_phase = 0;
    const std::uint32_t t1 = bios_ticks();
    interrupts(5494);
    EXPECT_EQ(bios_ticks() - t1, 1000u);
}

TEST_F(Timers, BiosClockKeepsItsRateWhileThePitRunsAt1000Hz)
{
    ASSERT_EQ(tmr_open(0), 1);
    tmr_set_rate(0, 1000);
    tmr_start(0);
    const std::uint64_t irq0 = pc_emu_irq_count(0);
    const std::uint32_t t0 = bios_ticks();
    pc_emu_advance_ns(10'000'000'000ull); /* ten seconds */
    const std::uint64_t delivered = pc_emu_irq_count(0) - irq0;
    EXPECT_NEAR(static_cast<double>(delivered), 10001.5, 2.0);
    EXPECT_NEAR(static_cast<double>(bios_ticks() - t0), 182.1, 1.5) << "about 18.2 Hz";
    EXPECT_NEAR(static_cast<double>(tmr_get_count(0)), 10000.0, 2.0);
}

TEST_F(Timers, RemoveRestoresTheClockAndKeepsTheTable)
{
    const PcFarPtr bios = tmr_old_handler;
    ASSERT_EQ(tmr_open(0), 1);
    tmr_set_rate(0, 250);
    tmr_remove();
    EXPECT_EQ(pc_get_vector(8), bios);
    EXPECT_EQ(pc_emu_pit_count(), 65535u);
    EXPECT_EQ(tmr_slots[0].closed.load(), 0);
    EXPECT_EQ(tmr_slots[0].rate_tenths.load(), 2500);

    /* A second remove has nothing to put back. */
    pc_set_vector(8, pc_handler_ptr(tmr_handler));
    tmr_remove();
    EXPECT_EQ(pc_get_vector(8), pc_handler_ptr(tmr_handler));
    pc_set_vector(8, bios);
}

TEST_F(Timers, InstallingTwiceKeepsTheBiosClockChained)
{
    ASSERT_EQ(tmr_open(0), 1);
    tmr_set_rate(0, 50);
    const PcFarPtr bios = tmr_old_handler;
    tmr_install();
    EXPECT_EQ(tmr_old_handler, bios) << "our own handler must not become the old one";
    EXPECT_EQ(tmr_slots[0].closed.load(), 0) << "the opened slot stays opened";
    const std::uint32_t t0 = bios_ticks();
    interrupts(100);
    EXPECT_GT(bios_ticks(), t0);
}

struct WaitCase {
    const char* name;
    int hertz;          /* -1: slot left at rate 0 */
    std::uint32_t n;
    std::uint32_t target;
    bool waits;         /* virtual time has to pass */
};

const WaitCase WAIT_CASES[] = {
    {"100 Hz, n = 60: one tick", 100, 60, 1, true},
    {"100 Hz, n = 10: ten ticks", 100, 10, 10, true},
    {"100 Hz, n = 100: one tick", 100, 100, 1, true},
    {"100 Hz, n = 101: nothing to wait for", 100, 101, 0, false},
    {"1000 Hz, n = 255: three ticks", 1000, 255, 3, true},
    {"n = 0: no interval", 100, 0, 0, false},
    {"rate 0", 0, 60, 0, false},
};

TEST_F(Timers, WaitCountsTheRateInWholeHertzOverN)
{
    ASSERT_EQ(tmr_open(0), 1);
    tmr_start(0);
    for (const WaitCase& c : WAIT_CASES) {
        SCOPED_TRACE(c.name);
        tmr_set_rate(0, c.hertz);
        tmr_reset_count(0);
        const std::uint64_t t0 = pc_emu_now_ns();
        EXPECT_EQ(tmr_wait(0, c.n), c.target);
        EXPECT_GE(tmr_get_count(0), c.target);
        EXPECT_EQ(pc_emu_now_ns() > t0, c.waits);
    }
}

TEST_F(Timers, WaitLastsAboutItsIntervalOfVirtualTime)
{
    ASSERT_EQ(tmr_open(0), 1);
    tmr_start(0);
    tmr_reset_count(0);
    const std::uint64_t t0 = pc_emu_now_ns();
    tmr_wait(0, 10); /* ten ticks at 100 Hz: 1/10 s, plus at most a tick */
    const std::uint64_t ms = (pc_emu_now_ns() - t0) / 1000000;
    EXPECT_GE(ms, 100u);
    EXPECT_LE(ms, 112u);
}

TEST_F(Timers, WaitWorksItsTargetOutAgainOnEveryPass)
{
    /* Opened but halted at 100 Hz: n = 60 would wait for ever; the rate
     * dropping below 60 Hz while it waits ends the wait. */
    ASSERT_EQ(tmr_open(0), 1);
    int idle = 0;
    PcEmuHooks hooks;
    hooks.on_idle = [&idle] {
        if (++idle == 3)
            tmr_set_rate(0, 50);
    };
    pc_emu_set_hooks(hooks);
    EXPECT_EQ(tmr_wait(0, 60), 0u);
    EXPECT_EQ(idle, 3);
}

TEST_F(Timers, WaitTicksResetsTheCountFirst)
{
    ASSERT_EQ(tmr_open(0), 1);
    tmr_start(0);
    tmr_slots[0].count = 500;
    EXPECT_EQ(tmr_wait_ticks(0, 5), 5u);
    tmr_slots[0].count = 500;
    const std::uint64_t t0 = pc_emu_now_ns();
    EXPECT_EQ(tmr_wait_ticks(0, 0), 0u);
    EXPECT_EQ(pc_emu_now_ns(), t0) << "nothing to wait for";
}

TEST_F(Timers, FrequencyIsIntervalsPerSecond)
{
    const struct {
        int hertz;
        std::uint32_t count;
        double expected;
    } cases[] = {
        {25, 5, 5.0},
        {100, 3, 33.0},
        {100, 0, 0.0}, /* nothing counted yet: no interval to measure */
        {0, 4, 0.0},
    };
    ASSERT_EQ(tmr_open(0), 1);
    for (const auto& c : cases) {
        tmr_set_rate(0, c.hertz);
        tmr_slots[0].count = c.count;
        EXPECT_EQ(tmr_frequency(0), c.expected) << c.hertz << " Hz, count " << c.count;
    }
}

TEST_F(Timers, SlotNumbersOutsideTheTableAreIgnored)
{
    ASSERT_EQ(tmr_open(0), 1);
    tmr_set_rate(0, 25);
    tmr_start(0);
    tmr_slots[0].count = 9;
    for (int slot : {-1, 10, 11, 1000, -2147483647 - 1}) {
        SCOPED_TRACE(slot);
        EXPECT_EQ(tmr_open(slot), 0);
        tmr_set_rate(slot, 3000);
        tmr_start(slot);
        tmr_stop(slot);
        tmr_reset_count(slot);
        tmr_close(slot);
        EXPECT_EQ(tmr_get_count(slot), 0u);
        EXPECT_EQ(tmr_wait(slot, 1), 0u);
        EXPECT_EQ(tmr_wait_ticks(slot, 5), 0u);
        EXPECT_EQ(tmr_frequency(slot), 0.0);
    }
    EXPECT_EQ(pc_emu_pit_count(), 47727u) << "still 25 Hz";
    EXPECT_EQ(tmr_get_count(0), 9u);
    EXPECT_EQ(tmr_slots[0].running.load(), 1);
}

TEST(TimersBeforeInstall, EverySlotReadsOpenedAtRateZero)
{
    pc_emu_start(PcEmuConfig{});
    clear_timer_table();
    for (int slot = 0; slot < TMR_SLOTS; slot++)
        EXPECT_EQ(tmr_open(slot), 0) << slot;
    const std::uint64_t t0 = pc_emu_now_ns();
    EXPECT_EQ(tmr_wait(0, 60), 0u) << "rate 0 returns at once";
    EXPECT_EQ(pc_emu_now_ns(), t0);
    const PcFarPtr bios = pc_get_vector(8);
    tmr_remove(); /* nothing was installed: the clock vector must stay */
    EXPECT_EQ(pc_get_vector(8), bios);
    EXPECT_EQ(pc_emu_pit_count(), 65536u);
    pc_emu_stop();
}
