// text_area.cpp - the area's text, cursor and selection, its edits and
// their history, the composing syllable's place, and the clipboard.
#include <cstdlib>
#include <cstring>

#include "text/text_internal.h"

namespace {

/* The clipboard, one for every area of the program. */
TextUnit* text_clip = nullptr;
std::size_t text_clip_length = 0;
std::size_t text_clip_capacity = 0;

/* text_area_boundary_after:
 *  pos, or where the character it stands inside ends: an edit can bring
 *  a CR and an LF together (a character between them deleted, a CR pasted
 *  before an LF), and the cursor then goes after the line end they make.
 */
std::size_t text_area_boundary_after(const TextBuffer* b, std::size_t pos)
{
    if (text_buffer_is_boundary(b, pos))
        return pos;
    return text_buffer_next(b, text_buffer_prev(b, pos + 1));
}

/* text_area_replace:
 *  the one edit: `removed` units at pos replaced by n units, recorded in
 *  the history as `kind`; the cursor after them, nothing selected.
 */
bool text_area_replace(TextArea* a, std::size_t pos, std::size_t removed, const TextUnit* units, std::size_t n,
                       std::uint8_t kind)
{
    const std::size_t length = text_buffer_length(&a->text);
    if (!text_buffer_reserve(&a->text, length - removed + n)) {
        a->notice = TEXT_NOTICE_NO_MEMORY;
        return false;
    }
    if (!text_history_add(&a->history, &a->text, pos, removed, units, n, a->cursor, kind))
        a->notice = TEXT_NOTICE_NO_UNDO;
    text_buffer_erase(&a->text, pos, removed);
    text_buffer_insert(&a->text, pos, units, n);
    a->cursor = a->anchor = text_area_boundary_after(&a->text, pos + n);
    a->goal = -1;
    return true;
}

/* text_area_drop_compose:
 *  the composing syllable, and what its keys were, forgotten.
 */
void text_area_drop_compose(TextArea* a)
{
    std::memset(a->compose, 0, sizeof a->compose);
    a->trail = ImeTrail{};
}

/* text_area_delete_range:
 *  the units [start, end) go, as an edit of `kind`.
 */
void text_area_delete_range(TextArea* a, std::size_t start, std::size_t end, std::uint8_t kind)
{
    if (end > start)
        text_area_replace(a, start, end - start, nullptr, 0, kind);
}

} // namespace

void text_area_init(TextArea* a, int cols, int rows, bool crlf)
{
    *a = TextArea{};
    text_buffer_init(&a->text);
    text_history_init(&a->history);
    a->cols = cols < 1 ? 1 : cols > TEXT_COLS_MOST ? TEXT_COLS_MOST : cols;
    a->rows = rows < 1 ? 1 : rows > TEXT_ROWS_MOST ? TEXT_ROWS_MOST : rows;
    a->goal = -1;
    a->line_end[0] = crlf ? 0x0D : 0x0A;
    a->line_end[1] = 0x0A;
    a->line_end_length = crlf ? 2 : 1;
}

void text_area_free(TextArea* a)
{
    text_buffer_free(&a->text);
    text_history_free(&a->history);
    a->cursor = a->anchor = a->top = 0;
    text_area_drop_compose(a);
}

bool text_area_set_text(TextArea* a, const TextUnit* units, std::size_t n)
{
    TextBuffer fresh;
    text_buffer_init(&fresh);
    if (!text_buffer_insert(&fresh, 0, units, n))
        return false;
    text_buffer_free(&a->text);
    a->text = fresh;
    text_history_clear(&a->history);
    a->cursor = a->anchor = a->top = 0;
    a->goal = -1;
    text_area_drop_compose(a);
    return true;
}

void text_area_adopt(TextArea* a, TextUnit* units, std::size_t n, std::size_t capacity)
{
    text_buffer_free(&a->text);
    a->text.units = units;
    a->text.capacity = capacity;
    a->text.gap_start = n;
    a->text.gap_end = capacity;
    text_history_clear(&a->history);
    a->cursor = a->anchor = a->top = 0;
    a->goal = -1;
    text_area_drop_compose(a);
}

std::size_t text_area_length(const TextArea* a)
{
    return text_buffer_length(&a->text);
}

bool text_area_modified(const TextArea* a)
{
    return text_area_composing(a) || a->history.saved_lost || a->history.now != a->history.saved;
}

void text_area_mark_saved(TextArea* a)
{
    a->history.saved = a->history.now;
    a->history.saved_lost = false;
    a->history.sealed = true;
}

bool text_area_composing(const TextArea* a)
{
    return a->compose[0] != 0;
}

JohabCode text_area_compose_code(const TextArea* a)
{
    return static_cast<JohabCode>(a->compose[0] << 8 | a->compose[1]);
}

void text_area_commit(TextArea* a)
{
    if (!text_area_composing(a))
        return;
    /* Without the memory for it the syllable stays, composing. */
    const TextUnit unit = text_area_compose_code(a);
    if (text_area_type(a, &unit, 1, TEXT_EDIT_TYPING))
        text_area_drop_compose(a);
}

bool text_area_selection(const TextArea* a, std::size_t* start, std::size_t* end)
{
    *start = a->cursor < a->anchor ? a->cursor : a->anchor;
    *end = a->cursor < a->anchor ? a->anchor : a->cursor;
    return *start != *end;
}

