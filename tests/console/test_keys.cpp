// test_keys.cpp - what the console reads from the keyboard: keys from the
// type-ahead queue, the choice list's keys and its pointer's cells, a list
// run on the keyboard, and the line input with the editor.  Keys go in as
// a keyboard sends them, to the emulated keyboard controller.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "console/con_line.h"
#include "console/console.h"
#include "gfx/gfx.h"
#include "hangul/hangul.h"
#include "input/kbd.h"
#include "input/mouse.h"
#include "platform/pc.h"
#include "platform/pc_emu.h"
#include "tests/editor_machine.h"

namespace {

constexpr std::uint8_t BREAK = 0x80;
constexpr std::uint8_t KEY_1 = 0x02, KEY_2 = 0x03, KEY_A = 0x1E, KEY_B = 0x30, KEY_C = 0x2E, KEY_X = 0x2D;

/* A key as the list sees it: its code, and its character on the US keycaps. */
KbdKey key(std::uint8_t code, std::uint8_t mods = 0)
{
    return KbdKey{code, mods, kbd_key_char(code, mods & KBD_MOD_SHIFT)};
}

/* A list of n items named after their hotkeys, on a page of `rows`. */
struct TestList {
    std::vector<std::vector<std::uint8_t>> texts;
    std::vector<const std::uint8_t*> items;
    ConList list{};

