// layout3.cpp - the three-set (3-beolsik) layouts on the US keyboard: 390,
// final, noshift, and the three-set layout on the two-set keys.
//
// In a three-set layout every jamo has its place in the syllable on its
// key: the initials under the right hand, the medials and the finals under
// the left, so no consonant ever moves from one syllable to the next.  Each
// layout is written once, one row per key as the keycaps show it; the
// tables the composer reads are built from the rows at compile time.  All
// four join jamo by the compound tables of layout.cpp (ime_jaso_joins).
#include "ime/layout_rows.h"

namespace {

/* 390: the digits 1-0 as finals, medials and an initial; the shifted right
 * hand a digit pad (u i o 7 8 9, j k l 4 5 6, m , . 1 2 3, n 0); two ㅗ
 * keys (v and /) and two ㅜ keys (b and 9), the right-hand ones for the
 * compound vowels. */
constexpr ImeJasoRow ime_rows_390[] = {
    {0x02, F(29), F(24)},         /* 1: ㅎ / ㅈ */
    {0x03, F(22), K('@')},        /* 2: ㅆ / @ */
    {0x04, F(19), K('#')},        /* 3: ㅂ / # */
    {0x05, M(19), K('$')},        /* 4: ㅛ / $ */
    {0x06, M(26), K('%')},        /* 5: ㅠ / % */
    {0x07, M(5), K('^')},         /* 6: ㅑ / ^ */
    {0x08, M(12), K('&')},        /* 7: ㅖ / & */
    {0x09, M(28), K('*')},        /* 8: ㅢ / * */
    {0x0A, M(20), K('(')},        /* 9: ㅜ / ( */
    {0x0B, I(17), K(')')},        /* 0: ㅋ / ) */
    {0x0C, K('-'), K('_')},       /* minus: - / _ */
    {0x0D, K('='), K('+')},       /* equals: = / + */
    {0x10, F(21), F(28)},         /* q: ㅅ / ㅍ */
    {0x11, F(9), F(27)},          /* w: ㄹ / ㅌ */
    {0x12, M(11), F(26)},         /* e: ㅕ / ㅋ */
    {0x13, M(4), M(6)},           /* r: ㅐ / ㅒ */
    {0x14, M(7), K(';')},         /* t: ㅓ / ; */
    {0x15, I(7), K('<')},         /* y: ㄹ / < */
    {0x16, I(5), K('7')},         /* u: ㄷ / 7 */
    {0x17, I(8), K('8')},         /* i: ㅁ / 8 */
    {0x18, I(16), K('9')},        /* o: ㅊ / 9 */
    {0x19, I(19), K('>')},        /* p: ㅍ / > */
    {0x1A, K('['), K('{')},       /* left bracket: [ / { */
    {0x1B, K(']'), K('}')},       /* right bracket: ] / } */
    {0x1E, F(23), F(8)},          /* a: ㅇ / ㄷ */
    {0x1F, F(5), F(7)},           /* s: ㄴ / ㄶ */
    {0x20, M(29), F(10)},         /* d: ㅣ / ㄺ */
    {0x21, M(3), F(3)},           /* f: ㅏ / ㄲ */
    {0x22, M(27), K('/')},        /* g: ㅡ / slash */
    {0x23, I(4), K('\'')},        /* h: ㄴ / apostrophe */
    {0x24, I(13), K('4')},        /* j: ㅇ / 4 */
    {0x25, I(2), K('5')},         /* k: ㄱ / 5 */
    {0x26, I(14), K('6')},        /* l: ㅈ / 6 */
    {0x27, I(9), K(':')},         /* semicolon: ㅂ / : */
    {0x28, I(18), K('"')},        /* apostrophe: ㅌ / double quote */
    {0x29, K('`'), K('~')},       /* grave accent: ` / ~ */
    {0x2B, K('\\'), K('|')},      /* backslash: backslash / | */
    {0x2C, F(17), F(25)},         /* z: ㅁ / ㅊ */
    {0x2D, F(2), F(20)},          /* x: ㄱ / ㅄ */
    {0x2E, M(10), F(11)},         /* c: ㅔ / ㄻ */
    {0x2F, M(13), F(16)},         /* v: ㅗ / ㅀ */
    {0x30, M(20), K('!')},        /* b: ㅜ / ! */
    {0x31, I(11), K('0')},        /* n: ㅅ / 0 */
    {0x32, I(20), K('1')},        /* m: ㅎ / 1 */
    {0x33, K(','), K('2')},       /* comma: , / 2 */
    {0x34, K('.'), K('3')},       /* full stop: . / 3 */
    {0x35, M(13), K('?')},        /* slash: ㅗ / ? */
    {0x37, K('*'), K('*')},       /* keypad star */
    {0x39, K(' '), K(' ')},       /* Space */
    {0x4A, K('-'), K('-')},       /* keypad minus */
    {0x4E, K('+'), K('+')},       /* keypad plus */
};

/* Final: the jamo keys of 390, and on Shift the left hand's compound
 * finals, ㅒ on g, the digits on the shifted right hand's upper rows
 * (y u i o p 5-9, h j k l ; 0-4), the symbols · “ ” ※ of KS X 1001 and
 * punctuation moved about the rest. */
constexpr ImeJasoRow ime_rows_3final[] = {
    {0x02, F(29), F(3)},          /* 1: ㅎ / ㄲ */
    {0x03, F(22), F(10)},         /* 2: ㅆ / ㄺ */
    {0x04, F(19), F(24)},         /* 3: ㅂ / ㅈ */
    {0x05, M(19), F(15)},         /* 4: ㅛ / ㄿ */
    {0x06, M(26), F(14)},         /* 5: ㅠ / ㄾ */
    {0x07, M(5), K('=')},         /* 6: ㅑ / = */
    {0x08, M(12), K(U'“')},       /* 7: ㅖ / “ */
    {0x09, M(28), K(U'”')},       /* 8: ㅢ / ” */
    {0x0A, M(20), K('\'')},       /* 9: ㅜ / apostrophe */
    {0x0B, I(17), K('~')},        /* 0: ㅋ / ~ */
    {0x0C, K(')'), K(';')},       /* minus: ) / ; */
    {0x0D, K('>'), K('+')},       /* equals: > / + */
    {0x10, F(21), F(28)},         /* q: ㅅ / ㅍ */
    {0x11, F(9), F(27)},          /* w: ㄹ / ㅌ */
    {0x12, M(11), F(6)},          /* e: ㅕ / ㄵ */
    {0x13, M(4), F(16)},          /* r: ㅐ / ㅀ */
    {0x14, M(7), F(13)},          /* t: ㅓ / ㄽ */
    {0x15, I(7), K('5')},         /* y: ㄹ / 5 */
    {0x16, I(5), K('6')},         /* u: ㄷ / 6 */
    {0x17, I(8), K('7')},         /* i: ㅁ / 7 */
    {0x18, I(16), K('8')},        /* o: ㅊ / 8 */
    {0x19, I(19), K('9')},        /* p: ㅍ / 9 */
    {0x1A, K('('), K('%')},       /* left bracket: ( / % */
    {0x1B, K('<'), K('/')},       /* right bracket: < / slash */
    {0x1E, F(23), F(8)},          /* a: ㅇ / ㄷ */
    {0x1F, F(5), F(7)},           /* s: ㄴ / ㄶ */
    {0x20, M(29), F(12)},         /* d: ㅣ / ㄼ */
    {0x21, M(3), F(11)},          /* f: ㅏ / ㄻ */
    {0x22, M(27), M(6)},          /* g: ㅡ / ㅒ */
    {0x23, I(4), K('0')},         /* h: ㄴ / 0 */
    {0x24, I(13), K('1')},        /* j: ㅇ / 1 */
    {0x25, I(2), K('2')},         /* k: ㄱ / 2 */
    {0x26, I(14), K('3')},        /* l: ㅈ / 3 */
    {0x27, I(9), K('4')},         /* semicolon: ㅂ / 4 */
    {0x28, I(18), K(U'·')},       /* apostrophe: ㅌ / · */
    {0x29, K('*'), K(U'※')},      /* grave accent: * / ※ */
    {0x2B, K(':'), K('\\')},      /* backslash: : / backslash */
    {0x2C, F(17), F(25)},         /* z: ㅁ / ㅊ */
    {0x2D, F(2), F(20)},          /* x: ㄱ / ㅄ */
    {0x2E, M(10), F(26)},         /* c: ㅔ / ㅋ */
    {0x2F, M(13), F(4)},          /* v: ㅗ / ㄳ */
    {0x30, M(20), K('?')},        /* b: ㅜ / ? */
    {0x31, I(11), K('-')},        /* n: ㅅ / - */
    {0x32, I(20), K('"')},        /* m: ㅎ / double quote */
    {0x33, K(','), K(',')},       /* comma: , / , */
    {0x34, K('.'), K('.')},       /* full stop: . / . */
    {0x35, M(13), K('!')},        /* slash: ㅗ / ! */
    {0x37, K('*'), K('*')},       /* keypad star */
    {0x39, K(' '), K(' ')},       /* Space */
    {0x4A, K('-'), K('-')},       /* keypad minus */
    {0x4E, K('+'), K('+')},       /* keypad plus */
};

/* Noshift: every jamo without Shift, so a syllable never needs it: the
 * finals of 390's left hand, and ㅈ ㅊ ㅌ ㅍ ㅋ ㄷ on - = [ ] \ /; ㅒ on 0
 * and ㅋ as an initial on 9.  With Shift the letter keys keep their jamo
 * or type the digits and punctuation. */
constexpr ImeJasoRow ime_rows_3noshift[] = {
    {0x02, F(29), K('!')},        /* 1: ㅎ / ! */
    {0x03, F(22), K('@')},        /* 2: ㅆ / @ */
    {0x04, F(19), K('#')},        /* 3: ㅂ / # */
    {0x05, M(19), K('$')},        /* 4: ㅛ / $ */
    {0x06, M(26), K('%')},        /* 5: ㅠ / % */
    {0x07, M(5), K('^')},         /* 6: ㅑ / ^ */
    {0x08, M(12), K('&')},        /* 7: ㅖ / & */
    {0x09, M(28), K('*')},        /* 8: ㅢ / * */
    {0x0A, I(17), K('(')},        /* 9: ㅋ / ( */
    {0x0B, M(6), K(')')},         /* 0: ㅒ / ) */
    {0x0C, F(24), K('_')},        /* minus: ㅈ / _ */
    {0x0D, F(25), K('+')},        /* equals: ㅊ / + */
    {0x10, F(21), F(21)},         /* q: ㅅ / ㅅ */
    {0x11, F(9), F(9)},           /* w: ㄹ / ㄹ */
    {0x12, M(11), M(11)},         /* e: ㅕ / ㅕ */
    {0x13, M(4), M(4)},           /* r: ㅐ / ㅐ */
    {0x14, M(7), K(';')},         /* t: ㅓ / ; */
    {0x15, I(7), K('<')},         /* y: ㄹ / < */
    {0x16, I(5), K('7')},         /* u: ㄷ / 7 */
    {0x17, I(8), K('8')},         /* i: ㅁ / 8 */
    {0x18, I(16), K('9')},        /* o: ㅊ / 9 */
    {0x19, I(19), K('>')},        /* p: ㅍ / > */
    {0x1A, F(27), K('{')},        /* left bracket: ㅌ / { */
    {0x1B, F(28), K('}')},        /* right bracket: ㅍ / } */
    {0x1E, F(23), F(23)},         /* a: ㅇ / ㅇ */
    {0x1F, F(5), K('[')},         /* s: ㄴ / [ */
    {0x20, M(29), K(']')},        /* d: ㅣ / ] */
    {0x21, M(3), M(3)},           /* f: ㅏ / ㅏ */
    {0x22, M(27), K('/')},        /* g: ㅡ / slash */
    {0x23, I(4), K('\'')},        /* h: ㄴ / apostrophe */
    {0x24, I(13), K('4')},        /* j: ㅇ / 4 */
    {0x25, I(2), K('5')},         /* k: ㄱ / 5 */
    {0x26, I(14), K('6')},        /* l: ㅈ / 6 */
    {0x27, I(9), K(':')},         /* semicolon: ㅂ / : */
    {0x28, I(18), K('"')},        /* apostrophe: ㅌ / double quote */
    {0x29, K('`'), K('~')},       /* grave accent: ` / ~ */
    {0x2B, F(26), K('|')},        /* backslash: ㅋ / | */
    {0x2C, F(17), K('-')},        /* z: ㅁ / - */
    {0x2D, F(2), K('=')},         /* x: ㄱ / = */
    {0x2E, M(10), K('\\')},       /* c: ㅔ / backslash */
    {0x2F, M(13), M(13)},         /* v: ㅗ / ㅗ */
    {0x30, M(20), K('!')},        /* b: ㅜ / ! */
    {0x31, I(11), K('0')},        /* n: ㅅ / 0 */
    {0x32, I(20), K('1')},        /* m: ㅎ / 1 */
    {0x33, K(','), K('2')},       /* comma: , / 2 */
    {0x34, K('.'), K('3')},       /* full stop: . / 3 */
    {0x35, F(8), K('?')},         /* slash: ㄷ / ? */
    {0x37, K('*'), K('*')},       /* keypad star */
    {0x39, K(' '), K(' ')},       /* Space */
    {0x4A, K('-'), K('-')},       /* keypad minus */
    {0x4E, K('+'), K('+')},       /* keypad plus */
};

/* On the two-set keys: the consonants of two-set as initials, with Shift
 * as finals; the vowels where two-set has them, ㅒ ㅖ with Shift; the
 * doubled initials typed as two strokes; ※ on Shift+`. */
constexpr ImeJasoRow ime_rows_3on2[] = {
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
    {0x10, I(9), F(19)},          /* q: ㅂ / final ㅂ */
    {0x11, I(14), F(24)},         /* w: ㅈ / final ㅈ */
    {0x12, I(5), F(8)},           /* e: ㄷ / final ㄷ */
    {0x13, I(2), F(2)},           /* r: ㄱ / final ㄱ */
    {0x14, I(11), F(21)},         /* t: ㅅ / final ㅅ */
    {0x15, M(19), M(19)},         /* y: ㅛ / ㅛ */
    {0x16, M(11), M(11)},         /* u: ㅕ / ㅕ */
    {0x17, M(5), M(5)},           /* i: ㅑ / ㅑ */
    {0x18, M(4), M(6)},           /* o: ㅐ / ㅒ */
    {0x19, M(10), M(12)},         /* p: ㅔ / ㅖ */
    {0x1A, K('['), K('{')},       /* left bracket: [ / { */
    {0x1B, K(']'), K('}')},       /* right bracket: ] / } */
    {0x1E, I(8), F(17)},          /* a: ㅁ / final ㅁ */
    {0x1F, I(4), F(5)},           /* s: ㄴ / final ㄴ */
    {0x20, I(13), F(23)},         /* d: ㅇ / final ㅇ */
    {0x21, I(7), F(9)},           /* f: ㄹ / final ㄹ */
    {0x22, I(20), F(29)},         /* g: ㅎ / final ㅎ */
    {0x23, M(13), M(13)},         /* h: ㅗ / ㅗ */
    {0x24, M(7), M(7)},           /* j: ㅓ / ㅓ */
    {0x25, M(3), M(3)},           /* k: ㅏ / ㅏ */
    {0x26, M(29), M(29)},         /* l: ㅣ / ㅣ */
    {0x27, K(';'), K(':')},       /* semicolon: ; / : */
    {0x28, K('\''), K('"')},      /* apostrophe: apostrophe / double quote */
    {0x29, K('`'), K(U'※')},      /* grave accent: ` / ※ */
    {0x2B, K('\\'), K('|')},      /* backslash: backslash / | */
    {0x2C, I(17), F(26)},         /* z: ㅋ / final ㅋ */
    {0x2D, I(18), F(27)},         /* x: ㅌ / final ㅌ */
    {0x2E, I(16), F(25)},         /* c: ㅊ / final ㅊ */
    {0x2F, I(19), F(28)},         /* v: ㅍ / final ㅍ */
    {0x30, M(26), M(26)},         /* b: ㅠ / ㅠ */
    {0x31, M(20), M(20)},         /* n: ㅜ / ㅜ */
    {0x32, M(27), M(27)},         /* m: ㅡ / ㅡ */
    {0x33, K(','), K('<')},       /* comma: , / < */
    {0x34, K('.'), K('>')},       /* full stop: . / > */
    {0x35, K('/'), K('?')},       /* slash: slash / ? */
    {0x37, K('*'), K('*')},       /* keypad star */
    {0x39, K(' '), K(' ')},       /* Space */
    {0x4A, K('-'), K('-')},       /* keypad minus */
    {0x4E, K('+'), K('+')},       /* keypad plus */
};

static_assert(ime_jaso_is_consistent(ime_rows_390), "a 390 row breaks the layout's invariants");
static_assert(ime_jaso_is_consistent(ime_rows_3final), "a final row breaks the layout's invariants");
static_assert(ime_jaso_is_consistent(ime_rows_3noshift), "a noshift row breaks the layout's invariants");
static_assert(ime_jaso_is_consistent(ime_rows_3on2), "a row of the layout on the two-set keys breaks its invariants");

} // namespace

