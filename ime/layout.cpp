// layout.cpp - the two-set (2-beolsik) layout on the US keyboard, and the
// compound tables that the two-set and three-set composers share.
//
// The layout is written once, as one row per letter key below, the way a
// person reads it off the keycaps; the characters the keys type in English
// mode are the US keyboard's, from the keyboard driver's table of keycaps
// (input/kbd_chars.h).  The per-code tables the rest of the system reads
// are built from those rows at compile time.
#include "hangul/johab.h"
#include "ime/ime.h"
#include "input/kbd_chars.h"

namespace {

/* One letter key: make code, whether it types a consonant or a vowel, and
 * its jamo as Johab field values (initial, medial, final without Shift,
 * then with). */
struct ImeKeyRow {
    std::uint8_t code;
    std::uint8_t kind;
    std::uint8_t initial, medial, final;
    std::uint8_t shift_initial, shift_medial, shift_final;
};

constexpr std::uint8_t C = IME_CONSONANT;
constexpr std::uint8_t V = IME_VOWEL;

/* The 26 letter keys; every other key types its keycap's character. */
constexpr ImeKeyRow ime_key_rows[] = {
    /* {code, kind, initial, medial, final,
     *  Shift initial, Shift medial, Shift final} */
    {0x10, C, 9, 0, 19, 10, 0, 0},    /* q: ㅂ, Shift ㅃ */
    {0x11, C, 14, 0, 24, 15, 0, 0},   /* w: ㅈ, Shift ㅉ */
    {0x12, C, 5, 0, 8, 6, 0, 0},      /* e: ㄷ, Shift ㄸ */
    {0x13, C, 2, 0, 2, 3, 0, 3},      /* r: ㄱ, Shift ㄲ */
    {0x14, C, 11, 0, 21, 12, 0, 22},  /* t: ㅅ, Shift ㅆ */
    {0x15, V, 0, 19, 0, 0, 0, 0},     /* y: ㅛ */
    {0x16, V, 0, 11, 0, 0, 0, 0},     /* u: ㅕ */
    {0x17, V, 0, 5, 0, 0, 0, 0},      /* i: ㅑ */
    {0x18, V, 0, 4, 0, 0, 6, 0},      /* o: ㅐ, Shift ㅒ */
    {0x19, V, 0, 10, 0, 0, 12, 0},    /* p: ㅔ, Shift ㅖ */
    {0x1E, C, 8, 0, 17, 0, 0, 0},     /* a: ㅁ */
    {0x1F, C, 4, 0, 5, 0, 0, 0},      /* s: ㄴ */
    {0x20, C, 13, 0, 23, 0, 0, 0},    /* d: ㅇ */
    {0x21, C, 7, 0, 9, 0, 0, 0},      /* f: ㄹ */
    {0x22, C, 20, 0, 29, 0, 0, 0},    /* g: ㅎ */
    {0x23, V, 0, 13, 0, 0, 0, 0},     /* h: ㅗ */
    {0x24, V, 0, 7, 0, 0, 0, 0},      /* j: ㅓ */
    {0x25, V, 0, 3, 0, 0, 0, 0},      /* k: ㅏ */
    {0x26, V, 0, 29, 0, 0, 0, 0},     /* l: ㅣ */
    {0x2C, C, 17, 0, 26, 0, 0, 0},    /* z: ㅋ */
    {0x2D, C, 18, 0, 27, 0, 0, 0},    /* x: ㅌ */
    {0x2E, C, 16, 0, 25, 0, 0, 0},    /* c: ㅊ */
    {0x2F, C, 19, 0, 28, 0, 0, 0},    /* v: ㅍ */
    {0x30, V, 0, 26, 0, 0, 0, 0},     /* b: ㅠ */
    {0x31, V, 0, 20, 0, 0, 0, 0},     /* n: ㅜ */
    {0x32, V, 0, 27, 0, 0, 0, 0},     /* m: ㅡ */
};

/* The per-code tables, all sized by the 128 make codes. */
struct ImeLayout {
    std::uint8_t ascii[2][128];
    std::uint8_t letter[128];
    std::uint8_t kind[128];
    std::uint8_t jamo[2][3][128];
    std::uint8_t initial_of_final[32];
};

/* ime_layout_build:
 *  Spreads the key rows over the per-code tables, and finds for every final
 *  value the key that gives it: through the finals without Shift first,
 *  then those with Shift, each in ascending make code order.
 */
constexpr ImeLayout ime_layout_build()
{
    ImeLayout t{};
    for (int shift = 0; shift < 2; shift++)
        for (int code = 0; code < 128; code++)
            t.ascii[shift][code] = kbd_chars.c[shift][code];
    for (const ImeKeyRow& k : ime_key_rows) {
        t.kind[k.code] = k.kind;
        t.letter[k.code] = k.kind != 0 ? 1 : 0;
        t.jamo[0][IME_INITIAL][k.code] = k.initial;
        t.jamo[0][IME_MEDIAL][k.code] = k.medial;
        t.jamo[0][IME_FINAL][k.code] = k.final;
        t.jamo[1][IME_INITIAL][k.code] = k.shift_initial;
        t.jamo[1][IME_MEDIAL][k.code] = k.shift_medial;
        t.jamo[1][IME_FINAL][k.code] = k.shift_final;
    }
    for (int final = 31; final >= 1; final--)
        for (int shift = 1; shift >= 0; shift--)
            for (int code = 127; code >= 0; code--)
                if (t.jamo[shift][IME_FINAL][code] == final)
                    t.initial_of_final[final] = t.jamo[shift][IME_INITIAL][code];
    return t;
}

constexpr ImeLayout ime_layout = ime_layout_build();

/* ime_layout_is_consistent:
 *  The layout's own promises, checked when it is compiled: 26 letter keys,
 *  each a key whose cap is a letter, jamo only on letter keys, consonant keys without medials and vowel keys
 *  with nothing else.
 */
constexpr bool ime_layout_is_consistent()
{
    int letters = 0;
    for (int code = 0; code < 128; code++) {
        if (ime_layout.letter[code] != (ime_layout.kind[code] != 0 ? 1 : 0))
            return false;
        letters += ime_layout.letter[code];
        for (int shift = 0; shift < 2; shift++) {
            const std::uint8_t i = ime_layout.jamo[shift][IME_INITIAL][code];
            const std::uint8_t m = ime_layout.jamo[shift][IME_MEDIAL][code];
            const std::uint8_t f = ime_layout.jamo[shift][IME_FINAL][code];
            if (ime_layout.kind[code] == 0 && (i | m | f) != 0)
                return false;
            if (ime_layout.kind[code] == IME_CONSONANT && m != 0)
                return false;
            if (ime_layout.kind[code] == IME_VOWEL && (i | f) != 0)
                return false;
        }
    }
    for (const ImeKeyRow& k : ime_key_rows)
        if (kbd_key_char(k.code, 0) < 'a' || kbd_key_char(k.code, 0) > 'z')
            return false;
    return letters == 26;
}
static_assert(ime_layout_is_consistent(), "a key row breaks the layout's invariants");
static_assert(ime_layout.initial_of_final[22] == 12, "final ss comes from Shift+t");
static_assert(ime_layout.initial_of_final[4] == 0, "a compound final has no initial");

} // namespace

