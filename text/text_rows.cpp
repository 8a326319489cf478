// text_rows.cpp - the text as rows of cells: where a line wraps, which row
// a place is in, the rows before and after, and the moves and scrolling
// that go by rows.
//
// Rows are worked out when they are needed, from the start of their line:
// nothing is kept, so an edit never leaves a stale layout behind, and a
// frame costs only the rows it shows and the line they begin in.  Places
// count the composing syllable as one unit at the cursor.
#include "text/text_internal.h"

namespace {

constexpr TextUnit TEXT_LF = 0x0A;
constexpr TextUnit TEXT_CR = 0x0D;
constexpr TextUnit TEXT_TAB = 0x09;

/* text_area_shown_line_start:
 *  the place where the line of place pos begins.
 */
std::size_t text_area_shown_line_start(const TextArea* a, std::size_t pos)
{
    const std::size_t length = text_area_shown_length(a);
    if (pos > length)
        pos = length;
    if (!text_area_composing(a) || pos <= a->cursor)
        return text_buffer_line_start(&a->text, pos);
    /* After the syllable: its own line's start unless a line end stands
     * between it and pos. */
    const std::size_t start = text_buffer_line_start(&a->text, pos - 1);
    return start > a->cursor ? start + 1 : text_buffer_line_start(&a->text, a->cursor);
}

/* text_area_row_holding:
 *  the row that holds place pos, found from the start of its line.
 */
TextRow text_area_row_holding(const TextArea* a, std::size_t pos)
{
    TextRow r = text_area_row(a, text_area_shown_line_start(a, pos));
    while (!r.last && pos >= r.end)
        r = text_area_row(a, r.end);
    return r;
}

/* text_area_row_last_place:
 *  the last place the cursor can have in a row: before its line end, or
 *  before its last character when it goes on in the next row.
 */
std::size_t text_area_row_last_place(const TextArea* a, const TextRow& r)
{
    if (r.start == r.end)
        return r.start;
    if (!r.line_end) {
        std::size_t p = r.start, last = r.start;
        while (p < r.end) {
            last = p;
            p = text_area_shown_next(a, p);
        }
        return last;
    }
    const std::size_t length = text_area_shown_length(a);
    if (r.end == length && text_area_shown_at(a, r.end - 1) != TEXT_LF)
        return r.end;
    std::size_t p = r.end - 1;
    if (p > r.start && text_area_shown_at(a, p - 1) == TEXT_CR)
        p--;
    return p;
}

} // namespace

std::size_t text_area_shown_next(const TextArea* a, std::size_t pos)
{
    if (!text_area_composing(a) || pos < a->cursor)
        return text_buffer_next(&a->text, pos);
    if (pos == a->cursor)
        return pos + 1;
    return text_buffer_next(&a->text, pos - 1) + 1;
}

TextUnit text_area_shown_at(const TextArea* a, std::size_t pos)
{
    if (!text_area_composing(a) || pos < a->cursor)
        return text_buffer_at(&a->text, pos);
    if (pos == a->cursor)
        return text_area_compose_code(a);
    return text_buffer_at(&a->text, pos - 1);
}

std::size_t text_area_shown_length(const TextArea* a)
{
    return text_buffer_length(&a->text) + (text_area_composing(a) ? 1 : 0);
}

TextRow text_row_walk(const TextArea* a, const TextWalk& walk, std::size_t start, TextCell* out,
                      std::size_t sel_start, std::size_t sel_end)
{
    const std::size_t length = walk.length;
    const int cols = a->cols;
    if (start >= length)
        return TextRow{length, length, 0, true, true};
    std::size_t pos = start;
    int cells = 0;
    for (;;) {
        /* The plain characters (printable ASCII, Johab codes) of a stretch
         * that lies in one run of the block, read straight from it; the
         * rest, and every decision at the row's end, below. */
        std::size_t run_end = pos, skip = 0;
        if (pos < walk.compose_at) {
            skip = pos < walk.gap_start ? 0 : walk.gap;
            run_end = pos < walk.gap_start ? walk.gap_start : length;
            if (run_end > walk.compose_at)
                run_end = walk.compose_at;
        } else if (pos > walk.compose_at) {
            /* Past the syllable, place p is unit p - 1. */
            skip = pos - 1 < walk.gap_start ? 0 : walk.gap;
            run_end = pos - 1 < walk.gap_start ? walk.gap_start + 1 : length;
        }
        const std::size_t back = pos > walk.compose_at ? 1 : 0;
        if (run_end > length)
            run_end = length;
        while (pos < run_end) {
            const TextUnit u = walk.units[pos + skip - back];
            const int w = u >= 0x8000 ? 2 : (u >= 0x20 && u < 0x7F) ? 1 : 0;
            if (w == 0 || cells + w > cols)
                break;
            if (out) {
                const std::uint8_t attr = pos >= sel_start && pos < sel_end ? TEXT_CELL_SELECTED : 0;
                out[cells] = TextCell{u, attr};
                if (w == 2 && cells + 1 < cols)
                    out[cells + 1] = TextCell{0, static_cast<std::uint8_t>(attr | TEXT_CELL_RIGHT)};
            }
            cells += w;
            pos++;
        }
        const bool full = cells >= cols;
        if (pos >= length)
            return full ? TextRow{start, pos, cells, false, false} : TextRow{start, pos, cells, true, true};
        const TextUnit u = text_walk_at(walk, pos);
        const bool crlf = u == TEXT_CR && pos + 1 < length && text_walk_at(walk, pos + 1) == TEXT_LF;
        if (u == TEXT_LF || crlf) {
            if (full)
                return TextRow{start, pos, cells, false, false};
            /* A selected line end shows as one selected cell. */
            if (out && pos >= sel_start && pos < sel_end)
                out[cells].attr |= TEXT_CELL_SELECTED;
            return TextRow{start, pos + (crlf ? 2 : 1), cells, true, false};
        }
        int w = text_unit_cells(u, cells);
        if (cells > 0 && cells + w > cols) {
            /* A tab that would reach past the row ends it. */
            if (u != TEXT_TAB || full)
                return TextRow{start, pos, cells, false, false};
            w = cols - cells;
        }
        if (out) {
            std::uint8_t attr = pos >= sel_start && pos < sel_end ? TEXT_CELL_SELECTED : 0;
            if (pos == walk.compose_at)
                attr |= TEXT_CELL_COMPOSING;
            if (text_unit_is_code(u)) {
                out[cells] = TextCell{u, attr};
                if (cells + 1 < cols)
                    out[cells + 1] = TextCell{0, static_cast<std::uint8_t>(attr | TEXT_CELL_RIGHT)};
            } else if (u == TEXT_TAB) {
                for (int k = 0; k < w; k++)
                    out[cells + k] = TextCell{' ', attr};
            } else if (text_unit_is_kept(u) || u < 0x20 || u == 0x7F) {
                out[cells] = TextCell{'?', static_cast<std::uint8_t>(attr | TEXT_CELL_MARK)};
            } else {
                out[cells] = TextCell{u, attr};
            }
        }
        cells += w;
        pos = text_walk_next(walk, pos, u);
    }
}

