// composer_romaja.h - the romaja composer, inline like the others
// (composer.h): a key costs a table load, the word at the cursor and a few
// tests, inside the caller's own loop.
//
// Korean typed by its romanization (layout_romaja.cpp), as libhangul's
// romaja keyboard types it.  A romanized syllable's end shows only at the
// next key: "han" is 한 until an "a" makes it 하나, "hang" is 항, and an "i"
// after it 항이.  So the composer keeps, like the others, the syllable being
// composed in the text at the cursor, and rewrites it and the one before as
// each key tells more.  Backspace takes back the last key
// (ime_take_back_romaja): the places fill in their order, as in three-set,
// so the trail keeps only what the text cannot tell, the jamo a place held
// before each of its joins (eo is ㅔ then ㅗ, ng ㄴ then ㄱ), and whether the
// initial is the ㅇ a vowel brought rather than a key's.
// Included by composer.h, after the three-set composer, whose trail it
// keeps.
#pragma once

#include <cstdint>

#include "hangul/johab.h"
#include "ime/composer3.h"
#include "ime/ime.h"

/* The jamo the romaja rules bring in on their own (Johab field values). */
constexpr std::uint8_t IME_ROMAJA_INITIAL_IEUNG = 13; /* ㅇ: a vowel that begins a syllable takes it */
constexpr std::uint8_t IME_ROMAJA_MEDIAL_EU = 27;     /* ㅡ: a lone initial before a consonant takes it */
constexpr std::uint8_t IME_ROMAJA_FINAL_IEUNG = 23;   /* ng: a vowel after it begins with ㅇ, and it stays */

/* The trail's mark of a syllable whose initial is the ㅇ its vowel brought,
 * beside the places' joins (bits 0-2 of `joined`). */
constexpr std::uint8_t IME_TRAIL_VOWELS_IEUNG = 8;

/* The words of the places and of their fill, and of the jamo the rules
 * bring in on their own. */
constexpr std::uint16_t IME_ROMAJA_INITIAL_W = ime_word(JOHAB_INITIAL_BITS);
constexpr std::uint16_t IME_ROMAJA_MEDIAL_W = ime_word(JOHAB_MEDIAL_BITS);
constexpr std::uint16_t IME_ROMAJA_FINAL_W = ime_word(JOHAB_FINAL_BITS);
constexpr std::uint16_t IME_ROMAJA_INITIAL_FILL_W = ime_field_word(IME_INITIAL, JOHAB_INITIAL_FILL);
constexpr std::uint16_t IME_ROMAJA_MEDIAL_FILL_W = ime_field_word(IME_MEDIAL, JOHAB_MEDIAL_FILL);
constexpr std::uint16_t IME_ROMAJA_FINAL_FILL_W = ime_field_word(IME_FINAL, JOHAB_FINAL_FILL);
constexpr std::uint16_t IME_ROMAJA_IEUNG_W = ime_field_word(IME_INITIAL, IME_ROMAJA_INITIAL_IEUNG);
constexpr std::uint16_t IME_ROMAJA_EU_W = ime_field_word(IME_MEDIAL, IME_ROMAJA_MEDIAL_EU);

/* ime_romaja_taken:
 *  Whether the place whose bits are `mask` in `word` holds a jamo: neither
 *  0 nor its fill.  Each place's fill is a value of one bit (1, 2, 1), so
 *  the place holds 0 or its fill exactly when no other of its bits is set:
 *  one test, where two compares would make two branches the typing cannot
 *  foretell.
 */
static_assert((IME_ROMAJA_INITIAL_FILL_W & (IME_ROMAJA_INITIAL_FILL_W - 1)) == 0 &&
                  (IME_ROMAJA_MEDIAL_FILL_W & (IME_ROMAJA_MEDIAL_FILL_W - 1)) == 0 &&
                  (IME_ROMAJA_FINAL_FILL_W & (IME_ROMAJA_FINAL_FILL_W - 1)) == 0,
              "each place's fill is one bit of its word");
constexpr bool ime_romaja_taken(std::uint16_t word, std::uint16_t mask, std::uint16_t fill)
{
    return (word & (mask & ~fill)) != 0;
}

/* ime_compose_romaja:
 *  One key of romaja.  What it does depends on the last place the
 *  syllable filled: with a final, a consonant joins it or begins the next
 *  syllable, and a vowel takes its last letter along (ng stays, and the
 *  vowel begins with ㅇ); with a vowel, a consonant becomes the final and a
 *  vowel joins it or begins a syllable with ㅇ; with an initial alone, a
 *  consonant joins it or gives it ㅡ and begins the next.  An upper-case
 *  letter (Shift: every romaja key that types a jamo is a letter) begins a
 *  syllable.  x, romaja's one final key (ks), types its Shift jamo, the
 *  initial ㅈ, wherever no vowel stands before it.  A key that types a
 *  character leaves text and cursor alone; `trail` (or nullptr) follows
 *  the keys.  The syllable is changed as a word, as the other composers
 *  change it.
 */
