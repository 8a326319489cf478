// con_write.cpp - output: characters into the current window's cells at
// its cursor, line wrap, the control characters, clearing and scrolling.
//
// A character overwriting one half of a two-cell character blanks the
// other half, so no half is ever left showing a piece of a character that
// is no longer there.
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "console/con_internal.h"
#include "gfx/gfx.h"
#include "hangul/johab.h"

namespace {

/* The tab stops: every 8 columns of the text area. */
constexpr int CON_TAB = 8;

/* The lowest byte that can follow a lead byte in a two-byte code: the
 * symbols' and hanja's second bytes begin at 31h, the syllables' at 41h. */
constexpr std::uint8_t CON_FIRST_TRAIL = 0x31;

/* con_unpair:
 *  Before screen cell (col, row) of window w's text area is written: the
 *  other half of the two-cell character it is half of, if any, goes blank.
 */
inline void con_unpair(const ConWindow& w, int col, int row)
{
    ConCell* line = con_state.cells[row];
    const ConCell& k = line[col];
    if (k.kind != CON_LEFT && k.kind != CON_RIGHT)
        return;
    int other = -1;
    if (k.kind == CON_LEFT && col + 1 < w.text.col + w.text.cols && line[col + 1].kind == CON_RIGHT)
        other = col + 1;
    else if (k.kind == CON_RIGHT && col - 1 >= w.text.col && line[col - 1].kind == CON_LEFT)
        other = col - 1;
    if (other < 0)
        return;
    line[other] = con_blank(line[other].fg, line[other].bg);
    con_mark(row, other, other);
}

/* con_scroll_cells:
 *  Scrolls window w's text area up by `lines` (0 < lines) in its cells,
 *  by turning its rows round: the row that held the top line becomes the
 *  bottom one, blank in the current colours.  Its pixels follow at the end
 *  of the call (con_flush).
 */
void con_scroll_cells(ConWindow& w, int lines)
{
    const ConRect& t = w.text;
    if (lines > t.rows)
        lines = t.rows;
    for (int k = 0; k < lines; k++) {
        w.ring = w.ring + 1 == t.rows ? 0 : w.ring + 1;
        const int row = con_line_row(w, t.rows - 1);
        con_state.dirty_lo[row] = CON_COLUMNS;
        con_state.dirty_hi[row] = -1;
        con_fill_row(row, t.col, t.col + t.cols - 1, w.fg, w.bg);
    }
    con_state.pending_scroll += lines;
    if (con_state.pending_scroll > t.rows)
        con_state.pending_scroll = t.rows;
}

/* con_scroll_down:
 *  Scrolls window w's text area down by `lines` (0 < lines), pixels and
 *  cells at once, after what is pending has been drawn.
 */
void con_scroll_down(ConWindow& w, int lines)
{
    con_flush();
    con_unturn();
    const ConRect& t = w.text;
    if (lines > t.rows)
        lines = t.rows;
    const std::size_t bytes = sizeof(ConCell) * static_cast<std::size_t>(t.cols);
    for (int r = t.row + t.rows - 1; r - lines >= t.row; r--)
        std::memcpy(&con_state.cells[r][t.col], &con_state.cells[r - lines][t.col], bytes);
    const int x = t.col * CON_CELL_WIDTH, width = t.cols * CON_CELL_WIDTH;
    const int top = t.row * CON_CELL_HEIGHT, by = lines * CON_CELL_HEIGHT;
    const int moved = (t.rows - lines) * CON_CELL_HEIGHT;
    std::uint8_t* fb = con_state.fb;
    for (int r = moved - 1; r >= 0; r--)
        std::memmove(fb + (top + by + r) * GFX_WIDTH + x, fb + (top + r) * GFX_WIDTH + x,
                     static_cast<std::size_t>(width));
    if (moved > 0)
        con_note_changed(top + by, top + by + moved - 1);
    for (int r = t.row; r < t.row + lines; r++)
        con_fill_row(r, t.col, t.col + t.cols - 1, w.fg, w.bg);
}

/* con_newline:
 *  The cursor to the start of the next line, the text area scrolling up
 *  when it is on the last.
 */
void con_newline(ConWindow& w)
{
    w.cx = 0;
    if (w.cy + 1 < w.text.rows)
        w.cy++;
    else
        con_scroll_cells(w, 1);
}

/* con_put_char:
 *  The character at text (`cells` wide, a mark when `mark`) at the
 *  cursor, on the next line when it does not fit on this one (the cell it
 *  leaves at the edge blank); the cursor after it.
 */
void con_put_char(ConWindow& w, const std::uint8_t* text, int cells, bool mark)
{
    if (cells > w.text.cols) { /* a two-cell character in a one-column window */
        cells = 1;
        mark = true;
    }
    if (w.cx + cells > w.text.cols) {
        if (w.cx < w.text.cols) {
            const int col = w.text.col + w.cx, row = con_line_row(w, w.cy);
            con_unpair(w, col, row);
            con_state.cells[row][col] = con_blank(w.fg, w.bg);
            con_mark(row, col, col);
        }
        con_newline(w);
    }
    const int col = w.text.col + w.cx, row = con_line_row(w, w.cy);
    ConCell* line = con_state.cells[row];
    con_unpair(w, col, row);
    if (mark) {
        line[col] = ConCell{'?', w.fg, w.bg, CON_MARK};
    } else if (cells == 1) {
        line[col] = ConCell{text[0], w.fg, w.bg, CON_NARROW};
    } else {
        con_unpair(w, col + 1, row);
        const auto code = static_cast<std::uint16_t>(text[0] << 8 | text[1]);
        line[col] = ConCell{code, w.fg, w.bg, CON_LEFT};
        line[col + 1] = ConCell{code, w.fg, w.bg, CON_RIGHT};
    }
    con_mark(row, col, col + cells - 1);
    w.cx += cells;
}

/* con_tab:
 *  Spaces up to the next tab stop of the line, or its end.
 */
void con_tab(ConWindow& w)
{
    if (w.cx >= w.text.cols)
        con_newline(w);
    int spaces = CON_TAB - w.cx % CON_TAB;
    if (spaces > w.text.cols - w.cx)
        spaces = w.text.cols - w.cx;
    static const std::uint8_t space = ' ';
    while (spaces-- > 0)
        con_put_char(w, &space, 1, false);
}

/* con_backspace:
 *  The cursor back over the character before it (both cells of a
 *  two-cell one), erasing nothing; at the line's start it stays.
 */
void con_backspace(ConWindow& w)
{
    if (w.cx == 0)
        return;
    int cx = w.cx - 1;
    const ConCell* line = &con_state.cells[con_line_row(w, w.cy)][w.text.col];
    if (cx > 0 && line[cx].kind == CON_RIGHT && line[cx - 1].kind == CON_LEFT)
        cx--;
    w.cx = cx;
}

/* con_vprintf:
 *  Formats into a buffer (on the stack when the text is short, from
 *  con_alloc when not) and writes it.  Without memory for a long text, as
 *  much as the stack's buffer holds is written, without a lead byte cut
 *  from its second.
 */
int con_vprintf(const char* format, std::va_list args)
{
    char small[512];
    std::va_list again;
    va_copy(again, args);
    const int n = std::vsnprintf(small, sizeof small, format, args);
    if (n < 0) {
        va_end(again);
        return -1;
    }
    if (static_cast<std::size_t>(n) < sizeof small) {
        va_end(again);
        con_write(small);
        return n;
    }
    char* big = static_cast<char*>(con_alloc(static_cast<std::size_t>(n) + 1));
    if (big == nullptr) {
        va_end(again);
        /* Whole characters only: a lead byte is one with the byte after it. */
        std::size_t end = 0;
        while (small[end] != 0) {
            const std::size_t bytes = static_cast<unsigned char>(small[end]) >= 0x80 ? 2 : 1;
            if (bytes == 2 && small[end + 1] == 0)
                break;
            end += bytes;
        }
        small[end] = 0;
        con_write(small);
        return static_cast<int>(end);
    }
    std::vsnprintf(big, static_cast<std::size_t>(n) + 1, format, again);
    va_end(again);
    con_write(big);
    std::free(big);
    return n;
}

} // namespace