constexpr ImeJasoLayout ime_jaso_390 = ime_jaso_build(ime_rows_390, &ime_jaso_joins);
constexpr ImeJasoLayout ime_jaso_3final = ime_jaso_build(ime_rows_3final, &ime_jaso_joins);
constexpr ImeJasoLayout ime_jaso_3noshift = ime_jaso_build(ime_rows_3noshift, &ime_jaso_joins);
constexpr ImeJasoLayout ime_jaso_3on2 = ime_jaso_build(ime_rows_3on2, &ime_jaso_joins);

static_assert(ime_jaso_390.keys[0][0x25].field == IME_INITIAL && ime_jaso_390.keys[0][0x25].start == ime_word(0x8841),
              "390 k is the initial g");
static_assert(ime_jaso_3final.keys[1][0x22].field == IME_MEDIAL && ime_jaso_3final.keys[1][0x22].value == 6,
              "final Shift+g is yae");
static_assert(ime_jaso_3final.keys[1][0x29].field == IME_CHARACTER &&
                  ime_jaso_3final.keys[1][0x29].character == han_johab_from_unicode(U'\u203B') &&
                  johab_kind(ime_jaso_3final.keys[1][0x29].character) == JOHAB_SYMBOL,
              "final Shift+` is the reference mark of KS X 1001");
static_assert(ime_jaso_3on2.keys[1][0x13].field == IME_FINAL && ime_jaso_3on2.keys[0][0x13].field == IME_INITIAL,
              "r is the initial g, Shift+r the final");
