// layout_ahn.cpp - Ahnmatae, the chorded layout: the keys of one syllable
// are pressed together.
//
// The left hand holds the initials (q w e r t, a s d f g), the right hand's
// home and upper rows the vowels, its lower row and the keys by it the
// finals (z x c v b n m , . /); the thumbs are free for Space.  A consonant
// that has no key of its own is a chord of the keys it is written with, as
// its combination says (ㅋ is ㄱ with ㅎ, ㄲ is ㄱ with ㅇ, ㅘ is ㅗ with ㅏ,
// ㄺ is ㄹ with ㄱ), so the layout needs no Shift: with Shift a key types
// what it types without, or a punctuation mark.
//
// libhangul's Ahnmatae puts seven letters of old Hangul on Shift (ᅀ ᅙ ᅌ ᆞ
// ᇰ ᇫ ᇹ), which Johab cannot hold: here those keys type the modern letter
// each became, the key's own jamo without Shift.  Its combinations also make
// the old final ᇎ of ㄹ and ㄷ on the way to ㄾ; here ㄾ is ㄹ with ㅎ and
// ㄷ (ㅀ then ㄾ) or ㄷ with ㅎ and ㄹ (ㅌ then ㄾ), which a chord of the
// three keys finds in any order (ime_compose_chord).
#include "ime/layout_rows.h"

