// text_view.cpp - the area on the console: each row as cells, written to
// the console's cells in runs of one colour, and only the rows whose cells
// changed since the last frame; the console's own cursor at the area's.
//
// A row's cells are worked out apart from their writing (text_area_cells),
// so that what the cells mean is tested without a screen.
#include <cstring>

#include "console/console.h"
#include "text/text_internal.h"

namespace {

/* text_row_cells:
 *  the cells of the row that begins at `start` (the row itself is
 *  returned).
 */
TextRow text_row_cells(const TextArea* a, std::size_t start, TextCell* cells)
{
    for (int i = 0; i < a->cols; i++)
        cells[i] = TextCell{0, 0};
    std::size_t sel_start, sel_end;
    if (!text_area_selection(a, &sel_start, &sel_end))
        sel_start = sel_end = SIZE_MAX;
    return text_row_walk(a, text_walk_of(a), start, cells, sel_start, sel_end);
}

/* text_row_memo_span:
 *  the selection and the syllable within the row [start, start + span),
 *  counted from its start, into m.
 */
void text_row_memo_span(TextRowMemo* m, const TextWalk& walk, std::size_t start, std::size_t span,
                        std::size_t sel_start, std::size_t sel_end)
{
    const std::size_t end = start + span;
    const std::size_t lo = sel_start > start ? sel_start : start, hi = sel_end < end ? sel_end : end;
    m->sel_lo = lo < hi ? static_cast<std::uint16_t>(lo - start) : 0;
    m->sel_hi = lo < hi ? static_cast<std::uint16_t>(hi - start) : 0;
    m->compose = walk.compose_at >= start && walk.compose_at < end ? static_cast<std::uint16_t>(walk.compose_at - start)
                                                                    : TEXT_MEMO_NONE;
}

/* text_row_memo_make:
 *  what the row just walked was made from, into m: none kept when its
 *  places do not fit (a row of kept characters' further bytes).
 */
void text_row_memo_make(TextRowMemo* m, const TextWalk& walk, const TextRow& row, std::size_t sel_start,
                        std::size_t sel_end)
{
    const std::size_t to = row.end + 1 < walk.length ? row.end + 1 : walk.length;
    if (to - row.start > TEXT_COLS_MOST + 4) {
        m->places = TEXT_MEMO_NONE;
        return;
    }
    m->places = static_cast<std::uint16_t>(to - row.start);
    m->span = static_cast<std::uint16_t>(row.end - row.start);
    m->cells = static_cast<std::uint16_t>(row.cells);
    m->line_end = row.line_end;
    m->last = row.last;
    text_row_memo_span(m, walk, row.start, m->span, sel_start, sel_end);
    text_walk_copy(walk, row.start, to, m->units);
}

/* text_row_memo_holds:
 *  whether the row that begins at `start` is made from what m says, and
 *  then the row, without walking it.
 */
bool text_row_memo_holds(const TextRowMemo& m, const TextWalk& walk, std::size_t start, std::size_t sel_start,
                         std::size_t sel_end, TextRow* row)
{
    if (m.places > TEXT_COLS_MOST + 4)
        return false;
    const std::size_t to = start + m.span + 1 < walk.length ? start + m.span + 1 : walk.length;
    if (to < start || to - start != m.places)
        return false;
    TextRowMemo now;
    text_row_memo_span(&now, walk, start, m.span, sel_start, sel_end);
    if (now.sel_lo != m.sel_lo || now.sel_hi != m.sel_hi || now.compose != m.compose)
        return false;
    TextUnit units[TEXT_COLS_MOST + 4];
    text_walk_copy(walk, start, to, units);
    if (std::memcmp(units, m.units, m.places * sizeof(TextUnit)) != 0)
        return false;
    *row = TextRow{start, start + m.span, m.cells, m.line_end, m.last};
    return true;
}

/* text_view_write_row:
 *  one row of cells written at row r of the view, in runs of one look.
 */
void text_view_write_row(const TextView* v, const TextCell* cells, int cols, int r)
{
    const TextViewColours& c = v->colours;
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
        if (look & TEXT_CELL_SELECTED)
            con_set_colours(c.select_ink, c.select_paper);
        else if (look & TEXT_CELL_MARK)
            con_set_colours(c.mark_ink, c.mark_paper);
        else
            con_set_colours(c.ink, c.paper);
        con_goto(v->col + i, v->row + r);
        con_write(run);
        i = j;
    }
}

} // namespace

void text_area_cells(const TextArea* a, std::size_t start, TextCell* cells)
{
    text_row_cells(a, start, cells);
}

bool text_area_cursor_cell(const TextArea* a, int* col, int* row)
{
    const std::size_t held = text_area_row_start(a, a->cursor);
    std::size_t start = a->top;
    for (int r = 0; r < a->rows; r++) {
        if (start == held) {
            *col = text_area_cell_of(a, a->cursor);
            *row = r;
            return *col < a->cols;
        }
        const TextRow t = text_area_row(a, start);
        if (t.last || start > held)
            break;
        start = t.end;
    }
    return false;
}

