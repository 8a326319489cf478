// composer.h - the syllable composer, inline: it runs once a key inside the
// caller's own loop (the line editor's, a key script's), where the tables,
// the text and the cursor then stay at hand from one key to the next.
//
// The syllable being composed lives in the text itself, as the JohabCode at
// the cursor; nothing but it stands at or after the cursor, and zeros follow
// it, so writing a code at the cursor needs no terminator of its own.
// Included by ime.h, whose tables it reads.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

#include "hangul/johab.h"
#include "ime/ime.h"

/* States of the Hangul syllable at the cursor. */
enum ImeState { IME_INITIAL_ONLY, IME_WITH_VOWEL, IME_WITH_FINAL };

/* ime_word:
 *  The 16-bit word that holds code's two bytes as the text keeps them, high
 *  byte first (and, the swap being its own inverse, the code of such a
 *  word).  The composer changes a field of the syllable straight in the
 *  word it loaded and stores it back: the next key loads what this one
 *  stored, so nothing but the change itself stands between the two, and a
 *  load the size of the store takes its value straight from the
 *  processor's store queue.
 */
constexpr std::uint16_t ime_word(std::uint32_t code)
{
    if constexpr (std::endian::native == std::endian::little)
        return static_cast<std::uint16_t>((code >> 8 & 0xFF) | (code << 8 & 0xFF00));
    else
        return static_cast<std::uint16_t>(code);
}

/* ime_field_word:
 *  The word bits of `value` in field `field` (IME_INITIAL, IME_MEDIAL or
 *  IME_FINAL): the value in its place in a word, every other bit 0.
 */
constexpr std::uint16_t ime_field_word(int field, std::uint8_t value)
{
    return ime_word(johab_set_field(0, field, value));
}

/* ime_load_word, ime_store_word:
 *  The word at byte position `pos`.
 */
inline std::uint16_t ime_load_word(const std::uint8_t* text, std::uint16_t pos)
{
    std::uint16_t w;
    std::memcpy(&w, text + pos, 2);
    return w;
}
inline void ime_store_word(std::uint8_t* text, std::uint16_t pos, std::uint16_t w)
{
    std::memcpy(text + pos, &w, 2);
}

/* ime_write_code, ime_read_code:
 *  The code at byte position `pos`, high byte first.
 */
inline void ime_write_code(std::uint8_t* text, std::uint16_t pos, JohabCode code)
{
    ime_store_word(text, pos, ime_word(code));
}
inline JohabCode ime_read_code(const std::uint8_t* text, std::uint16_t pos)
{
    return ime_word(ime_load_word(text, pos));
}

/* ime_state_of:
 *  The state of Hangul code `s` read at the cursor (the caller has already
 *  told an empty cursor, one without a Hangul code, from the loaded word).
 */
inline ImeState ime_state_of(JohabCode s)
{
    if (johab_field_taken(s, IME_FINAL))
        return IME_WITH_FINAL;
    if (!johab_field_taken(s, IME_MEDIAL))
        return IME_INITIAL_ONLY;
    return IME_WITH_VOWEL;
}

/* ime_start:
 *  Commits the composing syllable and stores `word` at the new cursor as
 *  the next one; returns the new cursor.
 */
inline std::uint16_t ime_start(std::uint8_t* text, std::uint16_t cursor, std::uint16_t word)
{
    cursor = static_cast<std::uint16_t>(cursor + 2);
    ime_store_word(text, cursor, word);
    return cursor;
}

/* ime_commit:
 *  Leaves the composing syllable behind: the cursor moves past it.  Without
 *  one the cursor stays.
 */
inline std::uint16_t ime_commit(std::uint8_t* text, std::uint16_t cursor)
{
    if (text[cursor] >= 0x80)
        return static_cast<std::uint16_t>(cursor + 2);
    return cursor;
}

/* ime_compose_key:
 *  Feeds letter key `key` to the syllable at the cursor and returns the new
 *  cursor.  A key the layout gives no jamo with Shift held (Shift+a, Shift+k,
 *  ...) types its jamo without Shift, as two-set typists expect; anything
 *  that is not a letter key leaves text and cursor alone, so a field value of
 *  0 never reaches the text.
 */
inline std::uint16_t ime_compose_key(std::uint8_t* text, std::uint16_t cursor, std::uint8_t key,
                                     std::uint8_t shift)
{
    if (key >= 128)
        return cursor;
    const ImeComposerTables& t = ime_composer_tables;
    const ImeKeyJamo k = t.keys[shift ? 1 : 0][key];
    if (k.kind == 0)
        return cursor;
    constexpr std::uint16_t MEDIAL = ime_word(JOHAB_MEDIAL_BITS), FINAL = ime_word(JOHAB_FINAL_BITS);

    const std::uint16_t w = ime_load_word(text, cursor);
    if ((w & ime_word(JOHAB_HANGUL_BIT)) == 0) {
        /* No syllable at the cursor: the key begins one. */
        ime_store_word(text, cursor, k.start);
        return cursor;
    }
    const JohabCode s = ime_word(w);
    const ImeState state = ime_state_of(s);
    const std::uint8_t f = johab_final(s);

    if (k.kind == IME_CONSONANT) {
        /* After a vowel the consonant's final form (if it has one) becomes
         * the final; after a final, the compound of the two (if any). */
        std::uint16_t joined = 0;
        if (state == IME_WITH_VOWEL)
            joined = k.bits;
        else if (state == IME_WITH_FINAL)
            joined = t.final_join[f][k.jamo];
        if (joined != 0) {
            ime_store_word(text, cursor, static_cast<std::uint16_t>((w & ~FINAL) | joined));
            return cursor;
        }
        /* Initial only, a consonant without a final form (ㄸ ㅃ ㅉ), or a
         * final that does not join: the consonant begins a new syllable. */
        return ime_start(text, cursor, k.start);
    }

    switch (state) {
    case IME_INITIAL_ONLY:
        ime_store_word(text, cursor, static_cast<std::uint16_t>((w & ~MEDIAL) | k.bits));
        return cursor;
    case IME_WITH_VOWEL: {
        const std::uint16_t joined = t.vowel_join[johab_medial(s)][k.jamo];
        if (joined != 0) {
            ime_store_word(text, cursor, static_cast<std::uint16_t>((w & ~MEDIAL) | joined));
            return cursor;
        }
        ime_store_word(text, cursor, static_cast<std::uint16_t>((w & ~FINAL) | ime_word(JOHAB_FINAL_FILL)));
        return ime_start(text, cursor, k.start);
    }
    default: {
        /* With a final: the final (or the second half of a compound final)
         * moves to the front of the new syllable. */
        const std::uint16_t next = t.split_start[f];
        if (next == 0) {
            /* A final that no key types (the caller's own text): it stays,
             * and the vowel begins a syllable of its own. */
            return ime_start(text, cursor, k.start);
        }
        ime_store_word(text, cursor, static_cast<std::uint16_t>((w & ~FINAL) | t.split_keep[f]));
        return ime_start(text, cursor, static_cast<std::uint16_t>(next | k.bits));
    }
    }
}

/* The three-set composer (and after it the romaja one), on the words
 * above. */
#include "ime/composer3.h"