const std::uint8_t (&ime_ascii_table)[2][128] = ime_layout.ascii;
const std::uint8_t (&ime_letter_table)[128] = ime_layout.letter;
const std::uint8_t (&ime_kind_table)[128] = ime_layout.kind;
const std::uint8_t (&ime_jamo_table)[2][3][128] = ime_layout.jamo;

constexpr std::uint8_t ime_vowel_pairs[IME_VOWEL_PAIRS][3] = {
    {13, 3, 14},  /* 1: ㅗ + ㅏ = ㅘ */
    {13, 4, 15},  /* 2: ㅗ + ㅐ = ㅙ */
    {13, 29, 18}, /* 3: ㅗ + ㅣ = ㅚ */
    {20, 7, 21},  /* 4: ㅜ + ㅓ = ㅝ */
    {20, 10, 22}, /* 5: ㅜ + ㅔ = ㅞ */
    {20, 29, 23}, /* 6: ㅜ + ㅣ = ㅟ */
    {27, 29, 28}, /* 7: ㅡ + ㅣ = ㅢ */
};

constexpr std::uint8_t ime_final_pairs[IME_FINAL_PAIRS][3] = {
    {2, 21, 4},   /*  1: ㄱ + ㅅ = ㄳ */
    {5, 24, 6},   /*  2: ㄴ + ㅈ = ㄵ */
    {5, 29, 7},   /*  3: ㄴ + ㅎ = ㄶ */
    {9, 2, 10},   /*  4: ㄹ + ㄱ = ㄺ */
    {9, 17, 11},  /*  5: ㄹ + ㅁ = ㄻ */
    {9, 19, 12},  /*  6: ㄹ + ㅂ = ㄼ */
    {9, 21, 13},  /*  7: ㄹ + ㅅ = ㄽ */
    {9, 27, 14},  /*  8: ㄹ + ㅌ = ㄾ */
    {9, 28, 15},  /*  9: ㄹ + ㅍ = ㄿ */
    {9, 29, 16},  /* 10: ㄹ + ㅎ = ㅀ */
    {19, 21, 20}, /* 11: ㅂ + ㅅ = ㅄ */
};

