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
 *  Follows a key that changed the syllable at `cursor` from word `before`
 *  to word `after`.
 */
inline void ime_trail_push(ImeTrail* trail, std::uint16_t cursor, std::uint16_t before, std::uint16_t after)
{
    if (!trail)
        return;
    if (trail->cursor != cursor || trail->count == 0 || trail->words[trail->count - 1] != before)
        ime_trail_rebuild(trail, cursor, before);
    if (trail->count < IME_TRAIL_KEYS)
        trail->words[trail->count++] = after;
}

/* ime_compose_jaso:
 *  Feeds key `key` of three-set `layout` in Shift state `shift` to the
 *  syllable at the cursor; returns the new cursor.  A key that types a
 *  character (or nothing) leaves text and cursor alone.
 */
inline std::uint16_t ime_compose_jaso(const ImeJasoLayout& layout, ImeTrail* trail, std::uint8_t* text,
                                      std::uint16_t cursor, std::uint8_t key, std::uint8_t shift)
{
    if (key >= 128)
        return cursor;
    const ImeJasoKey k = layout.keys[shift ? 1 : 0][key];
    if (k.field == IME_CHARACTER)
        return cursor;
    constexpr std::uint16_t INITIAL = ime_word(0x7C00), MEDIAL = ime_word(0x03E0), FINAL = ime_word(0x001F);

    const std::uint16_t w = ime_load_word(text, cursor);
    std::uint16_t joined = 0; /* the syllable with the jamo in place; 0: the jamo begins the next */
    if (w & ime_word(0x8000)) {
        const JohabCode s = ime_word(w);
        const std::uint8_t i = johab_initial(s), m = johab_medial(s), f = johab_final(s);
        const bool has_initial = i > 1, has_medial = m > 2, has_final = f > 1;
        switch (k.field) {
        case IME_INITIAL:
            /* Only into an empty syllable, or onto a lone initial that
             * the same initial doubles. */
            if (!has_medial && !has_final) {
                const std::uint16_t bits = has_initial ? ime_jaso_joins.initial[i][k.value] : k.bits;
                if (bits)
                    joined = static_cast<std::uint16_t>((w & ~INITIAL) | bits);
            }
            break;
        case IME_MEDIAL:
            /* Before any final; onto a medial only as its compound. */
            if (!has_final) {
                const std::uint16_t bits = has_medial ? ime_composer_tables.vowel_join[m][k.value] : k.bits;
                if (bits)
                    joined = static_cast<std::uint16_t>((w & ~MEDIAL) | bits);
            }
            break;
        default: {
            /* Into any syllable without a final; onto a final only as
             * its compound or double. */
            const std::uint16_t bits = has_final ? ime_jaso_joins.final[f][k.value] : k.bits;
            if (bits)
                joined = static_cast<std::uint16_t>((w & ~FINAL) | bits);
        }
        }
        if (joined) {
            ime_store_word(text, cursor, joined);
            ime_trail_push(trail, cursor, w, joined);
            return cursor;
        }
        cursor = static_cast<std::uint16_t>(cursor + 2);
    }
    /* The jamo begins a syllable of its own. */
    ime_store_word(text, cursor, k.start);
    if (trail) {
        trail->cursor = cursor;
        trail->count = 1;
        trail->words[0] = k.start;
    }
    return cursor;
}
