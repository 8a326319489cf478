// text_history.cpp - undo and redo: every edit as a replacement, its
// removed and inserted units in one pool, runs of typing and deleting
// grown into one step.
#include <cstdlib>
#include <cstring>

#include "text/text_internal.h"

std::size_t text_history_most_units = std::size_t{1} << 22;

namespace {

/* text_history_grow:
 *  room for one more edit and `units` more units in the pool.
 */
bool text_history_grow(TextHistory* h, std::size_t units)
{
    if (h->count == h->capacity) {
        const std::size_t capacity = h->capacity ? 2 * h->capacity : 64;
        auto* edits = static_cast<TextEdit*>(text_realloc(h->edits, capacity * sizeof(TextEdit)));
        if (!edits)
            return false;
        h->edits = edits;
        h->capacity = capacity;
    }
    if (units > SIZE_MAX / sizeof(TextUnit) / 4 - h->pool_used)
        return false;
    if (h->pool_used + units > h->pool_capacity) {
        std::size_t capacity = h->pool_capacity + h->pool_capacity / 2;
        if (capacity < h->pool_used + units)
            capacity = h->pool_used + units;
        if (capacity < 4096)
            capacity = 4096;
        auto* pool = static_cast<TextUnit*>(text_realloc(h->pool, capacity * sizeof(TextUnit)));
        if (!pool)
            return false;
        h->pool = pool;
        h->pool_capacity = capacity;
    }
    return true;
}

/* text_history_drop_undone:
 *  forgets the undone edits; the saved state goes with them if it was
 *  among them.
 */
void text_history_drop_undone(TextHistory* h)
{
    if (h->now == h->count)
        return;
    if (h->saved > h->now)
        h->saved_lost = true;
    h->pool_used = h->edits[h->now].pool;
    h->count = h->now;
}

/* text_history_drop_oldest:
 *  forgets the oldest edits until the pool holds at most three quarters of
 *  what the history keeps (the last edit always stays).
 */
void text_history_drop_oldest(TextHistory* h)
{
    std::size_t drop = 0;
    while (drop + 1 < h->count && h->pool_used - h->edits[drop].pool > text_history_most_units / 4 * 3)
        drop++;
    if (drop == 0)
        return;
    const std::size_t units = h->edits[drop].pool;
    std::memmove(h->pool, h->pool + units, (h->pool_used - units) * sizeof(TextUnit));
    h->pool_used -= units;
    std::memmove(h->edits, h->edits + drop, (h->count - drop) * sizeof(TextEdit));
    h->count -= drop;
    for (std::size_t i = 0; i < h->count; i++)
        h->edits[i].pool -= units;
    h->now -= drop < h->now ? drop : h->now;
    if (h->saved < drop)
        h->saved_lost = true;
    else
        h->saved -= drop;
}

} // namespace

void text_history_init(TextHistory* h)
{
    *h = TextHistory{};
    h->sealed = true;
}

void text_history_free(TextHistory* h)
{
    std::free(h->edits);
    std::free(h->pool);
    text_history_init(h);
}

void text_history_clear(TextHistory* h)
{
    h->count = h->now = h->saved = 0;
    h->pool_used = 0;
    h->saved_lost = false;
    h->sealed = true;
}

bool text_history_add(TextHistory* h, const TextBuffer* b, std::size_t pos, std::size_t removed,
                      const TextUnit* inserted, std::size_t n, std::size_t cursor, std::uint8_t kind)
{
    text_history_drop_undone(h);
    TextEdit* last = h->now > 0 && !h->sealed ? &h->edits[h->now - 1] : nullptr;
    if (last && last->kind != kind)
        last = nullptr;
    /* The saved state is the one before this edit: growing the last edit
     * would take it along. */
    if (last && !h->saved_lost && h->saved == h->now)
        last = nullptr;
    if (last && kind == TEXT_EDIT_TYPING && (removed != 0 || pos != last->pos + last->inserted))
        last = nullptr;
    if (last && kind == TEXT_EDIT_BACKSPACE && (n != 0 || last->inserted != 0 || pos + removed != last->pos))
        last = nullptr;
    if (last && kind == TEXT_EDIT_DELETE && (n != 0 || last->inserted != 0 || pos != last->pos))
        last = nullptr;
    /* The edits may move when their block grows: the last one by its
     * place. */
    const bool grows_last = last != nullptr;
    if (!text_history_grow(h, removed + n)) {
        text_history_free(h);
        h->saved_lost = true;
        return false;
    }
    if (grows_last) {
        last = &h->edits[h->now - 1];
        /* The last edit's units end the pool. */
        if (kind == TEXT_EDIT_BACKSPACE) {
            TextUnit* at = h->pool + last->pool;
            std::memmove(at + removed, at, last->removed * sizeof(TextUnit));
            text_buffer_copy(b, pos, removed, at);
            last->pos = pos;
            last->removed += removed;
        } else if (kind == TEXT_EDIT_DELETE) {
            text_buffer_copy(b, pos, removed, h->pool + h->pool_used);
            last->removed += removed;
        } else if (n > 0) {
            std::memcpy(h->pool + h->pool_used, inserted, n * sizeof(TextUnit));
            last->inserted += n;
        }
        h->pool_used += removed + n;
    } else {
        TextEdit& e = h->edits[h->count];
        e = TextEdit{pos, removed, n, h->pool_used, cursor, kind};
        text_buffer_copy(b, pos, removed, h->pool + h->pool_used);
        if (n > 0)
            std::memcpy(h->pool + h->pool_used + removed, inserted, n * sizeof(TextUnit));
        h->pool_used += removed + n;
        h->count++;
        h->now++;
    }
    /* A typed line end closes its run. */
    h->sealed = kind == TEXT_EDIT_OTHER || (kind == TEXT_EDIT_TYPING && n > 0 && inserted[n - 1] == 0x0A);
    if (h->pool_used > text_history_most_units)
        text_history_drop_oldest(h);
    return true;
}

bool text_history_undo(TextHistory* h, TextBuffer* b, std::size_t* cursor, bool* no_memory)
{
    *no_memory = false;
    if (h->now == 0)
        return false;
    const TextEdit& e = h->edits[h->now - 1];
    const std::size_t length = text_buffer_length(b);
    if (!text_buffer_reserve(b, length - e.inserted + e.removed)) {
        *no_memory = true;
        return false;
    }
    text_buffer_erase(b, e.pos, e.inserted);
    text_buffer_insert(b, e.pos, h->pool + e.pool, e.removed);
    *cursor = e.cursor;
    h->now--;
    h->sealed = true;
    return true;
}

bool text_history_redo(TextHistory* h, TextBuffer* b, std::size_t* cursor, bool* no_memory)
{
    *no_memory = false;
    if (h->now == h->count)
        return false;
    const TextEdit& e = h->edits[h->now];
    const std::size_t length = text_buffer_length(b);
    if (!text_buffer_reserve(b, length - e.removed + e.inserted)) {
        *no_memory = true;
        return false;
    }
    text_buffer_erase(b, e.pos, e.removed);
    text_buffer_insert(b, e.pos, h->pool + e.pool + e.removed, e.inserted);
    *cursor = e.pos + e.inserted;
    h->now++;
    h->sealed = true;
    return true;
}
