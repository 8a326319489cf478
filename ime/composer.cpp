// composer.cpp - taking back the last jamo of the composing syllable; the
// composer itself is inline, in composer.h.
#include "ime/ime.h"

/* ime_take_back_jamo:
 *  Removes the last jamo of the composing syllable: a final (a compound
 *  one whole), else the vowel (a compound one whole), else the syllable
 *  itself, both bytes becoming 0.  A syllable begun with a vowel (initial
 *  fill) and an empty cursor are left alone.  The cursor stays.
 */
void ime_take_back_jamo(std::uint8_t* text, std::uint16_t cursor)
{
    JohabCode s = ime_read_code(text, cursor);
    if (!johab_is_hangul(s))
        return;
    if (!johab_field_taken(s, IME_INITIAL))
        return;
    if (johab_field_taken(s, IME_FINAL))
        s = johab_set_final(s, JOHAB_FINAL_FILL);
    else if (johab_field_taken(s, IME_MEDIAL))
        s = johab_set_medial(s, JOHAB_MEDIAL_FILL);
    else
        s = 0;
    ime_write_code(text, cursor, s);
}