    TestList(std::vector<std::string> names, int rows, std::uint8_t flags = 0)
    {
        for (const std::string& n : names) {
            texts.emplace_back(n.begin(), n.end());
            texts.back().push_back(0);
        }
        for (const auto& t : texts)
            items.push_back(t.data());
        list = ConList{items.data(), static_cast<int>(items.size()), 0, 0, ConRect{10, 5, 20, rows}, 15, 1, flags};
    }
};

TEST(ConsoleList, KeysMoveThePageFollowsAndHotkeysPick)
{
    /* 20 items, 5 to a page: "a0", "b1", ..., and two that begin with c. */
    std::vector<std::string> names;
    for (int i = 0; i < 20; i++)
        names.push_back(std::string(1, static_cast<char>('d' + i)) + std::to_string(i));
    names[3] = "Cat";
    names[12] = "cow";
    names[7] = "\xb3\x61 Hangul first"; /* 간: no hotkey */
    struct Step {
        KbdKey key;
        ConListAction action;
        int highlight, top;
    };
    const Step steps[] = {
        {key(KBD_UP), CON_LIST_MOVED, 0, 0},             /* not before the first */
        {key(KBD_DOWN_ARROW), CON_LIST_MOVED, 1, 0},
        {key(KBD_RIGHT), CON_LIST_MOVED, 2, 0},          /* Right as Down */
        {key(KBD_PAGE_DOWN), CON_LIST_MOVED, 7, 5},      /* a page on, the same row */
        {key(KBD_LEFT), CON_LIST_MOVED, 6, 5},
        {key(KBD_END), CON_LIST_MOVED, 19, 15},
        {key(KBD_PAGE_DOWN), CON_LIST_MOVED, 19, 15},    /* not past the last */
        {key(KBD_PAGE_UP), CON_LIST_MOVED, 14, 10},
        {key(KBD_HOME), CON_LIST_MOVED, 0, 0},
        {key(KBD_PAGE_UP), CON_LIST_MOVED, 0, 0},
        {key(KEY_C), CON_LIST_MOVED, 3, 0},              /* two begin with c: the next of them */
        {key(KEY_C, KBD_MOD_SHIFT), CON_LIST_MOVED, 12, 10}, /* either case, on round */
        {key(KEY_C), CON_LIST_MOVED, 3, 0},
        {key(KEY_X), CON_LIST_IGNORED, 3, 0},            /* no item begins with x */
        {key(0x3B), CON_LIST_IGNORED, 3, 0},             /* F1 */
        {key(KBD_ENTER), CON_LIST_PICKED, 3, 0},
        {key(0x14), CON_LIST_PICKED, 16, 15},            /* t16: the only t */
        {key(KBD_SPACE), CON_LIST_PICKED, 16, 15},
        {key(KBD_ESCAPE), CON_LIST_CLOSED, 16, 15},
    };
    TestList t(names, 5);
    for (const Step& s : steps) {
        const ConListAction a = con_list_key(&t.list, s.key);
        EXPECT_EQ(a, s.action) << "key " << int(s.key.code);
        EXPECT_EQ(t.list.highlight, s.highlight) << "key " << int(s.key.code);
        EXPECT_EQ(t.list.top, s.top) << "key " << int(s.key.code);
    }
}

TEST(ConsoleList, ANumberedListsDigitsPickOnThePageShown)
{
    std::vector<std::string> names;
    for (int i = 0; i < 12; i++)
        names.push_back("item" + std::to_string(i));
    TestList t(names, 9, CON_LIST_NUMBERED);
    EXPECT_EQ(con_list_key(&t.list, key(KEY_2)), CON_LIST_PICKED);
    EXPECT_EQ(t.list.highlight, 1);
    con_list_key(&t.list, key(KBD_PAGE_DOWN));
    EXPECT_EQ(t.list.top, 9);
    EXPECT_EQ(con_list_key(&t.list, key(KEY_1)), CON_LIST_PICKED);
    EXPECT_EQ(t.list.highlight, 9);
    EXPECT_EQ(con_list_key(&t.list, key(0x05)), CON_LIST_IGNORED) << "4: past the last item";
    EXPECT_EQ(t.list.highlight, 9);
    EXPECT_EQ(con_list_key(&t.list, key(0x0B)), CON_LIST_IGNORED) << "0 numbers nothing";
    EXPECT_EQ(con_list_key(&t.list, key(KEY_A)), CON_LIST_IGNORED) << "letters are no hotkeys here";

    /* An empty list: Escape closes, nothing else does anything. */
    TestList none({}, 5);
    EXPECT_EQ(con_list_key(&none.list, key(KBD_ENTER)), CON_LIST_IGNORED);
    EXPECT_EQ(con_list_key(&none.list, key(KBD_ESCAPE)), CON_LIST_CLOSED);
}

TEST(ConsoleList, TheCellAPointerIsOnNamesTheItemShownThere)
{
    std::vector<std::string> names;
    for (int i = 0; i < 7; i++)
        names.push_back("n" + std::to_string(i));
    TestList t(names, 5); /* area: columns 10-29, rows 5-9 */
    EXPECT_EQ(con_list_item_at(&t.list, 10, 5), 0);
    EXPECT_EQ(con_list_item_at(&t.list, 29, 9), 4);
    EXPECT_EQ(con_list_item_at(&t.list, 9, 5), -1);
    EXPECT_EQ(con_list_item_at(&t.list, 30, 5), -1);
    EXPECT_EQ(con_list_item_at(&t.list, 12, 4), -1);
    EXPECT_EQ(con_list_item_at(&t.list, 12, 10), -1);
    con_list_key(&t.list, key(KBD_END));
    EXPECT_EQ(con_list_item_at(&t.list, 12, 5), 5) << "the second page";
    EXPECT_EQ(con_list_item_at(&t.list, 12, 6), 6);
    EXPECT_EQ(con_list_item_at(&t.list, 12, 7), -1) << "past the last item";
}

/* The console on the emulated PC with the keyboard handler installed;
 * every frame presented is kept, and keys are sent between frames or
 * while the program waits, from a script of steps. */
class ConsoleKeys : public ::testing::Test {
protected:
    std::vector<std::uint8_t> fb = std::vector<std::uint8_t>(GFX_FB_SIZE);
    std::vector<std::vector<std::uint8_t>> steps; /* scan codes to send, one step each */
    std::vector<std::array<int, 3>> clicks;       /* {step, x, y}: a click of the left button */
    std::size_t next = 0;
    std::vector<std::vector<std::uint8_t>> frames;
    int idle = 0;

