// johab.h - the Johab code: Hangul syllables by combination, and the
// symbols and hanja of KS X 1001.
//
// Bit 15 marks a Hangul code; bits 14-10, 9-5 and 4-0 hold the initial
// consonant, medial vowel and final consonant field values.  In a mixed
// string a byte of 128 or more begins a code, high byte first.
//
// The symbols and hanja of KS X 1001 have codes of their own above the
// syllables, where the Johab standard (KS C 5601-1992 annex 3) puts them
// and glibc's JOHAB converter writes them: two KS X 1001 rows a first
// byte, D9-DE for the symbol rows 1-12 and E0-F9 for the hanja rows 42-93;
// the second byte 31-7E then 91-A0 for the 94 columns of the odd row, A1-FE
// for the even row's.  The first bytes of that area give initial field
// values 22-30, which no syllable has.  The compatibility jamo of row 4
// keep their combination codes (an initial, medial or final alone), as
// glibc writes them too.
#pragma once

#include <cstdint>

#include "hangul/ksx1001_table.h"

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

/* The fill value of each field: the field holds no jamo. */
constexpr std::uint8_t JOHAB_INITIAL_FILL = 1;
constexpr std::uint8_t JOHAB_MEDIAL_FILL = 2;
constexpr std::uint8_t JOHAB_FINAL_FILL = 1;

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

/* ---- the kinds of codes, and the symbol and hanja area ---- */

/* What a code stands for (johab_kind). */
enum JohabKind : std::uint8_t {
    JOHAB_NONE = 0,     /* no character */
    JOHAB_SYLLABLE = 1, /* a syllable: initial and medial, and a final or fill */
    JOHAB_JAMO = 2,     /* a compatibility jamo: an initial, medial or final alone */
    JOHAB_SYMBOL = 3,   /* a symbol of KS X 1001 rows 1-12 */
    JOHAB_HANJA = 4,    /* a hanja of KS X 1001 rows 42-93 */
    /* A syllable with a fill part, as the composers leave one: a final
     * after an initial with the medial fill, or after a medial with the
     * initial fill.  Unicode writes it as conjoining jamo with a filler. */
    JOHAB_PARTIAL = 5,
};

/* The first KS X 1001 row of the symbols and of the hanja, and how many
 * rows each holds. */
constexpr std::uint8_t JOHAB_SYMBOL_ROW = 1;
constexpr std::uint8_t JOHAB_SYMBOL_ROWS = 12;
constexpr std::uint8_t JOHAB_HANJA_ROW = 42;
constexpr std::uint8_t JOHAB_HANJA_ROWS = 52;
/* Cells of the symbol rows (1128) and hanja (4888). */
constexpr std::uint16_t JOHAB_SYMBOL_CELLS = 94 * JOHAB_SYMBOL_ROWS;
constexpr std::uint16_t JOHAB_HANJA_COUNT = 94 * JOHAB_HANJA_ROWS;

/* johab_ks_row:
 *  The KS X 1001 row (1-12 or 42-93) of a code of the symbol and hanja
 *  area, worked out from its two bytes; 0 for any other code.  Whether KS X
 *  1001 puts a character in that cell is johab_kind's question.
 */
constexpr std::uint8_t johab_ks_row(JohabCode code)
{
    const std::uint8_t lead = code >> 8, trail = code & 0xFF;
    const bool odd_row = (trail >= 0x31 && trail <= 0x7E) || (trail >= 0x91 && trail <= 0xA0);
    const bool even_row = trail >= 0xA1 && trail <= 0xFE;
    if (!odd_row && !even_row)
        return 0;
    if (lead >= 0xD9 && lead <= 0xDE)
        return static_cast<std::uint8_t>(JOHAB_SYMBOL_ROW + (lead - 0xD9) * 2 + even_row);
    if (lead >= 0xE0 && lead <= 0xF9)
        return static_cast<std::uint8_t>(JOHAB_HANJA_ROW + (lead - 0xE0) * 2 + even_row);
    return 0;
}

/* johab_ks_column:
 *  The KS X 1001 column (1-94) of a code of the symbol and hanja area; 0
 *  for any other code.
 */
constexpr std::uint8_t johab_ks_column(JohabCode code)
{
    if (johab_ks_row(code) == 0)
        return 0;
    const std::uint8_t trail = code & 0xFF;
    if (trail >= 0xA1)
        return static_cast<std::uint8_t>(trail - 0xA0);
    return static_cast<std::uint8_t>(trail <= 0x7E ? trail - 0x30 : trail - 0x91 + 79);
}

/* johab_from_ks:
 *  The code of the cell at KS X 1001 row 1-12 or 42-93, column 1-94; 0 for
 *  any other row or column.  The inverse of johab_ks_row and
 *  johab_ks_column.
 */
constexpr JohabCode johab_from_ks(std::uint8_t row, std::uint8_t column)
{
    if (column < 1 || column > 94)
        return 0;
    std::uint8_t first;
    if (row >= JOHAB_SYMBOL_ROW && row < JOHAB_SYMBOL_ROW + JOHAB_SYMBOL_ROWS)
        first = static_cast<std::uint8_t>(0xD9 + (row - JOHAB_SYMBOL_ROW) / 2);
    else if (row >= JOHAB_HANJA_ROW && row < JOHAB_HANJA_ROW + JOHAB_HANJA_ROWS)
        first = static_cast<std::uint8_t>(0xE0 + (row - JOHAB_HANJA_ROW) / 2);
    else
        return 0;
    const bool even_row = (row - (row >= JOHAB_HANJA_ROW ? JOHAB_HANJA_ROW : JOHAB_SYMBOL_ROW)) % 2;
    const std::uint8_t second = even_row ? static_cast<std::uint8_t>(0xA0 + column)
                                : column <= 78 ? static_cast<std::uint8_t>(0x30 + column)
                                               : static_cast<std::uint8_t>(0x91 + column - 79);
    return static_cast<JohabCode>(first << 8 | second);
}

