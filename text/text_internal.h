// text_internal.h - what the text area's files share and nothing else
// sees: the history's records and replays, and the clipboard.
#pragma once

#include <cstddef>

#include "text/text.h"

/* text_area.cpp */
/* Gives the area the block `units` (from text_realloc, `capacity` units,
 * the first n of them the text) in place of its text, as text_area_set_text
 * does, without a copy. */
void text_area_adopt(TextArea* a, TextUnit* units, std::size_t n, std::size_t capacity);

/* text_rows.cpp */
/* The place after the character at place pos. */
std::size_t text_area_shown_next(const TextArea* a, std::size_t pos);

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
