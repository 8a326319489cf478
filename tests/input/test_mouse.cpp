// The toolkit's mouse on the emulated PC's driver: install and status, the
// presses between two looks, and the pointer laid over presented frames.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "gfx/gfx.h"
#include "gfx/palette.h"
#include "input/mouse.h"
#include "platform/pc_emu.h"

namespace {

class ToolkitMouse : public ::testing::Test {
protected:
    void SetUp() override { start(true); }
    void TearDown() override
    {
        mouse_remove();
        pc_emu_stop();
    }
    void start(bool driver)
    {
        PcEmuConfig config;
        config.mouse_driver = driver;
        pc_emu_start(config);
        gfx_init();
    }
};

/* The visible picture as palette indices. */
std::vector<std::uint8_t> shown()
{
    return std::vector<std::uint8_t>(pc_emu_vram(), pc_emu_vram() + GFX_FB_SIZE);
}

/* A frame with something in every pixel: a pattern that no arrow pixel can
 * match by chance in both its colours. */
std::vector<std::uint8_t> pattern()
{
    std::vector<std::uint8_t> fb(GFX_FB_SIZE);
    for (std::uint32_t i = 0; i < GFX_FB_SIZE; i++)
        fb[i] = static_cast<std::uint8_t>(100 + i % 7);
    return fb;
}

/* The arrow drawn by hand at (x, y) over `frame`, in its two colours. */
std::vector<std::uint8_t> with_arrow(std::vector<std::uint8_t> frame, int x, int y, std::uint8_t fill,
                                     std::uint8_t edge)
{
    for (int r = 0; r < MOUSE_POINTER_HEIGHT; r++)
        for (int c = 0; c < MOUSE_POINTER_WIDTH; c++) {
            const char cell = mouse_pointer_shape[r][c];
            if (cell == ' ' || x + c >= GFX_WIDTH || y + r >= GFX_HEIGHT)
                continue;
            frame[(y + r) * GFX_WIDTH + x + c] = cell == '#' ? edge : fill;
        }
    return frame;
}

std::string first_difference(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b)
{
    for (std::size_t i = 0; i < a.size(); i++)
        if (a[i] != b[i])
            return "(" + std::to_string(i % GFX_WIDTH) + ", " + std::to_string(i / GFX_WIDTH) + "): " +
                   std::to_string(a[i]) + " against " + std::to_string(b[i]);
    return "none";
}

} // namespace

TEST_F(ToolkitMouse, InstallFindsTheDriverAndGivesItTheScreen)
{
    EXPECT_EQ(mouse_status(), MOUSE_NOT_INSTALLED);
    ASSERT_EQ(mouse_install(), MOUSE_READY);
    EXPECT_STREQ(mouse_status_text(mouse_status()), "mouse ready");
    EXPECT_TRUE(mouse_has_wheel());
    MouseState s;
    mouse_read(&s);
    EXPECT_EQ(s.x, 320);
    EXPECT_EQ(s.y, 240);
    pc_emu_mouse_move(639, 479);
    mouse_read(&s);
    EXPECT_EQ(s.x, 639) << "the range reaches the screen's right edge";
    EXPECT_EQ(s.y, 479) << "and its bottom";
    EXPECT_EQ(pc_emu_mouse_show_count(), -1) << "the driver's own cursor stays hidden";
    mouse_remove();
    EXPECT_EQ(mouse_status(), MOUSE_NOT_INSTALLED);
}

TEST_F(ToolkitMouse, NoDriverIsNoMouseAndEveryCallIsHarmless)
{
    pc_emu_stop();
    start(false);
    EXPECT_EQ(mouse_install(), MOUSE_MISSING);
    EXPECT_STREQ(mouse_status_text(mouse_status()), "no mouse");
    EXPECT_FALSE(mouse_has_wheel());
    pc_emu_mouse_move(10, 20);
    pc_emu_mouse_button(MOUSE_LEFT, true);
    MouseState s{1, 1, 1};
    mouse_read(&s);
    EXPECT_EQ(s.x, 0);
    EXPECT_EQ(s.buttons, 0);
    std::int16_t x = -7, y = -7;
    EXPECT_EQ(mouse_presses(MOUSE_LEFT, &x, &y), 0);
    EXPECT_EQ(x, -7) << "nothing is written without a press";
    EXPECT_EQ(mouse_wheel(), 0);
    mouse_show();
    EXPECT_FALSE(mouse_shown());
    const std::vector<std::uint8_t> fb = pattern();
    gfx_present(fb.data());
    EXPECT_EQ(shown(), fb) << "no pointer without a mouse";
}

TEST_F(ToolkitMouse, PressesBetweenTwoLooksAreCountedWithTheLastPlace)
{
    mouse_install();
    std::int16_t x = 0, y = 0;
    EXPECT_EQ(mouse_presses(MOUSE_LEFT, &x, &y), 0);
    pc_emu_mouse_move(10, 20);
    pc_emu_mouse_button(MOUSE_LEFT, true);
    pc_emu_mouse_button(MOUSE_LEFT, false);
    pc_emu_mouse_move(30, 40);
    pc_emu_mouse_button(MOUSE_LEFT, true);
    pc_emu_mouse_button(MOUSE_RIGHT, true);
    MouseState s;
    mouse_read(&s);
    EXPECT_EQ(s.buttons, MOUSE_LEFT_HELD | MOUSE_RIGHT_HELD);
    EXPECT_EQ(mouse_presses(MOUSE_LEFT, &x, &y), 2);
    EXPECT_EQ(x, 30);
    EXPECT_EQ(y, 40);
    EXPECT_EQ(mouse_presses(MOUSE_LEFT, &x, &y), 0) << "a look takes them";
    EXPECT_EQ(mouse_presses(MOUSE_RIGHT, &x, &y), 1) << "each button apart";
    EXPECT_EQ(mouse_presses(9, &x, &y), 0) << "no such button";
    pc_emu_mouse_move(50, 60);
    pc_emu_mouse_button(MOUSE_LEFT, false);
    EXPECT_EQ(mouse_releases(MOUSE_LEFT, &x, &y), 2);
    EXPECT_EQ(x, 50);
}