/* johab_symbol_cell:
 *  The place of a code of the symbol rows among their 1128 cells, (row -
 *  1) * 94 + column - 1; JOHAB_SYMBOL_CELLS for any other code.
 */
constexpr std::uint16_t johab_symbol_cell(JohabCode code)
{
    const std::uint8_t row = johab_ks_row(code);
    if (row < JOHAB_SYMBOL_ROW || row >= JOHAB_SYMBOL_ROW + JOHAB_SYMBOL_ROWS)
        return JOHAB_SYMBOL_CELLS;
    return static_cast<std::uint16_t>((row - JOHAB_SYMBOL_ROW) * 94 + johab_ks_column(code) - 1);
}

/* johab_hanja_index:
 *  The place of a hanja code among the 4888, in KS X 1001 order, (row -
 *  42) * 94 + column - 1; JOHAB_HANJA_COUNT for any other code.
 */
constexpr std::uint16_t johab_hanja_index(JohabCode code)
{
    const std::uint8_t row = johab_ks_row(code);
    if (row < JOHAB_HANJA_ROW)
        return JOHAB_HANJA_COUNT;
    return static_cast<std::uint16_t>((row - JOHAB_HANJA_ROW) * 94 + johab_ks_column(code) - 1);
}

/* johab_kind:
 *  What code stands for: a syllable; a compatibility jamo (an initial alone
 *  with the other fields fill, a medial alone, a final alone); a syllable
 *  with a fill part (a final after an initial alone or after a medial
 *  alone); a symbol or a hanja of KS X 1001 (the symbol cells KS X 1001
 *  leaves empty, and the cells of the row 4 jamo, which have combination
 *  codes instead, are no character); or nothing (all fill among them).
 */
constexpr JohabKind johab_kind(JohabCode code)
{
    const std::uint8_t iv = johab_initial(code), mv = johab_medial(code), fv = johab_final(code);
    const std::uint8_t ci = johab_initial_index[iv], vi = johab_medial_index[mv], fi = johab_final_index[fv];
    if (johab_is_hangul(code) && (ci || iv == JOHAB_INITIAL_FILL) && (vi || mv == JOHAB_MEDIAL_FILL) &&
        (fi || fv == JOHAB_FINAL_FILL)) {
        if (ci && vi)
            return JOHAB_SYLLABLE;
        if ((ci && !fi) || (vi && !ci && !fi) || (fi && !ci && !vi))
            return JOHAB_JAMO;
        if (fi)
            return JOHAB_PARTIAL;
        return JOHAB_NONE;
    }
    const std::uint16_t cell = johab_symbol_cell(code);
    if (cell < JOHAB_SYMBOL_CELLS) {
        /* Row 4's first 51 cells are the compatibility jamo. */
        const bool jamo_cell = cell >= 3 * 94 && cell < 3 * 94 + 51;
        return han_ksx1001_symbol_ucs[cell] != 0 && !jamo_cell ? JOHAB_SYMBOL : JOHAB_NONE;
    }
    return johab_hanja_index(code) < JOHAB_HANJA_COUNT ? JOHAB_HANJA : JOHAB_NONE;
}

static_assert(johab_from_ks(1, 1) == 0xD931 && johab_from_ks(1, 78) == 0xD97E && johab_from_ks(1, 79) == 0xD991 &&
                  johab_from_ks(2, 1) == 0xD9A1 && johab_from_ks(12, 94) == 0xDEFE,
              "symbols: rows 1 and 2 under D9, row 12 ends at DEFE");
static_assert(johab_from_ks(42, 1) == 0xE031 && johab_from_ks(93, 94) == 0xF9FE && johab_from_ks(41, 1) == 0 &&
                  johab_from_ks(13, 1) == 0 && johab_from_ks(94, 1) == 0 && johab_from_ks(42, 95) == 0,
              "hanja: rows 42-93 from E031 to F9FE, nothing else");
static_assert(johab_ks_row(0xDA31) == 3 && johab_ks_column(0xDAA0) == 94 && johab_ks_row(0xD97F) == 0 &&
                  johab_ks_row(0xDF31) == 0 && johab_ks_row(0xD990) == 0,
              "the row and column read back; no cell for trail bytes 7F-90 or first byte DF");
static_assert(johab_kind(0xD065) == JOHAB_SYLLABLE && johab_kind(0x8841) == JOHAB_JAMO &&
                  johab_kind(0xD931) == JOHAB_SYMBOL && johab_kind(0xE031) == JOHAB_HANJA &&
                  johab_kind(0xDAA1) == JOHAB_NONE && johab_kind(0x8441) == JOHAB_NONE &&
                  johab_kind(0xD9E9) == JOHAB_NONE,
              "한, ㄱ, the ideographic space, 伽; ㄱ's cell, all fill, an empty symbol cell");
static_assert(johab_kind(0x84E9) == JOHAB_PARTIAL && johab_kind(0x8849) == JOHAB_PARTIAL &&
                  johab_kind(0x8041) == JOHAB_NONE && johab_kind(0x8849 & ~0x1F) == JOHAB_NONE,
              "ㅓ over ㄹ and ㄱ over ㄹ have fill parts; initial value 0 and final value 0 are no fill");
