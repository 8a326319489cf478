// text_keys.cpp - the area's keys: typing in English and Hangul, the
// moves, the edits, the clipboard and the history.
#include <cstring>

#include "text/text_internal.h"

namespace {

/* text_area_word_class:
 *  what a move by words steps over: 0 a space or tab, 1 a line end, 2
 *  anything else.
 */
int text_area_word_class(TextUnit u)
{
    if (u == ' ' || u == '\t')
        return 0;
    if (u == 0x0A || u == 0x0D)
        return 1;
    return 2;
}

/* text_area_word_after, text_area_word_before:
 *  the start of the next word (a line end is a word of its own), and of
 *  the word before pos.
 */
std::size_t text_area_word_after(const TextBuffer* b, std::size_t pos)
{
    const std::size_t length = text_buffer_length(b);
    if (pos >= length)
        return length;
    const int cls = text_area_word_class(text_buffer_at(b, pos));
    if (cls == 1)
        return text_buffer_next(b, pos);
    while (pos < length && text_area_word_class(text_buffer_at(b, pos)) == cls)
        pos = text_buffer_next(b, pos);
    while (pos < length && text_area_word_class(text_buffer_at(b, pos)) == 0)
        pos = text_buffer_next(b, pos);
    return pos;
}

std::size_t text_area_word_before(const TextBuffer* b, std::size_t pos)
{
    while (pos > 0 && text_area_word_class(text_buffer_at(b, pos - 1)) == 0)
        pos = text_buffer_prev(b, pos);
    if (pos == 0)
        return 0;
    const int cls = text_area_word_class(text_buffer_at(b, pos - 1));
    if (cls == 1)
        return text_buffer_prev(b, pos);
    while (pos > 0 && text_area_word_class(text_buffer_at(b, pos - 1)) == cls)
        pos = text_buffer_prev(b, pos);
    return pos;
}

/* text_area_compose:
 *  a jamo key: the composer changes the syllable at the start of the
 *  compose buffer, and when it moves on to a new one, the one it left is
 *  typed into the text and the new one takes its place.  A selection goes
 *  first, in the same step as what is typed after it.
 */
void text_area_compose(TextArea* a, std::uint8_t code, std::uint8_t shift)
{
    std::size_t start, end;
    if (!text_area_composing(a) && text_area_selection(a, &start, &end) &&
        !text_area_type(a, nullptr, 0, TEXT_EDIT_TYPING))
        return;
    std::uint8_t before[sizeof a->compose];
    std::memcpy(before, a->compose, sizeof before);
    const ImeTrail trail = a->trail;
    const std::uint16_t moved = ime_hangul_compose(&a->trail, a->compose, 0, code, shift);
    if (moved < 2)
        return;
    const TextUnit done = static_cast<TextUnit>(a->compose[0] << 8 | a->compose[1]);
    std::memmove(a->compose, a->compose + 2, sizeof a->compose - 2);
    std::memset(a->compose + sizeof a->compose - 2, 0, 2);
    if (a->trail.cursor >= 2)
        a->trail.cursor = static_cast<std::uint16_t>(a->trail.cursor - 2);
    /* The new syllable stands after the one typed in. */
    if (!text_area_type(a, &done, 1, TEXT_EDIT_TYPING)) {
        std::memcpy(a->compose, before, sizeof before);
        a->trail = trail;
    }
}

/* text_area_type_char:
 *  a character typed: the composing syllable goes into the text first.
 */
void text_area_type_char(TextArea* a, TextUnit c)
{
    text_area_commit(a);
    text_area_type(a, &c, 1, TEXT_EDIT_TYPING);
}

/* text_area_page:
 *  Page Up and Page Down: the cursor a page of rows (all but one) up or
 *  down, and the view with it, so that the cursor stays on its screen row.
 */
void text_area_page(TextArea* a, int direction, bool extend)
{
    text_area_commit(a);
    text_area_scroll_to_cursor(a);
    const std::size_t held = text_area_row_start(a, a->cursor);
    int row = 0;
    for (std::size_t r = a->top; r < held && row < a->rows; row++)
        r = text_area_row(a, r).end;
    const int rows = a->rows > 1 ? a->rows - 1 : 1;
    text_area_move_rows(a, direction * rows, extend);
    std::size_t top = text_area_row_start(a, a->cursor);
    for (int i = 0; i < row && top > 0; i++)
        top = text_area_row_before(a, top);
    a->top = top;
}

/* text_area_ctrl_key:
 *  a key with Ctrl held.
 */
TextKeyResult text_area_ctrl_key(TextArea* a, std::uint8_t code, bool shift)
{
    switch (code) {
    case TEXT_KEY_A: text_area_select_all(a); break;
    case TEXT_KEY_X: text_area_cut(a); break;
    case TEXT_KEY_C: text_area_copy(a); break;
    case TEXT_KEY_V: text_area_paste(a); break;
    case TEXT_KEY_Z: text_area_undo(a); break;
    case TEXT_KEY_Y: text_area_redo(a); break;
    case TEXT_KEY_HOME: text_area_set_cursor(a, 0, shift); break;
    case TEXT_KEY_END: text_area_set_cursor(a, text_buffer_length(&a->text), shift); break;
    case TEXT_KEY_LEFT:
        text_area_commit(a);
        text_area_set_cursor(a, text_area_word_before(&a->text, a->cursor), shift);
        break;
    case TEXT_KEY_RIGHT:
        text_area_commit(a);
        text_area_set_cursor(a, text_area_word_after(&a->text, a->cursor), shift);
        break;
    default: return TEXT_KEY_IGNORED;
    }
    a->goal = -1;
    text_area_scroll_to_cursor(a);
    return TEXT_KEY_DONE;
}

} // namespace

