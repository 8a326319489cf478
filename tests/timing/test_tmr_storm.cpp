// test_tmr_storm.cpp - an interrupt storm under the line editor: timer 0
// (the fades' slot) and a second software timer both at the highest rate
// tmr_set_rate takes, so the interval timer interrupts as often as the
// timers ever make it, while the editor runs and keys arrive.  The BIOS
// clock keeps its 18.2 Hz, both slots count at their rate, the editor
// still takes keys, nothing around the frame buffer changes and the
// process does not grow.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "gfx/gfx.h"
#include "hangul/hangul.h"
#include "ime/ime.h"
#include "input/kbd.h"
#include "platform/pc.h"
#include "platform/pc_emu.h"
#include "tests/resident_memory.h"
#include "timing/tmr.h"
#include "tests/editor_machine.h"

namespace {

constexpr std::uint8_t ENTER = 0x1C, BACKSPACE = 0x0E, BREAK = 0x80;
constexpr std::size_t GUARD = 4096;
constexpr std::uint8_t GUARD_BYTE = 0xEE;

std::uint32_t storm_bios_ticks()
{
    return *reinterpret_cast<const std::uint32_t*>(pc_phys_ptr(0x46C));
}

/* The machine with both timers at their fastest and the keyboard driver. */
void storm_start(PcEmuMode mode)
{
    PcEmuConfig config;
    config.mode = mode;
    test_editor_machine_start(config);
    tmr_install();
    for (int slot = 0; slot < 2; slot++) {
        ASSERT_EQ(tmr_open(slot), 1);
        tmr_set_rate(slot, TMR_MAX_HZ);
        tmr_start(slot);
    }
    ASSERT_EQ(pc_emu_pit_count(), static_cast<std::uint32_t>(TMR_PIT_CLOCK_TENTHS / (TMR_MAX_HZ * 10)));
}

void storm_stop()
{
    pc_emu_set_hooks(PcEmuHooks{});
    tmr_remove();
    kbd_remove();
    pc_emu_stop();
}

/* The editor's keys during the storm: 'a' and Backspace over and over
 * (which leaves the text empty), then "ok" and Enter. */
struct StormTypist {
    long cycles;
    long step = 0;
    std::uint8_t next()
    {
        static const std::uint8_t cycle[] = {0x1E, 0x9E, 0, BACKSPACE, BACKSPACE | BREAK, 0};
        static const std::uint8_t end[] = {0x18, 0x98, 0, 0x25, 0xA5, 0, ENTER, ENTER | BREAK};
        const long n = static_cast<long>(sizeof cycle);
        const long at = step++;
        if (at < cycles * n)
            return cycle[at % n];
        const long e = at - cycles * n;
        return e < static_cast<long>(sizeof end) ? end[e] : 0;
    }
};

/* The BIOS clock's ticks for the timer interrupts delivered at a PIT
 * count: the old handler runs once for every 65536 PIT input cycles. */
double storm_expected_bios_ticks(std::uint64_t irq0, std::uint32_t pit)
{
    return static_cast<double>(irq0) * pit / 65536.0;
}

} // namespace

