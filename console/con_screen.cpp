// con_screen.cpp - the console's cells and how they reach the frame
// buffer: the start and end of every call, the drawing of the cells noted
// as changed, the pending scroll, the steady cursor and the record of the
// rows changed since the frame was shown.
//
// A cell is drawn whole, its glyph's strokes in its foreground colour and
// the rest in its background (han_blit_glyph_opaque); the two cells of a
// two-byte character side by side are drawn as one 16-pixel glyph, a half
// left alone as its 8 pixels.  A frame piece whose glyph the symbol font
// does not give (the font not loaded) is drawn from lines of our own in
// the same places.
#include <cstdlib>
#include <cstring>

#include "console/con_internal.h"
#include "gfx/gfx.h"
#include "hangul/hangul.h"
#include "hangul/utf8.h"

ConState con_state{};
void* (*con_alloc)(std::size_t bytes) = std::malloc;

namespace {

/* The frame pieces, by the lines that leave the cell's centre: bit 0 to
 * the left, 1 to the right, 2 up, 3 down; and whether heavy. */
struct ConPiece {
    char32_t ucs;
    std::uint8_t arms;
    bool heavy;
};

constexpr ConPiece con_pieces[] = {
    {0x2500, 0x3, false}, /* ─ */
    {0x2502, 0xC, false}, /* │ */
    {0x250C, 0xA, false}, /* ┌ */
    {0x2510, 0x9, false}, /* ┐ */
    {0x2518, 0x5, false}, /* ┘ */
    {0x2514, 0x6, false}, /* └ */
    {0x2501, 0x3, true},  /* ━ */
    {0x2503, 0xC, true},  /* ┃ */
    {0x250F, 0xA, true},  /* ┏ */
    {0x2513, 0x9, true},  /* ┓ */
    {0x251B, 0x5, true},  /* ┛ */
    {0x2517, 0x6, true},  /* ┗ */
};

/* The row and column the lines run along in the symbol font's box
 * pieces: a thin line is row 7 and column 8, a heavy one rows 7-8 and
 * columns 7-8. */
constexpr int CON_LINE_ROW = 7, CON_LINE_COL = 8;

/* con_piece_glyph:
 *  Draws a frame piece's lines into a 16x16 glyph.
 */
void con_piece_glyph(const ConPiece& p, std::uint8_t out[32])
{
    std::memset(out, 0, 32);
    const int thick = p.heavy ? 2 : 1;
    const int row0 = CON_LINE_ROW, col0 = CON_LINE_COL - (thick - 1);
    auto ink = [out](int c, int r) { out[2 * r + c / 8] |= static_cast<std::uint8_t>(0x80 >> (c % 8)); };
    for (int t = 0; t < thick; t++) {
        const int r = row0 + t, c = col0 + t;
        for (int x = 0; x < 16; x++)
            if (((p.arms & 1) && x <= col0 + thick - 1) || ((p.arms & 2) && x >= col0))
                ink(x, r);
        for (int y = 0; y < 16; y++)
            if (((p.arms & 4) && y <= row0 + thick - 1) || ((p.arms & 8) && y >= row0))
                ink(c, y);
    }
}

/* con_glyph:
 *  The 16x16 glyph of a two-byte character.
 */
void con_glyph(JohabCode code, std::uint8_t out[32])
{
    han_compose_glyph(code, out);
    for (int i = 0; i < 32; i++)
        if (out[i] != 0)
            return;
    for (const ConPiece& p : con_pieces)
        if (han_johab_from_unicode(p.ucs) == code) {
            con_piece_glyph(p, out);
            return;
        }
}

/* con_unturn_rows:
 *  Window w's text rows of cells, and what is still to draw in them, put
 *  back in order: the rows before the turn go to the end, through a copy
 *  of the fewer of the two parts.
 */
void con_unturn_rows(ConWindow& w)
{
    const int turn = w.ring;
    w.ring = 0;
    if (turn == 0)
        return;
    static ConCell spare[CON_ROWS][CON_COLUMNS];
    const ConRect& t = w.text;
    const std::size_t row_bytes = sizeof(ConCell) * static_cast<std::size_t>(t.cols);
    /* Screen rows a..a+n-1 of the text area moved to start at row b. */
    auto move_rows = [&](int a, int n, int b) {
        if (t.cols == CON_COLUMNS) {
            std::memmove(con_state.cells[b], con_state.cells[a], row_bytes * static_cast<std::size_t>(n));
            return;
        }
        if (b < a)
            for (int k = 0; k < n; k++)
                std::memmove(&con_state.cells[b + k][t.col], &con_state.cells[a + k][t.col], row_bytes);
        else
            for (int k = n - 1; k >= 0; k--)
                std::memmove(&con_state.cells[b + k][t.col], &con_state.cells[a + k][t.col], row_bytes);
    };
    const int head = turn, tail = t.rows - turn; /* rows before the turn, and from it */
    if (head <= tail) {
        for (int k = 0; k < head; k++)
            std::memcpy(spare[k], &con_state.cells[t.row + k][t.col], row_bytes);
        move_rows(t.row + head, tail, t.row);
        for (int k = 0; k < head; k++)
            std::memcpy(&con_state.cells[t.row + tail + k][t.col], spare[k], row_bytes);
    } else {
        for (int k = 0; k < tail; k++)
            std::memcpy(spare[k], &con_state.cells[t.row + head + k][t.col], row_bytes);
        move_rows(t.row, head, t.row + tail);
        for (int k = 0; k < tail; k++)
            std::memcpy(&con_state.cells[t.row + k][t.col], spare[k], row_bytes);
    }
    std::int8_t lo[CON_ROWS], hi[CON_ROWS];
    for (int y = 0; y < t.rows; y++) {
        lo[y] = con_state.dirty_lo[t.row + (y + turn) % t.rows];
        hi[y] = con_state.dirty_hi[t.row + (y + turn) % t.rows];
    }
    std::memcpy(&con_state.dirty_lo[t.row], lo, static_cast<std::size_t>(t.rows));
    std::memcpy(&con_state.dirty_hi[t.row], hi, static_cast<std::size_t>(t.rows));
}

/* con_blank_glyph:
 *  Whether a single-byte character's glyph has no stroke (a space).
 */
inline bool con_blank_glyph(std::uint16_t code)
{
    const std::uint8_t* g = han_fonts.ascii_glyphs[code & 0xFF];
    std::uint64_t a, b;
    std::memcpy(&a, g, 8);
    std::memcpy(&b, g + 8, 8);
    return (a | b) == 0;
}

} // namespace

