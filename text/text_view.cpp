// text_view.cpp - the area on the screen: each row as cells, the cells
// drawn with the text renderer, and only the rows whose cells changed
// since the last frame.
//
// A row's cells are worked out apart from their drawing (text_area_cells),
// so that what the cells mean is tested without a screen, and so that the
// same cells can be written to any grid of character cells.
#include <cstring>

#include "gfx/gfx.h"
#include "hangul/hangul.h"
#include "text/text_internal.h"

namespace {

constexpr TextUnit TEXT_LF = 0x0A;
constexpr TextUnit TEXT_CR = 0x0D;

/* text_view_paint_row:
 *  one row of cells drawn at pixel row y: the paper, the selection's and
 *  the marks' backgrounds, the characters in runs of one colour, and the
 *  cursor's underline.
 */
void text_view_paint_row(const TextView* v, const TextCell* cells, int cols, int y, FrameBuffer fb)
{
    const TextViewColours& c = v->colours;
    const int x0 = v->x;
    gfx_fill_box(static_cast<std::int16_t>(x0), static_cast<std::int16_t>(y),
                 static_cast<std::int16_t>(x0 + 8 * cols - 1), static_cast<std::int16_t>(y + 15), c.paper, fb);
    std::uint8_t run[2 * TEXT_COLS_MOST + 1];
    for (int i = 0; i < cols;) {
        const std::uint8_t look = cells[i].attr & (TEXT_CELL_SELECTED | TEXT_CELL_MARK);
        int j = i, n = 0;
        for (; j < cols && (cells[j].attr & (TEXT_CELL_SELECTED | TEXT_CELL_MARK)) == look; j++) {
            const std::uint16_t ch = cells[j].ch;
            if (cells[j].attr & TEXT_CELL_RIGHT)
                continue;
            if (ch >= 0x8000) {
                run[n++] = static_cast<std::uint8_t>(ch >> 8);
                run[n++] = static_cast<std::uint8_t>(ch & 0xFF);
            } else {
                run[n++] = ch ? static_cast<std::uint8_t>(ch) : ' ';
            }
        }
        run[n] = 0;
        const bool selected = look & TEXT_CELL_SELECTED;
        const std::uint8_t paper = selected ? c.select_paper : (look & TEXT_CELL_MARK) ? c.mark_paper : c.paper;
        const std::uint8_t ink = selected ? c.select_ink : (look & TEXT_CELL_MARK) ? c.mark_ink : c.ink;
        if (paper != c.paper)
            gfx_fill_box(static_cast<std::int16_t>(x0 + 8 * i), static_cast<std::int16_t>(y),
                         static_cast<std::int16_t>(x0 + 8 * j - 1), static_cast<std::int16_t>(y + 15), paper, fb);
        han_draw_string(static_cast<std::int16_t>(x0 + 8 * i), static_cast<std::int16_t>(y), run, ink, 0, fb);
        i = j;
    }
    for (int i = 0; i < cols; i++)
        if (cells[i].attr & TEXT_CELL_CURSOR) {
            int j = i;
            while (j + 1 < cols && (cells[j + 1].attr & TEXT_CELL_CURSOR))
                j++;
            for (int line = 14; line <= 15; line++)
                gfx_line(static_cast<std::int16_t>(x0 + 8 * i), static_cast<std::int16_t>(y + line),
                         static_cast<std::int16_t>(x0 + 8 * j + 7), static_cast<std::int16_t>(y + line), c.cursor,
                         fb);
            break;
        }
}

} // namespace

namespace {

/* text_row_cells:
 *  the cells of the row that begins at `start` (the row itself is
 *  returned); the cursor's underline from cell `cursor` (-1: not in this
 *  row).
 */
TextRow text_row_cells(const TextArea* a, std::size_t start, int cursor, TextCell* cells)
{
    const int cols = a->cols;
    for (int i = 0; i < cols; i++)
        cells[i] = TextCell{0, 0};
    std::size_t sel_start, sel_end;
    if (!text_area_selection(a, &sel_start, &sel_end))
        sel_start = sel_end = SIZE_MAX;
    const TextRow r = text_row_walk(a, text_walk_of(a), start, cells, sel_start, sel_end);
    if (cursor >= 0 && cursor < cols) {
        const int width = text_area_composing(a) || a->hangul ? 2 : 1;
        for (int k = 0; k < width && cursor + k < cols; k++)
            cells[cursor + k].attr |= TEXT_CELL_CURSOR;
    }
    return r;
}

} // namespace

