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

/* ime_trail_places_of:
 *  The word bits of the places up to the last that a trail's `joined`
 *  names: those the keys after it have left as they were.
 */
constexpr std::uint16_t ime_trail_places_of(int joined)
{
    const int last = (joined & 4) ? IME_FINAL : (joined & 2) ? IME_MEDIAL : (joined & 1) ? IME_INITIAL : -1;
    return ime_word(johab_fields_through(last));
}
/* The same for each `joined` of the places' bits, looked up. */
inline constexpr std::uint16_t ime_trail_places_table[8] = {
    ime_trail_places_of(0), ime_trail_places_of(1), ime_trail_places_of(2), ime_trail_places_of(3),
    ime_trail_places_of(4), ime_trail_places_of(5), ime_trail_places_of(6), ime_trail_places_of(7),
};
/* ime_trail_places:
 *  ime_trail_places_of, looked up (the composers ask it on every join).
 */
constexpr std::uint16_t ime_trail_places(std::uint8_t joined)
{
    return ime_trail_places_table[joined & 7];
}

/* ime_trail_holds:
 *  Whether *trail holds for the syllable `word` at `cursor`: it is where
 *  the trail stands, and the places the trail names, and those before
 *  them, hold what they held.
 */
inline bool ime_trail_holds(const ImeTrail* trail, std::uint16_t cursor, std::uint16_t word)
{
    const std::uint16_t places = ime_trail_places(trail->joined);
    return trail->cursor == cursor && (word & places) == (trail->word & places);
}

/* ime_trail_join:
 *  Records that the jamo `now` in `field` of the syllable `before` at
 *  `cursor` and the key after it made the double or compound of `word`.
 */
inline void ime_trail_join(ImeTrail* trail, std::uint16_t cursor, int field, std::uint8_t now, std::uint16_t before,
                           std::uint16_t word)
{
    /* The fields are read once and written once: the text the composer
     * writes may, as far as the compiler knows, be the trail. */
    std::uint8_t joined = ime_trail_holds(trail, cursor, before) ? trail->joined : 0;
    std::uint8_t joins = (joined >> field & 1) ? trail->joins[field] : 0;
    if (joins >= IME_TRAIL_JOINS) {
        /* More joins than it keeps: the oldest is forgotten. */
        for (int j = 1; j < IME_TRAIL_JOINS; j++)
            trail->first[field][j - 1] = trail->first[field][j];
        joins = IME_TRAIL_JOINS - 1;
    }
    trail->first[field][joins] = now;
    trail->joins[field] = static_cast<std::uint8_t>(joins + 1);
    trail->joined = static_cast<std::uint8_t>(joined | 1 << field);
    trail->cursor = cursor;
    trail->word = word;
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
    const ImeJasoKey& k = layout.keys[shift != 0][key];
    if (k.field == IME_CHARACTER)
        return cursor;

    const std::uint16_t w = ime_load_word(text, cursor);
    /* A syllable at the cursor whose places after the jamo's are empty
     * (the high bit tested with them): the jamo goes in as it is where
     * its place is empty too, else as its double or compound with the jamo
     * there, if they make one. */
    if ((w & k.later) == k.later_empty) {
        if ((w & k.place) == k.empty) {
            /* The usual key: its place empty, it goes in, and the trail
             * has nothing to record. */
            ime_store_word(text, cursor, static_cast<std::uint16_t>((w & ~k.place) | k.bits));
            return cursor;
        }
        const std::uint8_t now = johab_field(ime_word(w), k.field);
        const std::uint16_t bits = layout.joins->join[k.field][now][k.value];
        if (bits != 0) {
            const std::uint16_t word = static_cast<std::uint16_t>((w & ~k.place) | bits);
            ime_store_word(text, cursor, word);
            /* A field value of 0 (a caller's own code) took the jamo as
             * fill does: one key. */
            if (trail && now != 0)
                ime_trail_join(trail, cursor, k.field, now, w, word);
            return cursor;
        }
    }
    /* The jamo does not join: a syllable at the cursor is committed. */
    if (w & ime_word(JOHAB_HANGUL_BIT))
        cursor = static_cast<std::uint16_t>(cursor + 2);
    /* The jamo begins a syllable of its own. */
    ime_store_word(text, cursor, k.start);
    if (trail) {
        trail->cursor = cursor;
        trail->joined = 0;
    }
    return cursor;
}

/* The romaja composer, on the words and the trail above. */
#include "ime/composer_romaja.h"
