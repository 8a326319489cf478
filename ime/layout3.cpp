// layout3.cpp - the three-set (3-beolsik) layouts 390 and final on the US
// keyboard.
//
// In a three-set layout every jamo has its place in the syllable on its
// key: the initials under the right hand, the medials and the finals under
// the left, so no consonant ever moves from one syllable to the next.  Each
// layout is written once, one row per key as the keycaps show it; the
// tables the composer reads are built from the rows at compile time.
#include "hangul/johab.h"
#include "ime/ime.h"

namespace {

/* What a key types in one Shift state: a jamo in its place (Johab field
 * value) or a character. */
struct ImeJasoSlot {
    std::uint8_t field;
    std::uint8_t value;
};
constexpr ImeJasoSlot I(std::uint8_t initial) { return {IME_INITIAL, initial}; }
constexpr ImeJasoSlot M(std::uint8_t medial) { return {IME_MEDIAL, medial}; }
constexpr ImeJasoSlot F(std::uint8_t final) { return {IME_FINAL, final}; }
constexpr ImeJasoSlot K(char c) { return {IME_CHARACTER, static_cast<std::uint8_t>(c)}; }

/* One key: make code, then what it types without and with Shift. */
struct ImeJasoRow {
    std::uint8_t code;
    ImeJasoSlot plain, shift;
};

/* 390: the digits 1-0 as finals, medials and an initial; the shifted right
 * hand a digit pad (u i o 7 8 9, j k l 4 5 6, m , . 1 2 3, n 0); two ㅗ
 * keys (v and /) and two ㅜ keys (b and 9), the right-hand ones for the
 * compound vowels. */
constexpr ImeJasoRow ime_rows_390[] = {
    {0x02, F(29), F(24)},       /* 1: ㅎ / ㅈ */
    {0x03, F(22), K('@')},      /* 2: ㅆ / @ */
    {0x04, F(19), K('#')},      /* 3: ㅂ / # */
    {0x05, M(19), K('$')},      /* 4: ㅛ / $ */
    {0x06, M(26), K('%')},      /* 5: ㅠ / % */
    {0x07, M(5), K('^')},       /* 6: ㅑ / ^ */
    {0x08, M(12), K('&')},      /* 7: ㅖ / & */
    {0x09, M(28), K('*')},      /* 8: ㅢ / * */
    {0x0A, M(20), K('(')},      /* 9: ㅜ / ( */
    {0x0B, I(17), K(')')},      /* 0: ㅋ / ) */
    {0x0C, K('-'), K('_')},     /* minus */
    {0x0D, K('='), K('+')},     /* equals */
    {0x10, F(21), F(28)},       /* q: ㅅ / ㅍ */
    {0x11, F(9), F(27)},        /* w: ㄹ / ㅌ */
    {0x12, M(11), F(26)},       /* e: ㅕ / ㅋ */
    {0x13, M(4), M(6)},         /* r: ㅐ / ㅒ */
    {0x14, M(7), K(';')},       /* t: ㅓ / ; */
    {0x15, I(7), K('<')},       /* y: ㄹ / < */
    {0x16, I(5), K('7')},       /* u: ㄷ / 7 */
    {0x17, I(8), K('8')},       /* i: ㅁ / 8 */
    {0x18, I(16), K('9')},      /* o: ㅊ / 9 */
    {0x19, I(19), K('>')},      /* p: ㅍ / > */
    {0x1A, K('['), K('{')},     /* left bracket */
    {0x1B, K(']'), K('}')},     /* right bracket */
    {0x1E, F(23), F(8)},        /* a: ㅇ / ㄷ */
    {0x1F, F(5), F(7)},         /* s: ㄴ / ㄶ */
    {0x20, M(29), F(10)},       /* d: ㅣ / ㄺ */
    {0x21, M(3), F(3)},         /* f: ㅏ / ㄲ */
    {0x22, M(27), K('/')},      /* g: ㅡ / slash */
    {0x23, I(4), K('\'')},      /* h: ㄴ / apostrophe */
    {0x24, I(13), K('4')},      /* j: ㅇ / 4 */
    {0x25, I(2), K('5')},       /* k: ㄱ / 5 */
    {0x26, I(14), K('6')},      /* l: ㅈ / 6 */
    {0x27, I(9), K(':')},       /* semicolon: ㅂ / : */
    {0x28, I(18), K('"')},      /* apostrophe: ㅌ / double quote */
    {0x29, K('`'), K('~')},     /* grave accent */
    {0x2B, K('\\'), K('|')},    /* backslash */
    {0x2C, F(17), F(25)},       /* z: ㅁ / ㅊ */
    {0x2D, F(2), F(20)},        /* x: ㄱ / ㅄ */
    {0x2E, M(10), F(11)},       /* c: ㅔ / ㄻ */
    {0x2F, M(13), F(16)},       /* v: ㅗ / ㅀ */
    {0x30, M(20), K('!')},      /* b: ㅜ / ! */
    {0x31, I(11), K('0')},      /* n: ㅅ / 0 */
    {0x32, I(20), K('1')},      /* m: ㅎ / 1 */
    {0x33, K(','), K('2')},     /* comma: , / 2 */
    {0x34, K('.'), K('3')},     /* full stop: . / 3 */
    {0x35, M(13), K('?')},      /* slash: ㅗ / ? */
    {0x37, K('*'), K('*')},     /* keypad star */
    {0x39, K(' '), K(' ')},     /* Space */
    {0x4A, K('-'), K('-')},     /* keypad minus */
    {0x4E, K('+'), K('+')},     /* keypad plus */
};

/* Final: the jamo keys of 390, and on Shift the left hand's compound
 * finals, ㅒ on g, the digits on the shifted right hand's upper rows
 * (y u i o p 5-9, h j k l ; 0-4) and punctuation moved about the rest.
 * The layout's ·, “, ” and ※ have no form in the toolkit's text (ASCII and
 * Hangul only): ., " and * stand in for them. */
constexpr ImeJasoRow ime_rows_3final[] = {
    {0x02, F(29), F(3)},        /* 1: ㅎ / ㄲ */
    {0x03, F(22), F(10)},       /* 2: ㅆ / ㄺ */
    {0x04, F(19), F(24)},       /* 3: ㅂ / ㅈ */
    {0x05, M(19), F(15)},       /* 4: ㅛ / ㄿ */
    {0x06, M(26), F(14)},       /* 5: ㅠ / ㄾ */
    {0x07, M(5), K('=')},       /* 6: ㅑ / = */
    {0x08, M(12), K('"')},      /* 7: ㅖ / “ (as ") */
    {0x09, M(28), K('"')},      /* 8: ㅢ / ” (as ") */
    {0x0A, M(20), K('\'')},     /* 9: ㅜ / apostrophe */
    {0x0B, I(17), K('~')},      /* 0: ㅋ / ~ */
    {0x0C, K(')'), K(';')},     /* minus: ) / ; */
    {0x0D, K('>'), K('+')},     /* equals: > / + */
    {0x10, F(21), F(28)},       /* q: ㅅ / ㅍ */
    {0x11, F(9), F(27)},        /* w: ㄹ / ㅌ */
    {0x12, M(11), F(6)},        /* e: ㅕ / ㄵ */
    {0x13, M(4), F(16)},        /* r: ㅐ / ㅀ */
    {0x14, M(7), F(13)},        /* t: ㅓ / ㄽ */
    {0x15, I(7), K('5')},       /* y: ㄹ / 5 */
    {0x16, I(5), K('6')},       /* u: ㄷ / 6 */
    {0x17, I(8), K('7')},       /* i: ㅁ / 7 */
    {0x18, I(16), K('8')},      /* o: ㅊ / 8 */
    {0x19, I(19), K('9')},      /* p: ㅍ / 9 */
    {0x1A, K('('), K('%')},     /* left bracket: ( / % */
    {0x1B, K('<'), K('/')},     /* right bracket: < / slash */
    {0x1E, F(23), F(8)},        /* a: ㅇ / ㄷ */
    {0x1F, F(5), F(7)},         /* s: ㄴ / ㄶ */
    {0x20, M(29), F(12)},       /* d: ㅣ / ㄼ */
    {0x21, M(3), F(11)},        /* f: ㅏ / ㄻ */
    {0x22, M(27), M(6)},        /* g: ㅡ / ㅒ */
    {0x23, I(4), K('0')},       /* h: ㄴ / 0 */
    {0x24, I(13), K('1')},      /* j: ㅇ / 1 */
    {0x25, I(2), K('2')},       /* k: ㄱ / 2 */
    {0x26, I(14), K('3')},      /* l: ㅈ / 3 */
    {0x27, I(9), K('4')},       /* semicolon: ㅂ / 4 */
    {0x28, I(18), K('.')},      /* apostrophe: ㅌ / · (as .) */
    {0x29, K('*'), K('*')},     /* grave accent: * / ※ (as *) */
    {0x2B, K(':'), K('\\')},    /* backslash: : / backslash */
    {0x2C, F(17), F(25)},       /* z: ㅁ / ㅊ */
    {0x2D, F(2), F(20)},        /* x: ㄱ / ㅄ */
    {0x2E, M(10), F(26)},       /* c: ㅔ / ㅋ */
    {0x2F, M(13), F(4)},        /* v: ㅗ / ㄳ */
    {0x30, M(20), K('?')},      /* b: ㅜ / ? */
    {0x31, I(11), K('-')},      /* n: ㅅ / - */
    {0x32, I(20), K('"')},      /* m: ㅎ / double quote */
    {0x33, K(','), K(',')},     /* comma */
    {0x34, K('.'), K('.')},     /* full stop */
    {0x35, M(13), K('!')},      /* slash: ㅗ / ! */
    {0x37, K('*'), K('*')},     /* keypad star */
    {0x39, K(' '), K(' ')},     /* Space */
    {0x4A, K('-'), K('-')},     /* keypad minus */
    {0x4E, K('+'), K('+')},     /* keypad plus */
};

/* ime_jaso_slot_key:
 *  A row's slot as the composer reads it: the jamo's word bits and the
 *  word of the syllable it begins alone (fill in the other places).
 */
constexpr ImeJasoKey ime_jaso_slot_key(ImeJasoSlot s)
{
    if (s.field > IME_FINAL)
        return {IME_CHARACTER, s.value, 0, 0, 0, 0, 0, 0};
    const int field = s.field;
    /* The places after the jamo's, and the high bit: the syllable must
     * have them all empty (fill) for the jamo to go in. */
    const std::uint16_t later = static_cast<std::uint16_t>(JOHAB_HANGUL_BIT | (johab_fields_through(IME_FINAL) &
                                                                               ~johab_fields_through(field)));
    const std::uint16_t later_empty = static_cast<std::uint16_t>(johab_fill() & later);
    return {s.field,
            s.value,
            ime_field_word(field, s.value),
            ime_word(johab_set_field(johab_fill(), field, s.value)),
            ime_word(johab_field_bits(field)),
            ime_field_word(field, johab_field_fill(field)),
            ime_word(later),
            ime_word(later_empty)};
}

/* ime_jaso_build:
 *  Spreads a layout's rows over the make codes; a code without a row types
 *  nothing.
 */
template <std::size_t N>
constexpr ImeJasoLayout ime_jaso_build(const ImeJasoRow (&rows)[N])
{
    ImeJasoLayout t{};
    for (auto& shift : t.keys)
        for (ImeJasoKey& k : shift)
            k = ImeJasoKey{IME_CHARACTER, 0, 0, 0, 0, 0, 0, 0};
    for (const ImeJasoRow& r : rows) {
        t.keys[0][r.code] = ime_jaso_slot_key(r.plain);
        t.keys[1][r.code] = ime_jaso_slot_key(r.shift);
    }
    return t;
}

/* ime_jaso_is_consistent:
 *  A layout's own promises: one row per key, in make code order, each slot
 *  a jamo with an assigned field value or a printable character, and every
 *  jamo of the modern syllables on some key, alone or as the parts of a
 *  double or compound (checked for the places through the pair tables in
 *  the tests).
 */
template <std::size_t N>
constexpr bool ime_jaso_is_consistent(const ImeJasoRow (&rows)[N])
{
    for (std::size_t r = 0; r < N; r++) {
        if (rows[r].code >= 128 || (r > 0 && rows[r].code <= rows[r - 1].code))
            return false;
        const ImeJasoSlot slots[2] = {rows[r].plain, rows[r].shift};
        for (const ImeJasoSlot s : slots) {
            if (s.field == IME_CHARACTER && (s.value < 0x20 || s.value > 0x7E))
                return false;
            if (s.field == IME_INITIAL && (s.value < 2 || johab_initial_index[s.value] == 0))
                return false;
            if (s.field == IME_MEDIAL && (s.value < 3 || johab_medial_index[s.value] == 0))
                return false;
            if (s.field == IME_FINAL && (s.value < 2 || johab_final_index[s.value] == 0))
                return false;
        }
    }
    return N == 51;
}
static_assert(ime_jaso_is_consistent(ime_rows_390), "a 390 row breaks the layout's invariants");
static_assert(ime_jaso_is_consistent(ime_rows_3final), "a final row breaks the layout's invariants");

} // namespace

constexpr ImeJasoLayout ime_jaso_390 = ime_jaso_build(ime_rows_390);
constexpr ImeJasoLayout ime_jaso_3final = ime_jaso_build(ime_rows_3final);

static_assert(ime_jaso_390.keys[0][0x25].field == IME_INITIAL && ime_jaso_390.keys[0][0x25].start == ime_word(0x8841),
              "390 k is the initial g");
static_assert(ime_jaso_3final.keys[1][0x22].field == IME_MEDIAL && ime_jaso_3final.keys[1][0x22].value == 6,
              "final Shift+g is yae");