namespace {

constexpr ImeJasoRow ime_rows_ahnmatae[] = {
    {0x02, K('1'), K('!')},       /* 1: 1 / ! */
    {0x03, K('2'), K('@')},       /* 2: 2 / @ */
    {0x04, K('3'), K('#')},       /* 3: 3 / # */
    {0x05, K('4'), K('$')},       /* 4: 4 / $ */
    {0x06, K('5'), K('%')},       /* 5: 5 / % */
    {0x07, K('6'), K('^')},       /* 6: 6 / ^ */
    {0x08, K('7'), K('&')},       /* 7: 7 / & */
    {0x09, K('8'), K('*')},       /* 8: 8 / * */
    {0x0A, K('9'), K('(')},       /* 9: 9 / ( */
    {0x0B, K('0'), K(')')},       /* 0: 0 / ) */
    {0x0C, K('-'), K('_')},       /* minus: - / _ */
    {0x0D, K('='), K('+')},       /* equals: = / + */
    {0x10, I(8), I(8)},           /* q: ㅁ / ㅁ */
    {0x11, I(11), I(11)},         /* w: ㅅ / ㅅ (for ᅀ) */
    {0x12, I(4), I(4)},           /* e: ㄴ / ㄴ */
    {0x13, I(7), I(7)},           /* r: ㄹ / ㄹ */
    {0x14, I(20), I(20)},         /* t: ㅎ / ㅎ (for ᅙ) */
    {0x15, M(11), K(';')},        /* y: ㅕ / ; */
    {0x16, M(5), K('\'')},        /* u: ㅑ / apostrophe */
    {0x17, M(27), K('/')},        /* i: ㅡ / slash */
    {0x18, M(19), K('[')},        /* o: ㅛ / [ */
    {0x19, M(26), K(']')},        /* p: ㅠ / ] */
    {0x1A, K(','), K('{')},       /* left bracket: , / { */
    {0x1B, K('?'), K('}')},       /* right bracket: ? / } */
    {0x1E, I(9), I(9)},           /* a: ㅂ / ㅂ */
    {0x1F, I(14), I(14)},         /* s: ㅈ / ㅈ */
    {0x20, I(5), I(5)},           /* d: ㄷ / ㄷ */
    {0x21, I(2), I(2)},           /* f: ㄱ / ㄱ */
    {0x22, I(13), I(13)},         /* g: ㅇ / ㅇ (for ᅌ) */
    {0x23, M(7), M(7)},           /* h: ㅓ / ㅓ */
    {0x24, M(3), M(3)},           /* j: ㅏ / ㅏ (for ᆞ) */
    {0x25, M(29), M(29)},         /* k: ㅣ / ㅣ */
    {0x26, M(13), M(13)},         /* l: ㅗ / ㅗ */
    {0x27, M(20), K(':')},        /* semicolon: ㅜ / : */
    {0x28, K('.'), K('"')},       /* apostrophe: . / double quote */
    {0x29, K('`'), K('~')},       /* grave accent: ` / ~ */
    {0x2B, K('\\'), K('|')},      /* backslash: backslash / | */
    {0x2C, F(24), F(24)},         /* z: ㅈ / ㅈ */
    {0x2D, F(8), F(8)},           /* x: ㄷ / ㄷ */
    {0x2E, F(19), F(19)},         /* c: ㅂ / ㅂ */
    {0x2F, F(2), F(2)},           /* v: ㄱ / ㄱ */
    {0x30, F(23), F(23)},         /* b: ㅇ / ㅇ (for ᇰ) */
    {0x31, F(21), F(21)},         /* n: ㅅ / ㅅ (for ᇫ) */
    {0x32, F(5), F(5)},           /* m: ㄴ / ㄴ */
    {0x33, F(17), K('<')},        /* comma: ㅁ / < */
    {0x34, F(9), K('>')},         /* full stop: ㄹ / > */
    {0x35, F(29), F(29)},         /* slash: ㅎ / ㅎ (for ᇹ) */
    {0x37, K('*'), K('*')},       /* keypad star */
    {0x39, K(' '), K(' ')},       /* Space */
    {0x4A, K('-'), K('-')},       /* keypad minus */
    {0x4E, K('+'), K('+')},       /* keypad plus */
};

/* {field, first, second, result}: two jamo of one place typed together,
 * in either order where both orders make it. */
constexpr ImeJasoCombination ime_combinations_ahnmatae[] = {
    {IME_INITIAL, 2, 5, 6},         /* ㄱ + ㄷ = ㄸ */
    {IME_INITIAL, 2, 13, 3},        /* ㄱ + ㅇ = ㄲ */
    {IME_INITIAL, 2, 20, 17},       /* ㄱ + ㅎ = ㅋ */
    {IME_INITIAL, 4, 11, 12},       /* ㄴ + ㅅ = ㅆ */
    {IME_INITIAL, 5, 2, 6},         /* ㄷ + ㄱ = ㄸ */
    {IME_INITIAL, 5, 14, 15},       /* ㄷ + ㅈ = ㅉ */
    {IME_INITIAL, 5, 20, 18},       /* ㄷ + ㅎ = ㅌ */
    {IME_INITIAL, 9, 14, 10},       /* ㅂ + ㅈ = ㅃ */
    {IME_INITIAL, 9, 20, 19},       /* ㅂ + ㅎ = ㅍ */
    {IME_INITIAL, 11, 4, 12},       /* ㅅ + ㄴ = ㅆ */
    {IME_INITIAL, 13, 2, 3},        /* ㅇ + ㄱ = ㄲ */
    {IME_INITIAL, 14, 5, 15},       /* ㅈ + ㄷ = ㅉ */
    {IME_INITIAL, 14, 9, 10},       /* ㅈ + ㅂ = ㅃ */
    {IME_INITIAL, 14, 20, 16},      /* ㅈ + ㅎ = ㅊ */
    {IME_INITIAL, 20, 2, 17},       /* ㅎ + ㄱ = ㅋ */
    {IME_INITIAL, 20, 5, 18},       /* ㅎ + ㄷ = ㅌ */
    {IME_INITIAL, 20, 9, 19},       /* ㅎ + ㅂ = ㅍ */
    {IME_INITIAL, 20, 14, 16},      /* ㅎ + ㅈ = ㅊ */
    {IME_MEDIAL, 3, 13, 14},        /* ㅏ + ㅗ = ㅘ */
    {IME_MEDIAL, 3, 29, 4},         /* ㅏ + ㅣ = ㅐ */
    {IME_MEDIAL, 4, 13, 15},        /* ㅐ + ㅗ = ㅙ */
    {IME_MEDIAL, 5, 29, 6},         /* ㅑ + ㅣ = ㅒ */
    {IME_MEDIAL, 7, 20, 21},        /* ㅓ + ㅜ = ㅝ */
    {IME_MEDIAL, 7, 29, 10},        /* ㅓ + ㅣ = ㅔ */
    {IME_MEDIAL, 10, 20, 22},       /* ㅔ + ㅜ = ㅞ */
    {IME_MEDIAL, 11, 29, 12},       /* ㅕ + ㅣ = ㅖ */
    {IME_MEDIAL, 13, 3, 14},        /* ㅗ + ㅏ = ㅘ */
    {IME_MEDIAL, 13, 29, 18},       /* ㅗ + ㅣ = ㅚ */
    {IME_MEDIAL, 14, 29, 15},       /* ㅘ + ㅣ = ㅙ */
    {IME_MEDIAL, 18, 3, 15},        /* ㅚ + ㅏ = ㅙ */
    {IME_MEDIAL, 20, 7, 21},        /* ㅜ + ㅓ = ㅝ */
    {IME_MEDIAL, 20, 29, 23},       /* ㅜ + ㅣ = ㅟ */
    {IME_MEDIAL, 21, 29, 22},       /* ㅝ + ㅣ = ㅞ */
    {IME_MEDIAL, 23, 7, 22},        /* ㅟ + ㅓ = ㅞ */
    {IME_MEDIAL, 27, 29, 28},       /* ㅡ + ㅣ = ㅢ */
    {IME_MEDIAL, 29, 3, 4},         /* ㅣ + ㅏ = ㅐ */
    {IME_MEDIAL, 29, 5, 6},         /* ㅣ + ㅑ = ㅒ */
    {IME_MEDIAL, 29, 7, 10},        /* ㅣ + ㅓ = ㅔ */
    {IME_MEDIAL, 29, 11, 12},       /* ㅣ + ㅕ = ㅖ */
    {IME_MEDIAL, 29, 13, 18},       /* ㅣ + ㅗ = ㅚ */
    {IME_MEDIAL, 29, 20, 23},       /* ㅣ + ㅜ = ㅟ */
    {IME_MEDIAL, 29, 27, 28},       /* ㅣ + ㅡ = ㅢ */
    {IME_FINAL, 2, 9, 10},          /* ㄱ + ㄹ = ㄺ */
    {IME_FINAL, 2, 21, 4},          /* ㄱ + ㅅ = ㄳ */
    {IME_FINAL, 2, 23, 3},          /* ㄱ + ㅇ = ㄲ */
    {IME_FINAL, 2, 29, 26},         /* ㄱ + ㅎ = ㅋ */
    {IME_FINAL, 5, 21, 22},         /* ㄴ + ㅅ = ㅆ */
    {IME_FINAL, 5, 24, 6},          /* ㄴ + ㅈ = ㄵ */
    {IME_FINAL, 5, 29, 7},          /* ㄴ + ㅎ = ㄶ */
    {IME_FINAL, 8, 29, 27},         /* ㄷ + ㅎ = ㅌ */
    {IME_FINAL, 9, 2, 10},          /* ㄹ + ㄱ = ㄺ */
    {IME_FINAL, 9, 17, 11},         /* ㄹ + ㅁ = ㄻ */
    {IME_FINAL, 9, 19, 12},         /* ㄹ + ㅂ = ㄼ */
    {IME_FINAL, 9, 21, 13},         /* ㄹ + ㅅ = ㄽ */
    {IME_FINAL, 9, 29, 16},         /* ㄹ + ㅎ = ㅀ */
    {IME_FINAL, 12, 29, 15},        /* ㄼ + ㅎ = ㄿ */
    {IME_FINAL, 16, 8, 14},         /* ㅀ + ㄷ = ㄾ */
    {IME_FINAL, 16, 19, 15},        /* ㅀ + ㅂ = ㄿ */
    {IME_FINAL, 17, 9, 11},         /* ㅁ + ㄹ = ㄻ */
    {IME_FINAL, 19, 9, 12},         /* ㅂ + ㄹ = ㄼ */
    {IME_FINAL, 19, 21, 20},        /* ㅂ + ㅅ = ㅄ */
    {IME_FINAL, 19, 29, 28},        /* ㅂ + ㅎ = ㅍ */
    {IME_FINAL, 21, 2, 4},          /* ㅅ + ㄱ = ㄳ */
    {IME_FINAL, 21, 5, 22},         /* ㅅ + ㄴ = ㅆ */
    {IME_FINAL, 21, 9, 13},         /* ㅅ + ㄹ = ㄽ */
    {IME_FINAL, 21, 19, 20},        /* ㅅ + ㅂ = ㅄ */
    {IME_FINAL, 23, 2, 3},          /* ㅇ + ㄱ = ㄲ */
    {IME_FINAL, 24, 5, 6},          /* ㅈ + ㄴ = ㄵ */
    {IME_FINAL, 24, 29, 25},        /* ㅈ + ㅎ = ㅊ */
    {IME_FINAL, 27, 9, 14},         /* ㅌ + ㄹ = ㄾ */
    {IME_FINAL, 28, 9, 15},         /* ㅍ + ㄹ = ㄿ */
    {IME_FINAL, 29, 2, 26},         /* ㅎ + ㄱ = ㅋ */
    {IME_FINAL, 29, 5, 7},          /* ㅎ + ㄴ = ㄶ */
    {IME_FINAL, 29, 8, 27},         /* ㅎ + ㄷ = ㅌ */
    {IME_FINAL, 29, 9, 16},         /* ㅎ + ㄹ = ㅀ */
    {IME_FINAL, 29, 19, 28},        /* ㅎ + ㅂ = ㅍ */
    {IME_FINAL, 29, 24, 25},        /* ㅎ + ㅈ = ㅊ */
    /* left out: old 11CE + ㅎ = ㄾ */
};

static_assert(ime_jaso_is_consistent(ime_rows_ahnmatae), "an Ahnmatae row breaks the layout's invariants");
static_assert(ime_jaso_combinations_are_sound(ime_combinations_ahnmatae), "an Ahnmatae combination is no join");

constexpr ImeJasoJoins ime_joins_ahnmatae = ime_jaso_joins_build(ime_combinations_ahnmatae);

} // namespace

constexpr ImeJasoLayout ime_jaso_ahnmatae = ime_jaso_build(ime_rows_ahnmatae, &ime_joins_ahnmatae);

static_assert(ime_jaso_ahnmatae.joins->join[IME_INITIAL][2][20] == ime_field_word(IME_INITIAL, 17) &&
                  ime_jaso_ahnmatae.joins->join[IME_INITIAL][20][2] == ime_field_word(IME_INITIAL, 17),
              "g with h is k, either way");
static_assert(ime_jaso_ahnmatae.joins->join[IME_FINAL][9][8] == 0, "l and d make no final of their own here");
