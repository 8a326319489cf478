// johab.h - the Johab combination code of Hangul syllables.
//
// Bit 15 marks a Hangul code; bits 14-10, 9-5 and 4-0 hold the initial
// consonant, medial vowel and final consonant field values.  In a mixed
// string a byte of 128 or more begins a code, high byte first.
#pragma once

#include <cstdint>

/* A Hangul character in the Johab code: bit 15 set, then the initial,
 * medial and final field values in 5 bits each. */
typedef std::uint16_t JohabCode;

/* Glyph index of every field value; 0 for fill and unassigned values.
 * Constant expressions, so that texts can be converted at compile time.
 *
 * Initial consonants: value - 1 for the 19 consonants (values 2-20). */
inline constexpr std::uint8_t johab_initial_index[32] = {
    0,  /*  0 unassigned */
    0,  /*  1 fill */
    1,  /*  2 ㄱ */
    2,  /*  3 ㄲ */
    3,  /*  4 ㄴ */
    4,  /*  5 ㄷ */
    5,  /*  6 ㄸ */
    6,  /*  7 ㄹ */
    7,  /*  8 ㅁ */
    8,  /*  9 ㅂ */
    9,  /* 10 ㅃ */
    10, /* 11 ㅅ */
    11, /* 12 ㅆ */
    12, /* 13 ㅇ */
    13, /* 14 ㅈ */
    14, /* 15 ㅉ */
    15, /* 16 ㅊ */
    16, /* 17 ㅋ */
    17, /* 18 ㅌ */
    18, /* 19 ㅍ */
    19, /* 20 ㅎ */
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, /* 21-31 unassigned */
};

/* Medial vowels: the 21 vowels in the order of their values. */
inline constexpr std::uint8_t johab_medial_index[32] = {
    0,  /*  0 unassigned */
    0,  /*  1 unassigned */
    0,  /*  2 fill */
    1,  /*  3 ㅏ */
    2,  /*  4 ㅐ */
    3,  /*  5 ㅑ */
    4,  /*  6 ㅒ */
    5,  /*  7 ㅓ */
    0,  /*  8 unassigned */
    0,  /*  9 unassigned */
    6,  /* 10 ㅔ */
    7,  /* 11 ㅕ */
    8,  /* 12 ㅖ */
    9,  /* 13 ㅗ */
    10, /* 14 ㅘ */
    11, /* 15 ㅙ */
    0,  /* 16 unassigned */
    0,  /* 17 unassigned */
    12, /* 18 ㅚ */
    13, /* 19 ㅛ */
    14, /* 20 ㅜ */
    15, /* 21 ㅝ */
    16, /* 22 ㅞ */
    17, /* 23 ㅟ */
    0,  /* 24 unassigned */
    0,  /* 25 unassigned */
    18, /* 26 ㅠ */
    19, /* 27 ㅡ */
    20, /* 28 ㅢ */
    21, /* 29 ㅣ */
    0,  /* 30 unassigned */
    0,  /* 31 unassigned */
};

/* Final consonants: value - 1 up to ㅁ, value - 2 from ㅂ on. */
inline constexpr std::uint8_t johab_final_index[32] = {
    0,  /*  0 unassigned */
    0,  /*  1 fill: no final */
    1,  /*  2 ㄱ */
    2,  /*  3 ㄲ */
    3,  /*  4 ㄳ */
    4,  /*  5 ㄴ */
    5,  /*  6 ㄵ */
    6,  /*  7 ㄶ */
    7,  /*  8 ㄷ */
    8,  /*  9 ㄹ */
    9,  /* 10 ㄺ */
    10, /* 11 ㄻ */
    11, /* 12 ㄼ */
    12, /* 13 ㄽ */
    13, /* 14 ㄾ */
    14, /* 15 ㄿ */
    15, /* 16 ㅀ */
    16, /* 17 ㅁ */
    0,  /* 18 unassigned */
    17, /* 19 ㅂ */
    18, /* 20 ㅄ */
    19, /* 21 ㅅ */
    20, /* 22 ㅆ */
    21, /* 23 ㅇ */
    22, /* 24 ㅈ */
    23, /* 25 ㅊ */
    24, /* 26 ㅋ */
    25, /* 27 ㅌ */
    26, /* 28 ㅍ */
    27, /* 29 ㅎ */
    0,  /* 30 unassigned */
    0,  /* 31 unassigned */
};

/* johab_is_hangul:
 *  1 when bit 15 of code is set (a Hangul code), else 0.
 */
constexpr std::uint8_t johab_is_hangul(JohabCode code) { return (code & 0x8000) ? 1 : 0; }

/* johab_fill:
 *  The code with every field filled (initial 1, medial 2, final 1).
 */
constexpr JohabCode johab_fill() { return 0x8441; }

/* johab_read:
 *  The two bytes at text[pos], high byte first; a JohabCode only when
 *  text[pos] is 128 or more.
 */
inline std::uint16_t johab_read(const std::uint8_t* text, std::uint16_t pos)
{
    return static_cast<std::uint16_t>(text[pos] * 256 + text[pos + 1]);
}

/* johab_initial, johab_medial, johab_final:
 *  The field values, 0-31, of bits 14-10, 9-5 and 4-0.
 */
constexpr std::uint8_t johab_initial(JohabCode code) { return (code >> 10) & 0x1F; }
constexpr std::uint8_t johab_medial(JohabCode code) { return (code >> 5) & 0x1F; }
constexpr std::uint8_t johab_final(JohabCode code) { return code & 0x1F; }

/* johab_set_initial, johab_set_medial, johab_set_final:
 *  code with one field replaced by value (0-31; a larger value reaches the
 *  next field), bit 15 and the other fields kept.
 */
constexpr JohabCode johab_set_initial(JohabCode code, std::uint8_t value)
{
    return static_cast<JohabCode>((code & 0x83FF) | (value << 10));
}
constexpr JohabCode johab_set_medial(JohabCode code, std::uint8_t value)
{
    return static_cast<JohabCode>((code & 0xFC1F) | (value << 5));
}
constexpr JohabCode johab_set_final(JohabCode code, std::uint8_t value)
{
    return static_cast<JohabCode>((code & 0xFFE0) | value);
}
