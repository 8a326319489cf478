// test_kbd_queue.cpp - the type-ahead queue beside the key tables: keys in
// the order typed, each repeat and each second press its own entry, the
// modifiers held at the time, the US keycap characters, a full queue
// dropping and counting, and the tables left as they were.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "input/kbd_table.h"
#include "platform/pc.h"
#include "platform/pc_emu.h"

namespace {

constexpr std::uint8_t A = 0x1E, S = 0x1F, G = 0x22, K = 0x25, ENTER = 0x1C, RIGHT = 0x4D, UP = 0x48;
constexpr std::uint8_t LSHIFT = 0x2A, RSHIFT = 0x36, CTRL = 0x1D, ALT = 0x38, CAPS = 0x3A;
constexpr std::uint8_t BREAK = 0x80;

class KbdQueueTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        pc_emu_start(PcEmuConfig{});
        kbd_clear();
        kbd_install();
    }
    void TearDown() override
    {
        kbd_clear();
        kbd_remove();
    }
    static void send(const std::vector<std::uint8_t>& bytes)
    {
        for (std::uint8_t b : bytes)
            ASSERT_TRUE(pc_emu_key_byte(b));
    }
    /* Everything waiting, as "code/mods/char" words. */
    static std::string drain()
    {
        std::string out;
        KbdKey k;
        while (kbd_read_key(&k)) {
            char word[32];
            std::snprintf(word, sizeof word, "%s%02X/%X/%c", out.empty() ? "" : " ", k.code, k.mods,
                          k.ch ? k.ch : '-');
            out += word;
        }
        EXPECT_EQ(k.code, 0) << "an empty queue reads as no key";
        return out;
    }
};

struct QueueCase {
    const char* what;
    std::vector<std::uint8_t> bytes;
    const char* queued; /* code/mods/char, oldest first */
};

const QueueCase queue_cases[] = {
    {"in the order typed, not by code", {G, G | BREAK, K, K | BREAK, A, A | BREAK}, "22/0/g 25/0/k 1E/0/a"},
    {"typed together, still in order", {S, G, S | BREAK, G | BREAK}, "1F/0/s 22/0/g"},
    {"the same key twice is two keys", {A, A | BREAK, A, A | BREAK}, "1E/0/a 1E/0/a"},
    {"a held key's repeats each count", {A, A, A, A | BREAK}, "1E/0/a 1E/0/a 1E/0/a"},
    {"Shift held: the shifted character", {LSHIFT, A, A | BREAK, LSHIFT | BREAK, A}, "1E/1/A 1E/0/a"},
    {"right Shift too", {RSHIFT, 0x02, RSHIFT | BREAK}, "02/1/!"},
    {"Ctrl and Alt", {CTRL, A, CTRL | BREAK, ALT, S, ALT | BREAK}, "1E/2/a 1F/4/s"},
    {"modifiers and locks alone are no keys", {LSHIFT, LSHIFT | BREAK, CTRL, ALT, CAPS, 0x45, 0x46}, ""},
    {"break codes and the overrun code 0 are no keys", {A | BREAK, 0x00, 0xFF}, ""},
    {"the cursor pad's arrow after E0h", {0xE0, RIGHT, 0xE0, RIGHT | BREAK}, "4D/8/-"},
    {"the keypad's 6 without it", {RIGHT, RIGHT | BREAK}, "4D/0/-"},
    {"E0h counts for the next byte only", {0xE0, UP, 0xE0, UP | BREAK, UP}, "48/8/- 48/0/-"},
    {"Enter and Space", {ENTER, 0x39}, "1C/0/- 39/0/ "},
};

TEST_F(KbdQueueTest, KeysWaitInTheOrderTypedWithTheirModifiers)
{
    for (const QueueCase& c : queue_cases) {
        kbd_clear();
        send(c.bytes);
        EXPECT_EQ(drain(), c.queued) << c.what;
    }
}

TEST_F(KbdQueueTest, TheTablesStayAsTheyAreAndReadingClearsTheKeysLatch)
{
    /* g k s together: the tables latch all three, the queue holds them in
     * order; the queue takes the order typed, and reading a key clears its
     * latch so that a poller does not take it again. */
    send({G, K, S, G | BREAK, K | BREAK});
    EXPECT_EQ(kbd_first_key(KBD_PRESSED), S);
    EXPECT_EQ(kbd_first_key(KBD_DOWN), S);
    EXPECT_EQ(kbd_queue_count(), 3);
    KbdKey k;
    ASSERT_TRUE(kbd_read_key(&k));
    EXPECT_EQ(k.code, G);
    EXPECT_EQ(kbd_table.pressed[G].load(), 0);
    EXPECT_EQ(kbd_table.pressed[K].load(), 1);
    EXPECT_EQ(kbd_table.down[S].load(), 1) << "down[] is not the queue's";

    /* kbd_queue_clear leaves the tables; kbd_clear empties both. */
    kbd_queue_clear();
    EXPECT_EQ(kbd_queue_count(), 0);
    EXPECT_EQ(kbd_table.pressed[K].load(), 1);
    send({A});
    kbd_clear();
    EXPECT_EQ(kbd_queue_count(), 0);
    EXPECT_FALSE(kbd_read_key(&k));
}

