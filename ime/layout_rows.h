// layout_rows.h - how a layout whose keys name their jamo's place (the
// three-set layouts, Ahnmatae, romaja) is written, and how its rows become
// the tables the composers read, at compile time.
//
// A layout is one row per key, make code first, then what the key types
// without and with Shift: a jamo in its place (I, M, F: a Johab field
// value) or a character (K: ASCII, or a character of KS X 1001 given by
// its Unicode code point and kept as its Johab code).  A layout's
// combination rows say which two jamo of one place make a third.
// Internal to ime/: the layout files include it, nothing else does.
#pragma once

#include <cstddef>
#include <cstdint>

#include "hangul/johab.h"
#include "hangul/utf8.h"
#include "ime/ime.h"

/* What a key types in one Shift state: a jamo in its place (Johab field
 * value) or a character (ASCII, or a Johab code). */
struct ImeJasoSlot {
    std::uint8_t field;
    std::uint8_t value;
    std::uint16_t character;
};
constexpr ImeJasoSlot I(std::uint8_t initial) { return {IME_INITIAL, initial, 0}; }
constexpr ImeJasoSlot M(std::uint8_t medial) { return {IME_MEDIAL, medial, 0}; }
constexpr ImeJasoSlot F(std::uint8_t final) { return {IME_FINAL, final, 0}; }
/* K('x') for ASCII, K(U'·') for a character of KS X 1001. */
constexpr ImeJasoSlot K(char32_t c)
{
    if (c < 0x80)
        return {IME_CHARACTER, static_cast<std::uint8_t>(c), static_cast<std::uint16_t>(c)};
    return {IME_CHARACTER, 0, han_johab_from_unicode(c)};
}

/* One key: make code, then what it types without and with Shift. */
struct ImeJasoRow {
    std::uint8_t code;
    ImeJasoSlot plain, shift;
};

/* One combination: two jamo of field `field` typed one after the other
 * make `result` (field values). */
struct ImeJasoCombination {
    std::uint8_t field;
    std::uint8_t first, second, result;
};

/* ime_jaso_slot_key:
 *  A row's slot as the composer reads it: the jamo's word bits, the word of
 *  the syllable it begins alone (fill in the other places), and the places
 *  it tests.
 */
constexpr ImeJasoKey ime_jaso_slot_key(ImeJasoSlot s)
{
    if (s.field > IME_FINAL)
        return {IME_CHARACTER, s.value, 0, 0, 0, 0, 0, 0, s.character};
    const int field = s.field;
    /* The places after the jamo's, and the high bit: the syllable must
     * have them all empty (fill) for the jamo to go in. */
    const std::uint16_t later =
        static_cast<std::uint16_t>(JOHAB_HANGUL_BIT | (johab_fields_through(IME_FINAL) & ~johab_fields_through(field)));
    const std::uint16_t later_empty = static_cast<std::uint16_t>(johab_fill() & later);
    return {s.field,
            s.value,
            ime_field_word(field, s.value),
            ime_word(johab_set_field(johab_fill(), field, s.value)),
            ime_word(johab_field_bits(field)),
            ime_field_word(field, johab_field_fill(field)),
            ime_word(later),
            ime_word(later_empty),
            0};
}

/* ime_jaso_build:
 *  Spreads a layout's rows over the make codes; a code without a row types
 *  nothing.
 */
template <std::size_t N>
constexpr ImeJasoLayout ime_jaso_build(const ImeJasoRow (&rows)[N], const ImeJasoJoins* joins)
{
    ImeJasoLayout t{};
    for (auto& shift : t.keys)
        for (ImeJasoKey& k : shift)
            k = ImeJasoKey{IME_CHARACTER, 0, 0, 0, 0, 0, 0, 0, 0};
    for (const ImeJasoRow& r : rows) {
        t.keys[0][r.code] = ime_jaso_slot_key(r.plain);
        t.keys[1][r.code] = ime_jaso_slot_key(r.shift);
    }
    t.joins = joins;
    return t;
}

/* ime_jaso_is_consistent:
 *  A layout's own promises: one row per key, in make code order, the 51
 *  keys of the US keyboard's main block, Space and the keypad's * - +, each
 *  slot a jamo with an assigned field value, a printable ASCII character or
 *  a character of KS X 1001 that is no Hangul.
 */
template <std::size_t N>
constexpr bool ime_jaso_is_consistent(const ImeJasoRow (&rows)[N])
{
    for (std::size_t r = 0; r < N; r++) {
        if (rows[r].code >= 128 || (r > 0 && rows[r].code <= rows[r - 1].code))
            return false;
        const ImeJasoSlot slots[2] = {rows[r].plain, rows[r].shift};
        for (const ImeJasoSlot s : slots) {
            if (s.field == IME_CHARACTER && s.character < 0x80 && (s.value < 0x20 || s.value > 0x7E))
                return false;
            if (s.field == IME_CHARACTER && s.character >= 0x80 &&
                (s.value != 0 || (johab_kind(s.character) != JOHAB_SYMBOL && johab_kind(s.character) != JOHAB_HANJA)))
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

/* ime_jaso_joins_build:
 *  Each place's joins: into an empty place (0 or fill) every jamo goes as
 *  it is; onto a jamo, the combinations, the first row of a pair counting.
 */
template <std::size_t N>
constexpr ImeJasoJoins ime_jaso_joins_build(const ImeJasoCombination (&rows)[N])
{
    ImeJasoJoins t{};
    for (int field = IME_INITIAL; field <= IME_FINAL; field++)
        for (int v = 0; v < 32; v++)
            t.join[field][0][v] = t.join[field][johab_field_fill(field)][v] =
                ime_field_word(field, static_cast<std::uint8_t>(v));
    for (std::size_t r = N; r-- > 0;)
        t.join[rows[r].field][rows[r].first][rows[r].second] = ime_field_word(rows[r].field, rows[r].result);
    return t;
}

/* ime_jaso_value_is_modern:
 *  Whether v is one of place field's values that the modern syllables use.
 */
constexpr bool ime_jaso_value_is_modern(int field, int v)
{
    if (v < 0 || v >= 32)
        return false;
    switch (field) {
    case IME_INITIAL: return johab_initial_index[v] != 0;
    case IME_MEDIAL: return johab_medial_index[v] != 0;
    case IME_FINAL: return johab_final_index[v] != 0;
    default: return false;
    }
}

/* ime_jaso_combinations_are_sound:
 *  Every combination joins two jamo of its place into a third, all of
 *  them assigned values of the modern syllables.
 */
template <std::size_t N>
constexpr bool ime_jaso_combinations_are_sound(const ImeJasoCombination (&rows)[N])
{
    for (const ImeJasoCombination& c : rows)
        if (!ime_jaso_value_is_modern(c.field, c.first) || !ime_jaso_value_is_modern(c.field, c.second) ||
            !ime_jaso_value_is_modern(c.field, c.result))
            return false;
    return true;
}
