// compose.h - composing a syllable's glyph in machine words, shared by
// han_compose_glyph and the renderer, which blits straight from the words
// instead of reading back a glyph it has just stored.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

#include "hangul/hangul.h"

/* A glyph with no ink, standing in for an absent part. */
inline constexpr std::uint8_t han_blank_glyph[32] = {};

/* han_compose_parts:
 *  Splits code into its glyph indexes, picks each part's set from its
 *  neighbours and whether there is a final, and gives the three glyphs to
 *  overlay (han_blank_glyph for an absent part).
 */
inline void han_compose_parts(JohabCode code, const std::uint8_t* parts[3])
{
    const std::uint8_t ci = johab_initial_index[johab_initial(code)];
    const std::uint8_t vi = johab_medial_index[johab_medial(code)];
    const std::uint8_t fi = johab_final_index[johab_final(code)];
    const std::uint8_t fs = han_final_set[vi];
    /* Choices made by selecting a table or a pointer rather than by a
     * branch: whether a syllable has a final follows no pattern in a
     * text, so a branch on it is mispredicted time and again. */
    const bool with_final = fi != 0;
    const std::uint8_t* const initial_set = with_final ? han_initial_set_final : han_initial_set_nofinal;
    const std::uint8_t* const medial_set = with_final ? han_medial_set_final : han_medial_set_nofinal;
    const std::uint8_t is = initial_set[vi];
    const std::uint8_t ms = medial_set[ci];
    const std::uint8_t* const initial = han_fonts.initial_sets[is][ci];
    const std::uint8_t* const medial = han_fonts.medial_sets[ms][vi];
    const std::uint8_t* const final = han_fonts.final_sets[fs][fi];
    parts[0] = ci ? initial : han_blank_glyph;
    parts[1] = vi ? medial : han_blank_glyph;
    parts[2] = with_final ? final : han_blank_glyph;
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
