// text_internal.h - what the text area's files share and nothing else
// sees: the history's records and replays, and the clipboard.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "text/text.h"

/* text_area.cpp */
/* Gives the area the block `units` (from text_realloc, `capacity` units,
 * the first n of them the text) in place of its text, as text_area_set_text
 * does, without a copy. */
void text_area_adopt(TextArea* a, TextUnit* units, std::size_t n, std::size_t capacity);

/* text_rows.cpp */
/* The place after the character at place pos. */
std::size_t text_area_shown_next(const TextArea* a, std::size_t pos);

/* The places of an area as the row walks read them, a unit at a time in
 * the one file that walks them, without a call a unit: the text's two runs
 * either side of the gap, and the composing syllable at the cursor. */
struct TextWalk {
    const TextUnit* units;
    std::size_t gap_start, gap, capacity;
    std::size_t compose_at; /* the cursor, or SIZE_MAX with no syllable */
    TextUnit compose;
    std::size_t length;     /* places */
};

/* text_walk_of:
 *  the walk of an area's places.
 */
inline TextWalk text_walk_of(const TextArea* a)
{
    const TextBuffer& b = a->text;
    const bool composing = a->compose[0] != 0;
    return TextWalk{b.units,
                    b.gap_start,
                    b.gap_end - b.gap_start,
                    b.capacity,
                    composing ? a->cursor : SIZE_MAX,
                    static_cast<TextUnit>(a->compose[0] << 8 | a->compose[1]),
                    b.capacity - (b.gap_end - b.gap_start) + (composing ? 1 : 0)};
}

/* text_walk_at:
 *  the unit at place p; 0 at or past the end.
 */
inline TextUnit text_walk_at(const TextWalk& w, std::size_t p)
{
    if (p >= w.compose_at) {
        if (p == w.compose_at)
            return w.compose;
        p--;
    }
    if (p < w.gap_start)
        return w.units[p];
    p += w.gap;
    return p < w.capacity ? w.units[p] : 0;
}

/* text_walk_copy:
 *  places [from, to) (to at most the length) into out.
 */
inline void text_walk_copy(const TextWalk& w, std::size_t from, std::size_t to, TextUnit* out)
{
    /* Places of the block: before the gap, then after it. */
    const auto block = [&w](std::size_t b0, std::size_t b1, TextUnit* o) {
        if (b0 < b1 && b0 < w.gap_start) {
            const std::size_t n = (b1 < w.gap_start ? b1 : w.gap_start) - b0;
            std::memcpy(o, w.units + b0, n * sizeof(TextUnit));
            o += n;
            b0 += n;
        }
        if (b0 < b1)
            std::memcpy(o, w.units + b0 + w.gap, (b1 - b0) * sizeof(TextUnit));
    };
    if (to <= w.compose_at) {
        block(from, to, out);
    } else if (from > w.compose_at) {
        block(from - 1, to - 1, out);
    } else {
        block(from, w.compose_at, out);
        out[w.compose_at - from] = w.compose;
        block(w.compose_at, to - 1, out + (w.compose_at - from) + 1);
    }
}

/* text_walk_next:
 *  the place after the character u at place p: a kept character's
 *  further bytes go with it (CR LF is the walker's own to see).
 */
inline std::size_t text_walk_next(const TextWalk& w, std::size_t p, TextUnit u)
{
    p++;
    if ((u & 0xFF00) == TEXT_KEPT)
        while (p < w.length && (text_walk_at(w, p) & 0xFF00) == TEXT_KEPT_MORE)
            p++;
    return p;
}

/* text_row_walk:
 *  the row that begins at place `start`, and with `out` its cells (which
 *  the caller has cleared): the places [sel_start, sel_end) selected.
 */
TextRow text_row_walk(const TextArea* a, const TextWalk& walk, std::size_t start, TextCell* out,
                      std::size_t sel_start, std::size_t sel_end);

/* text_history.cpp */
/* Records the replacement of `removed` units of the buffer at pos by the n
 * units at `inserted`, before it is made, the cursor being `cursor`: it
 * grows the last edit when it goes on a run of its kind (TEXT_EDIT_*),
 * else it is a new one, and every undone edit goes.  False when the
 * history cannot grow: it is then empty, and the caller makes the edit
 * without it. */
bool text_history_add(TextHistory* h, const TextBuffer* b, std::size_t pos, std::size_t removed,
                      const TextUnit* inserted, std::size_t n, std::size_t cursor, std::uint8_t kind);
/* Undoes the last done edit in the buffer (redo: makes the first undone
 * one again); false, and nothing changed, with none, or without the
 * memory (*no_memory then true).  *cursor is where the cursor goes. */
bool text_history_undo(TextHistory* h, TextBuffer* b, std::size_t* cursor, bool* no_memory);
bool text_history_redo(TextHistory* h, TextBuffer* b, std::size_t* cursor, bool* no_memory);
/* Empties the history, the text as saved. */
void text_history_clear(TextHistory* h);