constexpr std::uint8_t ime_double_pairs[IME_DOUBLE_PAIRS][3] = {
    {IME_INITIAL, 2, 3},   /* ㄱ + ㄱ = ㄲ */
    {IME_INITIAL, 5, 6},   /* ㄷ + ㄷ = ㄸ */
    {IME_INITIAL, 9, 10},  /* ㅂ + ㅂ = ㅃ */
    {IME_INITIAL, 11, 12}, /* ㅅ + ㅅ = ㅆ */
    {IME_INITIAL, 14, 15}, /* ㅈ + ㅈ = ㅉ */
    {IME_FINAL, 2, 3},     /* ㄱ + ㄱ = ㄲ */
    {IME_FINAL, 21, 22},   /* ㅅ + ㅅ = ㅆ */
};

namespace {

/* ime_jaso_joins_build:
 *  Each place's joins: into an empty place (0 or fill) every jamo goes as
 *  it is; onto a jamo, the double initials, the compound medials and the
 *  compound and double finals by their two parts (the first matching row
 *  counting).
 */
constexpr ImeJasoJoins ime_jaso_joins_build()
{
    ImeJasoJoins t{};
    const std::uint8_t fill[3] = {1, 2, 1};
    const int shift[3] = {10, 5, 0};
    for (int field = 0; field < 3; field++)
        for (int v = 0; v < 32; v++)
            t.join[field][0][v] = t.join[field][fill[field]][v] = ime_word(std::uint32_t(v) << shift[field]);
    for (int r = IME_VOWEL_PAIRS - 1; r >= 0; r--)
        t.join[IME_MEDIAL][ime_vowel_pairs[r][0]][ime_vowel_pairs[r][1]] =
            ime_word(std::uint32_t{ime_vowel_pairs[r][2]} << 5);
    for (int r = IME_FINAL_PAIRS - 1; r >= 0; r--)
        t.join[IME_FINAL][ime_final_pairs[r][0]][ime_final_pairs[r][1]] = ime_word(ime_final_pairs[r][2]);
    for (int r = IME_DOUBLE_PAIRS - 1; r >= 0; r--) {
        const std::uint8_t field = ime_double_pairs[r][0], j = ime_double_pairs[r][1];
        t.join[field][j][j] = ime_word(std::uint32_t{ime_double_pairs[r][2]} << shift[field]);
    }
    return t;
}

} // namespace

constexpr ImeJasoJoins ime_jaso_joins = ime_jaso_joins_build();

static_assert(ime_jaso_joins.join[IME_INITIAL][2][2] == ime_word(3 << 10), "g + g is gg");
static_assert(ime_jaso_joins.join[IME_INITIAL][2][11] == 0, "initials g and s make no final gs");
static_assert(ime_jaso_joins.join[IME_INITIAL][1][11] == ime_word(11 << 10), "s goes into an empty place");
static_assert(ime_jaso_joins.join[IME_FINAL][21][21] == ime_word(22) &&
                  ime_jaso_joins.join[IME_FINAL][2][21] == ime_word(4),
              "s + s is ss, g + s is gs");
static_assert(ime_jaso_joins.join[IME_MEDIAL][13][3] == ime_word(14 << 5) &&
                  ime_jaso_joins.join[IME_MEDIAL][3][3] == 0,
              "o + a is wa, a + a nothing");