void text_view_init(TextView* v, int col, int row, const TextViewColours& colours)
{
    v->col = col;
    v->row = row;
    v->colours = colours;
    v->valid = false;
    v->cursor_col = 0;
    v->cursor_row = -1;
    v->drawn_cursor = v->drawn_top = v->drawn_length = v->drawn_gap = SIZE_MAX;
    v->drawn_compose = 0;
    v->memo_cols = 0;
}

bool text_view_draw(TextView* v, TextArea* a)
{
    /* The top at the start of its row (an edit before it may have moved
     * that), and never below the cursor's row. */
    a->top = text_area_row_start(a, a->top);
    const std::size_t cursor_row = text_area_row_start(a, a->cursor);
    if (cursor_row < a->top)
        a->top = cursor_row;
    /* The rows from the top; when the cursor's is not among them, again
     * from the top that makes it the bottom row.  A row made from what the
     * row shown in its place was made from is taken as it is. */
    const bool memo_valid = v->valid && v->memo_cols == a->cols;
    const TextWalk walk = text_walk_of(a);
    std::size_t sel_start, sel_end;
    if (!text_area_selection(a, &sel_start, &sel_end))
        sel_start = sel_end = SIZE_MAX;
    v->cursor_row = -1;
    for (int pass = 0; pass < 2; pass++) {
        std::size_t start = a->top;
        bool past_end = false, found = false;
        for (int r = 0; r < a->rows; r++) {
            TextRowMemo& made = v->memo_next[r];
            if (past_end) {
                v->same[r] = memo_valid && v->memo[r].places == TEXT_MEMO_EMPTY;
                made.places = TEXT_MEMO_EMPTY;
                if (!v->same[r])
                    for (int i = 0; i < a->cols; i++)
                        v->next[r][i] = TextCell{0, 0};
                continue;
            }
            TextRow row;
            v->same[r] = memo_valid && text_row_memo_holds(v->memo[r], walk, start, sel_start, sel_end, &row);
            if (!v->same[r]) {
                row = text_row_cells(a, start, v->next[r]);
                text_row_memo_make(&made, walk, row, sel_start, sel_end);
            }
            if (row.start == cursor_row && !found) {
                found = true;
                v->cursor_row = r;
            }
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
    /* The cursor's cell, for text_view_show_cursor, as text_area_cursor_cell
     * finds it. */
    if (v->cursor_row >= 0) {
        v->cursor_col = text_area_cell_of(a, a->cursor);
        if (v->cursor_col >= a->cols)
            v->cursor_row = -1;
    }
    v->drawn_cursor = a->cursor;
    v->drawn_top = a->top;
    v->drawn_length = text_buffer_length(&a->text);
    v->drawn_gap = a->text.gap_start;
    v->drawn_compose = static_cast<std::uint16_t>(a->compose[0] << 8 | a->compose[1]);
    bool wrote = false;
    for (int r = 0; r < a->rows; r++) {
        if (v->same[r])
            continue;
        v->memo[r] = v->memo_next[r];
        if (v->valid && std::memcmp(v->next[r], v->shown[r], a->cols * sizeof(TextCell)) == 0)
            continue;
        std::memcpy(v->shown[r], v->next[r], a->cols * sizeof(TextCell));
        text_view_write_row(v, v->shown[r], a->cols, r);
        wrote = true;
    }
    v->valid = true;
    v->memo_cols = a->cols;
    return wrote;
}

void text_view_show_cursor(const TextView* v, const TextArea* a)
{
    int col = 0, row = 0;
    const bool as_drawn = v->drawn_cursor == a->cursor && v->drawn_top == a->top &&
                          v->drawn_length == text_buffer_length(&a->text) && v->drawn_gap == a->text.gap_start &&
                          v->drawn_compose == static_cast<std::uint16_t>(a->compose[0] << 8 | a->compose[1]);
    if (as_drawn) {
        col = v->cursor_col;
        row = v->cursor_row;
    }
    if (as_drawn ? row < 0 : !text_area_cursor_cell(a, &col, &row)) {
        con_show_cursor(false);
        return;
    }
    con_set_colours(v->colours.ink, v->colours.paper);
    con_goto(v->col + col, v->row + row);
    con_show_cursor(true);
}

void text_view_hanja(const TextView* v, TextArea* a)
{
    std::uint8_t* fb = con_frame_buffer();
    if (!fb)
        return;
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
    int col = 0, row = 0;
    if (!text_area_cursor_cell(a, &col, &row))
        return;
    col = text_area_cell_of(a, place);
    const ConRect area = con_window_area();
    const int x = 8 * (area.col + v->col + col), y = 16 * (area.row + v->row + row);
    const JohabCode was = static_cast<JohabCode>(line[0] << 8 | line[1]);
    ime_hanja_key(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), line, cursor,
                  static_cast<std::uint8_t>(sizeof line - 1), v->colours.ink, fb);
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
    const ConRect area = con_window_area();
    const int x0 = 8 * (area.col + v->col), y0 = 16 * (area.row + v->row);
    const int col = x < x0 ? 0 : (x - x0) / 8;
    const int row = y < y0 ? 0 : (y - y0) / 16;
    std::size_t start = a->top;
    for (int r = 0; r < row && r + 1 < a->rows; r++) {
        const TextRow t = text_area_row(a, start);
        if (t.last)
            break;
        start = t.end;
    }
    return text_area_place_at_cell(a, start, col);
}
