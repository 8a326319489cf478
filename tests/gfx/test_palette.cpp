// The palette through the emulated DAC and input status register: set/get,
// palette files, the retrace wait, fades (levels shown, pacing on timer 0)
// and blend tables.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "gfx/gfx.h"
#include "gfx/palette.h"
#include "platform/pc.h"
#include "platform/pc_emu.h"
#include "timing/tmr_slots.h"

namespace {

constexpr std::uint64_t FRAME_NS = 1000000000ull / 60;

/* make_pattern:
 *  a palette whose every component differs from its neighbours', so that
 *  a shifted or swapped component shows.
 */
void make_pattern(Palette pal)
{
    for (int i = 0; i < 768; i++)
        pal[i] = static_cast<std::uint8_t>(i * 37 + 11);
}

/* make_grey_ramp:
 *  entry i is grey i.
 */
void make_grey_ramp(Palette pal)
{
    for (int i = 0; i < 256; i++)
        pal[i * 3] = pal[i * 3 + 1] = pal[i * 3 + 2] = static_cast<std::uint8_t>(i);
}

/* fill:
 *  every entry the same colour.
 */
void fill(Palette pal, std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    for (int i = 0; i < 256; i++) {
        pal[i * 3] = r;
        pal[i * 3 + 1] = g;
        pal[i * 3 + 2] = b;
    }
}

/* dac:
 *  one 6-bit component of a DAC entry.
 */
std::uint8_t dac(int index, int component)
{
    std::uint8_t rgb[3];
    pc_emu_dac(index, rgb);
    return rgb[component];
}

class PaletteTest : public ::testing::Test {
protected:
    Palette pal{};

    void SetUp() override
    {
        pc_emu_start(PcEmuConfig{});
        /* The timer table lives for the whole program: back to its
         * all-zero start, where slot 0 has rate 0 and a wait on it ends at
         * once. */
        for (TimerSlot& s : tmr_slots) {
            s.closed = 0;
            s.rate_tenths = 0;
            s.running = 0;
            s.count = 0;
            s.step = 0;
            s.phase = 0;
        }
    }
    void TearDown() override
    {
        pc_emu_set_hooks(PcEmuHooks{});
        pc_emu_stop();
    }

    /* Unique to this process: the builds may run their tests at once. */
    static std::string temp_path(const char* name)
    {
        return ::testing::TempDir() + "hf_palette_" + std::to_string(getpid()) + "_" + name;
    }

    std::string temp_file(const char* name, std::size_t bytes)
    {
        const std::string path = temp_path(name);
        std::FILE* f = std::fopen(path.c_str(), "wb");
        for (std::size_t i = 0; i < bytes; i++)
            std::fputc(static_cast<int>((i * 5 + 1) & 0xFF), f);
        std::fclose(f);
        return path;
    }
};

} // namespace

TEST_F(PaletteTest, SetThenGetClearsTheTwoLowBits)
{
    make_pattern(pal);
    pal[0] = 200;
    pal[1] = 201;
    pal[2] = 255;
    pal_set(pal);
    EXPECT_EQ(dac(0, 0), 50);
    EXPECT_EQ(dac(0, 2), 63);
    EXPECT_EQ(dac(255, 1), pal[766] >> 2);
    Palette back;
    pal_get(back);
    EXPECT_EQ(back[0], 200);
    EXPECT_EQ(back[1], 200);
    EXPECT_EQ(back[2], 252);
    for (int i = 0; i < 768; i++)
        ASSERT_EQ(back[i], pal[i] & 0xFC) << "component " << i;
}