/* con_unturn:
 *  The current window's rows of cells in order.
 */
void con_unturn()
{
    con_unturn_rows(con_top());
}

/* con_init:
 *  The console on a frame buffer: the screen the one window, white on
 *  black, the cursor hidden at the top left; the windows still open
 *  forgotten.
 */
void con_init(FrameBuffer fb)
{
    for (int w = 1; w < con_state.depth; w++)
        std::free(con_state.windows[w].under);
    con_state = ConState{};
    con_state.fb = fb;
    for (int r = 0; r < CON_ROWS; r++) {
        for (int c = 0; c < CON_COLUMNS; c++)
            con_state.cells[r][c] = con_blank(15, 0);
        con_state.dirty_lo[r] = CON_COLUMNS;
        con_state.dirty_hi[r] = -1;
    }
    con_state.changed_lo = GFX_HEIGHT;
    con_state.changed_hi = -1;
    ConWindow& screen = con_state.windows[0];
    screen.outer = ConRect{0, 0, CON_COLUMNS, CON_ROWS};
    screen.text = screen.outer;
    screen.style = ConStyle{15, 0, 15, CON_FRAME_NONE};
    screen.fg = 15;
    screen.bg = 0;
    con_state.depth = 1;
}

/* con_frame_buffer:
 *  The frame buffer of con_init.
 */
std::uint8_t* con_frame_buffer()
{
    return con_state.fb;
}

/* con_begin:
 *  The steady cursor off the frame buffer; false before con_init.
 */
bool con_begin()
{
    if (con_state.fb == nullptr)
        return false;
    con_cursor_erase();
    return true;
}

