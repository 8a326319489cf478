// The emulated PC's mouse driver on interrupt 33h: a session of the host
// pointer's moves, presses and wheel turns and the driver calls between
// them, each call against the registers it gives back.
#include <gtest/gtest.h>

#include <cstdio>

#include "platform/pc.h"
#include "platform/pc_emu.h"

namespace {

/* One step of a session: what the host does, or a call and its answer. */
enum MouseStepKind { MOVE, DOWN, UP, WHEEL, CALL };
struct MouseStep {
    MouseStepKind kind;
    int a, b;                         /* MOVE x, y; DOWN/UP button; WHEEL steps */
    PcRegs in;                        /* CALL: AX, BX, CX, DX given */
    std::uint16_t ax, bx, cx, dx;     /* CALL: what comes back */
    const char* what;
};

MouseStep move(int x, int y) { return {MOVE, x, y, {}, 0, 0, 0, 0, "move"}; }
MouseStep down(int button) { return {DOWN, button, 0, {}, 0, 0, 0, 0, "down"}; }
MouseStep up(int button) { return {UP, button, 0, {}, 0, 0, 0, 0, "up"}; }
MouseStep wheel(int steps) { return {WHEEL, steps, 0, {}, 0, 0, 0, 0, "wheel"}; }
MouseStep call(std::uint16_t ax, std::uint16_t bx, std::uint16_t cx, std::uint16_t dx, std::uint16_t out_ax,
               std::uint16_t out_bx, std::uint16_t out_cx, std::uint16_t out_dx, const char* what)
{
    return {CALL, 0, 0, {ax, bx, cx, dx, 0, 0}, out_ax, out_bx, out_cx, out_dx, what};
}

void run_session(const std::vector<MouseStep>& steps)
{
    for (std::size_t i = 0; i < steps.size(); i++) {
        const MouseStep& s = steps[i];
        switch (s.kind) {
        case MOVE: pc_emu_mouse_move(s.a, s.b); break;
        case DOWN: pc_emu_mouse_button(s.a, true); break;
        case UP: pc_emu_mouse_button(s.a, false); break;
        case WHEEL: pc_emu_mouse_wheel(s.a); break;
        case CALL: {
            PcRegs r = s.in;
            pc_int(0x33, &r);
            char got[96], want[96];
            std::snprintf(got, sizeof got, "%04X %04X %04X %04X", r.ax, r.bx, r.cx, r.dx);
            std::snprintf(want, sizeof want, "%04X %04X %04X %04X", s.ax, s.bx, s.cx, s.dx);
            EXPECT_STREQ(got, want) << "step " << i << ": " << s.what;
            break;
        }
        }
    }
}

class Mouse : public ::testing::Test {
protected:
    void SetUp() override { pc_emu_start(PcEmuConfig{}); }
    void TearDown() override { pc_emu_stop(); }
};

} // namespace

