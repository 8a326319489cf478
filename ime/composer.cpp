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
    const std::uint8_t initial = johab_initial(s);
    if (initial == 0 || initial == 1)
        return;
    const std::uint8_t f = johab_final(s);
    if (f != 0 && f != 1)
        s = johab_set_final(s, 1);
    else if (johab_medial(s) > 2)
        s = johab_set_medial(s, 2);
    else
        s = 0;
    ime_write_code(text, cursor, s);
}
