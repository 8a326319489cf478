// layout_romaja.cpp - romaja: Korean typed by its romanization on the US
// letters, which learners and foreign users reach for first.
//
// Each letter stands for a jamo (g ㄱ, k ㅋ, n ㄴ, a ㅏ, e ㅔ, o ㅗ, u ㅜ,
// ...), r and l both for ㄹ, b and v for ㅂ, p and f for ㅍ, j and z for ㅈ,
// w and y for the glides ㅜ and ㅣ; the vowels and consonants spelled with
// two letters (eo ㅓ, eu ㅡ, ae ㅐ, ya ㅑ, wa ㅘ, gg ㄲ, ch ㅊ, ng ㅇ) are
// their combinations.  A consonant after a vowel is its final until the
// next key shows whether it begins the next syllable instead, which is the
// romaja composer's work (composer_romaja.h); x types ㄳ after a vowel
// and ㅈ elsewhere, as Shift+x does.  The table and the combinations are
// libhangul's romaja keyboard.
#include "ime/layout_rows.h"

namespace {

constexpr ImeJasoRow ime_rows_romaja[] = {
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
    {0x10, I(17), I(17)},         /* q: ㅋ / ㅋ */
    {0x11, M(20), M(20)},         /* w: ㅜ / ㅜ */
    {0x12, M(10), M(10)},         /* e: ㅔ / ㅔ */
    {0x13, I(7), I(7)},           /* r: ㄹ / ㄹ */
    {0x14, I(18), I(18)},         /* t: ㅌ / ㅌ */
    {0x15, M(29), M(29)},         /* y: ㅣ / ㅣ */
    {0x16, M(20), M(20)},         /* u: ㅜ / ㅜ */
    {0x17, M(29), M(29)},         /* i: ㅣ / ㅣ */
    {0x18, M(13), M(13)},         /* o: ㅗ / ㅗ */
    {0x19, I(19), I(19)},         /* p: ㅍ / ㅍ */
    {0x1A, K('['), K('{')},       /* left bracket: [ / { */
    {0x1B, K(']'), K('}')},       /* right bracket: ] / } */
    {0x1E, M(3), M(3)},           /* a: ㅏ / ㅏ */
    {0x1F, I(11), I(11)},         /* s: ㅅ / ㅅ */
    {0x20, I(5), I(5)},           /* d: ㄷ / ㄷ */
    {0x21, I(19), I(19)},         /* f: ㅍ / ㅍ */
    {0x22, I(2), I(2)},           /* g: ㄱ / ㄱ */
    {0x23, I(20), I(20)},         /* h: ㅎ / ㅎ */
    {0x24, I(14), I(14)},         /* j: ㅈ / ㅈ */
    {0x25, I(17), I(17)},         /* k: ㅋ / ㅋ */
    {0x26, I(7), I(7)},           /* l: ㄹ / ㄹ */
    {0x27, K(';'), K(':')},       /* semicolon: ; / : */
    {0x28, K('\''), K('"')},      /* apostrophe: apostrophe / double quote */
    {0x29, K('`'), K('~')},       /* grave accent: ` / ~ */
    {0x2B, K('\\'), K('|')},      /* backslash: backslash / | */
    {0x2C, I(14), I(14)},         /* z: ㅈ / ㅈ */
    {0x2D, F(4), I(14)},          /* x: ㄳ / ㅈ */
    {0x2E, I(16), I(16)},         /* c: ㅊ / ㅊ */
    {0x2F, I(9), I(9)},           /* v: ㅂ / ㅂ */
    {0x30, I(9), I(9)},           /* b: ㅂ / ㅂ */
    {0x31, I(4), I(4)},           /* n: ㄴ / ㄴ */
    {0x32, I(8), I(8)},           /* m: ㅁ / ㅁ */
    {0x33, K(','), K('<')},       /* comma: , / < */
    {0x34, K('.'), K('>')},       /* full stop: . / > */
    {0x35, K('/'), K('?')},       /* slash: slash / ? */
    {0x37, K('*'), K('*')},       /* keypad star */
    {0x39, K(' '), K(' ')},       /* Space */
    {0x4A, K('-'), K('-')},       /* keypad minus */
    {0x4E, K('+'), K('+')},       /* keypad plus */
};

/* {field, first, second, result}: a letter after another of the same
 * place. */
constexpr ImeJasoCombination ime_combinations_romaja[] = {
    {IME_INITIAL, 2, 2, 3},         /* ㄱ + ㄱ = ㄲ */
    {IME_INITIAL, 5, 5, 6},         /* ㄷ + ㄷ = ㄸ */
    {IME_INITIAL, 9, 9, 10},        /* ㅂ + ㅂ = ㅃ */
    {IME_INITIAL, 11, 11, 12},      /* ㅅ + ㅅ = ㅆ */
    {IME_INITIAL, 14, 14, 15},      /* ㅈ + ㅈ = ㅉ */
    {IME_INITIAL, 16, 20, 16},      /* ㅊ + ㅎ = ㅊ */
    {IME_MEDIAL, 3, 10, 4},         /* ㅏ + ㅔ = ㅐ */
    {IME_MEDIAL, 3, 29, 4},         /* ㅏ + ㅣ = ㅐ */
    {IME_MEDIAL, 5, 10, 6},         /* ㅑ + ㅔ = ㅒ */
    {IME_MEDIAL, 5, 29, 6},         /* ㅑ + ㅣ = ㅒ */
    {IME_MEDIAL, 10, 13, 7},        /* ㅔ + ㅗ = ㅓ */
    {IME_MEDIAL, 10, 20, 27},       /* ㅔ + ㅜ = ㅡ */
    {IME_MEDIAL, 12, 13, 11},       /* ㅖ + ㅗ = ㅕ */
    {IME_MEDIAL, 13, 3, 14},        /* ㅗ + ㅏ = ㅘ */
    {IME_MEDIAL, 13, 4, 15},        /* ㅗ + ㅐ = ㅙ */
    {IME_MEDIAL, 13, 29, 18},       /* ㅗ + ㅣ = ㅚ */
    {IME_MEDIAL, 14, 10, 15},       /* ㅘ + ㅔ = ㅙ */
    {IME_MEDIAL, 14, 29, 15},       /* ㅘ + ㅣ = ㅙ */
    {IME_MEDIAL, 20, 3, 14},        /* ㅜ + ㅏ = ㅘ */
    {IME_MEDIAL, 20, 7, 21},        /* ㅜ + ㅓ = ㅝ */
    {IME_MEDIAL, 20, 10, 22},       /* ㅜ + ㅔ = ㅞ */
    {IME_MEDIAL, 20, 13, 21},       /* ㅜ + ㅗ = ㅝ */
    {IME_MEDIAL, 20, 29, 23},       /* ㅜ + ㅣ = ㅟ */
    {IME_MEDIAL, 22, 13, 21},       /* ㅞ + ㅗ = ㅝ */
    {IME_MEDIAL, 27, 29, 28},       /* ㅡ + ㅣ = ㅢ */
    {IME_MEDIAL, 29, 3, 5},         /* ㅣ + ㅏ = ㅑ */
    {IME_MEDIAL, 29, 4, 6},         /* ㅣ + ㅐ = ㅒ */
    {IME_MEDIAL, 29, 7, 11},        /* ㅣ + ㅓ = ㅕ */
    {IME_MEDIAL, 29, 10, 12},       /* ㅣ + ㅔ = ㅖ */
    {IME_MEDIAL, 29, 13, 19},       /* ㅣ + ㅗ = ㅛ */
    {IME_MEDIAL, 29, 20, 26},       /* ㅣ + ㅜ = ㅠ */
    {IME_FINAL, 2, 2, 3},           /* ㄱ + ㄱ = ㄲ */
    {IME_FINAL, 2, 21, 4},          /* ㄱ + ㅅ = ㄳ */
    {IME_FINAL, 5, 2, 23},          /* ㄴ + ㄱ = ㅇ */
    {IME_FINAL, 5, 24, 6},          /* ㄴ + ㅈ = ㄵ */
    {IME_FINAL, 5, 29, 7},          /* ㄴ + ㅎ = ㄶ */
    {IME_FINAL, 9, 2, 10},          /* ㄹ + ㄱ = ㄺ */
    {IME_FINAL, 9, 17, 11},         /* ㄹ + ㅁ = ㄻ */
    {IME_FINAL, 9, 19, 12},         /* ㄹ + ㅂ = ㄼ */
    {IME_FINAL, 9, 21, 13},         /* ㄹ + ㅅ = ㄽ */
    {IME_FINAL, 9, 27, 14},         /* ㄹ + ㅌ = ㄾ */
    {IME_FINAL, 9, 28, 15},         /* ㄹ + ㅍ = ㄿ */
    {IME_FINAL, 9, 29, 16},         /* ㄹ + ㅎ = ㅀ */
    {IME_FINAL, 19, 21, 20},        /* ㅂ + ㅅ = ㅄ */
    {IME_FINAL, 21, 21, 22},        /* ㅅ + ㅅ = ㅆ */
};

static_assert(ime_jaso_is_consistent(ime_rows_romaja), "a romaja row breaks the layout's invariants");
static_assert(ime_jaso_combinations_are_sound(ime_combinations_romaja), "a romaja combination is no join");

constexpr ImeJasoJoins ime_joins_romaja = ime_jaso_joins_build(ime_combinations_romaja);

/* ime_romaja_finals_build:
 *  The consonants' finals and how each final splits: a consonant's final
 *  is the final of the same letter (the compatibility jamo of both); a
 *  final that two letters made (a compound, whose letter has no initial,
 *  or a double) keeps the first and moves the second, any other moves
 *  whole.
 */
constexpr ImeRomajaFinals ime_romaja_finals_build()
{
    ImeRomajaFinals t{};
    std::uint8_t initial_of[32] = {};
    for (int i = 0; i < 32; i++)
        for (int f = 0; f < 32; f++)
            if (johab_initial_index[i] && johab_final_index[f] &&
                han_compat_of_initial[johab_initial_index[i]] == han_compat_of_final[johab_final_index[f]]) {
                t.of_initial[i] = static_cast<std::uint8_t>(f);
                initial_of[f] = static_cast<std::uint8_t>(i);
            }
    for (int f = 0; f < 32; f++)
        t.move[f] = initial_of[f];
    for (const ImeJasoCombination& c : ime_combinations_romaja)
        if (c.field == IME_FINAL && (initial_of[c.result] == 0 || c.first == c.second)) {
            t.keep[c.result] = c.first;
            t.move[c.result] = initial_of[c.second];
        }
    for (int v = 0; v < 32; v++) {
        t.final_bits[v] = t.of_initial[v] ? ime_field_word(IME_FINAL, t.of_initial[v]) : 0;
        t.keep_bits[v] = ime_field_word(IME_FINAL, t.keep[v] ? t.keep[v] : JOHAB_FINAL_FILL);
        /* ng stays when a vowel follows (the vowel begins with ㅇ), so
         * no syllable begins from it.  The medial is left 0 for the
         * vowel's bits to be or-ed in. */
        t.move_start[v] = t.move[v] && v != IME_ROMAJA_FINAL_IEUNG
                              ? static_cast<std::uint16_t>(ime_word(johab_set_initial(johab_fill(), t.move[v])) &
                                                           ~ime_word(JOHAB_MEDIAL_BITS))
                              : 0;
    }
    return t;
}

} // namespace