TEST_F(PaletteTest, LoadTakesTheFirst768BytesOrLeavesThePaletteAlone)
{
    const struct {
        const char* name;
        long bytes; /* -1: no such file */
        bool loaded;
    } cases[] = {
        {"missing", -1, false},
        {"empty", 0, false},
        {"short", 767, false},
        {"exact", 768, true},
        {"long", 1000, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fill(pal, 9, 9, 9);
        std::string path = temp_path("none");
        if (c.bytes >= 0)
            path = temp_file(c.name, static_cast<std::size_t>(c.bytes));
        pal_load(path.c_str(), pal);
        if (c.loaded) {
            for (int i = 0; i < 768; i++)
                ASSERT_EQ(pal[i], (i * 5 + 1) & 0xFF) << "component " << i;
        } else {
            for (int i = 0; i < 768; i++)
                ASSERT_EQ(pal[i], 9) << "component " << i;
        }
        EXPECT_EQ(dac(1, 0), 0) << "the DAC is not touched";
        std::remove(path.c_str());
    }
}

TEST_F(PaletteTest, RetraceWaitReturnsAtTheStartOfAFreshRetrace)
{
    const struct {
        const char* name;
        std::uint64_t at_ns;
        std::uint64_t frame; /* the retrace it must return at */
    } cases[] = {
        {"in the middle of a retrace", FRAME_NS + 500000, 2},
        {"between retraces", 2 * FRAME_NS + 8000000, 3},
        {"just before one", 4 * FRAME_NS - 3000, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        pc_emu_advance_ns(c.at_ns - pc_emu_now_ns());
        pal_wait_retrace();
        const std::uint64_t now = pc_emu_now_ns();
        EXPECT_GE(now, c.frame * FRAME_NS);
        EXPECT_LT(now, c.frame * FRAME_NS + 5000) << "within a few port reads of its start";
        EXPECT_TRUE(pc_inp(0x3DA) & 0x08);
    }
}

TEST_F(PaletteTest, FadeValueScalesTruncatesAndWraps)
{
    const struct {
        std::uint8_t c, level, dac;
    } cases[] = {
        {255, 100, 63}, {255, 0, 0}, {255, 50, 31}, {3, 50, 0},
        {200, 99, 49},  {201, 100, 50},
        {255, 150, 31}, /* 382 keeps its low 8 bits: 126 >> 2 */
        {255, 255, 34}, /* 650 -> 138 >> 2 */
    };
    for (const auto& c : cases)
        EXPECT_EQ(pal_fade_value(c.c, c.level), c.dac) << int(c.c) << " at level " << int(c.level);
}

TEST_F(PaletteTest, FadesAtSpeedZeroLeaveTheirLastLevel)
{
    const struct {
        const char* name;
        bool out;
        std::uint8_t start, end;
        std::uint8_t component;
        int dac; /* -1: nothing written */
    } cases[] = {
        {"in 0 to 0", false, 0, 0, 200, -1},
        {"out 0 to 0", true, 0, 0, 200, -1},
        {"in 5 to 3: backwards", false, 5, 3, 200, -1},
        {"out 3 to 5: backwards", true, 3, 5, 200, -1},
        {"in 50 to 51: one level", false, 50, 51, 255, 31},
        {"in 50 to 51, component 3", false, 50, 51, 3, 0},
        {"in 0 to 100 stops at 99", false, 0, 100, 200, 49},
        {"out 100 to 50 stops at 51", true, 100, 50, 255, 32},
        {"in 150 to 151 wraps", false, 150, 151, 255, 31},
        {"in to 255 stops at 254", false, 253, 255, 100, 63},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fill(pal, 44, 44, 44);
        pal_set(pal); /* DAC 11 everywhere: shows whether a level was written */
        tmr_slots[0].count = 42;
        fill(pal, c.component, c.component, c.component);
        if (c.out)
            pal_fade_out(0, c.start, c.end, pal);
        else
            pal_fade_in(0, c.start, c.end, pal);
        for (int k : {0, 128, 255})
            EXPECT_EQ(dac(k, 1), c.dac < 0 ? 11 : c.dac) << "entry " << k;
        EXPECT_EQ(tmr_slots[0].count.load(), c.dac < 0 ? 42u : 0u) << "timer 0 reset per level only";
        EXPECT_EQ(pal[0], c.component) << "pal itself is not changed";
    }
}

/* Fades paced on timer 0.  Slot 0 is opened at 3000 Hz but halted, and the
 * idle hook stands for its ticks: every time a wait gives its time slice
 * away, one tick arrives.  So the idle calls of a step are the ticks its
 * timer wait asked for: 3000 / speed. */
TEST_F(PaletteTest, FadesArePacedByRetraceAndTimerZero)
{
    const struct {
        const char* name;
        std::uint8_t speed;
        bool out;
        std::uint8_t start, end;
        int steps;
        std::uint32_t ticks_per_step;
    } cases[] = {
        {"speed 30 paces as 60", 30, false, 0, 4, 4, 50},
        {"speed 1 paces as 60", 1, true, 10, 7, 3, 50},
        {"speed 60", 60, false, 20, 22, 2, 50},
        {"speed 61", 61, true, 100, 95, 5, 49},
        {"speed 255", 255, false, 0, 3, 3, 11},
        {"speed 0 waits for nothing", 0, true, 100, 90, 10, 0},
    };
    pc_emu_start(PcEmuConfig{});
    tmr_install();
    ASSERT_EQ(tmr_open(0), 1);
    tmr_set_rate(0, 3000);
    make_pattern(pal);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int idle = 0, steps_seen = 0;
        bool waits_after_retrace = true;
        PcEmuHooks hooks;
        hooks.on_idle = [&] {
            idle++;
            if (tmr_slots[0].count.load() == 0) {
                steps_seen++;
                /* The timer wait of a step begins right after a retrace began. */
                if (pc_emu_now_ns() % FRAME_NS > 20000)
                    waits_after_retrace = false;
            }
            tmr_slots[0].count.fetch_add(1);
        };
        pc_emu_set_hooks(hooks);
        const std::uint64_t t0 = pc_emu_now_ns();
        if (c.out)
            pal_fade_out(c.speed, c.start, c.end, pal);
        else
            pal_fade_in(c.speed, c.start, c.end, pal);
        pc_emu_set_hooks(PcEmuHooks{});
        EXPECT_EQ(idle, c.steps * static_cast<int>(c.ticks_per_step));
        if (c.speed != 0) {
            EXPECT_EQ(steps_seen, c.steps);
            EXPECT_TRUE(waits_after_retrace);
            /* One retrace per step at least: the visible change is at most
             * one level per frame. */
            EXPECT_GE(pc_emu_now_ns() - t0, static_cast<std::uint64_t>(c.steps - 1) * FRAME_NS);
        } else {
            EXPECT_LT(pc_emu_now_ns() - t0, FRAME_NS) << "no retrace waits";
        }
        const std::uint8_t last = c.out ? c.end + 1 : c.end - 1;
        EXPECT_EQ(dac(7, 0), pal_fade_value(pal[21], last)) << "left at the last level";
    }
    tmr_remove();
}

TEST_F(PaletteTest, FadeWithTimerZeroNeverOpenedWaitsForRetraceOnly)
{
    make_pattern(pal);
    pal_fade_out(60, 3, 0, pal); /* levels 3, 2, 1 */
    const std::uint64_t frames = pc_emu_now_ns() / FRAME_NS;
    EXPECT_EQ(frames, 3u) << "three steps, a retrace each";
    EXPECT_EQ(dac(5, 2), pal_fade_value(pal[17], 1));
}

TEST_F(PaletteTest, BlendTableMixesThenMapsToTheNearestEntry)
{
    ColourMap map;
    make_grey_ramp(pal);
    const struct {
        const char* name;
        std::uint8_t target, weight;
        int (*expected)(int i);
    } cases[] = {
        {"weight 100 keeps every entry", 77, 100, [](int i) { return i; }},
        {"weight 0 gives the target", 77, 0, [](int) { return 77; }},
        {"half towards black", 0, 50, [](int i) { return i / 2; }},
        /* 255 x 50 / 100 and 255 x 50 / 100 truncate separately: 254 */
        {"half towards white", 255, 50, [](int i) { return i / 2 + 127; }},
        {"a quarter towards 200", 200, 75, [](int i) { return i * 75 / 100 + 50; }},
        {"weights above 100 keep the low 8 bits", 0, 200, [](int i) { return (2 * i) & 0xFF; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::fill(map, map + 256, 0xEE);
        pal_blend_table(pal, c.target, c.target, c.target, c.weight, map);
        for (int i = 0; i < 256; i++)
            ASSERT_EQ(map[i], c.expected(i)) << "entry " << i;
    }
}

TEST_F(PaletteTest, BlendTablePrefersTheLowestOfEquallyNearEntries)
{
    ColourMap map;
    fill(pal, 0, 0, 255);
    /* Entries with the same colour, and two at the same distance. */
    const struct {
        int index;
        std::uint8_t r, g, b;
    } entries[] = {
        {3, 100, 100, 100},   {10, 100, 100, 100}, {200, 100, 100, 100},
        {40, 250, 10, 10},    {30, 250, 10, 10},
        {60, 0, 240, 0},      {50, 0, 250, 10}, /* both 10 away from (0, 245, 5) */
    };
    for (const auto& e : entries) {
        pal[e.index * 3] = e.r;
        pal[e.index * 3 + 1] = e.g;
        pal[e.index * 3 + 2] = e.b;
    }
    pal_blend_table(pal, 0, 0, 0, 100, map);
    EXPECT_EQ(map[10], 3);
    EXPECT_EQ(map[200], 3);
    EXPECT_EQ(map[40], 30);
    EXPECT_EQ(map[255], 0) << "the blue background is entry 0";
    EXPECT_EQ(map[60], 60);

    pal_blend_table(pal, 255, 0, 0, 0, map);
    for (int i = 0; i < 256; i++)
        ASSERT_EQ(map[i], 30) << "the nearest entry to pure red, lowest index first";
    pal_blend_table(pal, 0, 245, 5, 0, map);
    EXPECT_EQ(map[0], 50);
    EXPECT_EQ(map[255], 50);
}
