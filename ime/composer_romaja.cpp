// composer_romaja.cpp - taking back the last key of the romaja composer's
// syllable; the composer itself is inline, in composer_romaja.h.
#include "ime/ime.h"

/* ime_take_back_romaja:
 *  Takes back the last key of the syllable as three-set does
 *  (ime_take_back_jaso: a joined place goes back to what it held before,
 *  any other goes), except that a vowel whose syllable's initial is the ㅇ
 *  it brought takes that ㅇ with it, and the syllable goes.
 */
void ime_take_back_romaja(ImeTrail* trail, std::uint8_t* text, std::uint16_t cursor)
{
    const std::uint16_t w = ime_load_word(text, cursor);
    if ((w & ime_word(JOHAB_HANGUL_BIT)) == 0)
        return;
    const JohabCode code = ime_word(w);
    const bool holds = trail && ime_trail_holds(trail, cursor, w);
    const bool last_is_vowel = johab_field_taken(code, IME_MEDIAL) && !johab_field_taken(code, IME_FINAL);
    if (holds && (trail->joined & IME_TRAIL_VOWELS_IEUNG) && last_is_vowel &&
        (trail->joined & (1 << IME_MEDIAL)) == 0) {
        ime_store_word(text, cursor, 0);
        trail->cursor = cursor;
        trail->joined = 0;
        trail->word = 0;
        return;
    }
    ime_take_back_jaso(trail, text, cursor);
}