TEST_F(Mouse, Int33CallsAgainstTheirResults)
{
    run_session({
        call(0x0000, 0, 0, 0, 0xFFFF, 3, 0, 0, "reset: a driver with three buttons"),
        call(0x0003, 0, 0, 0, 0x0003, 0, 320, 240, "after the reset: the centre, nothing held"),
        move(100, 50),
        call(0x0003, 0, 0, 0, 0x0003, 0, 100, 50, "the position follows the host pointer"),
        call(0x000B, 0, 0, 0, 0x000B, 0, 0xFFFF - 219, 0xFFFF - 379,
             "mickeys since the reset's centre: -220 across, -190 pixels down as -380"),
        call(0x000B, 0, 0, 0, 0x000B, 0, 0, 0, "the motion counters went back to 0"),
        move(110, 60),
        call(0x000B, 0, 0, 0, 0x000B, 0, 10, 20, "8 mickeys for 8 pixels across, 16 for 8 down"),

        /* Three presses of the left button between two looks, the last
         * at (130, 70); a release in between each. */
        down(0), up(0), move(120, 65), down(0), up(0), move(130, 70), down(0),
        call(0x0003, 0, 0, 0, 0x0003, 1, 130, 70, "the left button held now"),
        call(0x0005, 0, 0, 0, 1, 3, 130, 70, "three presses, the last where it happened"),
        call(0x0005, 0, 0, 0, 1, 0, 130, 70, "the count went back to 0; the place stays"),
        move(140, 80), up(0),
        call(0x0006, 0, 0, 0, 0, 3, 140, 80, "three releases, the last at (140, 80)"),
        down(0), down(0),
        call(0x0005, 0, 0, 0, 1, 1, 140, 80, "a press while held counts nothing more"),
        up(0),
        down(1), up(1), down(2),
        call(0x0005, 1, 0, 0, 4, 1, 140, 80, "the right button, counted apart; the middle held"),
        call(0x0005, 2, 0, 0, 4, 1, 140, 80, "the middle button"),
        call(0x0005, 7, 0, 0, 4, 0, 0, 0, "no such button: count 0"),
        up(2),

        call(0x0004, 0, 600, 400, 0x0004, 0, 600, 400, "set the position"),
        call(0x0003, 0, 0, 0, 0x0003, 0, 600, 400, "it holds until the host pointer moves"),
        call(0x0004, 0, 0xFFF6, 900, 0x0004, 0, 0xFFF6, 900, "set past the screen's edges"),
        call(0x0003, 0, 0, 0, 0x0003, 0, 0, 479, "brought inside the range"),

        call(0x0007, 0, 300, 100, 0x0007, 0, 300, 100, "a horizontal range the wrong way round"),
        call(0x0008, 0, 200, 220, 0x0008, 0, 200, 220, "a vertical range"),
        call(0x0003, 0, 0, 0, 0x0003, 0, 100, 220, "the position brought inside the new ranges"),
        move(639, 0),
        call(0x0003, 0, 0, 0, 0x0003, 0, 300, 200, "the host pointer, kept to the ranges"),
        call(0x000B, 0, 0, 0, 0x000B, 0, 529, 0xFFFF - 119,
             "the motion counters count the host pointer's moves, (110, 60) to (639, 0), "
             "confined or not"),
        move(5000, -5000),
        call(0x000B, 0, 0, 0, 0x000B, 0, 0, 0, "a move past the screen is kept to it: no motion"),

        wheel(2),
        call(0x0003, 0, 0, 0, 0x0003, 0, 300, 200, "no wheel until asked: BH 0"),
        call(0x0011, 0, 0, 0, 0x574D, 0, 1, 0, "wheel support"),
        wheel(2), wheel(1),
        call(0x0003, 0, 0, 0, 0x0003, 0x0300, 300, 200, "three notches towards the user"),
        wheel(-1),
        call(0x0003, 0, 0, 0, 0x0003, 0xFF00, 300, 200, "one away, signed"),
        call(0x0003, 0, 0, 0, 0x0003, 0, 300, 200, "read once"),

        call(0x0000, 0, 0, 0, 0xFFFF, 3, 0, 0, "reset again"),
        call(0x0003, 0, 0, 0, 0x0003, 0, 320, 240, "the whole screen and its centre again"),
        wheel(4),
        call(0x0003, 0, 0, 0, 0x0003, 0, 320, 240, "the reset turned wheel reporting off"),
        call(0x0005, 0, 0, 0, 0, 0, 0, 0, "and cleared the counts"),
        call(0x0010, 1, 2, 3, 0x0010, 1, 2, 3, "a function it does not have changes nothing"),
    });
}

TEST_F(Mouse, ShowAndHideOnlyCount)
{
    PcRegs r{};
    pc_int(0x33, &r);
    EXPECT_EQ(pc_emu_mouse_show_count(), -1) << "hidden after a reset";
    for (std::uint16_t ax : {0x0002, 0x0002, 0x0001})
        pc_int(0x33, &(r = PcRegs{ax, 0, 0, 0, 0, 0}));
    EXPECT_EQ(pc_emu_mouse_show_count(), -2);
    for (int i = 0; i < 4; i++)
        pc_int(0x33, &(r = PcRegs{0x0001, 0, 0, 0, 0, 0}));
    EXPECT_EQ(pc_emu_mouse_show_count(), 0) << "a show never goes past 0";
    const std::uint8_t* vram = pc_emu_vram();
    for (std::uint32_t i = 0; i < pc_emu_vram_size(); i++)
        ASSERT_EQ(vram[i], 0) << "the driver draws no cursor, at byte " << i;
}

TEST(MouseMissing, WithoutADriverEveryCallLeavesTheRegisters)
{
    PcEmuConfig config;
    config.mouse_driver = false;
    pc_emu_start(config);
    pc_emu_mouse_move(10, 10);
    pc_emu_mouse_button(0, true);
    run_session({
        call(0x0000, 0, 0, 0, 0x0000, 0, 0, 0, "reset: AX stays 0, no driver"),
        call(0x0003, 0, 0, 0, 0x0003, 0, 0, 0, "position"),
        call(0x0005, 0, 0, 0, 0x0005, 0, 0, 0, "presses"),
    });
    pc_emu_stop();
}