TEST(TimerStorm, TheEditorRunsUnderTimersAtTheirFastest)
{
    storm_start(PcEmuMode::STEPPED);
    std::vector<std::uint8_t> mem(GFX_FB_SIZE + 2 * GUARD, GUARD_BYTE);
    std::uint8_t* fb = mem.data() + GUARD;
    std::memset(fb, 3, GFX_FB_SIZE);
    std::uint8_t text[64] = {};
    /* Each present 1/60 s of virtual time passes: 54 or 55 timer
     * interrupts a pass; ten minutes of them in all. */
    constexpr long PASSES = 60 * 600;
    /* The measures start after the passes that fill the emulated PC's log
     * of its last 65536 video BIOS calls. */
    constexpr long WARM_UP = 16000;
    StormTypist typist{PASSES / 6};
    long passes = 0, before = 0;
    std::uint64_t irq0_start = 0;
    std::uint32_t bios_start = 0;
    PcEmuHooks hooks;
    hooks.on_frame = [&] {
        if (++passes == WARM_UP) {
            before = test_resident_kb();
            irq0_start = pc_emu_irq_count(0);
            bios_start = storm_bios_ticks();
            tmr_reset_count(0);
            tmr_reset_count(1);
        }
        if (const std::uint8_t b = typist.next())
            pc_emu_key_byte(b);
        pc_emu_advance_ns(1'000'000'000 / 60);
    };
    pc_emu_set_hooks(hooks);
    const std::uint64_t ns_start = pc_emu_now_ns();
    ime_edit_line(10, 10, text, 255, 40, 0, fb);
    const long after = test_resident_kb();
    const std::uint64_t irq0 = pc_emu_irq_count(0) - irq0_start;
    const std::uint32_t bios = storm_bios_ticks() - bios_start;
    const std::uint32_t counts[2] = {tmr_get_count(0), tmr_get_count(1)};
    const double seconds = (pc_emu_now_ns() - ns_start) / 1e9;
    const std::uint32_t pit = pc_emu_pit_count();
    storm_stop();

    EXPECT_STREQ(reinterpret_cast<const char*>(text), "ok") << "the editor still takes keys";
    EXPECT_GE(passes, PASSES);
    EXPECT_NEAR(bios, storm_expected_bios_ticks(irq0, pit), 1.0);
    /* 18.2 Hz over the measured stretch */
    const double measured_s = (passes - WARM_UP) / 60.0;
    EXPECT_NEAR(bios / measured_s, double(PC_PIT_CLOCK_HZ) / 65536, 0.02);
    for (std::uint32_t c : counts)
        EXPECT_NEAR(c, irq0, 1.0) << "a slot at the PIT's own rate ticks on every interrupt";
    EXPECT_NEAR(irq0 / measured_s, double(PC_PIT_CLOCK_HZ) / pit, 5.0);
    EXPECT_TRUE(std::all_of(mem.begin(), mem.begin() + GUARD, [](std::uint8_t b) { return b == GUARD_BYTE; }));
    EXPECT_TRUE(std::all_of(mem.end() - GUARD, mem.end(), [](std::uint8_t b) { return b == GUARD_BYTE; }));
    std::printf("%.0f s of virtual time, %llu timer interrupts, %u BIOS ticks: resident memory %ld KB before, "
                "%ld KB after\n",
                seconds, static_cast<unsigned long long>(irq0), bios, before, after);
    RecordProperty("resident_kb_before", std::to_string(before));
    RecordProperty("resident_kb_after", std::to_string(after));
    if (TEST_RESIDENT_TELLS) {
        EXPECT_LE(after - before, TEST_RESIDENT_SLACK_KB);
    }
}

TEST(TimerStormRealTime, TheEditorRunsWhileTheInterruptThreadStorms)
{
    storm_start(PcEmuMode::REAL_TIME);
    std::vector<std::uint8_t> mem(GFX_FB_SIZE + 2 * GUARD, GUARD_BYTE);
    std::uint8_t* fb = mem.data() + GUARD;
    std::uint8_t text[64] = {};
    /* For a second of real time the typist types 'a' on every 20th present
     * (Backspace is no key for this: a press that lands between the pass
     * that looks for it and the end of that pass, which clears its latch,
     * is not seen, and with the interrupt thread that can happen); then
     * Enter. */
    const auto start = std::chrono::steady_clock::now();
    const std::uint64_t irq0_start = pc_emu_irq_count(0);
    const std::uint32_t bios_start = storm_bios_ticks();
    long passes = 0;
    bool ending = false;
    long step = 0;
    PcEmuHooks hooks;
    hooks.on_frame = [&] {
        if (++passes % 20 != 0)
            return;
        static const std::uint8_t cycle[] = {0x1E, 0x9E, 0};
        static const std::uint8_t end[] = {ENTER, ENTER | BREAK};
        if (!ending && step % 3 == 0 && std::chrono::steady_clock::now() - start > std::chrono::seconds(1)) {
            ending = true;
            step = 0;
        }
        const std::uint8_t b = !ending ? cycle[step++ % 3] : step < 2 ? end[step++] : 0;
        if (b)
            pc_emu_key_byte(b);
    };
    pc_emu_set_hooks(hooks);
    ime_edit_line(10, 10, text, 255, 40, 0, fb);
    /* Read the counts with the timer interrupt held off, so that the two
     * agree with each other. */
    pc_disable_interrupts();
    const std::uint64_t irq0 = pc_emu_irq_count(0) - irq0_start;
    const std::uint32_t bios = storm_bios_ticks() - bios_start;
    const std::uint32_t pit = pc_emu_pit_count();
    pc_enable_interrupts();
    storm_stop();

    const std::string typed = reinterpret_cast<const char*>(text);
    EXPECT_FALSE(typed.empty()) << "the editor took no key";
    EXPECT_EQ(typed, std::string(typed.size(), 'a'));
    EXPECT_GT(irq0, 0u);
    /* However late the interrupt thread runs, the BIOS clock moves by its
     * share of the interrupts delivered. */
    EXPECT_NEAR(bios, storm_expected_bios_ticks(irq0, pit), 1.0);
    EXPECT_TRUE(std::all_of(mem.begin(), mem.begin() + GUARD, [](std::uint8_t b) { return b == GUARD_BYTE; }));
    EXPECT_TRUE(std::all_of(mem.end() - GUARD, mem.end(), [](std::uint8_t b) { return b == GUARD_BYTE; }));
}