void text_area_cells(const TextArea* a, std::size_t start, bool cursor, TextCell* cells)
{
    const bool here = cursor && text_area_row_start(a, a->cursor) == text_area_row(a, start).start;
    text_row_cells(a, start, here ? text_area_cell_of(a, a->cursor) : -1, cells);
}

void text_view_init(TextView* v, std::int16_t x, std::int16_t y, const TextViewColours& colours)
{
    v->x = x;
    v->y = y;
    v->colours = colours;
    v->cursor_shown = true;
    v->valid = false;
}

bool text_view_draw(TextView* v, TextArea* a, FrameBuffer fb, int* first_y, int* last_y)
{
    /* The top at the start of its row (an edit before it may have moved
     * that), and never below the cursor's row. */
    a->top = text_area_row_start(a, a->top);
    const std::size_t cursor_row = text_area_row_start(a, a->cursor);
    if (cursor_row < a->top)
        a->top = cursor_row;
    const int cursor_cell = v->cursor_shown ? text_area_cell_of(a, a->cursor) : -1;
    /* The rows from the top; when the cursor's is not among them, again
     * from the top that makes it the bottom row. */
    for (int pass = 0; pass < 2; pass++) {
        std::size_t start = a->top;
        bool past_end = false, found = false;
        for (int r = 0; r < a->rows; r++) {
            if (past_end) {
                for (int i = 0; i < a->cols; i++)
                    v->next[r][i] = TextCell{0, 0};
                continue;
            }
            const TextRow row = text_row_cells(a, start, start == cursor_row ? cursor_cell : -1, v->next[r]);
            found |= row.start == cursor_row;
            past_end = row.last;
            start = row.end;
        }
        if (found || pass == 1)
            break;
        std::size_t top = cursor_row;
        for (int i = 1; i < a->rows && top > 0; i++)
            top = text_area_row_before(a, top);
        a->top = top;
    }
    bool drew = false;
    for (int r = 0; r < a->rows; r++) {
        if (v->valid && std::memcmp(v->next[r], v->shown[r], a->cols * sizeof(TextCell)) == 0)
            continue;
        std::memcpy(v->shown[r], v->next[r], a->cols * sizeof(TextCell));
        const int y = v->y + 16 * r;
        text_view_paint_row(v, v->shown[r], a->cols, y, fb);
        if (!drew)
            *first_y = y;
        *last_y = y + 15;
        drew = true;
    }
    v->valid = true;
    return drew;
}

void text_view_hanja(TextView* v, TextArea* a, FrameBuffer fb)
{
    /* The syllable, alone in a line of its own for the Hanja key: at the
     * cursor when it is being composed, else before it. */
    std::uint8_t line[8] = {};
    std::uint16_t cursor = 0;
    std::size_t place = a->cursor;
    const bool composing = text_area_composing(a);
    if (composing) {
        std::memcpy(line, a->compose, 2);
    } else {
        const std::size_t before = text_buffer_prev(&a->text, a->cursor);
        const TextUnit u = text_buffer_at(&a->text, before);
        if (before == a->cursor || !text_unit_is_code(u))
            return;
        line[0] = static_cast<std::uint8_t>(u >> 8);
        line[1] = static_cast<std::uint8_t>(u & 0xFF);
        cursor = 2;
        place = before;
    }
    text_area_scroll_to_cursor(a);
    int row = 0;
    const std::size_t held = text_area_row_start(a, place);
    for (std::size_t r = a->top; r < held && row < a->rows; row++)
        r = text_area_row(a, r).end;
    const int x = v->x + 8 * text_area_cell_of(a, place);
    const JohabCode was = static_cast<JohabCode>(line[0] << 8 | line[1]);
    ime_hanja_key(static_cast<std::int16_t>(x), static_cast<std::int16_t>(v->y + 16 * row), line, cursor,
                  v->colours.ink, fb);
    const TextUnit picked = static_cast<TextUnit>(line[0] << 8 | line[1]);
    if (picked == was)
        return;
    if (composing) {
        std::memset(a->compose, 0, sizeof a->compose);
        a->trail = ImeTrail{};
        text_area_type(a, &picked, 1, TEXT_EDIT_TYPING);
    } else {
        a->anchor = place;
        text_area_type(a, &picked, 1, TEXT_EDIT_OTHER);
    }
}

std::size_t text_view_place_at(const TextView* v, const TextArea* a, int x, int y)
{
    const int col = x < v->x ? 0 : (x - v->x) / 8;
    const int row = y < v->y ? 0 : (y - v->y) / 16;
    std::size_t start = a->top;
    for (int r = 0; r < row; r++) {
        const TextRow t = text_area_row(a, start);
        if (t.last)
            break;
        start = t.end;
    }
    return text_area_place_at_cell(a, start, col);
}
