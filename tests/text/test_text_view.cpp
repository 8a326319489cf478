// test_text_view.cpp - the view on the console: each frame it keeps is the
// text's rows as a fresh walk makes them, however much of it the view took
// from the frame before, and its cursor is the area's.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "console/console.h"
#include "gfx/gfx.h"
#include "hangul/hangul.h"
#include "text/text.h"
#include "text_test.h"

namespace {

/* The console on a frame buffer of its own, with the fonts, for a test. */
class ViewTest : public testing::Test {
protected:
    void SetUp() override
    {
        han_load_fonts(HF_RUN_DIR "/HFONT.FNT", HF_RUN_DIR "/EFONT.FNT");
        han_load_ks_fonts(HF_RUN_DIR "/HANJA.FNT", HF_RUN_DIR "/SYMBOL.FNT");
        fb.assign(GFX_FB_SIZE, 0);
        con_init(fb.data());
    }
    void TearDown() override { con_init(nullptr); }

    std::vector<std::uint8_t> fb;
};

/* view_matches_walk:
 *  every row the view shows is the row a fresh walk makes from the top, the
 *  rows past the text empty, and (with_cursor, for a view at the window's
 *  first cell) the console's cursor is where the area's cursor cell is, or
 *  hidden when it is off the rows.
 */
testing::AssertionResult view_matches_walk(const TextView& v, const TextArea& a, bool with_cursor)
{
    std::size_t start = a.top;
    bool past_end = false;
    for (int r = 0; r < a.rows; r++) {
        TextCell want[TEXT_COLS_MOST] = {};
        if (!past_end) {
            text_area_cells(&a, start, want);
            const TextRow row = text_area_row(&a, start);
            past_end = row.last;
            start = row.end;
        }
        for (int i = 0; i < a.cols; i++)
            if (v.shown[r][i].ch != want[i].ch || v.shown[r][i].attr != want[i].attr)
                return testing::AssertionFailure() << "row " << r << " cell " << i << " shows " << std::hex
                                                   << v.shown[r][i].ch << "/" << int(v.shown[r][i].attr)
                                                   << " where the text has " << want[i].ch << "/" << int(want[i].attr);
    }
    if (!with_cursor)
        return testing::AssertionSuccess();
    int col = 0, row = 0;
    const bool in_sight = text_area_cursor_cell(&a, &col, &row);
    if (in_sight != con_cursor_shown())
        return testing::AssertionFailure() << "the console's cursor is " << (in_sight ? "hidden" : "shown")
                                           << " where the area's is " << (in_sight ? "in sight" : "off the rows");
    int at_col = -1, at_row = -1;
    con_where(&at_col, &at_row);
    if (in_sight && (at_col != col || at_row != row))
        return testing::AssertionFailure() << "the console's cursor is at " << at_col << "," << at_row
                                           << ", the area's at " << col << "," << row;
    return testing::AssertionSuccess();
}

/* A random session drawn after every key, as the editor draws: typing in
 * English and Hangul (the syllable being composed shown at the cursor),
 * Enter, tabs, Backspace and Delete, moves with and without Shift, undo,
 * redo, cut and paste, on a text with two-cell characters that wrap at a
 * narrow width, kept bytes and both line ends; now and then the width
 * changes.  A frame the view takes partly from the one before (rows whose
 * places are the same, wherever they now begin) must be the frame a fresh
 * walk makes. */
TEST_F(ViewTest, EachFrameIsTheRowsAFreshWalkMakes)
{
    std::mt19937 rng(20270104);
    TextArea a;
    text_area_init(&a, 17, 7, true);
    test_set_text(&a, "ab 한글 漢字\r\n\tx\n");
    const std::vector<TextUnit> kept = {'k', TEXT_KEPT | 0xE2, TEXT_KEPT_MORE | 0x82, 0x0A};
    text_area_type(&a, kept.data(), kept.size(), TEXT_EDIT_OTHER);
    TextView v;
    text_view_init(&v, 0, 0, TextViewColours{0, 1, 2, 3, 4, 5});
    static const char* const keys[] = {
        "a", "b", "x", " ", "{Tab}", "{Enter}", "{BS}", "{Del}", "{S+Space}", "gks", "rmf", "dl", "wlq",
        "{Left}", "{Right}", "{Up}", "{Down}", "{Home}", "{End}", "{C+Home}", "{C+End}", "{PgUp}", "{PgDn}",
        "{S+Left}", "{S+Right}", "{S+Up}", "{S+Down}", "{C+S+End}", "{C+z}", "{C+y}", "{C+x}", "{C+c}", "{C+v}",
        "{C+v}", "hello world ", "{S+Space}gksrmf {S+Space}"};
    constexpr int n_keys = sizeof keys / sizeof keys[0];
    for (int key = 1; key <= 4000; key++) {
        const char* script = keys[rng() % n_keys];
        test_type(&a, script);
        if (key % 500 == 0)
            a.cols = 9 + static_cast<int>(rng() % 12);
        text_view_draw(&v, &a);
        text_view_show_cursor(&v, &a);
        ASSERT_TRUE(view_matches_walk(v, a, true)) << "after key " << key << " (" << script << "), the text "
                                             << test_text_utf8(a);
    }
    text_area_free(&a);
}

/* Rows after an edit begin a place later and are the same rows: the view
 * writes only the row typed in (the console's changed rows tell), and
 * after an Enter at a line's end only the rows it moves down. */
TEST_F(ViewTest, WritesOnlyTheRowsThatChanged)
{
    TextArea a;
    text_area_init(&a, 20, 5, true);
    test_set_text(&a, "one\r\n두 줄\r\nthree\r\nfour\r\n");
    TextView v;
    text_view_init(&v, 0, 2, TextViewColours{0, 1, 2, 3, 4, 5});
    text_view_draw(&v, &a);
    int first = 0, last = 0;
    con_take_changed_rows(&first, &last);
    const struct {
        const char* keys;
        int first, last; /* the pixel rows written: the text rows' 16 each, from row 2 */
    } steps[] = {
        {"x", 32, 47},             /* the top row only */
        {"{Down}{End}y", 48, 63},  /* the second row only */
        {"{Enter}", 64, 111},      /* the rows below the second */
        {"{C+z}", 48, 111},        /* y and Enter, one run of typing, undone */
    };
    for (const auto& s : steps) {
        test_type(&a, s.keys);
        ASSERT_TRUE(text_view_draw(&v, &a)) << s.keys;
        ASSERT_TRUE(con_take_changed_rows(&first, &last)) << s.keys;
        EXPECT_EQ(first, s.first) << s.keys;
        EXPECT_EQ(last, s.last) << s.keys;
        EXPECT_TRUE(view_matches_walk(v, a, false)) << s.keys;
    }
    text_area_free(&a);
}

} // namespace