void text_area_set_cursor(TextArea* a, std::size_t pos, bool extend)
{
    text_area_commit(a);
    const std::size_t length = text_buffer_length(&a->text);
    if (pos > length)
        pos = length;
    if (!text_buffer_is_boundary(&a->text, pos))
        pos = text_buffer_prev(&a->text, pos + 1);
    a->cursor = pos;
    if (!extend)
        a->anchor = pos;
    a->history.sealed = true;
}

bool text_area_type(TextArea* a, const TextUnit* units, std::size_t n, std::uint8_t kind)
{
    std::size_t start, end;
    text_area_selection(a, &start, &end);
    return text_area_replace(a, start, end - start, units, n, kind);
}

void text_area_backspace(TextArea* a)
{
    if (text_area_composing(a)) {
        ime_hangul_take_back(&a->trail, a->compose, 0);
        if (!text_area_composing(a))
            text_area_drop_compose(a);
        return;
    }
    std::size_t start, end;
    if (text_area_selection(a, &start, &end))
        text_area_delete_range(a, start, end, TEXT_EDIT_OTHER);
    else
        text_area_delete_range(a, text_buffer_prev(&a->text, a->cursor), a->cursor, TEXT_EDIT_BACKSPACE);
}

void text_area_delete(TextArea* a)
{
    text_area_commit(a);
    std::size_t start, end;
    if (text_area_selection(a, &start, &end))
        text_area_delete_range(a, start, end, TEXT_EDIT_OTHER);
    else
        text_area_delete_range(a, a->cursor, text_buffer_next(&a->text, a->cursor), TEXT_EDIT_DELETE);
}

bool text_clipboard_set(const TextUnit* units, std::size_t n)
{
    if (n > text_clip_capacity) {
        if (n > SIZE_MAX / sizeof(TextUnit))
            return false;
        auto* grown = static_cast<TextUnit*>(text_realloc(text_clip, n * sizeof(TextUnit)));
        if (!grown)
            return false;
        text_clip = grown;
        text_clip_capacity = n;
    }
    if (n)
        std::memcpy(text_clip, units, n * sizeof(TextUnit));
    text_clip_length = n;
    return true;
}

const TextUnit* text_clipboard_units(std::size_t* length)
{
    *length = text_clip_length;
    return text_clip_length ? text_clip : nullptr;
}

void text_area_copy(TextArea* a)
{
    text_area_commit(a);
    std::size_t start, end;
    if (!text_area_selection(a, &start, &end))
        return;
    if (end - start > text_clip_capacity) {
        /* The old contents go first, so that a large selection has what
         * memory there is. */
        std::free(text_clip);
        text_clip = nullptr;
        text_clip_length = text_clip_capacity = 0;
        auto* block = static_cast<TextUnit*>(text_realloc(nullptr, (end - start) * sizeof(TextUnit)));
        if (!block) {
            a->notice = TEXT_NOTICE_NO_MEMORY;
            return;
        }
        text_clip = block;
        text_clip_capacity = end - start;
    }
    text_buffer_copy(&a->text, start, end - start, text_clip);
    text_clip_length = end - start;
    a->notice = TEXT_NOTICE_COPIED;
}

void text_area_cut(TextArea* a)
{
    text_area_copy(a);
    std::size_t start, end;
    if (a->notice == TEXT_NOTICE_COPIED && text_area_selection(a, &start, &end)) {
        a->notice = TEXT_NOTICE_NONE;
        text_area_delete_range(a, start, end, TEXT_EDIT_OTHER);
    }
}

void text_area_paste(TextArea* a)
{
    text_area_commit(a);
    if (text_clip_length == 0) {
        a->notice = TEXT_NOTICE_CLIPBOARD_EMPTY;
        return;
    }
    text_area_type(a, text_clip, text_clip_length, TEXT_EDIT_OTHER);
}

void text_area_undo(TextArea* a)
{
    text_area_commit(a);
    std::size_t cursor = a->cursor;
    bool no_memory = false;
    if (text_history_undo(&a->history, &a->text, &cursor, &no_memory))
        a->cursor = a->anchor = cursor;
    else
        a->notice = no_memory ? TEXT_NOTICE_NO_MEMORY : TEXT_NOTICE_NOTHING_TO_UNDO;
    a->goal = -1;
}

void text_area_redo(TextArea* a)
{
    text_area_commit(a);
    std::size_t cursor = a->cursor;
    bool no_memory = false;
    if (text_history_redo(&a->history, &a->text, &cursor, &no_memory))
        a->cursor = a->anchor = text_area_boundary_after(&a->text, cursor);
    else
        a->notice = no_memory ? TEXT_NOTICE_NO_MEMORY : TEXT_NOTICE_NOTHING_TO_REDO;
    a->goal = -1;
}

void text_area_select_all(TextArea* a)
{
    text_area_commit(a);
    a->anchor = 0;
    a->cursor = text_buffer_length(&a->text);
    a->history.sealed = true;
    a->goal = -1;
}

TextNotice text_area_take_notice(TextArea* a)
{
    const TextNotice n = a->notice;
    a->notice = TEXT_NOTICE_NONE;
    return n;
}