TextKeyResult text_area_key(TextArea* a, std::uint8_t code, std::uint8_t mods)
{
    /* Other bits of the queue's (where a key came from) say nothing here. */
    mods &= TEXT_MOD_SHIFT | TEXT_MOD_CTRL | TEXT_MOD_ALT;
    const bool shift = (mods & TEXT_MOD_SHIFT) != 0;
    if (mods & TEXT_MOD_ALT)
        return TEXT_KEY_IGNORED;
    if (mods & TEXT_MOD_CTRL) {
        /* No key with Ctrl goes on a run of typing or deleting. */
        const TextKeyResult r = text_area_ctrl_key(a, code, shift);
        if (r == TEXT_KEY_DONE)
            a->history.sealed = true;
        return r;
    }
    bool keep_goal = false;
    /* Typing and deleting leave the scrolling to the view, which draws the
     * rows anyway; a move brings the top to the cursor at once. */
    bool scroll = true;
    std::size_t start, end;
    switch (code) {
    case TEXT_KEY_LEFT:
        text_area_commit(a);
        if (!shift && text_area_selection(a, &start, &end))
            text_area_set_cursor(a, start, false);
        else
            text_area_set_cursor(a, text_buffer_prev(&a->text, a->cursor), shift);
        break;
    case TEXT_KEY_RIGHT:
        /* With a syllable being composed, the arrow only ends it. */
        if (text_area_composing(a))
            text_area_commit(a);
        else if (!shift && text_area_selection(a, &start, &end))
            text_area_set_cursor(a, end, false);
        else
            text_area_set_cursor(a, text_buffer_next(&a->text, a->cursor), shift);
        break;
    case TEXT_KEY_UP:
    case TEXT_KEY_DOWN:
        text_area_move_rows(a, code == TEXT_KEY_UP ? -1 : 1, shift);
        keep_goal = true;
        break;
    case TEXT_KEY_PAGE_UP:
    case TEXT_KEY_PAGE_DOWN:
        text_area_page(a, code == TEXT_KEY_PAGE_UP ? -1 : 1, shift);
        keep_goal = true;
        break;
    case TEXT_KEY_HOME:
        text_area_commit(a);
        text_area_set_cursor(a, text_buffer_line_start(&a->text, a->cursor), shift);
        break;
    case TEXT_KEY_END:
        text_area_commit(a);
        text_area_set_cursor(a, text_buffer_line_end(&a->text, a->cursor), shift);
        break;
    case TEXT_KEY_BACKSPACE:
        text_area_backspace(a);
        scroll = false;
        break;
    case TEXT_KEY_DELETE:
        text_area_delete(a);
        scroll = false;
        break;
    case TEXT_KEY_ENTER:
        text_area_commit(a);
        text_area_type(a, a->line_end, a->line_end_length, TEXT_EDIT_TYPING);
        scroll = false;
        break;
    case TEXT_KEY_TAB:
        text_area_type_char(a, '\t');
        scroll = false;
        break;
    case TEXT_KEY_SPACE:
        scroll = false;
        if (shift) {
            text_area_commit(a);
            a->hangul = static_cast<std::uint8_t>(1 - a->hangul);
        } else {
            text_area_type_char(a, ' ');
        }
        break;
    default:
        scroll = false;
        if (a->hangul && ime_hangul_is_jamo(code, shift)) {
            text_area_compose(a, code, shift);
        } else {
            const std::uint8_t c =
                a->hangul ? ime_hangul_char(code, shift) : ime_scan_to_ascii(code, shift ? 1 : 0);
            if (c < 0x20 || c >= 0x7F)
                return TEXT_KEY_IGNORED;
            text_area_type_char(a, c);
        }
        break;
    }
    if (!keep_goal)
        a->goal = -1;
    if (scroll)
        text_area_scroll_to_cursor(a);
    return TEXT_KEY_DONE;
}