/* con_end:
 *  What changed drawn, and the steady cursor.
 */
void con_end()
{
    con_flush();
    con_cursor_draw(true);
}

/* con_mark:
 *  Columns lo..hi of screen row `row` to be drawn.
 */
void con_mark(int row, int lo, int hi)
{
    if (lo < con_state.dirty_lo[row])
        con_state.dirty_lo[row] = static_cast<std::int8_t>(lo);
    if (hi > con_state.dirty_hi[row])
        con_state.dirty_hi[row] = static_cast<std::int8_t>(hi);
}

/* con_note_changed:
 *  Pixel rows first..last changed.
 */
void con_note_changed(int first, int last)
{
    if (first < con_state.changed_lo)
        con_state.changed_lo = first;
    if (last > con_state.changed_hi)
        con_state.changed_hi = last;
}

/* con_note_shown:
 *  The frame is on the display as it is.
 */
void con_note_shown()
{
    con_state.changed_lo = GFX_HEIGHT;
    con_state.changed_hi = -1;
}

/* con_draw_cells:
 *  Columns lo..hi of screen row `row` into the frame buffer.
 */
void con_draw_cells(int row, int lo, int hi, int y)
{
    std::uint8_t* fb = con_state.fb;
    const ConCell* cells = con_state.cells[row];
    for (int c = lo; c <= hi; c++) {
        const ConCell& k = cells[c];
        const int x = c * CON_CELL_WIDTH;
        if (k.kind == CON_NARROW && con_blank_glyph(k.code)) {
            /* A run of blank cells of one background: a fill a row. */
            int end = c + 1;
            while (end <= hi && cells[end].kind == CON_NARROW && cells[end].bg == k.bg && con_blank_glyph(cells[end].code))
                end++;
            std::uint8_t* line = fb + y * GFX_WIDTH + x;
            const auto width = static_cast<std::size_t>(end - c) * CON_CELL_WIDTH;
            if (width == GFX_WIDTH) /* the whole width: the 16 rows are one block */
                std::memset(line, k.bg, width * CON_CELL_HEIGHT);
            else
                for (int r = 0; r < CON_CELL_HEIGHT; r++, line += GFX_WIDTH)
                    std::memset(line, k.bg, width);
            c = end - 1;
        } else if (k.kind == CON_NARROW) {
            han_blit_glyph_opaque(x, y, han_fonts.ascii_glyphs[k.code & 0xFF], 8, k.fg, k.bg, fb);
        } else if (k.kind == CON_MARK) {
            han_blit_glyph_opaque(x, y, han_fonts.ascii_glyphs[static_cast<std::uint8_t>('?')], 8, k.bg, k.fg, fb);
        } else {
            std::uint8_t glyph[32];
            con_glyph(k.code, glyph);
            const ConCell* next = c < hi ? &cells[c + 1] : nullptr;
            if (k.kind == CON_LEFT && next && next->kind == CON_RIGHT && next->code == k.code &&
                next->fg == k.fg && next->bg == k.bg) {
                han_blit_glyph_opaque(x, y, glyph, 16, k.fg, k.bg, fb);
                c++;
                continue;
            }
            std::uint8_t half[16];
            const int side = k.kind == CON_RIGHT ? 1 : 0;
            for (int r = 0; r < 16; r++)
                half[r] = glyph[2 * r + side];
            han_blit_glyph_opaque(x, y, half, 8, k.fg, k.bg, fb);
        }
    }
    con_note_changed(y, y + CON_CELL_HEIGHT - 1);
}

/* con_flush:
 *  The pending scroll made in the pixels, then every cell still to draw
 *  drawn.  When the text area scrolled by its whole height or more, every
 *  row of it is to be drawn anyway, and no pixel moves.
 */
