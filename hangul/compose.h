// compose.h - composing a syllable's glyph in machine words, shared by
// han_compose_glyph and the renderer, which blits straight from the words
// instead of reading back a glyph it has just stored.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

#include "hangul/hangul.h"

/* han_glyph_or:
 *  ORs one 32-byte glyph into four words holding a glyph's bytes in memory
 *  order, one 8-byte load each.
 */
inline void han_glyph_or(std::uint64_t acc[4], const std::uint8_t* glyph)
{
    for (int k = 0; k < 4; k++) {
        std::uint64_t w;
        std::memcpy(&w, glyph + 8 * k, 8);
        acc[k] |= w;
    }
}

/* han_compose_words:
 *  Splits code into its glyph indexes, picks each part's set from its
 *  neighbours and whether there is a final, and ORs the parts into acc
 *  (the 32 glyph bytes in memory order).
 */
inline void han_compose_words(JohabCode code, std::uint64_t acc[4])
{
    const std::uint8_t ci = johab_initial_index[johab_initial(code)];
    const std::uint8_t vi = johab_medial_index[johab_medial(code)];
    const std::uint8_t fi = johab_final_index[johab_final(code)];
    const std::uint8_t fs = han_final_set[vi];
    std::uint8_t is, ms;
    if (fi != 0) {
        is = han_initial_set_final[vi];
        ms = han_medial_set_final[ci];
    } else {
        is = han_initial_set_nofinal[vi];
        ms = han_medial_set_nofinal[ci];
    }
    acc[0] = acc[1] = acc[2] = acc[3] = 0;
    if (ci != 0)
        han_glyph_or(acc, han_fonts.initial_sets[is][ci]);
    if (vi != 0)
        han_glyph_or(acc, han_fonts.medial_sets[ms][vi]);
    if (fi != 0)
        han_glyph_or(acc, han_fonts.final_sets[fs][fi]);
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
