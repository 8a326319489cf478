// test_console.cpp - the console's output and windows, each case's frame
// compared with one painted independently: the expected cells filled with
// their background by gfx_fill_box and their characters drawn over it by
// han_draw_string, on the same patterned frame buffer the console started
// on, so a cell drawn where it should not be, or not drawn, shows.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "console/console.h"
#include "gfx/gfx.h"
#include "hangul/hangul.h"

namespace {

/* A mixed string of UTF-8 text. */
std::vector<std::uint8_t> johab(const char* utf8)
{
    std::vector<std::uint8_t> out(std::strlen(utf8) * 2 + 3);
    const HanConvResult r = han_utf8_to_johab(utf8, out.data(), out.size());
    EXPECT_EQ(r.status, HAN_CONV_OK) << utf8;
    out.resize(r.length + 1);
    return out;
}

/* The cells a mixed string takes. */
int cells_of(const std::vector<std::uint8_t>& text)
{
    int cells = 0;
    for (std::size_t i = 0; text[i] != 0; i += text[i] >= 0x80 ? 2 : 1)
        cells += text[i] >= 0x80 ? 2 : 1;
    return cells;
}

/* The frame buffer the console starts on: a pattern no cell draws. */
void fill_pattern(std::uint8_t* fb)
{
    for (std::uint32_t i = 0; i < GFX_FB_SIZE; i++)
        fb[i] = static_cast<std::uint8_t>(200 + (i * 7 + i / GFX_WIDTH) % 50);
}

/* The expected frame, painted cell by cell. */
class Painter {
public:
    explicit Painter(std::uint8_t* fb) : fb_(fb) {}

    /* UTF-8 text in cells from screen cell (col, row). */
    void text(int col, int row, const char* utf8, std::uint8_t fg, std::uint8_t bg)
    {
        const std::vector<std::uint8_t> t = johab(utf8);
        blank(col, row, cells_of(t), bg);
        han_draw_string(static_cast<std::int16_t>(col * 8), static_cast<std::int16_t>(row * 16), t.data(), fg, 0,
                        fb_);
    }
    /* `cols` blank cells. */
    void blank(int col, int row, int cols, std::uint8_t bg)
    {
        if (cols > 0)
            gfx_fill_box(static_cast<std::int16_t>(col * 8), static_cast<std::int16_t>(row * 16),
                         static_cast<std::int16_t>((col + cols) * 8 - 1), static_cast<std::int16_t>(row * 16 + 15),
                         bg, fb_);
    }
    /* The mark: '?' in inverted colours. */
    void mark(int col, int row, std::uint8_t fg, std::uint8_t bg)
    {
        blank(col, row, 1, fg);
        han_draw_string(static_cast<std::int16_t>(col * 8), static_cast<std::int16_t>(row * 16), "?", bg, 0, fb_);
    }
    /* A framed window's frame and blank inside: corners and sides two
     * cells wide, the line across drawn a piece every two cells. */
    void window(int col, int row, int cols, int rows, const char* pieces /* "─│┌┐┘└" */, std::uint8_t frame_fg,
                std::uint8_t bg)
    {
        std::vector<std::string> p;
        for (const char* s = pieces; *s;) {
            p.emplace_back(s, 3);
            s += 3;
        }
        for (int r = row; r < row + rows; r++)
            blank(col, r, cols, bg);
        for (int r : {row, row + rows - 1}) {
            for (int c = col + 2; c < col + cols - 2; c += 2)
                text(c, r, p[0].c_str(), frame_fg, bg);
            blank(col + cols - 2, r, 2, bg);
        }
        text(col, row, p[2].c_str(), frame_fg, bg);
        text(col + cols - 2, row, p[3].c_str(), frame_fg, bg);
        text(col + cols - 2, row + rows - 1, p[4].c_str(), frame_fg, bg);
        text(col, row + rows - 1, p[5].c_str(), frame_fg, bg);
        for (int r = row + 1; r < row + rows - 1; r++) {
            text(col, r, p[1].c_str(), frame_fg, bg);
            text(col + cols - 2, r, p[1].c_str(), frame_fg, bg);
        }
    }

private:
    std::uint8_t* fb_;
};

constexpr ConStyle PLAIN{7, 1, 14, CON_FRAME_NONE};
constexpr ConStyle BOXED{7, 1, 14, CON_FRAME_SINGLE};
constexpr ConStyle HEAVY{15, 4, 11, CON_FRAME_HEAVY};
const char* const THIN = "─│┌┐┘└";
const char* const THICK = "━┃┏┓┛┗";

/* The fonts as the programs load them: the built combination font, the
 * 8x16 font and the symbol and hanja fonts. */
class ConsoleFrames : public ::testing::Test {
protected:
    std::vector<std::uint8_t> fb = std::vector<std::uint8_t>(GFX_FB_SIZE);
    std::vector<std::uint8_t> want = std::vector<std::uint8_t>(GFX_FB_SIZE);