namespace {

/* ime_composer_build:
 *  The composer's tables, from the key rows and the pair rows: for each
 *  key and Shift state the jamo it types, Shift dropped where the layout
 *  gives the key nothing with it; the joins of two medials and of two
 *  finals (the first matching row counting); and how each final splits
 *  when a vowel follows it.
 */
constexpr ImeComposerTables ime_composer_build()
{
    ImeComposerTables t{};
    const JohabCode fill = johab_fill();
    for (int shift = 0; shift < 2; shift++)
        for (int code = 0; code < 128; code++) {
            const std::uint8_t kind = ime_layout.kind[code];
            const int field = kind == IME_CONSONANT ? IME_INITIAL : IME_MEDIAL;
            const int s = ime_layout.jamo[shift][field][code] == 0 ? 0 : shift;
            const std::uint8_t initial = ime_layout.jamo[s][IME_INITIAL][code];
            const std::uint8_t medial = ime_layout.jamo[s][IME_MEDIAL][code];
            const std::uint8_t final = ime_layout.jamo[s][IME_FINAL][code];
            const JohabCode start = kind == IME_CONSONANT ? johab_set_initial(fill, initial)
                                    : kind == IME_VOWEL   ? johab_set_medial(fill, medial)
                                                          : 0;
            const std::uint8_t jamo = kind == IME_VOWEL ? medial : final;
            const std::uint16_t bits = kind == IME_VOWEL ? ime_word(std::uint32_t{medial} << 5) : ime_word(final);
            t.keys[shift][code] = {kind, jamo, bits, ime_word(start)};
        }
    for (int r = IME_VOWEL_PAIRS - 1; r >= 0; r--)
        t.vowel_join[ime_vowel_pairs[r][0]][ime_vowel_pairs[r][1]] =
            ime_word(std::uint32_t{ime_vowel_pairs[r][2]} << 5);
    for (int r = IME_FINAL_PAIRS - 1; r >= 0; r--)
        t.final_join[ime_final_pairs[r][0]][ime_final_pairs[r][1]] = ime_word(ime_final_pairs[r][2]);
    for (int f = 0; f < 32; f++) {
        std::uint8_t keep = 1, move = static_cast<std::uint8_t>(f);
        for (const auto& row : ime_final_pairs)
            if (row[2] == f) {
                keep = row[0];
                move = row[1];
                break;
            }
        const std::uint8_t initial = ime_layout.initial_of_final[move];
        t.split_keep[f] = ime_word(keep);
        t.split_start[f] = initial != 0 ? ime_word(johab_set_medial(johab_set_initial(fill, initial), 0)) : 0;
    }
    return t;
}

} // namespace

/* Defined as a constant expression, so the asserts below can read it, and
 * with the external linkage of its declaration in ime.h. */
constexpr ImeComposerTables ime_composer_tables = ime_composer_build();

static_assert(ime_composer_tables.vowel_join[13][3] == ime_word(14 << 5), "o + a joins");
static_assert(ime_composer_tables.final_join[9][2] == ime_word(10), "l + g joins");
static_assert(ime_composer_tables.split_keep[10] == ime_word(9) &&
                  ime_composer_tables.split_start[10] == ime_word(0x8801),
              "lg splits into l and g");
static_assert(ime_composer_tables.split_keep[2] == ime_word(1), "g moves whole");
static_assert(ime_composer_tables.split_start[18] == 0, "no key types final 18");

/* ime_scan_to_ascii:
 *  The character that key `scan` types in Shift state `shift`, 0 for none.
 *  A code past the 128 make codes types nothing; any non-zero shift is
 *  Shift held.
 */
std::uint8_t ime_scan_to_ascii(std::uint8_t scan, std::uint8_t shift)
{
    if (scan >= 128)
        return 0;
    return ime_ascii_table[shift ? 1 : 0][scan];
}

/* ime_final_to_initial:
 *  The initial consonant value of the consonant whose final value is
 *  `final`; 0 for compound finals, fill and unassigned values.
 */
std::uint8_t ime_final_to_initial(std::uint8_t final)
{
    return final < 32 ? ime_layout.initial_of_final[final] : 0;
}