/* con_char_cells:
 *  The cells and bytes of the first character of text: a byte below 80h
 *  is one cell; a lead byte with a second byte that can follow one is a
 *  two-byte code, two cells when it is a character and a mark cell when
 *  not; a lead byte without such a second byte (the end of the text among
 *  them) is a mark cell by itself.
 */
int con_char_cells(const std::uint8_t* text, int* bytes, bool* mark)
{
    *mark = false;
    *bytes = 1;
    if (text[0] < 0x80)
        return 1;
    if (text[1] < CON_FIRST_TRAIL) {
        *mark = true;
        return 1;
    }
    *bytes = 2;
    if (johab_kind(static_cast<JohabCode>(text[0] << 8 | text[1])) == JOHAB_NONE) {
        *mark = true;
        return 1;
    }
    return 2;
}

/* con_fill_row:
 *  Cells lo..hi of screen row `row` blank in the colours, to be drawn.
 */
void con_fill_row(int row, int lo, int hi, std::uint8_t fg, std::uint8_t bg)
{
    /* A row of blanks in the last colours asked for, copied as a block:
     * scrolling fills a row for every line. */
    static ConCell blanks[CON_COLUMNS];
    if (blanks[0].code != ' ' || blanks[0].fg != fg || blanks[0].bg != bg)
        for (ConCell& b : blanks)
            b = con_blank(fg, bg);
    if (lo <= hi)
        std::memcpy(&con_state.cells[row][lo], blanks, sizeof(ConCell) * static_cast<std::size_t>(hi - lo + 1));
    con_mark(row, lo, hi);
}

