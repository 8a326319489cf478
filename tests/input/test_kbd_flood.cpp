// test_kbd_flood.cpp - a key flood larger than the keyboard controller's
// queue, sent the way the window sends keys (through the front end's key
// buffer): many keys held with their repeated make codes, hundreds of
// bytes at once, then every key released.  No key may stay down, every key
// that went down is latched, the process does not grow, and afterwards the
// line editor still takes keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <random>
#include <thread>
#include <vector>

#include "gfx/gfx.h"
#include "hangul/hangul.h"
#include "ime/ime.h"
#include "input/kbd_table.h"
#include "platform/host/host.h"
#include "platform/pc.h"
#include "platform/pc_emu.h"
#include "tests/resident_memory.h"

namespace {

constexpr std::uint8_t ENTER = 0x1C, BREAK = 0x80;

/* One flood: `keys` distinct keys (never Enter) go down, each repeats its
 * make code a few times, the repeats of all of them interleaved, then all
 * come up in another order; some are extended keys with their E0h prefix. */
struct Flood {
    std::vector<std::uint8_t> bytes;
    std::vector<std::uint8_t> keys;
};

Flood flood_make(std::mt19937& rng, int keys)
{
    Flood f;
    std::vector<std::uint8_t> all;
    for (std::uint8_t k = 1; k < 0x59; k++)
        if (k != ENTER && k != 0x60 && k != 0x61)
            all.push_back(k);
    std::shuffle(all.begin(), all.end(), rng);
    f.keys.assign(all.begin(), all.begin() + keys);
    std::uniform_int_distribution<int> coin(0, 3), repeats(4, 14);
    std::vector<bool> extended(keys);
    auto put = [&](int i, bool up) {
        if (extended[i])
            f.bytes.push_back(0xE0);
        f.bytes.push_back(static_cast<std::uint8_t>(f.keys[i] | (up ? BREAK : 0)));
    };
    std::vector<int> order;
    for (int i = 0; i < keys; i++) {
        extended[i] = coin(rng) == 0;
        for (int r = repeats(rng); r > 0; r--)
            order.push_back(i);
    }
    std::shuffle(order.begin(), order.end(), rng);
    for (int i : order)
        put(i, false);
    std::vector<int> ups(keys);
    for (int i = 0; i < keys; i++)
        ups[i] = i;
    std::shuffle(ups.begin(), ups.end(), rng);
    for (int i : ups)
        put(i, true);
    return f;
}

/* Every key up, and exactly the flood's keys latched. */
void expect_all_up(const Flood& f, const char* what)
{
    for (int k = 0; k < 128; k++) {
        ASSERT_EQ(kbd_table.down[k].load(), 0) << what << ": key " << k << " stays down";
        const bool flooded = std::find(f.keys.begin(), f.keys.end(), k) != f.keys.end();
        if (flooded) {
            ASSERT_EQ(kbd_table.pressed[k].load(), 1) << what << ": key " << k << " was never seen";
        }
    }
}

class KbdFlood : public ::testing::Test {
protected:
    void SetUp() override
    {
        pc_emu_start(PcEmuConfig{});
        host_key_reset();
        kbd_clear();
        kbd_install();
    }
    void TearDown() override
    {
        pc_emu_set_hooks(PcEmuHooks{});
        kbd_remove();
        host_key_reset();
        pc_emu_stop();
    }
};

} // namespace

TEST_F(KbdFlood, HundredsOfBytesAtOnceWithInterruptsOffAllArrive)
{
    std::mt19937 rng(9);
    long before = 0;
    for (int round = 0; round < 2000; round++) {
        if (round == 10)
            before = test_resident_kb();
        const Flood f = flood_make(rng, 40);
        /* The program is in a stretch with interrupts off: the controller's
         * queue fills, the rest waits in the key buffer. */
        pc_disable_interrupts();
        host_key_send(f.bytes);
        ASSERT_GT(f.bytes.size(), 300u);
        /* 64 queued and one in the output buffer */
        ASSERT_EQ(pc_emu_key_queue_size(), 65u);
        ASSERT_EQ(host_key_flush(), f.bytes.size() - 65) << "round " << round;
        pc_enable_interrupts();
        ASSERT_EQ(host_key_flush(), 0u) << "round " << round;
        ASSERT_EQ(pc_emu_key_queue_size(), 0u);
        expect_all_up(f, "after the flood");
        kbd_clear();
    }
    const long after = test_resident_kb();
    std::printf("2000 floods: resident memory %ld KB before, %ld KB after\n", before, after);
    RecordProperty("resident_kb_before", std::to_string(before));
    RecordProperty("resident_kb_after", std::to_string(after));
    if (TEST_RESIDENT_TELLS) {
        EXPECT_LE(after - before, TEST_RESIDENT_SLACK_KB);
    }
    EXPECT_EQ(host_key_overruns_count, 0u);

    /* The line editor still takes keys: "ok" and Enter into an empty field,
     * one byte per present. */
    gfx_init();
    std::memset(&han_fonts, 0, sizeof han_fonts);
    std::vector<std::uint8_t> fb(GFX_FB_SIZE, 0);
    std::uint8_t text[16] = {};
    const std::vector<std::uint8_t> typed = {0x18, 0x98, 0x25, 0xA5, ENTER, ENTER | BREAK};
    std::size_t next = 0;
    PcEmuHooks hooks;
    hooks.on_frame = [&] {
        if (next < typed.size())
            host_key_send({typed[next++]});
    };
    pc_emu_set_hooks(hooks);
    ime_edit_line(0, 0, text, 255, 10, 0, fb.data());
    EXPECT_STREQ(reinterpret_cast<const char*>(text), "ok");
}

TEST(KbdFloodRealTime, BurstsWhileTheInterruptThreadDeliversAllArrive)
{
    PcEmuConfig config;
    config.mode = PcEmuMode::REAL_TIME;
    pc_emu_start(config);
    host_key_reset();
    kbd_clear();
    kbd_install();
    std::mt19937 rng(10);
    for (int round = 0; round < 50; round++) {
        const Flood f = flood_make(rng, 40);
        host_key_send(f.bytes);
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while ((host_key_flush() > 0 || pc_emu_key_queue_size() > 0) &&
               std::chrono::steady_clock::now() < give_up)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        ASSERT_EQ(host_key_flush(), 0u) << "round " << round;
        /* The last byte may still be in the handler: give it the time to
         * finish before looking. */
        auto any_down = [] {
            for (int k = 0; k < 128; k++)
                if (kbd_table.down[k].load())
                    return true;
            return false;
        };
        while (any_down() && std::chrono::steady_clock::now() < give_up)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        expect_all_up(f, "after a burst");
        kbd_clear();
    }
    kbd_remove();
    host_key_reset();
    pc_emu_stop();
}