constexpr ImeRomajaFinals ime_romaja_finals = ime_romaja_finals_build();

static_assert(ime_romaja_finals.of_initial[4] == 5 && ime_romaja_finals.of_initial[6] == 0,
              "the initial n's final is n; tt has none");
static_assert(ime_romaja_finals.keep[10] == 9 && ime_romaja_finals.move[10] == 2, "lg keeps l and moves g");
static_assert(ime_romaja_finals.keep[3] == 2 && ime_romaja_finals.move[3] == 2, "gg keeps g and moves g");
static_assert(ime_romaja_finals.keep[5] == 0 && ime_romaja_finals.move[5] == 4, "n moves whole");
static_assert(ime_romaja_finals.move_start[IME_ROMAJA_FINAL_IEUNG] == 0 && ime_romaja_finals.move_start[5] != 0,
              "ng begins no syllable; n does");

constexpr ImeJasoLayout ime_jaso_romaja = ime_jaso_build(ime_rows_romaja, &ime_joins_romaja);

static_assert(ime_jaso_romaja.joins->join[IME_FINAL][5][2] == ime_field_word(IME_FINAL, 23), "n g is the final ng");
static_assert(ime_jaso_romaja.keys[0][0x2D].field == IME_FINAL && ime_jaso_romaja.keys[1][0x2D].field == IME_INITIAL,
              "x is the final ks, Shift+x the initial j");