    static void SetUpTestSuite()
    {
        han_load_fonts(HF_RUN_DIR "/HFONT.FNT", HF_RUN_DIR "/EFONT.FNT");
        han_load_ks_fonts(HF_RUN_DIR "/HANJA.FNT", HF_RUN_DIR "/SYMBOL.FNT");
    }
    static void TearDownTestSuite()
    {
        std::memset(&han_fonts, 0, sizeof han_fonts);
        std::memset(&han_ks_fonts, 0, sizeof han_ks_fonts);
    }
    void SetUp() override
    {
        test_display_start();
        gfx_init();
        kbd_clear();
        kbd_install();
        for (std::uint32_t i = 0; i < GFX_FB_SIZE; i++)
            fb[i] = static_cast<std::uint8_t>(40 + i % 11);
        con_init(fb.data());
        PcEmuHooks hooks;
        hooks.on_frame = [this] {
            frames.emplace_back(pc_emu_vram(), pc_emu_vram() + GFX_FB_SIZE);
            step();
        };
        hooks.on_idle = [this] {
            idle++;
            step();
        };
        pc_emu_set_hooks(hooks);
    }
    void TearDown() override
    {
        pc_emu_set_hooks(PcEmuHooks{});
        con_init(nullptr);
        kbd_remove();
        pc_emu_stop();
    }
    void step()
    {
        for (const auto& c : clicks)
            if (c[0] == static_cast<int>(next) && next < steps.size()) {
                pc_emu_mouse_move(c[1], c[2]);
                pc_emu_mouse_button(MOUSE_LEFT, true);
                pc_emu_mouse_button(MOUSE_LEFT, false);
            }
        if (next < steps.size())
            for (std::uint8_t b : steps[next++])
                pc_emu_key_byte(b);
    }
    /* A click at pixel (x, y), a step of its own, a quiet step after. */
    void click(int x, int y)
    {
        clicks.push_back({static_cast<int>(steps.size()), x, y});
        steps.push_back({});
        steps.push_back({});
    }
    /* Presses of these keys, one a step, quiet steps between. */
    void type(std::initializer_list<std::uint8_t> codes)
    {
        for (std::uint8_t c : codes) {
            steps.push_back({c});
            steps.push_back({static_cast<std::uint8_t>(c | BREAK)});
            steps.push_back({});
        }
    }
};

TEST_F(ConsoleKeys, ReadKeyShowsTheFrameOnceAndTakesKeysInTheOrderTyped)
{
    con_write("waiting");
    /* Typed before the call: both wait in the queue, in order. */
    pc_emu_key_byte(KEY_B);
    pc_emu_key_byte(KEY_B | BREAK);
    pc_emu_key_byte(0x2A);
    pc_emu_key_byte(KEY_A);
    pc_emu_key_byte(KEY_A | BREAK);
    pc_emu_key_byte(0x2A | BREAK);
    const KbdKey first = con_read_key();
    EXPECT_EQ(first.code, KEY_B);
    EXPECT_EQ(first.ch, 'b');
    const KbdKey second = con_read_key();
    EXPECT_EQ(second.code, KEY_A);
    EXPECT_EQ(second.ch, 'A') << "Shift was held when it went down";
    /* Nothing waiting: the time slice is given away until a key comes (two
     * quiet steps first, which the frames' hooks take). */
    steps.push_back({});
    steps.push_back({});
    type({KEY_C});
    const KbdKey third = con_read_key();
    EXPECT_EQ(third.code, KEY_C);
    EXPECT_GE(idle, 1);
    /* A frame a call (each seen at the platform call after it), the text
     * on it. */
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(std::memcmp(frames[0].data(), fb.data(), GFX_FB_SIZE), 0);
}

TEST_F(ConsoleKeys, TheCursorShownBlinksWhileAKeyIsAwaited)
{
    con_write("ab");
    con_show_cursor(true);
    for (int i = 0; i < 30; i++)
        steps.push_back({});
    type({KEY_A});
    con_read_key();
    ASSERT_GE(frames.size(), 30u);
    /* The underline under the cell after "ab", row 15: on for the first 20
     * passes, off for the next. */
    for (std::size_t f = 0; f < 30; f++) {
        const std::uint8_t pixel = frames[f][15 * GFX_WIDTH + 16];
        EXPECT_EQ(pixel == 15, f < 20) << "pass " << f;
    }
    /* Between calls it is drawn steady, and goes when hidden. */
    EXPECT_EQ(fb[15 * GFX_WIDTH + 16], 15);
    con_show_cursor(false);
    EXPECT_NE(fb[15 * GFX_WIDTH + 16], 15);
}

TEST_F(ConsoleKeys, AListRunOnTheKeyboardPicksAndPutsBackWhatLayUnder)
{
    const std::vector<std::uint8_t> before = fb;
    static const std::uint8_t one[] = "one", two[] = "two", three[] = "three";
    const std::uint8_t* items[] = {one, two, three};
    const ConStyle style{15, 1, 14, CON_FRAME_SINGLE};
    type({KBD_DOWN_ARROW, KBD_DOWN_ARROW, KBD_UP, KBD_ENTER});
    EXPECT_EQ(con_choose(20, 5, 20, 5, style, nullptr, items, 3, 0, 0), 1);
    EXPECT_TRUE(fb == before) << "the window is closed";
    /* The window showed, at the end the highlight on "two": the rows inside
     * the frame are 6-8, the highlight's in inverted colours. */
    bool two_lit = false;
    for (const auto& shown : frames)
        two_lit = two_lit || (shown[(6 * 16 + 8) * GFX_WIDTH + 22 * 8 + 1] == 1 &&
                              shown[(7 * 16 + 8) * GFX_WIDTH + 22 * 8 + 1] == 15);
    EXPECT_TRUE(two_lit);
    type({0x14}); /* t: "two" and "three" begin with it */
    type({KBD_ESCAPE});
    EXPECT_EQ(con_choose(20, 5, 20, 5, style, nullptr, items, 3, 2, 0), -1);
    EXPECT_EQ(con_choose(20, 5, 20, 5, style, nullptr, items, 0, 0, 0), -1) << "no items";
    EXPECT_EQ(con_choose(90, 5, 20, 5, style, nullptr, items, 3, 0, 0), -1) << "no room";
    EXPECT_TRUE(fb == before);
}

/* The list by the mouse: its window at cells 20-39 by rows 5-9, the frame
 * and a cell of margin around the items in cells 22-37, rows 6-8.  A click
 * on an item picks it, one outside the window closes the list as Escape
 * does, one on the frame, the margin or a row with no item does nothing. */
TEST_F(ConsoleKeys, AListPicksTheItemClickedAndClosesOnAClickOutside)
{
    ASSERT_EQ(mouse_install(), MOUSE_READY);
    const std::vector<std::uint8_t> before = fb;
    static const std::uint8_t one[] = "one", two[] = "two";
    const std::uint8_t* items[] = {one, two};
    const ConStyle style{15, 1, 14, CON_FRAME_SINGLE};
    click(22 * 8 + 5, 7 * 16 + 8);
    EXPECT_EQ(con_choose(20, 5, 20, 5, style, nullptr, items, 2, 0, 0), 1) << "a click on two";
    click(10, 10);
    EXPECT_EQ(con_choose(20, 5, 20, 5, style, nullptr, items, 2, 0, 0), -1) << "a click outside";
    click(20 * 8 + 2, 6 * 16 + 8);  /* the frame */
    click(21 * 8 + 2, 6 * 16 + 8);  /* the margin */
    click(30 * 8, 8 * 16 + 8);      /* the row after the last item */
    click(37 * 8 + 7, 6 * 16 + 15); /* one's last pixel */
    EXPECT_EQ(con_choose(20, 5, 20, 5, style, nullptr, items, 2, 1, 0), 0) << "only the click on one picks";
    EXPECT_TRUE(fb == before) << "the window is closed";
    mouse_remove();
}

TEST_F(ConsoleKeys, ALineReadAtTheCursorStopsAtTheWindowsEdgeAndComesBackWithUp)
{
    int id = 0;
    ASSERT_EQ(con_window_open(0, 10, 16, 4, ConStyle{15, 1, 14, CON_FRAME_NONE}, nullptr, &id), CON_OK);
    con_write("> ");
    /* 13 letters into a field that has room for 16 - 2 - 2 = 12 bytes. */
    type({0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x1E, 0x1F, 0x20, KBD_ENTER});
    std::uint8_t text[64];
    std::memset(text, 0xEE, sizeof text);
    EXPECT_EQ(con_read_line(text, 40), 12);
    EXPECT_STREQ(reinterpret_cast<const char*>(text), "qwertyuiopas");
    int col = -1, row = -1;
    con_where(&col, &row);
    EXPECT_EQ(col, 0);
    EXPECT_EQ(row, 1) << "the next line after Enter";
    /* Nothing of the editor's cursor is left after the text. */
    for (int x = 14 * 8; x < 16 * 8; x++)
        ASSERT_EQ(fb[(10 * 16 + 15) * GFX_WIDTH + x], 1) << "at " << x;
    /* Up brings the line back into a field of 16 - 2 bytes from column 0,
     * and Hangul after it fills the field. */
    con_goto(0, 2);
    steps.clear();
    next = 0;
    type({KBD_UP});
    steps.push_back({0x2A});
    steps.push_back({KBD_SPACE});
    steps.push_back({KBD_SPACE | BREAK});
    steps.push_back({0x2A | BREAK});
    steps.push_back({});
    type({0x22, 0x25, 0x1F, KBD_ENTER}); /* 한 */
    std::memset(text, 0, sizeof text);
    const int n = con_read_line(text, 20);
    std::uint8_t want[32];
    ASSERT_EQ(han_utf8_to_johab("qwertyuiopas한", want, sizeof want).status, HAN_CONV_OK);
    EXPECT_EQ(n, 14);
    EXPECT_STREQ(reinterpret_cast<const char*>(text), reinterpret_cast<const char*>(want));
    EXPECT_EQ(con_read_line(text, 0), 0) << "no room asked for";
    con_window_close(id);
}

} // namespace