/* con_write_text:
 *  A mixed string into the current window at its cursor.
 */
void con_write_text(const std::uint8_t* text)
{
    ConWindow& w = con_top();
    const std::uint8_t* p = text;
    while (*p != 0) {
        switch (*p) {
        case '\n':
            con_newline(w);
            p++;
            continue;
        case '\r':
            w.cx = 0;
            p++;
            continue;
        case '\t':
            con_tab(w);
            p++;
            continue;
        case '\b':
            con_backspace(w);
            p++;
            continue;
        default:
            break;
        }
        int bytes = 1;
        bool mark = false;
        const int cells = con_char_cells(p, &bytes, &mark);
        con_put_char(w, p, cells, mark);
        p += bytes;
    }
}

/* con_write:
 *  A mixed string at the cursor.
 */
void con_write(const std::uint8_t* text)
{
    if (!con_begin())
        return;
    con_write_text(text);
    con_end();
}

/* con_printf:
 *  Formatted output, a mixed string format.
 */
int con_printf(const std::uint8_t* format, ...)
{
    std::va_list args;
    va_start(args, format);
    const int n = con_vprintf(reinterpret_cast<const char*>(format), args);
    va_end(args);
    return n;
}

/* con_printf:
 *  The same, the format held as char.
 */
int con_printf(const char* format, ...)
{
    std::va_list args;
    va_start(args, format);
    const int n = con_vprintf(format, args);
    va_end(args);
    return n;
}

/* con_set_colours:
 *  The colours of what is written and cleared next.
 */
void con_set_colours(std::uint8_t fg, std::uint8_t bg)
{
    if (con_state.fb == nullptr)
        return;
    con_top().fg = fg;
    con_top().bg = bg;
}

/* con_get_colours:
 *  The current window's colours.
 */
void con_get_colours(std::uint8_t* fg, std::uint8_t* bg)
{
    *fg = con_state.fb ? con_top().fg : 15;
    *bg = con_state.fb ? con_top().bg : 0;
}

/* con_cursor_shown:
 *  Whether the current window shows its cursor.
 */
bool con_cursor_shown()
{
    return con_state.fb != nullptr && con_top().cursor_shown;
}

/* con_goto:
 *  The cursor to (col, row) of the text area, brought inside it.
 */
void con_goto(int col, int row)
{
    if (!con_begin())
        return;
    ConWindow& w = con_top();
    w.cx = col < 0 ? 0 : col >= w.text.cols ? w.text.cols - 1 : col;
    w.cy = row < 0 ? 0 : row >= w.text.rows ? w.text.rows - 1 : row;
    con_end();
}

/* con_where:
 *  The cursor's column and row in the text area.
 */
void con_where(int* col, int* row)
{
    *col = *row = 0;
    if (con_state.fb == nullptr)
        return;
    const ConWindow& w = con_top();
    *col = w.cx < w.text.cols ? w.cx : w.text.cols - 1;
    *row = w.cy;
}

/* con_show_cursor:
 *  The cursor shown (steady, and blinking while a key is awaited) or
 *  hidden.
 */
void con_show_cursor(bool shown)
{
    if (!con_begin())
        return;
    con_top().cursor_shown = shown;
    con_end();
}

/* con_clear:
 *  The text area blank in the current colours, the cursor at its top
 *  left.
 */
void con_clear()
{
    if (!con_begin())
        return;
    ConWindow& w = con_top();
    for (int r = w.text.row; r < w.text.row + w.text.rows; r++)
        con_fill_row(r, w.text.col, w.text.col + w.text.cols - 1, w.fg, w.bg);
    con_state.pending_scroll = 0;
    w.ring = 0;
    w.cx = w.cy = 0;
    con_end();
}

/* con_clear_line_end:
 *  From the cursor to the end of its line blank; the cursor stays.
 */
void con_clear_line_end()
{
    if (!con_begin())
        return;
    ConWindow& w = con_top();
    if (w.cx < w.text.cols) {
        const int row = con_line_row(w, w.cy), col = w.text.col + w.cx;
        con_unpair(w, col, row);
        con_fill_row(row, col, w.text.col + w.text.cols - 1, w.fg, w.bg);
    }
    con_end();
}

/* con_scroll:
 *  The text area up by `lines`, or down when negative; the cursor stays.
 */
void con_scroll(int lines)
{
    if (lines == 0 || !con_begin())
        return;
    ConWindow& w = con_top();
    if (lines > 0)
        con_scroll_cells(w, lines);
    else
        con_scroll_down(w, lines < -w.text.rows ? w.text.rows : -lines);
    con_end();
}
