// test_kbd.cpp - the keyboard driver, fed scan codes the way a keyboard
// feeds them: queued at the emulated keyboard controller, IRQ 1 on vector
// 9, the handler reading port 60h and acknowledging the PIC.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "input/kbd_table.h"
#include "platform/pc.h"
#include "platform/pc_emu.h"

namespace {

/* Scan codes of the keys used below (set 1 make codes). */
constexpr std::uint8_t A = 0x1E, S = 0x1F, D = 0x20, ENTER = 0x1C, RIGHT = 0x4D;
constexpr std::uint8_t BREAK = 0x80;

class KbdDriver : public ::testing::Test {
protected:
    void SetUp() override
    {
        pc_emu_start(PcEmuConfig{});
        kbd_clear();
        kbd_table.last_event.store(0);
        bios_vector = pc_get_vector(9);
        kbd_install();
    }
    void TearDown() override
    {
        kbd_remove();
        pc_emu_set_hooks(PcEmuHooks{});
    }
    static void send(std::initializer_list<std::uint8_t> bytes)
    {
        for (std::uint8_t b : bytes)
            ASSERT_TRUE(pc_emu_key_byte(b));
    }
    static int down(std::uint8_t k) { return kbd_table.down[k].load(); }
    static int pressed(std::uint8_t k) { return kbd_table.pressed[k].load(); }

