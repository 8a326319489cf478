// palette_sse2.cpp - the nearest-colour search in SSE2: the 16 lanes of
// keys in two registers.  The plain twin, pal_nearest_map_plain
// (palette.cpp), is the definition; where the compiler does not target SSE2
// this file holds nothing (gfx_vector.h).
#if defined(__SSE2__)

#include <emmintrin.h>

#include "gfx/palette_lanes.h"
#include "gfx/palette_search.h"

/* pal_nearest_search_sse2:
 *  the same search in SSE2 registers: the 16 lanes are two registers of
 *  eight 16-bit keys, which stay in registers through the 16 steps.
 */
void pal_nearest_search_sse2(const Palette wanted, const Palette pal, ColourMap map)
{
    alignas(16) std::int16_t comp[3][256];
    for (int j = 0; j < 256; j++)
        for (int c = 0; c < 3; c++)
            comp[c][j] = pal[j * 3 + c];
    const __m128i zero = _mm_setzero_si128();
    for (int i = 0; i < 256; i++) {
        const __m128i want_r = _mm_set1_epi16(wanted[i * 3 + 0]);
        const __m128i want_g = _mm_set1_epi16(wanted[i * 3 + 1]);
        const __m128i want_b = _mm_set1_epi16(wanted[i * 3 + 2]);
        __m128i key_lo = _mm_set1_epi16(PAL_FAR), key_hi = key_lo;
        for (int step = 0; step < 256 / PAL_LANES; step++) {
            const __m128i step_v = _mm_set1_epi16(static_cast<std::int16_t>(step));
            __m128i key[2];
            for (int h = 0; h < 2; h++) {
                const int j = step * PAL_LANES + 8 * h;
                const __m128i dr = _mm_sub_epi16(_mm_load_si128(reinterpret_cast<const __m128i*>(comp[0] + j)), want_r);
                const __m128i dg = _mm_sub_epi16(_mm_load_si128(reinterpret_cast<const __m128i*>(comp[1] + j)), want_g);
                const __m128i db = _mm_sub_epi16(_mm_load_si128(reinterpret_cast<const __m128i*>(comp[2] + j)), want_b);
                const __m128i d = _mm_add_epi16(_mm_add_epi16(_mm_max_epi16(dr, _mm_sub_epi16(zero, dr)),
                                                              _mm_max_epi16(dg, _mm_sub_epi16(zero, dg))),
                                                _mm_max_epi16(db, _mm_sub_epi16(zero, db)));
                key[h] = _mm_add_epi16(_mm_slli_epi16(d, 4), step_v);
            }
            key_lo = _mm_min_epi16(key_lo, key[0]);
            key_hi = _mm_min_epi16(key_hi, key[1]);
        }
        map[i] = pal_lanes_pick(key_lo, key_hi);
    }
}

#endif
