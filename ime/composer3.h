// composer3.h - the three-set syllable composer, inline like the two-set
// one (composer.h): a key costs a table load, the word at the cursor and a
// join.
//
// A three-set key names its jamo's place, so composing needs no guessing:
// the initial, the medial and the final each go to their own field, in that
// order, and a jamo joins the jamo typed just before it in the same field
// when the two make a double or a compound.  Anything else commits the
// syllable and begins the next with the jamo; a final never moves.  A
// syllable can lack any of its places (ㄱ alone, ㅏ with the final ㄴ, a
// final alone): those places keep the fill value.
// Included by ime.h, whose tables it reads.
#pragma once

#include <cstdint>

#include "hangul/johab.h"
#include "ime/composer.h"
#include "ime/ime.h"

/* ime_trail_push:
 *  Follows a key that joined the syllable at `cursor`, which was `before`
 *  and is now `word`.
 */
inline void ime_trail_push(ImeTrail* trail, std::uint16_t cursor, std::uint16_t before, std::uint16_t word)
{
    if (!trail)
        return;
    if (trail->cursor != cursor || trail->count == 0 || trail->words[trail->count - 1] != before)
        ime_trail_rebuild(trail, cursor, before);
    if (trail->count < IME_TRAIL_KEYS)
        trail->words[trail->count++] = word;
}

/* ime_compose_jaso:
 *  Feeds key `key` of three-set `layout` in Shift state `shift` to the
 *  syllable at the cursor; returns the new cursor.  A key that types a
 *  character (or nothing) leaves text and cursor alone.
 *
 *  The jamo joins the syllable when its place and the places after it are
 *  free (or its place holds the jamo it makes a double or compound with);
 *  otherwise the syllable is committed and the jamo begins the next.
 */
inline std::uint16_t ime_compose_jaso(const ImeJasoLayout& layout, ImeTrail* trail, std::uint8_t* text,
                                      std::uint16_t cursor, std::uint8_t key, std::uint8_t shift)
{
    if (key >= 128)
        return cursor;
    const ImeJasoKey k = layout.keys[shift ? 1 : 0][key];
    if (k.field == IME_CHARACTER)
        return cursor;

    const std::uint16_t w = ime_load_word(text, cursor);
    /* A syllable at the cursor whose places after the jamo's are empty
     * (the high bit tested with them): the jamo goes in as it is where
     * its place is empty too, else as its double or compound with the jamo
     * there, if they make one. */
    if ((w & k.later) == k.later_empty) {
        const std::uint16_t now = w & k.place;
        std::uint16_t bits = k.bits;
        if (now != k.empty)
            bits = ime_jaso_joins.join[k.field][(ime_word(w) >> (10 - 5 * k.field)) & 31][k.value];
        if (bits != 0) {
            const std::uint16_t word = static_cast<std::uint16_t>((w & ~k.place) | bits);
            ime_store_word(text, cursor, word);
            ime_trail_push(trail, cursor, w, word);
            return cursor;
        }
    }
    /* The jamo does not join: a syllable at the cursor is committed. */
    if (w & ime_word(0x8000))
        cursor = static_cast<std::uint16_t>(cursor + 2);
    /* The jamo begins a syllable of its own. */
    ime_store_word(text, cursor, k.start);
    if (trail) {
        trail->cursor = cursor;
        trail->count = 1;
        trail->words[0] = k.start;
    }
    return cursor;
}
