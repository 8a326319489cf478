// composer3.cpp - taking back the last key of the three-set composer's
// syllable; the composer itself is inline, in composer3.h.
#include "ime/ime.h"

/* ime_trail_rebuild:
 *  Starts *trail anew at the syllable at `cursor`: the word after each of
 *  its fields, initial, medial, final, as if each had come from one key.
 */
void ime_trail_rebuild(ImeTrail* trail, std::uint16_t cursor, std::uint16_t word)
{
    trail->cursor = cursor;
    trail->count = 0;
    if ((word & ime_word(0x8000)) == 0)
        return;
    const JohabCode s = ime_word(word);
    JohabCode built = johab_fill();
    if (johab_initial(s) > 1) {
        built = johab_set_initial(built, johab_initial(s));
        trail->words[trail->count++] = ime_word(built);
    }
    if (johab_medial(s) > 2) {
        built = johab_set_medial(built, johab_medial(s));
        trail->words[trail->count++] = ime_word(built);
    }
    if (johab_final(s) > 1) {
        built = johab_set_final(built, johab_final(s));
        trail->words[trail->count++] = ime_word(built);
    }
}

/* ime_take_back_jaso:
 *  Takes back the jamo of the last key typed into the composing syllable:
 *  the syllable goes back to what it was before that key, and is removed
 *  (both bytes 0) when that key began it.  Without a composing syllable
 *  nothing changes.  The cursor stays.
 */
void ime_take_back_jaso(ImeTrail* trail, std::uint8_t* text, std::uint16_t cursor)
{
    const std::uint16_t w = ime_load_word(text, cursor);
    if ((w & ime_word(0x8000)) == 0)
        return;
    ImeTrail own{};
    if (!trail)
        trail = &own;
    if (trail->cursor != cursor || trail->count == 0 || trail->words[trail->count - 1] != w)
        ime_trail_rebuild(trail, cursor, w);
    if (trail->count > 0)
        trail->count--;
    ime_store_word(text, cursor, trail->count > 0 ? trail->words[trail->count - 1] : 0);
}
