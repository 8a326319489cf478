// palette_lanes.h - the last step of the vector forms of the nearest-colour
// search: the entry their 16 lanes of keys name.  Included by
// palette_sse2.cpp and palette_avx2.cpp only, where the compiler targets
// SSE2.
#pragma once

#include <emmintrin.h>

#include <bit>
#include <cstdint>

#include "gfx/palette_search.h"

/* pal_lanes_pick:
 *  the entry the 16 lanes' keys (lanes 0-7 in key_lo, 8-15 in key_hi) name.
 *  The least key across the lanes holds the least distance and, of the
 *  entries at that distance, the first step; of the lanes holding it the
 *  first is the first entry.
 */
inline std::uint8_t pal_lanes_pick(__m128i key_lo, __m128i key_hi)
{
    /* the least key of all lanes, in every lane */
    __m128i least = _mm_min_epi16(key_lo, key_hi);
    least = _mm_min_epi16(least, _mm_shuffle_epi32(least, 0x4E));
    least = _mm_min_epi16(least, _mm_shuffle_epi32(least, 0xB1));
    least = _mm_min_epi16(least, _mm_shufflelo_epi16(_mm_shufflehi_epi16(least, 0xB1), 0xB1));
    /* bit l set for each lane l (0-15) that holds it */
    const int lanes =
        _mm_movemask_epi8(_mm_packs_epi16(_mm_cmpeq_epi16(key_lo, least), _mm_cmpeq_epi16(key_hi, least)));
    const int lane = std::countr_zero(static_cast<unsigned>(lanes));
    const int step = _mm_cvtsi128_si32(least) & (PAL_LANES - 1);
    return static_cast<std::uint8_t>(step * PAL_LANES + lane);
}