TextRow text_area_row(const TextArea* a, std::size_t start)
{
    return text_row_walk(a, text_walk_of(a), start, nullptr, 0, 0);
}

std::size_t text_area_row_start(const TextArea* a, std::size_t pos)
{
    return text_area_row_holding(a, pos).start;
}

std::size_t text_area_row_before(const TextArea* a, std::size_t start)
{
    if (start == 0)
        return 0;
    TextRow r = text_area_row(a, text_area_shown_line_start(a, start - 1));
    while (r.end < start && !r.last)
        r = text_area_row(a, r.end);
    return r.start;
}

int text_area_cell_of(const TextArea* a, std::size_t pos)
{
    const TextRow r = text_area_row_holding(a, pos);
    int cells = 0;
    for (std::size_t p = r.start; p < pos && p < r.end; p = text_area_shown_next(a, p)) {
        int w = text_unit_cells(text_area_shown_at(a, p), cells);
        if (cells + w > a->cols)
            w = a->cols - cells;
        cells += w;
    }
    return cells;
}

std::size_t text_area_place_at_cell(const TextArea* a, std::size_t start, int cell)
{
    const TextRow r = text_area_row(a, start);
    const std::size_t last = text_area_row_last_place(a, r);
    std::size_t p = r.start;
    int cells = 0;
    while (p < last) {
        int w = text_unit_cells(text_area_shown_at(a, p), cells);
        if (cells + w > a->cols)
            w = a->cols - cells;
        if (cell < cells + w)
            return p;
        cells += w;
        p = text_area_shown_next(a, p);
    }
    return last;
}

void text_area_scroll_to_cursor(TextArea* a)
{
    const std::size_t cursor = a->cursor;
    const TextRow held = text_area_row_holding(a, cursor);
    /* An edit before the top may have moved where its row begins. */
    a->top = text_area_row_start(a, a->top);
    if (held.start <= a->top) {
        a->top = held.start;
        return;
    }
    TextRow r = text_area_row(a, a->top);
    for (int i = 1; i < a->rows && !r.last; i++) {
        r = text_area_row(a, r.end);
        if (r.start == held.start)
            return;
    }
    /* Below the last row shown: the cursor's row becomes the bottom one. */
    std::size_t top = held.start;
    for (int i = 1; i < a->rows && top > 0; i++)
        top = text_area_row_before(a, top);
    a->top = top;
}

void text_area_move_rows(TextArea* a, int rows, bool extend)
{
    text_area_commit(a);
    const int goal = a->goal >= 0 ? a->goal : text_area_cell_of(a, a->cursor);
    std::size_t start = text_area_row_start(a, a->cursor);
    std::size_t pos = a->cursor;
    for (; rows > 0; rows--) {
        const TextRow r = text_area_row(a, start);
        if (r.last) {
            start = SIZE_MAX;
            pos = text_buffer_length(&a->text);
            break;
        }
        start = r.end;
    }
    for (; rows < 0; rows++) {
        if (start == 0) {
            start = SIZE_MAX;
            pos = 0;
            break;
        }
        start = text_area_row_before(a, start);
    }
    if (start != SIZE_MAX)
        pos = text_area_place_at_cell(a, start, goal);
    text_area_set_cursor(a, pos, extend);
    a->goal = goal;
}

void text_area_where(TextArea* a, std::size_t* line, std::size_t* column)
{
    *line = text_buffer_line_of(&a->text, a->cursor) + 1;
    std::size_t chars = 0;
    for (std::size_t p = text_buffer_line_start(&a->text, a->cursor); p < a->cursor;
         p = text_buffer_next(&a->text, p))
        chars++;
    *column = chars + 1;
}
