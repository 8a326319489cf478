// The text area: key scripts typed into it and the text and cursor they
// leave, the rows it wraps a text into, search, and a long random session
// held to a simple model of the text.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "text_test.h"

namespace {

/* ---- key scripts ---- */

struct ScriptCase {
    const char* name;
    ImeLayoutId layout;
    int cols;         /* of the area, 80 rows of 24 unless given */
    bool crlf;        /* what Enter types */
    const char* text; /* the text before, UTF-8, the cursor at its start */
    const char* keys; /* test_type's script */
    /* The text after, the composing syllable put in, '|' where the cursor
     * is. */
    const char* after;
};

const ScriptCase script_cases[] = {
    {"english", IME_LAYOUT_2SET, 80, false, "", "Hello, world!", "Hello, world!|"},
    {"two_set", IME_LAYOUT_2SET, 80, false, "", "<한글 입력>", "한글 입력|"},
    {"three_set_390", IME_LAYOUT_390, 80, false, "", "<한글 입력>", "한글 입력|"},
    {"three_set_final", IME_LAYOUT_3FINAL, 80, false, "", "<한글 입력>", "한글 입력|"},
    /* ㅎ ㅏ ㄴ then Shift+Space: the syllable goes in, English after it. */
    {"mode_switch_commits", IME_LAYOUT_2SET, 80, false, "", "a{S+Space}gks{S+Space}b", "a한b|"},
    /* ㄴ moves on to the next syllable when a vowel follows it. */
    {"final_moves_on", IME_LAYOUT_2SET, 80, false, "", "{S+Space}gksk", "하나|"},
    {"backspace_takes_back_a_jamo", IME_LAYOUT_2SET, 80, false, "", "{S+Space}gks{BS}", "하|"},
    /* 390: ㄷ ㅏ, then final ㄹ and ㄱ as two keys (u f w x): Backspace
     * takes back the ㄱ alone. */
    {"backspace_390_takes_back_a_key", IME_LAYOUT_390, 80, false, "", "{S+Space}ufwx{BS}", "달|"},
    {"right_only_commits", IME_LAYOUT_2SET, 80, false, "ab", "<가>{Right}{S+Space}x", "가x|ab"},
    {"left_commits_and_moves", IME_LAYOUT_2SET, 80, false, "ab", "<가>{Left}{S+Space}x", "x|가ab"},
    {"typing_in_the_middle", IME_LAYOUT_2SET, 80, false, "한국", "{Right}<글>", "한글|국"},
    {"arrows_over_two_byte_codes", IME_LAYOUT_2SET, 80, false, "漢字abc", "{Right}{Right}{Right}{Left}X",
     "漢字X|abc"},
    {"down_keeps_the_column", IME_LAYOUT_2SET, 80, false, "abcdef\nab\nabcdef", "{End}{Down}{Down}Z",
     "abcdef\nab\nabcdefZ|"},
    {"up_keeps_the_column", IME_LAYOUT_2SET, 80, false, "abc\nabcdef", "{Down}{End}{Left}{Up}{Down}Z",
     "abc\nabcdeZ|f"},
    /* Two cells a syllable: column 2 is the second syllable. */
    {"down_counts_cells", IME_LAYOUT_2SET, 80, false, "abcd\n가나다", "{Right}{Right}{Down}Z", "abcd\n가Z|나다"},
    {"down_on_the_last_row_goes_to_the_end", IME_LAYOUT_2SET, 80, false, "ab\ncd", "{Down}{Down}Z", "ab\ncdZ|"},
    {"up_on_the_first_row_goes_to_the_start", IME_LAYOUT_2SET, 80, false, "ab\ncd", "{End}{Up}Z", "Z|ab\ncd"},
    {"home_end", IME_LAYOUT_2SET, 80, false, "one\ntwo three\nfour", "{Down}{End}X{Home}Y",
     "one\nY|two threeX\nfour"},
    {"ctrl_home_end", IME_LAYOUT_2SET, 80, false, "one\ntwo\nthree", "{C+End}X{C+Home}Y", "Y|one\ntwo\nthreeX"},
    {"ctrl_arrows_by_word", IME_LAYOUT_2SET, 80, false, "one two  three", "{C+Right}{C+Right}X{C+Left}Y",
     "one two  Y|Xthree"},
    {"page_down_and_up", IME_LAYOUT_2SET, 80, false, "0\n1\n2\n3\n4\n5\n6\n7\n8\n9", "{PgDn}X{PgUp}Y",
     "Y|0\n1\n2\n3\n4\n5\n6\n7\n8\n9X"},
    {"enter_splits_the_line_lf", IME_LAYOUT_2SET, 80, false, "abcd", "{Right}{Right}{Enter}", "ab\n|cd"},
    {"enter_splits_the_line_crlf", IME_LAYOUT_2SET, 80, true, "abcd", "{Right}{Right}{Enter}", "ab\r\n|cd"},
    {"enter_commits_the_syllable", IME_LAYOUT_2SET, 80, false, "", "<한>{Enter}", "한\n|"},
    {"backspace_at_line_start_joins_lf", IME_LAYOUT_2SET, 80, false, "ab\ncd", "{Down}{BS}", "ab|cd"},
    {"backspace_at_line_start_joins_crlf", IME_LAYOUT_2SET, 80, false, "ab\r\ncd", "{Down}{BS}", "ab|cd"},
    {"delete_at_line_end_joins_crlf", IME_LAYOUT_2SET, 80, false, "ab\r\ncd", "{End}{Del}", "ab|cd"},
    {"arrows_step_over_crlf", IME_LAYOUT_2SET, 80, false, "ab\r\ncd", "{End}{Right}X{Left}{Left}Y",
     "abY|\r\nXcd"},
    /* A lone CR and an LF brought together by a deletion are one line
     * end, and the cursor goes after it. */
    {"a_deletion_joins_cr_and_lf", IME_LAYOUT_2SET, 80, false, "a\rX\nb", "{Right}{Right}{Right}{BS}",
     "a\r\n|b"},
    {"delete_at_the_end_does_nothing", IME_LAYOUT_2SET, 80, false, "ab", "{C+End}{Del}{Del}", "ab|"},
    {"backspace_at_the_start_does_nothing", IME_LAYOUT_2SET, 80, false, "ab", "{BS}{BS}", "|ab"},
    {"shift_selects_and_typing_replaces", IME_LAYOUT_2SET, 80, false, "abcdef", "{Right}{S+Right}{S+Right}X",
     "aX|def"},
    {"hangul_replaces_a_selection", IME_LAYOUT_2SET, 80, false, "abcdef", "{S+End}<한>", "한|"},
    {"left_collapses_a_selection", IME_LAYOUT_2SET, 80, false, "abcdef", "{End}{S+Left}{S+Left}{Left}X",
     "abcdX|ef"},
    {"select_down_and_delete", IME_LAYOUT_2SET, 80, false, "ab\ncd\nef", "{Right}{S+Down}{Del}", "a|d\nef"},
    {"cut_and_paste", IME_LAYOUT_2SET, 80, false, "hello world", "{C+S+Right}{C+x}{End} {C+v}",
     "world hello |"},
    {"copy_and_paste_twice", IME_LAYOUT_2SET, 80, false, "가나다", "{S+Right}{S+Right}{C+c}{C+End}{C+v}{C+v}",
     "가나다가나가나|"},
    {"select_all_and_type", IME_LAYOUT_2SET, 80, false, "a\nb\nc", "{C+a}z", "z|"},
    {"undo_a_run_of_typing", IME_LAYOUT_2SET, 80, false, "", "abc def{C+z}", "|"},
    {"undo_and_redo_a_run", IME_LAYOUT_2SET, 80, false, "x", "{End}abc{C+z}{C+y}", "xabc|"},
    {"undo_stops_at_a_line_end", IME_LAYOUT_2SET, 80, false, "", "ab{Enter}cd{C+z}", "ab\n|"},
    {"undo_across_syllables", IME_LAYOUT_2SET, 80, false, "", "<한글>{C+z}", "|"},
    {"undo_and_redo_across_syllables", IME_LAYOUT_390, 80, false, "", "<한글>{C+z}{C+y}", "한글|"},
    {"undo_a_composing_syllable_with_its_run", IME_LAYOUT_2SET, 80, false, "", "ab{S+Space}gk{C+z}", "|"},
    {"undo_after_a_move_is_one_step", IME_LAYOUT_2SET, 80, false, "", "ab{Left}cd{C+z}", "a|b"},
    {"undo_a_run_of_backspace", IME_LAYOUT_2SET, 80, false, "abcdef", "{End}{BS}{BS}{BS}{C+z}", "abcdef|"},
    {"undo_a_run_of_delete", IME_LAYOUT_2SET, 80, false, "abcdef", "{Del}{Del}{C+z}", "|abcdef"},
    {"undo_a_replaced_selection_at_once", IME_LAYOUT_2SET, 80, false, "abc", "{S+End}xy{C+z}", "abc|"},
    {"undo_paste_then_cut", IME_LAYOUT_2SET, 80, false, "ab", "{S+Right}{C+x}{End}{C+v}{C+z}{C+z}", "a|b"},
    {"redo_lost_after_a_new_edit", IME_LAYOUT_2SET, 80, false, "", "ab{C+z}c{C+y}", "c|"},
    {"tab_types_a_tab", IME_LAYOUT_2SET, 80, false, "ab", "{Tab}", "\t|ab"},
    /* Five cells: "ab가" fills four, 나 wants two more and goes on the
     * next row whole; Down keeps cell 2, the start of 나... of 다. */
    {"wrap_with_two_cell_characters", IME_LAYOUT_2SET, 5, false, "ab가나다", "{Right}{Right}{Down}X",
     "ab가나X|다"},
    {"wrap_end_of_a_full_row", IME_LAYOUT_2SET, 4, false, "abcdefgh", "{Down}{Down}X", "abcdefghX|"},
};

class AreaScript : public testing::TestWithParam<ScriptCase> {
protected:
    void TearDown() override { ime_set_layout(IME_LAYOUT_2SET); }
};

TEST_P(AreaScript, LeavesTheTextAndCursor)
{
    const ScriptCase& c = GetParam();
    ime_set_layout(c.layout);
    TextArea a;
    text_area_init(&a, c.cols, 24, c.crlf);
    test_set_text(&a, c.text);
    test_type(&a, c.keys);
    text_area_commit(&a);
    std::string expected = c.after;
    const std::size_t bar = expected.find('|');
    ASSERT_NE(bar, std::string::npos);
    const std::size_t cursor = test_units(expected.substr(0, bar)).size();
    expected.erase(bar, 1);
    EXPECT_EQ(test_text_utf8(a), expected);
    EXPECT_EQ(a.cursor, cursor);
    text_area_free(&a);
}

INSTANTIATE_TEST_SUITE_P(Keys, AreaScript, testing::ValuesIn(script_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AreaScript, PageDownKeepsTheCursorOnItsScreenRow)
{
    TextArea a;
    text_area_init(&a, 80, 5, false);
    std::string text;
    for (int i = 0; i < 40; i++)
        text += std::to_string(i) + "\n";
    test_set_text(&a, text);
    test_type(&a, "{Down}{Down}{PgDn}");
    std::size_t line, column;
    text_area_where(&a, &line, &column);
    EXPECT_EQ(line, 7u); /* 3, and a page of 4 */
    /* Line 7 still on the third row shown: line 5 at the top. */
    EXPECT_EQ(a.top, test_units("0\n1\n2\n3\n").size());
    test_type(&a, "{PgUp}{PgUp}");
    text_area_where(&a, &line, &column);
    EXPECT_EQ(line, 1u);
    EXPECT_EQ(a.top, 0u);
    text_area_free(&a);
}

TEST(AreaScript, ModifiedUntilUndoneToTheSavedText)
{
    TextArea a;
    text_area_init(&a, 80, 24, false);
    test_set_text(&a, "saved");
    EXPECT_FALSE(text_area_modified(&a));
    test_type(&a, "{C+End}x");
    EXPECT_TRUE(text_area_modified(&a));
    test_type(&a, "{C+z}");
    EXPECT_FALSE(text_area_modified(&a));
    test_type(&a, "y");
    text_area_mark_saved(&a);
    EXPECT_FALSE(text_area_modified(&a));
    /* Typing on after a save is a new step: undo goes back to the save. */
    test_type(&a, "z{C+z}");
    EXPECT_FALSE(text_area_modified(&a));
    EXPECT_EQ(test_text_utf8(a), "savedy");
    /* A syllable being composed is a change not saved yet. */
    test_type(&a, "{S+Space}r");
    EXPECT_TRUE(text_area_modified(&a));
    text_area_free(&a);
}

/* ---- rows ---- */

struct RowsCase {
    const char* name;
    int cols;
    const char* text;
    std::vector<std::string> rows; /* each row's text, its line end left out */
};

const RowsCase rows_cases[] = {
    {"empty", 8, "", {""}},
    {"short_lines", 8, "ab\ncd", {"ab", "cd"}},
    {"ends_with_a_line_end", 8, "ab\n", {"ab", ""}},
    {"crlf", 8, "ab\r\ncd\r\n", {"ab", "cd", ""}},
    {"ascii_wraps", 4, "abcdefghij", {"abcd", "efgh", "ij"}},
    /* Three cells used, a syllable wants two of the four: the next row. */
    {"syllable_never_split", 4, "abc가나", {"abc", "가나", ""}},
    {"hanja_never_split", 5, "漢字漢字", {"漢字", "漢字"}},
    /* A full row: what follows it, a line end or the end, has a row. */
    {"full_row_then_line_end", 4, "abcd\nef", {"abcd", "", "ef"}},
    {"full_row_at_the_end", 4, "abcd", {"abcd", ""}},
    {"tab_to_the_stop", 12, "a\tb", {"a\tb"}},
    {"tab_ends_a_row", 10, "abcdefghi\tj", {"abcdefghi\t", "j"}},
};

class AreaRows : public testing::TestWithParam<RowsCase> {};

TEST_P(AreaRows, WrapBeforeACharacter)
{
    const RowsCase& c = GetParam();
    TextArea a;
    text_area_init(&a, c.cols, 24, false);
    test_set_text(&a, c.text);
    const std::vector<TextUnit> units = test_text(a);
    std::vector<std::string> rows;
    for (std::size_t start = 0;;) {
        const TextRow r = text_area_row(&a, start);
        EXPECT_LE(r.cells, c.cols);
        std::vector<TextUnit> shown(units.begin() + r.start, units.begin() + r.end);
        while (!shown.empty() && (shown.back() == 0x0A || shown.back() == 0x0D))
            shown.pop_back();
        rows.push_back(test_utf8(shown));
        if (r.last)
            break;
        ASSERT_GT(r.end, start) << "row at " << start << " does not move on";
        start = r.end;
        /* The row before the next is this one. */
        EXPECT_EQ(text_area_row_before(&a, start), r.start);
    }
    EXPECT_EQ(rows, c.rows);
    text_area_free(&a);
}

INSTANTIATE_TEST_SUITE_P(Texts, AreaRows, testing::ValuesIn(rows_cases),
                         [](const auto& info) { return std::string(info.param.name); });

/* model_rows:
 *  the rows of a text as a plain reading of the rule: at most cols cells
 *  a row, a character never split, a line end (or the end) after a full
 *  row on a row of its own; each row as [start, end).
 */
std::vector<std::pair<std::size_t, std::size_t>> model_rows(const std::vector<TextUnit>& t, int cols)
{
    std::vector<std::pair<std::size_t, std::size_t>> rows;
    std::size_t start = 0, p = 0;
    int cells = 0;
    for (;;) {
        if (p == t.size()) {
            if (cells >= cols) {
                rows.push_back({start, p});
                start = p;
            }
            rows.push_back({start, p});
            return rows;
        }
        const bool crlf = t[p] == 0x0D && p + 1 < t.size() && t[p + 1] == 0x0A;
        if (t[p] == 0x0A || crlf) {
            if (cells >= cols) {
                rows.push_back({start, p});
                start = p;
                cells = 0;
                continue;
            }
            p += crlf ? 2 : 1;
            rows.push_back({start, p});
            start = p;
            cells = 0;
            continue;
        }
        int w = t[p] == 0x09 ? TEXT_TAB_CELLS - cells % TEXT_TAB_CELLS : t[p] >= 0x8000 ? 2 : 1;
        if (cells > 0 && cells + w > cols) {
            if (t[p] != 0x09 || cells >= cols) {
                rows.push_back({start, p});
                start = p;
                cells = 0;
                continue;
            }
            w = cols - cells;
        }
        cells += w;
        p++;
        while (p < t.size() && (t[p] & 0xFF00) == TEXT_KEPT_MORE)
            p++;
    }
}

TEST(AreaRows, MatchAPlainWrapWhereverTheGapAndTheSyllableAre)
{
    std::mt19937 rng(7);
    const TextUnit pieces[] = {'a', ' ', 0x09, 0x0A, 0x0D, 0xB461, 0xEC40, TEXT_KEPT | 0xF0, 0x01};
    for (int round = 0; round < 400; round++) {
        std::vector<TextUnit> t(rng() % 120);
        for (TextUnit& u : t)
            u = pieces[rng() % 9];
        /* A kept character of two bytes now and then. */
        for (std::size_t i = 1; i < t.size(); i++)
            if ((t[i - 1] & 0xFF00) == TEXT_KEPT && rng() % 2)
                t[i] = TEXT_KEPT_MORE | 0x9F;
        const int cols = 2 + static_cast<int>(rng() % 12);
        TextArea a;
        text_area_init(&a, cols, 24, false);
        ASSERT_TRUE(text_area_set_text(&a, t.data(), t.size()));
        /* The gap somewhere: an edit there and back. */
        const std::size_t gap = t.empty() ? 0 : rng() % (t.size() + 1);
        text_buffer_insert(&a.text, gap, t.data(), 0);
        const TextUnit x = 'x';
        text_buffer_insert(&a.text, gap, &x, 1);
        text_buffer_erase(&a.text, gap, 1);
        std::vector<TextUnit> shown = t;
        if (rng() % 2) {
            /* A syllable being composed at a character's start. */
            std::size_t at = t.empty() ? 0 : rng() % (t.size() + 1);
            while (!text_buffer_is_boundary(&a.text, at))
                at--;
            a.cursor = a.anchor = at;
            a.hangul = 1;
            text_area_key(&a, 0x13, 0); /* r: ㄱ */
            ASSERT_TRUE(text_area_composing(&a));
            shown.insert(shown.begin() + static_cast<std::ptrdiff_t>(at), text_area_compose_code(&a));
        }
        const auto want = model_rows(shown, cols);
        std::size_t start = 0;
        for (std::size_t r = 0; r < want.size(); r++) {
            const TextRow row = text_area_row(&a, start);
            ASSERT_EQ(row.start, want[r].first) << "round " << round << " row " << r;
            ASSERT_EQ(row.end, want[r].second) << "round " << round << " row " << r << " " << test_utf8(shown);
            ASSERT_EQ(row.last, r + 1 == want.size()) << "round " << round << " row " << r;
            start = row.end;
        }
        text_area_free(&a);
    }
}

TEST(AreaRows, TheComposingSyllableWrapsAsACharacter)
{
    /* "abc" and the syllable being composed: three cells, then two that go
     * on the next row. */
    TextArea a;
    text_area_init(&a, 4, 24, false);
    test_set_text(&a, "abc");
    test_type(&a, "{End}{S+Space}r");
    ASSERT_TRUE(text_area_composing(&a));
    const TextRow first = text_area_row(&a, 0);
    EXPECT_EQ(first.end, 3u);
    const TextRow second = text_area_row(&a, first.end);
    EXPECT_EQ(second.cells, 2);
    EXPECT_EQ(text_area_shown_at(&a, 3), text_area_compose_code(&a));
    EXPECT_EQ(text_area_row_start(&a, a.cursor), 3u);
    text_area_free(&a);
}

TEST(AreaRows, ScrollingKeepsTheCursorInSight)
{
    TextArea a;
    text_area_init(&a, 10, 3, false);
    /* Ten lines of 25 cells: three rows each. */
    std::string text;
    for (int i = 0; i < 10; i++)
        text += std::string(25, static_cast<char>('a' + i)) + "\n";
    test_set_text(&a, text);
    for (int i = 0; i < 40; i++) {
        test_type(&a, "{Down}");
        const std::size_t row = text_area_row_start(&a, a.cursor);
        std::size_t r = a.top;
        int shown = 0;
        while (r < row && shown < a.rows) {
            r = text_area_row(&a, r).end;
            shown++;
        }
        ASSERT_EQ(r, row) << "cursor row not below the top at key " << i;
        ASSERT_LT(shown, a.rows) << "cursor below the last row at key " << i;
    }
    test_type(&a, "{C+Home}");
    EXPECT_EQ(a.top, 0u);
    text_area_free(&a);
}

/* ---- search ---- */

TEST(AreaFind, FindsOnWrapsAndSaysWhenNotFound)
{
    TextArea a;
    text_area_init(&a, 80, 24, false);
    test_set_text(&a, "한글 Hangul\n두 번째 한글 hangul\n");
    const std::vector<TextUnit> korean = test_units("한글");
    ASSERT_TRUE(text_area_find(&a, korean.data(), static_cast<int>(korean.size())));
    std::size_t start, end;
    ASSERT_TRUE(text_area_selection(&a, &start, &end));
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, 2u);
    EXPECT_EQ(a.cursor, 2u);
    /* F3: the next one, then round to the first again. */
    ASSERT_TRUE(text_area_find_again(&a));
    text_area_selection(&a, &start, &end);
    EXPECT_EQ(start, test_units("한글 Hangul\n두 번째 ").size());
    EXPECT_EQ(text_area_take_notice(&a), TEXT_NOTICE_NONE);
    ASSERT_TRUE(text_area_find_again(&a));
    text_area_selection(&a, &start, &end);
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(text_area_take_notice(&a), TEXT_NOTICE_WRAPPED);
    /* ASCII letters of either case. */
    const std::vector<TextUnit> latin = test_units("HANGUL");
    ASSERT_TRUE(text_area_find(&a, latin.data(), static_cast<int>(latin.size())));
    text_area_selection(&a, &start, &end);
    EXPECT_EQ(start, 3u);
    ASSERT_TRUE(text_area_find_again(&a));
    text_area_selection(&a, &start, &end);
    EXPECT_EQ(start, test_units("한글 Hangul\n두 번째 한글 ").size());
    const std::vector<TextUnit> missing = test_units("없음");
    const std::size_t cursor = a.cursor;
    EXPECT_FALSE(text_area_find(&a, missing.data(), static_cast<int>(missing.size())));
    EXPECT_EQ(text_area_take_notice(&a), TEXT_NOTICE_NOT_FOUND);
    EXPECT_EQ(a.cursor, cursor);
    text_area_free(&a);
}

/* ---- the long random session ---- */

/* The model: the text as a vector, the cursor and selection, and the
 * history as whole copies of the text, one a step.  A step ends where the
 * area says a run ends: at any key that is not one more of the same run
 * (typing, Backspace, Delete), after a typed line end, and before typing
 * that replaces a selection. */
struct Model {
    std::vector<TextUnit> text;
    std::size_t cursor = 0, anchor = 0;
    std::vector<std::pair<std::vector<TextUnit>, std::size_t>> undo, redo;
    int run = 0; /* the kind of the open run: TEXT_EDIT_*, 0 none */
};

std::size_t model_next(const Model& m, std::size_t p)
{
    if (p >= m.text.size())
        return m.text.size();
    if (m.text[p] == 0x0D && p + 1 < m.text.size() && m.text[p + 1] == 0x0A)
        return p + 2;
    p++;
    while (p < m.text.size() && (m.text[p] & 0xFF00) == TEXT_KEPT_MORE)
        p++;
    return p;
}

std::size_t model_prev(const Model& m, std::size_t p)
{
    if (p == 0)
        return 0;
    if (m.text[p - 1] == 0x0A && p >= 2 && m.text[p - 2] == 0x0D)
        return p - 2;
    p--;
    while (p > 0 && (m.text[p] & 0xFF00) == TEXT_KEPT_MORE)
        p--;
    return p;
}

/* model_edit:
 *  [from, to) replaced by units, as a step of `kind` (a new step unless it
 *  goes on the open run).
 */
void model_edit(Model* m, std::size_t from, std::size_t to, const std::vector<TextUnit>& units, int kind)
{
    if (from == to && units.empty())
        return;
    /* Typing over a selection begins a step of its own. */
    if (kind == TEXT_EDIT_OTHER || m->run != kind || (kind == TEXT_EDIT_TYPING && from != to))
        m->undo.push_back({m->text, m->cursor});
    m->redo.clear();
    m->text.erase(m->text.begin() + from, m->text.begin() + to);
    m->text.insert(m->text.begin() + from, units.begin(), units.end());
    m->cursor = m->anchor = from + units.size();
    m->run = kind == TEXT_EDIT_OTHER ? 0 : kind;
    if (kind == TEXT_EDIT_TYPING && !units.empty() && units.back() == 0x0A)
        m->run = 0;
}

TEST(AreaRandomSession, ThousandsOfKeysMatchTheModel)
{
    std::mt19937 rng(20240517);
    TextArea a;
    text_area_init(&a, 20, 6, true);
    Model m;
    /* A start with Hangul, hanja, a kept character and both line ends. */
    const std::vector<TextUnit> start = {'a', 0xB461 /* 한 */, 0xEC40 /* a hanja */, 0x0D, 0x0A, 'b',
                                         TEXT_KEPT | 0xE2, TEXT_KEPT_MORE | 0x82, 0x0A, 'c'};
    ASSERT_TRUE(text_area_set_text(&a, start.data(), start.size()));
    m.text = start;
    std::vector<TextUnit> clip;
    const char* typed = "abcxyz 01";
    for (int key = 1; key <= 6000; key++) {
        const int pick = static_cast<int>(rng() % 100);
        std::size_t s = std::min(m.cursor, m.anchor), e = std::max(m.cursor, m.anchor);
        const bool selected = s != e;
        if (pick < 40) {
            const char c = typed[rng() % 9];
            test_type(&a, std::string(1, c));
            model_edit(&m, s, e, {static_cast<TextUnit>(c)}, TEXT_EDIT_TYPING);
        } else if (pick < 45) {
            test_type(&a, "{Enter}");
            model_edit(&m, s, e, {0x0D, 0x0A}, TEXT_EDIT_TYPING);
        } else if (pick < 53) {
            test_type(&a, "{BS}");
            if (selected)
                model_edit(&m, s, e, {}, TEXT_EDIT_OTHER);
            else if (m.cursor > 0)
                model_edit(&m, model_prev(m, m.cursor), m.cursor, {}, TEXT_EDIT_BACKSPACE);
        } else if (pick < 58) {
            test_type(&a, "{Del}");
            if (selected)
                model_edit(&m, s, e, {}, TEXT_EDIT_OTHER);
            else if (m.cursor < m.text.size())
                model_edit(&m, m.cursor, model_next(m, m.cursor), {}, TEXT_EDIT_DELETE);
        } else if (pick < 76) {
            /* A move, with Shift now and then. */
            const bool shift = rng() % 4 == 0;
            const int which = static_cast<int>(rng() % 8);
            static const char* const moves[] = {"Left", "Right", "Home", "End", "C+Home", "C+End", "Up", "Down"};
            test_type(&a, std::string("{") + (shift ? "S+" : "") + moves[which] + "}");
            std::size_t to = m.cursor;
            switch (which) {
            case 0: to = !shift && selected ? s : model_prev(m, m.cursor); break;
            case 1: to = !shift && selected ? e : model_next(m, m.cursor); break;
            case 2:
                while (to > 0 && m.text[to - 1] != 0x0A)
                    to--;
                break;
            case 3:
                while (to < m.text.size() && m.text[to] != 0x0A)
                    to++;
                if (to < m.text.size() && to > 0 && m.text[to - 1] == 0x0D)
                    to--;
                break;
            case 4: to = 0; break;
            case 5: to = m.text.size(); break;
            default: to = a.cursor; break; /* by rows: the area's own layout */
            }
            m.cursor = to;
            if (!shift)
                m.anchor = to;
            m.run = 0;
        } else if (pick < 82) {
            test_type(&a, "{C+z}");
            if (!m.undo.empty()) {
                m.redo.push_back({m.text, m.cursor});
                m.text = m.undo.back().first;
                m.cursor = m.anchor = m.undo.back().second;
                m.undo.pop_back();
            }
            m.run = 0;
        } else if (pick < 86) {
            test_type(&a, "{C+y}");
            if (!m.redo.empty()) {
                m.undo.push_back({m.text, m.cursor});
                m.text = m.redo.back().first;
                m.undo.back().second = m.cursor;
                m.cursor = m.anchor = a.cursor; /* where the step ends */
                m.redo.pop_back();
            }
            m.run = 0;
        } else if (pick < 91) {
            test_type(&a, "{C+x}");
            if (selected) {
                clip.assign(m.text.begin() + s, m.text.begin() + e);
                model_edit(&m, s, e, {}, TEXT_EDIT_OTHER);
            }
            m.run = 0;
        } else if (pick < 94) {
            test_type(&a, "{C+c}");
            if (selected)
                clip.assign(m.text.begin() + s, m.text.begin() + e);
            m.run = 0;
        } else {
            test_type(&a, "{C+v}");
            if (!clip.empty())
                model_edit(&m, s, e, clip, TEXT_EDIT_OTHER);
            m.run = 0;
        }
        ASSERT_TRUE(text_buffer_is_boundary(&a.text, a.cursor)) << "key " << key;
        /* What the view does before each frame. */
        text_area_scroll_to_cursor(&a);
        ASSERT_LE(a.top, a.cursor) << "key " << key;
        if (key % 100 == 0) {
            ASSERT_EQ(test_text(a), m.text) << "after key " << key;
            ASSERT_EQ(a.cursor, m.cursor) << "after key " << key;
            ASSERT_EQ(a.anchor, m.anchor) << "after key " << key;
            std::size_t line, column;
            text_area_where(&a, &line, &column);
            std::size_t lines = 1;
            for (std::size_t p = 0; p < m.cursor; p++)
                lines += m.text[p] == 0x0A;
            ASSERT_EQ(line, lines) << "after key " << key;
        }
    }
    text_area_free(&a);
}

} // namespace

