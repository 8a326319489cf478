// con_window.cpp - text windows: a cell rectangle over the screen with a
// frame of box-drawing characters and a title, which keeps what lay under
// it (pixels and cells) and puts it back when it closes.
//
// The frame's pieces are two cells wide, as every KS X 1001 character is:
// a corner or a side takes two columns, and the top and bottom rows are
// rows of ─ (or ━) halves between the corners, so a window of any width
// has a closed frame.
#include <cstdlib>
#include <cstring>

#include "console/con_internal.h"
#include "gfx/gfx.h"
#include "hangul/utf8.h"

namespace {

/* A frame's pieces as codes: the line along the top and bottom, the side,
 * and the four corners. */
struct ConFramePieces {
    JohabCode across, side, top_left, top_right, bottom_right, bottom_left;
};

constexpr ConFramePieces con_frame_single = {
    han_johab_from_unicode(0x2500), han_johab_from_unicode(0x2502), han_johab_from_unicode(0x250C),
    han_johab_from_unicode(0x2510), han_johab_from_unicode(0x2518), han_johab_from_unicode(0x2514),
};
constexpr ConFramePieces con_frame_heavy = {
    han_johab_from_unicode(0x2501), han_johab_from_unicode(0x2503), han_johab_from_unicode(0x250F),
    han_johab_from_unicode(0x2513), han_johab_from_unicode(0x251B), han_johab_from_unicode(0x2517),
};
static_assert(con_frame_single.across != 0 && con_frame_heavy.bottom_left != 0,
              "the frame pieces are characters of KS X 1001");

/* The bytes a window keeps of what lies under its rectangle. */
std::size_t con_under_size(const ConRect& r)
{
    return static_cast<std::size_t>(r.cols) * r.rows * (CON_CELL_WIDTH * CON_CELL_HEIGHT + sizeof(ConCell));
}

/* con_under_copy:
 *  The pixels and cells of rectangle r between the screen and `under`:
 *  to the screen when `back`.
 */
void con_under_copy(const ConRect& r, std::uint8_t* under, bool back)
{
    const auto x1 = static_cast<std::int16_t>(r.col * CON_CELL_WIDTH);
    const auto y1 = static_cast<std::int16_t>(r.row * CON_CELL_HEIGHT);
    const auto x2 = static_cast<std::int16_t>(x1 + r.cols * CON_CELL_WIDTH - 1);
    const auto y2 = static_cast<std::int16_t>(y1 + r.rows * CON_CELL_HEIGHT - 1);
    if (back)
        gfx_restore_box(x1, y1, x2, y2, under, con_state.fb);
    else
        gfx_save_box(x1, y1, x2, y2, under, con_state.fb);
    std::uint8_t* cells = under + static_cast<std::size_t>(r.cols) * r.rows * CON_CELL_WIDTH * CON_CELL_HEIGHT;
    const std::size_t row_bytes = sizeof(ConCell) * static_cast<std::size_t>(r.cols);
    for (int k = 0; k < r.rows; k++) {
        ConCell* screen = &con_state.cells[r.row + k][r.col];
        if (back)
            std::memcpy(screen, cells + k * row_bytes, row_bytes);
        else
            std::memcpy(cells + k * row_bytes, screen, row_bytes);
    }
}

/* con_put_piece:
 *  Both cells of a two-cell frame piece from screen column col; a cell
 *  past `end` (exclusive) is left out.
 */
void con_put_piece(int col, int row, int end, JohabCode code, std::uint8_t fg, std::uint8_t bg)
{
    if (col < end)
        con_state.cells[row][col] = ConCell{code, fg, bg, CON_LEFT};
    if (col + 1 < end)
        con_state.cells[row][col + 1] = ConCell{code, fg, bg, CON_RIGHT};
}

/* con_frame_row:
 *  The top or bottom row of a frame: its corners, and the line between of
 *  halves, left and right in turn.
 */
void con_frame_row(const ConRect& r, int row, JohabCode left, JohabCode right, JohabCode across, std::uint8_t fg,
                   std::uint8_t bg)
{
    const int end = r.col + r.cols;
    con_put_piece(r.col, row, end, left, fg, bg);
    for (int c = r.col + 2; c < end - 2; c++)
        con_state.cells[row][c] = ConCell{across, fg, bg, (c - r.col) % 2 == 0 ? CON_LEFT : CON_RIGHT};
    con_put_piece(end - 2, row, end, right, fg, bg);
}

/* con_frame_pieces:
 *  The pieces of a frame style.
 */
const ConFramePieces& con_frame_pieces(ConFrame frame)
{
    return frame == CON_FRAME_HEAVY ? con_frame_heavy : con_frame_single;
}

/* con_text_cells:
 *  The cells the mixed string takes on one line.
 */
int con_text_cells(const std::uint8_t* text)
{
    int cells = 0;
    for (const std::uint8_t* p = text; *p != 0;) {
        int bytes = 1;
        bool mark = false;
        cells += con_char_cells(p, &bytes, &mark);
        p += bytes;
    }
    return cells;
}

} // namespace