TEST_F(ToolkitMouse, TheWheelIsKeptAcrossThePointersOwnLooks)
{
    mouse_install();
    mouse_show();
    const std::vector<std::uint8_t> fb = pattern();
    pc_emu_mouse_wheel(2);
    gfx_present(fb.data()); /* the pointer reads the position, and the wheel with it */
    pc_emu_mouse_wheel(1);
    EXPECT_EQ(mouse_wheel(), 3);
    EXPECT_EQ(mouse_wheel(), 0);
    pc_emu_mouse_wheel(-2);
    EXPECT_EQ(mouse_wheel(), -2);
}

TEST_F(ToolkitMouse, ThePointerChangesOnlyItsOwnCellsAndLeavesTheFrameBuffer)
{
    mouse_install();
    Palette pal = {};
    for (int i = 0; i < 256; i++)
        pal[3 * i] = pal[3 * i + 1] = pal[3 * i + 2] = static_cast<std::uint8_t>(i < 200 ? 100 : 0);
    pal[3 * 201] = pal[3 * 201 + 1] = pal[3 * 201 + 2] = 250; /* nearest white */
    pal[3 * 202 + 2] = 20;                                      /* 200 is black, before it */
    pal_set(pal);
    const std::vector<std::uint8_t> fb = pattern();
    const std::vector<std::uint8_t> before = fb;
    gfx_present(fb.data());
    const std::vector<std::uint8_t> plain = shown();
    ASSERT_EQ(plain, fb);

    mouse_show();
    ASSERT_TRUE(mouse_shown());
    /* The middle of the screen, across the first bank's end (row 102, x
     * 256), and the bottom right corner, where the arrow is cut. */
    const int places[][2] = {{320, 240}, {250, 95}, {634, 470}, {0, 0}};
    for (const auto& p : places) {
        pc_emu_mouse_move(p[0], p[1]);
        gfx_present(fb.data());
        EXPECT_EQ(shown(), with_arrow(plain, p[0], p[1], 201, 200))
            << "at (" << p[0] << ", " << p[1] << "), first difference "
            << first_difference(shown(), with_arrow(plain, p[0], p[1], 201, 200));
        EXPECT_EQ(fb, before) << "the program's frame buffer is never written";
    }
    mouse_hide();
    gfx_present(fb.data());
    EXPECT_EQ(shown(), plain) << "after a hide the frame is the program's, first difference "
                              << first_difference(shown(), plain);
}

TEST_F(ToolkitMouse, RefreshPresentsOnlyWhenThePointerMoved)
{
    mouse_install();
    const std::vector<std::uint8_t> fb = pattern();
    EXPECT_FALSE(mouse_refresh(fb.data())) << "hidden: nothing to follow";
    mouse_show();
    gfx_present(fb.data());
    const std::uint64_t frames = pc_emu_bios_count(0x4F05);
    EXPECT_FALSE(mouse_refresh(fb.data())) << "the pointer has not moved";
    EXPECT_EQ(pc_emu_bios_count(0x4F05), frames);
    pc_emu_mouse_move(100, 100);
    EXPECT_TRUE(mouse_refresh(fb.data()));
    EXPECT_EQ(shown()[100 * GFX_WIDTH + 100], shown()[101 * GFX_WIDTH + 100]) << "the arrow's edge at its tip";
    EXPECT_NE(shown()[100 * GFX_WIDTH + 100], fb[100 * GFX_WIDTH + 100]);
    EXPECT_FALSE(mouse_refresh(fb.data()));
}

/* A present of some rows (the console's) copies the rows the arrow left and
 * the rows it goes to besides its own: the display is the frame with the
 * arrow where it is, as after a whole present, and after a hide the
 * frame's own, whichever rows the program presents. */
TEST_F(ToolkitMouse, APresentOfSomeRowsPutsBackWhereThePointerWas)
{
    mouse_install();
    const std::vector<std::uint8_t> fb = pattern();
    gfx_present(fb.data());
    mouse_show();
    pc_emu_mouse_move(300, 200);
    gfx_present(fb.data());
    const std::uint8_t fill = 15, edge = 0; /* the default palette's white and black */
    /* Moved down across a bank's end, the program presenting rows 0-3 only. */
    pc_emu_mouse_move(250, 95);
    gfx_present_rows(0, 3, fb.data());
    EXPECT_EQ(shown(), with_arrow(fb, 250, 95, fill, edge))
        << "first difference " << first_difference(shown(), with_arrow(fb, 250, 95, fill, edge));
    /* Moved a little, overlapping where it was, nothing else presented. */
    pc_emu_mouse_move(254, 100);
    gfx_present_rows(0, -1, fb.data());
    EXPECT_EQ(shown(), with_arrow(fb, 254, 100, fill, edge))
        << "first difference " << first_difference(shown(), with_arrow(fb, 254, 100, fill, edge));
    /* Rows of the program's around the arrow: the frame's, the arrow over them. */
    gfx_present_rows(90, 110, fb.data());
    EXPECT_EQ(shown(), with_arrow(fb, 254, 100, fill, edge));
    mouse_hide();
    gfx_present_rows(400, 410, fb.data());
    EXPECT_EQ(shown(), fb) << "after a hide, first difference " << first_difference(shown(), fb);
    gfx_present_rows(400, 410, fb.data());
    EXPECT_EQ(shown(), fb);
}