    static void SetUpTestSuite()
    {
        han_load_fonts(HF_RUN_DIR "/HFONT.FNT", HF_RUN_DIR "/EFONT.FNT");
        han_load_ks_fonts(HF_RUN_DIR "/HANJA.FNT", HF_RUN_DIR "/SYMBOL.FNT");
        ASSERT_EQ(han_fonts_status(), HAN_FONTS_LOADED);
        ASSERT_EQ(han_ks_fonts_status(), HAN_FONTS_LOADED);
    }
    void SetUp() override
    {
        fill_pattern(fb.data());
        fill_pattern(want.data());
        con_init(fb.data());
    }
    void TearDown() override
    {
        con_init(fb.data()); /* the windows' memory back */
        con_alloc = std::malloc;
    }
    /* The first differing pixel, or "". */
    std::string differs() const
    {
        for (std::uint32_t i = 0; i < GFX_FB_SIZE; i++)
            if (fb[i] != want[i])
                return "pixel " + std::to_string(i % GFX_WIDTH) + "," + std::to_string(i / GFX_WIDTH) + " (cell " +
                       std::to_string(i % GFX_WIDTH / 8) + "," + std::to_string(i / GFX_WIDTH / 16) + "): " +
                       std::to_string(fb[i]) + ", want " + std::to_string(want[i]);
        return "";
    }
    static void write(const char* utf8) { con_write(johab(utf8).data()); }
};

/* One case: what is done on the console, and what the screen then shows. */
struct FrameCase {
    const char* what;
    std::function<void()> act;
    std::function<void(Painter&)> expect;
};

const FrameCase frame_cases[] = {
    {"wraps at the edge: a two-cell character that would straddle it goes to the next line, its cell left blank",
     [] {
         con_window_open(5, 3, 10, 4, PLAIN, nullptr, nullptr);
         con_write(johab("abcdefghi가나").data());
     },
     [](Painter& p) {
         p.blank(5, 3, 10, 1);
         p.text(5, 3, "abcdefghi", 7, 1);
         p.blank(5, 4, 10, 1);
         p.text(5, 4, "가나", 7, 1);
         p.blank(5, 5, 10, 1);
         p.blank(5, 6, 10, 1);
     }},
    {"a two-cell character in the last two columns stays; the next character begins the next line",
     [] {
         con_window_open(5, 3, 10, 2, PLAIN, nullptr, nullptr);
         con_write(johab("abcdefgh漢x").data());
     },
     [](Painter& p) {
         p.text(5, 3, "abcdefgh漢", 7, 1);
         p.blank(5, 4, 10, 1);
         p.text(5, 4, "x", 7, 1);
     }},
    {"a full line and \\n: no blank line between",
     [] {
         con_window_open(0, 0, 4, 3, PLAIN, nullptr, nullptr);
         con_write(johab("abcd\nef").data());
     },
     [](Painter& p) {
         p.text(0, 0, "abcd", 7, 1);
         p.blank(0, 1, 4, 1);
         p.text(0, 1, "ef", 7, 1);
         p.blank(0, 2, 4, 1);
     }},
    {"tabs write spaces to the next multiple of 8, the last stop the line's end",
     [] {
         con_window_open(0, 10, 20, 2, PLAIN, nullptr, nullptr);
         con_set_colours(3, 5);
         con_write(johab("a\tbc\t한\t").data());
         con_write("z");
     },
     [](Painter& p) {
         p.blank(0, 10, 20, 1);
         p.blank(0, 11, 20, 1);
         p.text(0, 10, "a       bc      한  ", 3, 5);
         p.text(0, 11, "z", 3, 5);
     }},
    {"backspace moves over a two-cell character whole; writing over half of one blanks the other half",
     [] {
         con_write(johab("가나\bx\b\b\bY").data());
     },
     [](Painter& p) {
         p.text(0, 0, "Y", 15, 0);
         p.blank(1, 0, 1, 0);
         p.text(2, 0, "x", 15, 0);
         p.blank(3, 0, 1, 0);
     }},
    {"backspace stops at the line's start; \\r goes back to it",
     [] {
         con_write(johab("\b\bab\rX\n\b").data());
         con_write("q");
     },
     [](Painter& p) {
         p.text(0, 0, "Xb", 15, 0);
         p.text(0, 1, "q", 15, 0);
     }},
    {"malformed text: one mark cell each, never outside the window",
     [] {
         con_window_open(30, 20, 6, 2, PLAIN, nullptr, nullptr);
         /* a lead byte before a newline, a code that is no character
          * (fill in every field), and a lead byte at the very end */
         const std::uint8_t text[] = {'a', 0x88, '\n', 0x84, 0x41, 'b', 0xD0, 0};
         con_write(text);
     },
     [](Painter& p) {
         p.blank(30, 20, 6, 1);
         p.blank(30, 21, 6, 1);
         p.text(30, 20, "a", 7, 1);
         p.mark(31, 20, 7, 1);
         p.mark(30, 21, 7, 1);
         p.text(31, 21, "b", 7, 1);
         p.mark(32, 21, 7, 1);
     }},
    {"scrolling in a nested window moves only its text area",
     [] {
         con_window_open(2, 2, 30, 10, BOXED, johab("바깥").data(), nullptr);
         con_write("outer");
         con_window_open(10, 5, 16, 5, HEAVY, nullptr, nullptr);
         con_write(johab("하나\n둘\n셋\n넷\n다섯").data());
     },
     [](Painter& p) {
         p.window(2, 2, 30, 10, THIN, 14, 1);
         p.text(14, 2, " 바깥 ", 14, 1);
         p.text(4, 3, "outer", 7, 1);
         p.window(10, 5, 16, 5, THICK, 11, 4);
         p.text(12, 6, "셋", 15, 4);
         p.text(12, 7, "넷", 15, 4);
         p.text(12, 8, "다섯", 15, 4);
     }},
    {"a window reaching off the screen is cut to it, its frame drawn round what is left",
     [] {
         int id = -1;
         EXPECT_EQ(con_window_open(73, 26, 12, 9, BOXED, nullptr, &id), CON_CLIPPED);
         EXPECT_EQ(id, 1);
         const ConRect a = con_window_area();
         EXPECT_EQ(a.col, 75);
         EXPECT_EQ(a.cols, 3);
         EXPECT_EQ(a.rows, 2);
         con_write(johab("ab가c").data());
     },
     [](Painter& p) {
         p.window(73, 26, 7, 4, THIN, 14, 1);
         p.text(75, 27, "ab", 7, 1);
         p.text(75, 28, "가c", 7, 1);
     }},
    {"coordinates outside the window are brought to its edge",
     [] {
         con_window_open(40, 0, 8, 3, PLAIN, nullptr, nullptr);
         con_goto(100, -5);
         con_write("x");
         con_goto(-3, 99);
         con_write("y");
         int col = -1, row = -1;
         con_where(&col, &row);
         EXPECT_EQ(col, 1);
         EXPECT_EQ(row, 2);
     },
     [](Painter& p) {
         for (int r = 0; r < 3; r++)
             p.blank(40, r, 8, 1);
         p.text(47, 0, "x", 7, 1);
         p.text(40, 2, "y", 7, 1);
     }},
    {"clear to the end of the line and scrolling down",
     [] {
         con_window_open(0, 0, 10, 3, PLAIN, nullptr, nullptr);
         con_write(johab("abc한글\nline2").data());
         con_goto(4, 0);
         con_set_colours(2, 6);
         con_clear_line_end();
         con_scroll(-1);
     },
     [](Painter& p) {
         p.blank(0, 0, 10, 6);
         p.text(0, 1, "abc", 7, 1);
         p.blank(3, 1, 1, 1);
         p.blank(4, 1, 6, 6);
         p.blank(0, 2, 10, 1);
         p.text(0, 2, "line2", 7, 1);
     }},
    {"closing windows in order puts back what lay under each; out of order is refused",
     [] {
         con_write("base");
         int a = -1, b = -1;
         ASSERT_EQ(con_window_open(1, 0, 20, 6, BOXED, nullptr, &a), CON_OK);
         con_write("in a");
         ASSERT_EQ(con_window_open(5, 2, 20, 6, HEAVY, nullptr, &b), CON_OK);
         con_write("in b");
         EXPECT_EQ(con_window_close(a), CON_NOT_TOP);
         EXPECT_EQ(con_window_close(0), CON_NOT_TOP);
         EXPECT_EQ(con_window_close(b), CON_OK);
         EXPECT_EQ(con_window_current(), a);
         con_write("+");
         EXPECT_EQ(con_window_close(b), CON_NOT_TOP) << "closed already";
         EXPECT_EQ(con_window_close(a), CON_OK);
         con_write("!");
     },
     [](Painter& p) {
         p.text(0, 0, "base!", 15, 0);
     }},
};

TEST_F(ConsoleFrames, EachCaseDrawsTheCellsPaintedIndependently)
{
    for (const FrameCase& c : frame_cases) {
        SetUp();
        c.act();
        Painter p(want.data());
        c.expect(p);
        EXPECT_EQ(differs(), "") << c.what;
        TearDown();
    }
}

TEST_F(ConsoleFrames, ScrollingMovesPixelsTheCellsStillMatch)
{
    /* 200 numbered lines through a 20x5 window, each a separate call, and
     * then the same in one call: the same frame, the last 5 lines. */
    con_window_open(10, 10, 20, 5, PLAIN, nullptr, nullptr);
    for (int n = 1; n <= 200; n++)
        con_printf(han_johab_text("\n%d번째 줄"), n);
    const std::vector<std::uint8_t> line_by_line = fb;
    SetUp();
    con_window_open(10, 10, 20, 5, PLAIN, nullptr, nullptr);
    std::string all;
    for (int n = 1; n <= 200; n++)
        all += "\n" + std::to_string(n) + "번째 줄";
    write(all.c_str());
    EXPECT_TRUE(fb == line_by_line);
    Painter p(want.data());
    for (int r = 0; r < 5; r++) {
        p.blank(10, 10 + r, 20, 1);
        p.text(10, 10 + r, (std::to_string(196 + r) + "번째 줄").c_str(), 7, 1);
    }
    EXPECT_EQ(differs(), "");

    /* Scrolled by more than its height: every line comes in blank. */
    con_scroll(9);
    for (int r = 0; r < 5; r++)
        p.blank(10, 10 + r, 20, 1);
    EXPECT_EQ(differs(), "");
}

TEST_F(ConsoleFrames, LinesScrolledInOneCallOrManyGiveTheSameFrame)
{
    /* k lines at once against k calls of a line, for every k up to past
     * the height, in a full-width window and a narrow one. */
    for (const ConRect r : {ConRect{0, 2, 80, 6}, ConRect{30, 5, 17, 4}}) {
        for (int k = 1; k <= r.rows + 2; k++) {
            SetUp();
            con_window_open(r.col, r.row, r.cols, r.rows, PLAIN, nullptr, nullptr);
            std::string all;
            for (int n = 1; n <= k; n++) {
                con_printf(han_johab_text("%d 줄\n"), n);
                all += std::to_string(n) + " 줄\n";
            }
            const std::vector<std::uint8_t> one_by_one = fb;
            SetUp();
            con_window_open(r.col, r.row, r.cols, r.rows, PLAIN, nullptr, nullptr);
            write(all.c_str());
            EXPECT_TRUE(fb == one_by_one) << r.cols << " columns, " << k << " lines";
        }
    }
}

TEST_F(ConsoleFrames, ScrolledRowsStayRightUnderAWindowAndScrollingBack)
{
    con_window_open(10, 10, 20, 5, PLAIN, nullptr, nullptr);
    for (int n = 1; n <= 7; n++)
        con_printf("L%d\n", n);
    int x = 0;
    con_window_open(15, 11, 10, 3, BOXED, nullptr, &x);
    con_write("x");
    con_window_close(x);
    con_write("L8");
    con_scroll(-1);
    con_goto(0, 0);
    con_write("top");
    Painter p(want.data());
    const char* rows[] = {"top", "L4", "L5", "L6", "L7"};
    for (int r = 0; r < 5; r++) {
        p.blank(10, 10 + r, 20, 1);
        p.text(10, 10 + r, rows[r], 7, 1);
    }
    EXPECT_EQ(differs(), "");
}

TEST_F(ConsoleFrames, FramesWithoutTheSymbolFontLookTheSame)
{
    /* The frame pieces' own lines stand in for the symbol font's glyphs,
     * pixel for pixel. */
    con_window_open(0, 0, 12, 4, BOXED, nullptr, nullptr);
    con_window_open(20, 0, 12, 4, HEAVY, nullptr, nullptr);
    const std::vector<std::uint8_t> with_font = fb;
    HanKsFontStore* saved = new HanKsFontStore(han_ks_fonts);
    std::memset(&han_ks_fonts, 0, sizeof han_ks_fonts);
    SetUp();
    con_window_open(0, 0, 12, 4, BOXED, nullptr, nullptr);
    con_window_open(20, 0, 12, 4, HEAVY, nullptr, nullptr);
    han_ks_fonts = *saved;
    delete saved;
    EXPECT_TRUE(fb == with_font);
}

TEST_F(ConsoleFrames, PrintfFormatsMixedStringsLongOnesToo)
{
    EXPECT_EQ(con_printf(han_johab_text("%s %d개"), han_johab_text("사과").bytes, 3), 8);
    Painter p(want.data());
    p.text(0, 0, "사과 3개", 15, 0);
    EXPECT_EQ(differs(), "");

    /* Longer than the stack's buffer: formatted whole... */
    SetUp();
    std::string long_line(700, 'x');
    EXPECT_EQ(con_printf("%s%s", long_line.c_str(), han_johab_text("끝").bytes), 702);
    int col = 0, row = 0;
    con_where(&col, &row);
    EXPECT_EQ(row, 702 / 80);
    EXPECT_EQ(col, 702 % 80);
    /* ... and without memory for it, as much as the buffer holds, the
     * two-byte character it would cut left out. */
    SetUp();
    con_alloc = [](std::size_t) -> void* { return nullptr; };
    std::string fill(510, 'y');
    EXPECT_EQ(con_printf("%s%s", fill.c_str(), han_johab_text("끝").bytes), 510);
}

TEST_F(ConsoleFrames, RefusalsChangeNothing)
{
    con_write("keep");
    const std::vector<std::uint8_t> before = fb;
    int id = 99;
    EXPECT_EQ(con_window_open(80, 0, 5, 5, PLAIN, nullptr, &id), CON_NO_ROOM);
    EXPECT_EQ(con_window_open(-10, -10, 5, 5, PLAIN, nullptr, &id), CON_NO_ROOM);
    EXPECT_EQ(con_window_open(10, 10, 4, 5, BOXED, nullptr, &id), CON_NO_ROOM) << "no room inside the frame";
    EXPECT_EQ(con_window_open(10, 10, 0, 5, PLAIN, nullptr, &id), CON_NO_ROOM);
    EXPECT_EQ(con_window_open(2147483600, 2147483600, 2147483600, 100, PLAIN, nullptr, &id), CON_NO_ROOM);
    con_alloc = [](std::size_t) -> void* { return nullptr; };
    EXPECT_EQ(con_window_open(10, 10, 5, 5, PLAIN, nullptr, &id), CON_NO_MEMORY);
    con_alloc = std::malloc;
    EXPECT_EQ(id, 99);
    EXPECT_EQ(con_window_current(), 0);
    EXPECT_TRUE(fb == before);
    for (int i = 1; i < CON_WINDOWS_MOST; i++)
        ASSERT_EQ(con_window_open(i, i, 10, 3, PLAIN, nullptr, &id), CON_OK);
    EXPECT_EQ(con_window_open(0, 0, 10, 3, PLAIN, nullptr, &id), CON_TOO_MANY);
    for (int i = CON_WINDOWS_MOST - 1; i >= 1; i--)
        ASSERT_EQ(con_window_close(i), CON_OK);
    EXPECT_TRUE(fb == before);
}

TEST_F(ConsoleFrames, ChangedRowsAreTheRowsWrittenSinceTheLastLook)
{
    int first = -1, last = -1;
    EXPECT_FALSE(con_take_changed_rows(&first, &last)) << "con_init draws nothing";
    con_goto(3, 4);
    con_write("x");
    ASSERT_TRUE(con_take_changed_rows(&first, &last));
    EXPECT_EQ(first, 64);
    EXPECT_EQ(last, 79);
    EXPECT_FALSE(con_take_changed_rows(&first, &last));
    con_window_open(0, 10, 10, 3, PLAIN, nullptr, nullptr);
    con_write("\n\n\n");
    ASSERT_TRUE(con_take_changed_rows(&first, &last));
    EXPECT_EQ(first, 160);
    EXPECT_EQ(last, 207);
    /* A cursor shown is drawn, on the cell's bottom row. */
    con_show_cursor(true);
    ASSERT_TRUE(con_take_changed_rows(&first, &last));
    EXPECT_EQ(first, 207);
    EXPECT_EQ(last, 207);
}

TEST(ConsoleUninitialised, CallsWithoutAFrameBufferDoNothing)
{
    /* A console given no frame buffer (or never started): every call
     * returns and none writes anywhere. */
    con_init(nullptr);
    con_write("nothing");
    EXPECT_EQ(con_printf("%d", 5), 1);
    con_clear();
    con_scroll(3);
    con_goto(1, 1);
    EXPECT_EQ(con_window_open(0, 0, 10, 10, PLAIN, nullptr, nullptr), CON_NO_ROOM);
    EXPECT_EQ(con_window_close(1), CON_NOT_TOP);
    int first = 0, last = 0;
    EXPECT_FALSE(con_take_changed_rows(&first, &last));
}

} // namespace