/* con_put_text:
 *  A mixed string into cells of screen row `row` from column `col`, up to
 *  column `end` (exclusive), no character split; the columns it took.
 */
int con_put_text(int col, int row, int end, const std::uint8_t* text, std::uint8_t fg, std::uint8_t bg)
{
    const int start = col;
    for (const std::uint8_t* p = text; *p != 0;) {
        int bytes = 1;
        bool mark = false;
        const int cells = con_char_cells(p, &bytes, &mark);
        if (col + cells > end)
            break;
        ConCell* cell = &con_state.cells[row][col];
        if (mark) {
            cell[0] = ConCell{'?', fg, bg, CON_MARK};
        } else if (cells == 1) {
            cell[0] = ConCell{p[0], fg, bg, CON_NARROW};
        } else {
            const auto code = static_cast<std::uint16_t>(p[0] << 8 | p[1]);
            cell[0] = ConCell{code, fg, bg, CON_LEFT};
            cell[1] = ConCell{code, fg, bg, CON_RIGHT};
        }
        col += cells;
        p += bytes;
    }
    if (col > start)
        con_mark(row, start, col - 1);
    return col - start;
}

/* con_window_open:
 *  A window over (col, row, cols, rows), cut to the screen, which becomes
 *  the current one.
 */
ConStatus con_window_open(int col, int row, int cols, int rows, const ConStyle& style, const std::uint8_t* title,
                          int* id)
{
    if (con_state.fb == nullptr || cols <= 0 || rows <= 0)
        return CON_NO_ROOM;
    if (con_state.depth >= CON_WINDOWS_MOST)
        return CON_TOO_MANY;
    /* In longs, so that no sum of far-off coordinates overflows. */
    const long c0 = col < 0 ? 0 : col, r0 = row < 0 ? 0 : row;
    const long c1 = static_cast<long>(col) + cols > CON_COLUMNS ? CON_COLUMNS : static_cast<long>(col) + cols;
    const long r1 = static_cast<long>(row) + rows > CON_ROWS ? CON_ROWS : static_cast<long>(row) + rows;
    const bool framed = style.frame != CON_FRAME_NONE;
    if (c1 - c0 < (framed ? 5 : 1) || r1 - r0 < (framed ? 3 : 1))
        return CON_NO_ROOM;
    const ConRect outer{static_cast<int>(c0), static_cast<int>(r0), static_cast<int>(c1 - c0),
                        static_cast<int>(r1 - r0)};
    const bool clipped = outer.col != col || outer.row != row || outer.cols != cols || outer.rows != rows;
    auto* under = static_cast<std::uint8_t*>(con_alloc(con_under_size(outer)));
    if (under == nullptr)
        return CON_NO_MEMORY;

    con_begin();
    con_flush();
    con_under_copy(outer, under, false);
    ConWindow& w = con_state.windows[con_state.depth++];
    w = ConWindow{};
    w.outer = outer;
    w.text = framed ? ConRect{outer.col + 2, outer.row + 1, outer.cols - 4, outer.rows - 2} : outer;
    w.style = style;
    w.fg = style.fg;
    w.bg = style.bg;
    w.under = under;
    for (int r = outer.row; r < outer.row + outer.rows; r++)
        con_fill_row(r, outer.col, outer.col + outer.cols - 1, style.fg, style.bg);
    if (framed) {
        const ConFramePieces& p = con_frame_pieces(style.frame);
        const int last = outer.row + outer.rows - 1, end = outer.col + outer.cols;
        con_frame_row(outer, outer.row, p.top_left, p.top_right, p.across, style.frame_fg, style.bg);
        con_frame_row(outer, last, p.bottom_left, p.bottom_right, p.across, style.frame_fg, style.bg);
        for (int r = outer.row + 1; r < last; r++) {
            con_put_piece(outer.col, r, end, p.side, style.frame_fg, style.bg);
            con_put_piece(end - 2, r, end, p.side, style.frame_fg, style.bg);
        }
        /* The title in the middle of the top row, a space either side,
         * cut to the room between the corners. */
        if (title != nullptr && title[0] != 0) {
            const int room = outer.cols - 4;
            int width = con_text_cells(title) + 2;
            if (width > room)
                width = room;
            int at = outer.col + 2 + (room - width) / 2;
            static const std::uint8_t space[] = " ";
            at += con_put_text(at, outer.row, end - 2, space, style.frame_fg, style.bg);
            at += con_put_text(at, outer.row, end - 3, title, style.frame_fg, style.bg);
            con_put_text(at, outer.row, end - 2, space, style.frame_fg, style.bg);
        }
    }
    for (int r = outer.row; r < outer.row + outer.rows; r++)
        con_mark(r, outer.col, outer.col + outer.cols - 1);
    con_end();
    if (id != nullptr)
        *id = con_state.depth - 1;
    return clipped ? CON_CLIPPED : CON_OK;
}