TEST_F(KbdQueueTest, AFullQueueDropsTheNewestKeysAndCountsThem)
{
    const std::uint32_t dropped = kbd_queue_dropped();
    /* Forty presses of a b c ... in a row, nothing read. */
    std::vector<std::uint8_t> typed;
    for (int i = 0; i < KBD_QUEUE_KEYS + 8; i++) {
        const std::uint8_t code = static_cast<std::uint8_t>(0x10 + i % 10); /* q .. p */
        typed.push_back(code);
        send({code, static_cast<std::uint8_t>(code | BREAK)});
    }
    EXPECT_EQ(kbd_queue_count(), KBD_QUEUE_KEYS);
    EXPECT_EQ(kbd_queue_dropped() - dropped, 8u);
    for (int i = 0; i < KBD_QUEUE_KEYS; i++) {
        KbdKey k;
        ASSERT_TRUE(kbd_read_key(&k));
        ASSERT_EQ(k.code, typed[i]) << "key " << i << ": the oldest keys are kept";
    }
    /* Room again: the ring goes round. */
    for (int round = 0; round < 3 * KBD_QUEUE_KEYS; round++) {
        send({A, A | BREAK, S});
        KbdKey k;
        ASSERT_TRUE(kbd_read_key(&k));
        ASSERT_EQ(k.code, A);
        ASSERT_TRUE(kbd_read_key(&k));
        ASSERT_EQ(k.code, S);
    }
    EXPECT_EQ(kbd_queue_dropped() - dropped, 8u);
}

TEST(KbdQueue, KeyCharsAreTheUsKeycaps)
{
    EXPECT_EQ(kbd_key_char(0x1E, 0), 'a');
    EXPECT_EQ(kbd_key_char(0x1E, 1), 'A');
    EXPECT_EQ(kbd_key_char(0x0B, 7), ')') << "any non-zero shift is Shift";
    EXPECT_EQ(kbd_key_char(0x28, 1), '"');
    EXPECT_EQ(kbd_key_char(0x1C, 0), 0) << "Enter types no character";
    EXPECT_EQ(kbd_key_char(0x80, 0), 0);
    EXPECT_EQ(kbd_key_char(0xFF, 1), 0);
    /* Every printable ASCII character but DEL has exactly one key, with or
     * without Shift (the keypad's * - + repeat the main keys'). */
    for (int c = 0x20; c < 0x7F; c++) {
        int keys = 0;
        for (int code = 0; code < 128; code++)
            for (int shift = 0; shift < 2; shift++)
                if (kbd_key_char(static_cast<std::uint8_t>(code), static_cast<std::uint8_t>(shift)) == c &&
                    code != 0x37 && code != 0x4A && code != 0x4E && !(code == 0x39 && shift == 1))
                    keys++;
        EXPECT_EQ(keys, 1) << "character " << static_cast<char>(c);
    }
}

TEST(KbdQueueRealTime, KeysTheInterruptThreadDeliversArriveInOrderWhileTheProgramReads)
{
    PcEmuConfig config;
    config.mode = PcEmuMode::REAL_TIME;
    pc_emu_start(config);
    kbd_clear();
    kbd_install();
    const std::uint32_t dropped = kbd_queue_dropped();
    /* The typist types 400 letters in bursts the queue can hold; the
     * program reads as they come. */
    constexpr int TYPED = 400;
    std::atomic<int> read{0};
    std::thread typist([&read] {
        for (int i = 0; i < TYPED; i++) {
            while (i - read.load() >= KBD_QUEUE_KEYS / 2)
                std::this_thread::sleep_for(std::chrono::microseconds(100));
            const std::uint8_t code = static_cast<std::uint8_t>(0x10 + i % 10);
            pc_emu_key_byte(code);
            pc_emu_key_byte(static_cast<std::uint8_t>(code | BREAK));
        }
    });
    std::vector<std::uint8_t> got;
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (static_cast<int>(got.size()) < TYPED && std::chrono::steady_clock::now() < give_up) {
        KbdKey k;
        if (kbd_read_key(&k)) {
            got.push_back(k.code);
            read.store(static_cast<int>(got.size()));
        } else {
            pc_release_time_slice();
        }
    }
    typist.join();
    kbd_remove();
    pc_emu_stop();
    ASSERT_EQ(got.size(), static_cast<std::size_t>(TYPED));
    for (int i = 0; i < TYPED; i++)
        ASSERT_EQ(got[i], 0x10 + i % 10) << "key " << i;
    EXPECT_EQ(kbd_queue_dropped(), dropped);
}

} // namespace
