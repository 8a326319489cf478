// composer3.cpp - taking back the last key of the three-set composer's
// syllable; the composer itself is inline, in composer3.h.
#include "ime/ime.h"

/* ime_take_back_jaso:
 *  Takes back the jamo of the last key typed into the composing syllable,
 *  that of its last place taken: a double or compound that the trail
 *  records as two keys goes back to its first key's jamo, any other jamo
 *  goes (the place becomes fill), and a syllable left without a jamo is
 *  removed (both bytes 0).  The places before stay, each an empty one as
 *  fill.  Without a composing syllable nothing changes.  The cursor stays.
 */
void ime_take_back_jaso(ImeTrail* trail, std::uint8_t* text, std::uint16_t cursor)
{
    const std::uint16_t w = ime_load_word(text, cursor);
    if ((w & ime_word(JOHAB_HANGUL_BIT)) == 0)
        return;
    const JohabCode s = ime_word(w);
    const bool taken[3] = {johab_field_taken(s, IME_INITIAL), johab_field_taken(s, IME_MEDIAL),
                           johab_field_taken(s, IME_FINAL)};
    int last = IME_FINAL;
    while (last >= IME_INITIAL && !taken[last])
        last--;
    const std::uint8_t joined = trail && ime_trail_holds(trail, cursor, w) ? trail->joined : 0;

    JohabCode built = johab_fill();
    bool any = false;
    for (int f = IME_INITIAL; f < last; f++)
        if (taken[f]) {
            built = johab_set_field(built, f, johab_field(s, f));
            any = true;
        }
    if (last >= IME_INITIAL && (joined >> last & 1)) {
        built = johab_set_field(built, last, trail->first[last]);
        any = true;
    }
    const std::uint16_t word = any ? ime_word(built) : 0;
    ime_store_word(text, cursor, word);
    if (trail) {
        trail->cursor = cursor;
        trail->joined = static_cast<std::uint8_t>(last >= IME_INITIAL ? joined & ~(1 << last) : 0);
        trail->word = word;
    }
}