namespace {

/* ---- cells ---- */

/* cells_as_text:
 *  a row of cells in letters: the character (a code as C, its right half
 *  as c, an empty cell as _), and under each its look: s selected, m a
 *  mark, k composing, . none.
 */
std::pair<std::string, std::string> cells_as_text(const TextCell* cells, int cols)
{
    std::string chars, looks;
    for (int i = 0; i < cols; i++) {
        const TextCell& c = cells[i];
        chars += (c.attr & TEXT_CELL_RIGHT) ? 'c' : c.ch >= 0x8000 ? 'C' : c.ch == 0 ? '_' : static_cast<char>(c.ch);
        looks += (c.attr & TEXT_CELL_COMPOSING) ? 'k'
                 : (c.attr & TEXT_CELL_MARK)    ? 'm'
                 : (c.attr & TEXT_CELL_SELECTED) ? 's'
                                                 : '.';
    }
    return {chars, looks};
}

TEST(AreaCells, ShowMarksTabsTheSelectionAndTheCursor)
{
    TextArea a;
    text_area_init(&a, 13, 24, false);
    /* a, a tab to cell 8, 한, a kept byte, a control character, a line end. */
    const std::vector<TextUnit> units = {'a', 0x09, 0xB461, TEXT_KEPT | 0xFF, 0x01, 0x0A, 'b'};
    ASSERT_TRUE(text_area_set_text(&a, units.data(), units.size()));
    TextCell cells[TEXT_COLS_MOST];
    text_area_cells(&a, 0, cells);
    EXPECT_EQ(cells_as_text(cells, 13), std::make_pair(std::string("a       Cc??_"), std::string("..........mm.")));
    int col = -1, row = -1;
    ASSERT_TRUE(text_area_cursor_cell(&a, &col, &row));
    EXPECT_EQ(std::make_pair(col, row), std::make_pair(0, 0));
    /* The tab, 한 and the line end selected; the cursor after them, on the
     * next row. */
    text_area_set_cursor(&a, 1, false);
    text_area_set_cursor(&a, 6, true);
    text_area_cells(&a, 0, cells);
    EXPECT_EQ(cells_as_text(cells, 13).second, ".sssssssssmms");
    ASSERT_TRUE(text_area_cursor_cell(&a, &col, &row));
    EXPECT_EQ(std::make_pair(col, row), std::make_pair(0, 1));
    /* A syllable being composed: two cells, the cursor under it. */
    text_area_set_cursor(&a, 7, false);
    test_type(&a, "{S+Space}r");
    text_area_cells(&a, text_area_row(&a, 0).end, cells);
    EXPECT_EQ(cells_as_text(cells, 13), std::make_pair(std::string("bCc__________"), std::string(".kk..........")));
    ASSERT_TRUE(text_area_cursor_cell(&a, &col, &row));
    EXPECT_EQ(std::make_pair(col, row), std::make_pair(1, 1));
    /* Off the rows shown: no cell. */
    a.rows = 1;
    EXPECT_FALSE(text_area_cursor_cell(&a, &col, &row));
    text_area_free(&a);
}

} // namespace