/* con_window_close:
 *  The last window opened closed, what lay under it back.
 */
ConStatus con_window_close(int id)
{
    if (con_state.fb == nullptr || id != con_state.depth - 1 || id <= 0)
        return CON_NOT_TOP;
    con_begin();
    con_flush();
    ConWindow& w = con_top();
    con_under_copy(w.outer, w.under, true);
    std::free(w.under);
    con_note_changed(w.outer.row * CON_CELL_HEIGHT, (w.outer.row + w.outer.rows) * CON_CELL_HEIGHT - 1);
    w = ConWindow{};
    con_state.depth--;
    con_end();
    return CON_OK;
}

/* con_window_set_footer:
 *  The bottom frame row drawn again, with the text at its right.
 */
void con_window_set_footer(const std::uint8_t* text)
{
    if (!con_begin())
        return;
    const ConWindow& w = con_top();
    if (w.style.frame != CON_FRAME_NONE) {
        const ConFramePieces& p = con_frame_pieces(w.style.frame);
        const ConRect& o = w.outer;
        const int row = o.row + o.rows - 1, end = o.col + o.cols;
        con_frame_row(o, row, p.bottom_left, p.bottom_right, p.across, w.style.frame_fg, w.style.bg);
        con_mark(row, o.col, end - 1);
        if (text != nullptr && text[0] != 0) {
            const int room = o.cols - 4;
            int width = con_text_cells(text) + 2;
            if (width > room)
                width = room;
            static const std::uint8_t space[] = " ";
            int at = end - 2 - width;
            at += con_put_text(at, row, end - 2, space, w.style.frame_fg, w.style.bg);
            at += con_put_text(at, row, end - 3, text, w.style.frame_fg, w.style.bg);
            con_put_text(at, row, end - 2, space, w.style.frame_fg, w.style.bg);
        }
    }
    con_end();
}

/* con_window_current:
 *  The current window's number.
 */
int con_window_current()
{
    return con_state.depth > 0 ? con_state.depth - 1 : 0;
}

/* con_window_area:
 *  The current window's text area.
 */
ConRect con_window_area()
{
    if (con_state.depth == 0)
        return ConRect{0, 0, CON_COLUMNS, CON_ROWS};
    return con_top().text;
}