[[gnu::always_inline]] inline std::uint16_t ime_compose_romaja(const ImeJasoLayout& layout, ImeTrail* trail,
                                                               std::uint8_t* text, std::uint16_t cursor,
                                                               std::uint8_t key, std::uint8_t shift)
{
    if (key >= 128)
        return cursor;
    const ImeJasoKey& k = layout.keys[shift != 0][key];
    if (k.field == IME_CHARACTER)
        return cursor;
    const ImeRomajaFinals& fin = ime_romaja_finals;
    std::uint16_t w = ime_load_word(text, cursor);
    if ((w & ime_word(JOHAB_HANGUL_BIT)) == 0)
        w = 0;

    /* Leaves the syllable behind (with `eu`, a lone initial takes ㅡ
     * first: 그, 크, how romaja writes a consonant with no vowel of its
     * own) and begins an empty one after it. */
    auto commit = [&](bool eu) {
        if (w) {
            if (eu && (w & (IME_ROMAJA_MEDIAL_W | IME_ROMAJA_FINAL_W)) ==
                          (IME_ROMAJA_MEDIAL_FILL_W | IME_ROMAJA_FINAL_FILL_W))
                w = static_cast<std::uint16_t>((w & ~IME_ROMAJA_MEDIAL_W) | IME_ROMAJA_EU_W);
            ime_store_word(text, cursor, w);
            cursor = static_cast<std::uint16_t>(cursor + 2);
        }
        w = 0;
    };
    /* A new syllable at the cursor, its initial the vowel's ㅇ or not: the
     * trail begins again. */
    auto begin = [&](std::uint16_t word, bool ieung) {
        w = word;
        if (trail) {
            trail->cursor = cursor;
            trail->joined = ieung ? IME_TRAIL_VOWELS_IEUNG : 0;
            trail->word = word;
        }
    };
    /* Place `field`'s jamo and the key's joined into the one of `bits`. */
    auto join = [&](int field, std::uint16_t bits) {
        const std::uint16_t before = w;
        w = static_cast<std::uint16_t>((w & ~ime_word(johab_field_bits(field))) | bits);
        if (trail)
            ime_trail_join(trail, cursor, field, johab_field(ime_word(before), field), before, w);
    };
    /* The combination of the place's jamo and a key's, 0 for none. */
    auto combine = [&](int field, std::uint8_t value) -> std::uint16_t {
        return layout.joins->join[field][johab_field(ime_word(w), field)][value];
    };
    const auto with_ieung = [](std::uint16_t start) {
        return static_cast<std::uint16_t>((start & ~IME_ROMAJA_INITIAL_W) | IME_ROMAJA_IEUNG_W);
    };
    const auto initial_alone = [](std::uint8_t initial) {
        return ime_word(johab_set_initial(johab_fill(), initial));
    };

    if (__builtin_expect(shift != 0, 0))
        commit(false);

    const bool x = __builtin_expect(k.field == IME_FINAL, 0);
    if (ime_romaja_taken(w, IME_ROMAJA_FINAL_W, IME_ROMAJA_FINAL_FILL_W)) {
        if (k.field == IME_MEDIAL) {
            const std::uint8_t final = johab_final(ime_word(w));
            if (!fin.move_start[final]) {
                /* ng, or a final no letter moves from (a caller's own
                 * code): it stays, and the vowel begins with ㅇ.  The
                 * table names none for ng, so one test covers both. */
                commit(false);
                begin(with_ieung(k.start), true);
            } else {
                w = static_cast<std::uint16_t>((w & ~IME_ROMAJA_FINAL_W) | fin.keep_bits[final]);
                commit(false);
                begin(static_cast<std::uint16_t>(fin.move_start[final] | k.bits), false);
            }
        } else if (const std::uint16_t joined = x ? 0 : combine(IME_FINAL, fin.of_initial[k.value])) {
            join(IME_FINAL, joined);
        } else {
            commit(false);
            begin(x ? initial_alone(layout.keys[1][key].value) : k.start, false);
        }
    } else if (ime_romaja_taken(w, IME_ROMAJA_MEDIAL_W, IME_ROMAJA_MEDIAL_FILL_W)) {
        if (k.field == IME_MEDIAL) {
            if (const std::uint16_t joined = combine(IME_MEDIAL, k.value)) {
                join(IME_MEDIAL, joined);
            } else {
                commit(false);
                begin(with_ieung(k.start), true);
            }
        } else if (x) {
            w = static_cast<std::uint16_t>((w & ~IME_ROMAJA_FINAL_W) | k.bits);
        } else if (!ime_romaja_taken(w, IME_ROMAJA_INITIAL_W, IME_ROMAJA_INITIAL_FILL_W)) {
            w = static_cast<std::uint16_t>((w & ~IME_ROMAJA_INITIAL_W) | k.bits);
        } else if (fin.final_bits[k.value]) {
            w = static_cast<std::uint16_t>((w & ~IME_ROMAJA_FINAL_W) | fin.final_bits[k.value]);
        } else {
            commit(false);
            begin(k.start, false);
        }
    } else if (ime_romaja_taken(w, IME_ROMAJA_INITIAL_W, IME_ROMAJA_INITIAL_FILL_W)) {
        if (k.field == IME_MEDIAL) {
            w = static_cast<std::uint16_t>((w & ~IME_ROMAJA_MEDIAL_W) | k.bits);
        } else if (const std::uint16_t joined = x ? 0 : combine(IME_INITIAL, k.value)) {
            join(IME_INITIAL, joined);
        } else {
            commit(true);
            begin(x ? initial_alone(layout.keys[1][key].value) : k.start, false);
        }
    } else if (x) {
        /* Nothing yet (or a caller's syllable of fill alone, which goes):
         * the key begins one. */
        begin(initial_alone(layout.keys[1][key].value), false);
    } else {
        begin(k.field == IME_MEDIAL ? with_ieung(k.start) : k.start, k.field == IME_MEDIAL);
    }
    ime_store_word(text, cursor, w);
    return cursor;
}