    PcFarPtr bios_vector{};
};

TEST_F(KbdDriver, InstallTakesVectorNineAndRemovePutsTheOldHandlerBack)
{
    EXPECT_EQ(pc_get_vector(9), pc_handler_ptr(kbd_handler));
    EXPECT_EQ(kbd_old_handler, bios_vector);
    /* While installed no key reaches the BIOS keyboard buffer. */
    const std::uint8_t* bda = pc_phys_ptr(0x400);
    send({A, A | BREAK});
    EXPECT_EQ(bda[0x1A], bda[0x1C]) << "BIOS buffer head and tail";
    kbd_remove();
    EXPECT_EQ(pc_get_vector(9), bios_vector);
    /* Removed: the tables keep their contents and follow no more keys. */
    send({S});
    EXPECT_EQ(pressed(A), 1);
    EXPECT_EQ(pressed(S), 0);
    kbd_install();
}

/* A run of scan-code bytes and what one key's entries hold afterwards. */
struct ScanCase {
    const char* what;
    std::vector<std::uint8_t> bytes;
    std::uint8_t key;
    int down, pressed, last_event;
};

const ScanCase scan_cases[] = {
    {"press", {A}, A, 1, 1, 1},
    {"press and release between polls", {A, A | BREAK}, A, 0, 1, 0},
    {"press twice between polls", {A, A | BREAK, A}, A, 1, 1, 1},
    {"held key repeating", {A, A, A}, A, 1, 1, 1},
    {"break of a key that is up", {S, A | BREAK}, A, 0, 0, 0},
    {"break leaves other keys", {S, A, A | BREAK}, S, 1, 1, 0},
    /* E0h is the break code of 60h; the code after it counts as itself */
    {"cursor-pad right arrow", {0xE0, RIGHT}, RIGHT, 1, 1, 1},
    {"cursor-pad right arrow released", {0xE0, RIGHT, 0xE0, RIGHT | BREAK}, RIGHT, 0, 1, 0},
    {"prefix taken as break of 60h", {0x60, 0xE0}, 0x60, 0, 1, 0},
    {"fake left Shift around a cursor-pad key", {0xE0, 0x2A, 0xE0, RIGHT}, 0x2A, 1, 1, 1},
    {"Pause prefix E1h is the break of 61h", {0x61, 0xE1}, 0x61, 0, 1, 0},
};

TEST_F(KbdDriver, ScanCodesReachTheTables)
{
    for (const ScanCase& c : scan_cases) {
        kbd_clear();
        for (std::uint8_t b : c.bytes)
            ASSERT_TRUE(pc_emu_key_byte(b));
        EXPECT_EQ(down(c.key), c.down) << c.what;
        EXPECT_EQ(pressed(c.key), c.pressed) << c.what;
        EXPECT_EQ(kbd_table.last_event.load(), c.last_event) << c.what;
    }
}

TEST_F(KbdDriver, EveryQueuedByteArrivesBecauseTheHandlerAcknowledges)
{
    /* The PIC holds IRQ 1 until the end of interrupt: without it only the
     * first of these bytes would be delivered. */
    const std::uint64_t before = pc_emu_irq_count(1);
    send({A, S, D, A | BREAK, S | BREAK});
    EXPECT_EQ(pc_emu_irq_count(1) - before, 5u);
    EXPECT_EQ(pc_emu_key_queue_size(), 0u);
    EXPECT_EQ(down(D), 1);
    EXPECT_EQ(down(A) + down(S), 0);
    EXPECT_EQ(pressed(A) + pressed(S) + pressed(D), 3);
}

TEST_F(KbdDriver, PressedLatchesOnlyOnTheUpToDownEdge)
{
    send({A});
    EXPECT_EQ(kbd_take_key(A, KBD_PRESSED), 0);
    send({A, A}); /* repeats while held */
    EXPECT_EQ(pressed(A), 0);
    send({A | BREAK, A});
    EXPECT_EQ(pressed(A), 1);
}

TEST_F(KbdDriver, KeyHeldThroughClearIsSeenOnItsNextRepeat)
{
    send({A});
    kbd_clear();
    EXPECT_EQ(down(A), 0);
    EXPECT_EQ(pressed(A), 0);
    send({A});
    EXPECT_EQ(down(A), 1);
    EXPECT_EQ(pressed(A), 1);
}

TEST_F(KbdDriver, FirstTakeCopyAndTheirSelectors)
{
    send({D, S, S | BREAK});
    EXPECT_EQ(kbd_first_key(KBD_DOWN), D);
    EXPECT_EQ(kbd_first_key(KBD_PRESSED), S);
    EXPECT_EQ(kbd_first_key(2), 0);
    EXPECT_EQ(pressed(S), 1) << "kbd_first_key clears nothing";

    std::uint8_t buffer[128];
    kbd_copy_table(buffer, KBD_DOWN);
    EXPECT_EQ(buffer[D], 1);
    EXPECT_EQ(buffer[S], 0);
    kbd_copy_table(buffer, 2); /* any selector but 0 copies pressed */
    EXPECT_EQ(buffer[S], 1);
    EXPECT_EQ(buffer[D], 1);
    kbd_zero_table(buffer);
    for (std::uint8_t b : buffer)
        ASSERT_EQ(b, 0);

    EXPECT_EQ(kbd_take_key(S, 2), 1);
    EXPECT_EQ(pressed(S), 1) << "a bad selector changes nothing";
    EXPECT_EQ(kbd_take_key(S, KBD_DOWN), 1) << "S is up";
    EXPECT_EQ(kbd_take_key(S, KBD_PRESSED), 0);
    EXPECT_EQ(pressed(S), 0);
    EXPECT_EQ(kbd_take_key(S, KBD_PRESSED), 1) << "already taken";
    EXPECT_EQ(kbd_take_key(0x80, KBD_DOWN), 1) << "a code past the table";
}

TEST_F(KbdDriver, WaitKeyClearsThenReturnsTheLowestKeyToGoDown)
{
    /* A key held before the wait is forgotten by its clear; while waiting,
     * two keys go down at once: the lower is returned and taken, the other
     * stays down. */
    send({ENTER});
    int idles = 0;
    PcEmuHooks hooks;
    hooks.on_idle = [&idles] {
        if (++idles == 3)
            send({S, A});
    };
    pc_emu_set_hooks(hooks);
    EXPECT_EQ(kbd_wait_key(), A);
    EXPECT_EQ(idles, 3) << "the wait gives the time slice away on each scan";
    EXPECT_EQ(down(A), 0);
    EXPECT_EQ(down(S), 1);
    EXPECT_EQ(down(ENTER), 0);
    EXPECT_EQ(pressed(A), 1) << "only down is taken";
}

TEST(KbdDriverRealTime, WaitKeySeesAKeyTheInterruptThreadDelivers)
{
    PcEmuConfig config;
    config.mode = PcEmuMode::REAL_TIME;
    pc_emu_start(config);
    kbd_clear();
    kbd_install();
    std::thread typist([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        pc_emu_key_byte(ENTER);
    });
    const std::uint8_t key = kbd_wait_key();
    typist.join();
    kbd_remove();
    pc_emu_stop();
    EXPECT_EQ(key, ENTER);
    EXPECT_EQ(kbd_table.pressed[ENTER].load(), 1);
}

} // namespace
