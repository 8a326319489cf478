// glyph_parts.h - composing a syllable's glyph in machine words, shared by
// han_compose_glyph and the renderer, which blits straight from the words
// instead of reading back a glyph it has just stored.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

#include "hangul/hangul.h"

/* A glyph with no ink, standing in for an absent part. */
inline constexpr std::uint8_t han_blank_glyph[32] = {};

/* Where each part's glyph lies in han_fonts, as a byte offset, looked up
 * straight from bits of the code, with the sets already chosen.  0 stands
 * for a part with no glyph (offset 0 is glyph 0 of initial set 0, which no
 * syllable draws).  Built in font.cpp. */
struct HanPartOffsets {
    /* [medial << 5 | final], the code's bits 0-9: the final's offset (0
     * exactly when the syllable has no final). */
    std::uint16_t final[1024];
    /* [has a final][initial << 5 | medial], the code's bits 5-14: the
     * initial's offset in the low 16 bits, the medial's in the high 16. */
    std::uint32_t initial_medial[2][1024];
};
extern const HanPartOffsets han_part_offsets;

/* Where the glyph of a code of the symbol and hanja area lies in
 * han_ks_fonts, as a glyph number: by first byte, 1 + the number of the
 * first cell of its two rows (0 outside the area); by second byte, the
 * place within the two rows, 0-187 (188 for a byte that is no second byte
 * of the area).  Built in font.cpp. */
struct HanKsGlyphPlaces {
    std::uint16_t first[256];
    std::uint8_t second[256];
};
extern const HanKsGlyphPlaces han_ks_glyph_places;

/* The glyph number of the blank glyph after the fonts' own. */
inline constexpr std::uint32_t HAN_KS_BLANK = JOHAB_SYMBOL_CELLS + JOHAB_HANJA_COUNT;

/* han_compose_parts:
 *  Splits code into its fields, picks each part's set from its neighbours
 *  and whether there is a final, and gives the three glyphs to overlay
 *  (han_blank_glyph for an absent part).  A code of the symbol and hanja
 *  area has one part, its glyph in han_ks_fonts.
 */
inline void han_compose_parts(JohabCode code, const std::uint8_t* parts[3])
{
    const std::uint32_t final = han_part_offsets.final[code & 0x3FF];
    const std::uint32_t im = han_part_offsets.initial_medial[final != 0][code >> 5 & 0x3FF];
    const std::uint32_t initial = im & 0xFFFF, medial = im >> 16;
    /* Choices made by selecting a pointer rather than by a branch: whether
     * a syllable has a final, or whether a hanja comes next, follows no
     * pattern in a text, so a branch on it is mispredicted time and again. */
    const std::uint8_t* const base = reinterpret_cast<const std::uint8_t*>(&han_fonts);
    const std::uint32_t first = han_ks_glyph_places.first[code >> 8];
    const std::uint32_t second = han_ks_glyph_places.second[code & 0xFF];
    const std::uint32_t number = first && second < 188 ? first - 1 + second : HAN_KS_BLANK;
    const std::uint8_t* const ks = reinterpret_cast<const std::uint8_t*>(&han_ks_fonts) + 32 * number;
    parts[0] = first ? ks : initial ? base + initial : han_blank_glyph;
    parts[1] = !first && medial ? base + medial : han_blank_glyph;
    parts[2] = !first && final ? base + final : han_blank_glyph;
}

/* han_compose_word:
 *  Word k (bytes 8k to 8k+7, rows 4k to 4k+3) of the composed glyph.
 */
inline std::uint64_t han_compose_word(const std::uint8_t* const parts[3], int k)
{
    std::uint64_t a, b, c;
    std::memcpy(&a, parts[0] + 8 * k, 8);
    std::memcpy(&b, parts[1] + 8 * k, 8);
    std::memcpy(&c, parts[2] + 8 * k, 8);
    return a | b | c;
}

/* han_word_byte:
 *  Byte j (0-7, memory order) of a word.
 */
constexpr std::uint8_t han_word_byte(std::uint64_t w, int j)
{
    if constexpr (std::endian::native == std::endian::little)
        return static_cast<std::uint8_t>(w >> (8 * j));
    else
        return static_cast<std::uint8_t>(w >> (56 - 8 * j));
}