void con_flush()
{
    ConWindow& w = con_top();
    const int lines = con_state.pending_scroll;
    con_state.pending_scroll = 0;
    if (lines > 0 && lines < w.text.rows) {
        const int x = w.text.col * CON_CELL_WIDTH, width = w.text.cols * CON_CELL_WIDTH;
        const int top = w.text.row * CON_CELL_HEIGHT;
        const int moved = (w.text.rows - lines) * CON_CELL_HEIGHT, by = lines * CON_CELL_HEIGHT;
        std::uint8_t* fb = con_state.fb;
        if (width == GFX_WIDTH) {
            std::memmove(fb + top * GFX_WIDTH, fb + (top + by) * GFX_WIDTH,
                         static_cast<std::size_t>(moved) * GFX_WIDTH);
        } else {
            for (int r = 0; r < moved; r++)
                std::memmove(fb + (top + r) * GFX_WIDTH + x, fb + (top + by + r) * GFX_WIDTH + x,
                             static_cast<std::size_t>(width));
        }
        con_note_changed(top, top + moved - 1);
    }
    const ConRect& t = w.text;
    for (int r = 0; r < CON_ROWS; r++)
        if (con_state.dirty_lo[r] <= con_state.dirty_hi[r]) {
            /* A row of the turned text area shows its line; what else is
             * to draw is never in a turned row (the text area's own cells
             * are the only ones output changes). */
            const int line = r >= t.row && r < t.row + t.rows ? t.row + (r - t.row - w.ring + t.rows) % t.rows : r;
            con_draw_cells(r, con_state.dirty_lo[r], con_state.dirty_hi[r], line * CON_CELL_HEIGHT);
            con_state.dirty_lo[r] = CON_COLUMNS;
            con_state.dirty_hi[r] = -1;
        }
}

/* con_cursor_draw:
 *  The current window's cursor drawn (when shown), the underline on or
 *  off: the line editor's underline, on the cell's bottom row, two cells
 *  wide under a two-cell character.
 */
void con_cursor_draw(bool on)
{
    con_cursor_erase();
    const ConWindow& w = con_top();
    if (!w.cursor_shown || !on)
        return;
    const int col = w.text.col + (w.cx < w.text.cols ? w.cx : w.text.cols - 1);
    const int row = w.text.row + w.cy;
    const ConCell* cell = &con_state.cells[con_line_row(w, w.cy)][col];
    const bool wide = cell->kind == CON_LEFT && col + 1 < CON_COLUMNS && cell[1].kind == CON_RIGHT;
    con_state.cursor_x = col * CON_CELL_WIDTH; /* where the line shows */
    con_state.cursor_y = row * CON_CELL_HEIGHT + CON_CELL_HEIGHT - 1;
    con_state.cursor_width = wide ? 16 : 8;
    std::uint8_t* line = con_state.fb + con_state.cursor_y * GFX_WIDTH + con_state.cursor_x;
    std::memcpy(con_state.cursor_under, line, static_cast<std::size_t>(con_state.cursor_width));
    std::memset(line, w.fg, static_cast<std::size_t>(con_state.cursor_width));
    con_state.cursor_drawn = true;
    con_note_changed(con_state.cursor_y, con_state.cursor_y);
}

/* con_cursor_erase:
 *  The pixels under the cursor put back.
 */
void con_cursor_erase()
{
    if (!con_state.cursor_drawn)
        return;
    std::uint8_t* line = con_state.fb + con_state.cursor_y * GFX_WIDTH + con_state.cursor_x;
    std::memcpy(line, con_state.cursor_under, static_cast<std::size_t>(con_state.cursor_width));
    con_state.cursor_drawn = false;
    con_note_changed(con_state.cursor_y, con_state.cursor_y);
}

/* con_take_changed_rows:
 *  The pixel rows changed since the frame was last shown or this was last
 *  asked; the record starts again.
 */
bool con_take_changed_rows(int* first, int* last)
{
    const bool any = con_state.changed_lo <= con_state.changed_hi;
    *first = any ? con_state.changed_lo : 0;
    *last = any ? con_state.changed_hi : -1;
    con_note_shown();
    return any;
}

/* con_present:
 *  The changed rows shown.
 */
void con_present()
{
    int first = 0, last = -1;
    if (con_state.fb && con_take_changed_rows(&first, &last))
        gfx_present_rows(static_cast<std::int16_t>(first), static_cast<std::int16_t>(last), con_state.fb);
}
