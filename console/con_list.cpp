// con_list.cpp - the choice list: items a row each in a window's text
// area, a page at a time, the highlighted one inverted; the keys that move
// and pick; which item a screen cell shows, for the mouse's clicks.
//
// The page shown is the one that holds the highlight (the first item
// shown is a multiple of the rows), so the items keep their rows and, in a
// numbered list, their numbers while the highlight moves within a page.
#include <cstdio>

#include "console/con_internal.h"

namespace {

/* The digits a numbered list numbers its rows with: 1-9. */
constexpr int CON_LIST_NUMBERS = 9;
/* The blank cell before each item, inside its row's highlight. */
constexpr int CON_LIST_INDENT = 1;

/* con_list_page:
 *  The rows of a page (at least 1).
 */
int con_list_page(const ConList* l)
{
    return l->area.rows > 0 ? l->area.rows : 1;
}

/* con_list_fold:
 *  An ASCII letter or digit in lower case; 0 for any other byte.
 */
constexpr int con_list_fold(std::uint8_t c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A' + 'a';
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ? c : 0;
}

/* con_list_hotkey:
 *  An item's hotkey: its first character when that is an ASCII letter or
 *  digit, in lower case; 0 for none.
 */
int con_list_hotkey(const std::uint8_t* item)
{
    return item != nullptr ? con_list_fold(item[0]) : 0;
}

/* con_list_by_hotkey:
 *  The key's letter or digit as a hotkey: the item that has it picked when
 *  it is the only one, the highlight moved to the next one after it when
 *  several have it.
 */
ConListAction con_list_by_hotkey(ConList* l, std::uint8_t ch)
{
    const int want = con_list_fold(ch);
    if (want == 0)
        return CON_LIST_IGNORED;
    int found = 0, next = -1;
    for (int k = 1; k <= l->count; k++) {
        const int i = (l->highlight + k) % l->count;
        if (con_list_hotkey(l->items[i]) == want) {
            if (found++ == 0)
                next = i;
        }
    }
    if (found == 0)
        return CON_LIST_IGNORED;
    l->highlight = next;
    return found == 1 ? CON_LIST_PICKED : CON_LIST_MOVED;
}

} // namespace

/* con_list_key:
 *  One key's work on the list.
 */
ConListAction con_list_key(ConList* l, KbdKey key)
{
    if (key.code == KBD_ESCAPE)
        return CON_LIST_CLOSED;
    if (l->count <= 0)
        return CON_LIST_IGNORED;
    const int page = con_list_page(l), last = l->count - 1;
    int& h = l->highlight;
    h = h < 0 ? 0 : h > last ? last : h;
    ConListAction action = CON_LIST_MOVED;
    switch (key.code) {
    case KBD_UP:
    case KBD_LEFT:
        h = h > 0 ? h - 1 : 0;
        break;
    case KBD_DOWN_ARROW:
    case KBD_RIGHT:
        h = h < last ? h + 1 : last;
        break;
    case KBD_PAGE_UP:
        h = h - page > 0 ? h - page : 0;
        break;
    case KBD_PAGE_DOWN:
        h = h + page < last ? h + page : last;
        break;
    case KBD_HOME:
        h = 0;
        break;
    case KBD_END:
        h = last;
        break;
    case KBD_ENTER:
    case KBD_SPACE:
        action = CON_LIST_PICKED;
        break;
    default:
        if ((l->flags & CON_LIST_NUMBERED) != 0) {
            const int top = h / page * page, n = key.ch - '1';
            if (key.ch < '1' || key.ch > '9' || n >= page || top + n > last)
                return CON_LIST_IGNORED;
            h = top + n;
            action = CON_LIST_PICKED;
        } else {
            action = con_list_by_hotkey(l, key.ch);
        }
        break;
    }
    l->top = h / page * page;
    return action;
}

/* con_list_draw:
 *  The page that holds the highlight, into the list's area: a row an
 *  item after a blank cell, cut to the area's width, numbered in a numbered list; the
 *  highlighted row inverted; rows past the last item blank.
 */
void con_list_draw(ConList* l)
{
    if (!con_begin())
        return;
    con_flush();
    con_unturn(); /* the list reaches its rows by screen row */
    const ConRect& a = l->area;
    const int page = con_list_page(l);
    if (l->count > 0)
        l->highlight = l->highlight < 0 ? 0 : l->highlight >= l->count ? l->count - 1 : l->highlight;
    l->top = l->highlight / page * page;
    for (int r = 0; r < a.rows; r++) {
        const int i = l->top + r, row = a.row + r, end = a.col + a.cols;
        const bool lit = i == l->highlight && i < l->count;
        const std::uint8_t fg = lit ? l->bg : l->fg, bg = lit ? l->fg : l->bg;
        con_fill_row(row, a.col, end - 1, fg, bg);
        if (i >= l->count)
            continue;
        int at = a.col + (a.cols > CON_LIST_INDENT + 1 ? CON_LIST_INDENT : 0);
        if ((l->flags & CON_LIST_NUMBERED) != 0 && r < CON_LIST_NUMBERS) {
            const std::uint8_t number[] = {static_cast<std::uint8_t>('1' + r), ' ', 0};
            at += con_put_text(at, row, end, number, fg, bg);
        }
        con_put_text(at, row, end, l->items[i], fg, bg);
    }
    con_end();
}

/* con_list_item_at:
 *  The item shown at screen cell (col, row); -1 for none.
 */
int con_list_item_at(const ConList* l, int col, int row)
{
    const ConRect& a = l->area;
    if (col < a.col || col >= a.col + a.cols || row < a.row || row >= a.row + a.rows)
        return -1;
    const int i = l->top + (row - a.row);
    return i < l->count ? i : -1;
}

/* con_choose:
 *  A window with a list in it, run until a pick or Escape.
 */
int con_choose(int col, int row, int cols, int rows, const ConStyle& style, const std::uint8_t* title,
               const std::uint8_t* const* items, int count, int first, std::uint8_t flags)
{
    if (count <= 0 || items == nullptr)
        return -1;
    int id = 0;
    const ConStatus opened = con_window_open(col, row, cols, rows, style, title, &id);
    if (opened != CON_OK && opened != CON_CLIPPED)
        return -1;
    ConList l{items, count, first, 0, con_window_area(), style.fg, style.bg, flags};
    const int page = con_list_page(&l), pages = (count + page - 1) / page;
    int picked = -1;
    for (;;) {
        con_list_draw(&l);
        if (pages > 1 && style.frame != CON_FRAME_NONE) {
            char where[24];
            std::snprintf(where, sizeof where, "%d/%d", l.top / page + 1, pages);
            con_window_set_footer(reinterpret_cast<const std::uint8_t*>(where));
        }
        const ConInput in = con_read_input();
        if (in.click) {
            /* An item picks itself; outside the window is Escape. */
            const int item = con_list_item_at(&l, in.x / CON_CELL_WIDTH, in.y / CON_CELL_HEIGHT);
            const bool outside = in.x < col * CON_CELL_WIDTH || in.x >= (col + cols) * CON_CELL_WIDTH ||
                                 in.y < row * CON_CELL_HEIGHT || in.y >= (row + rows) * CON_CELL_HEIGHT;
            if (item >= 0)
                picked = item;
            if (item >= 0 || outside)
                break;
            continue;
        }
        const ConListAction action = con_list_key(&l, in.key);
        if (action == CON_LIST_PICKED) {
            picked = l.highlight;
            break;
        }
        if (action == CON_LIST_CLOSED)
            break;
    }
    con_window_close(id);
    return picked;
}
