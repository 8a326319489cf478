// palette_avx2.cpp - the nearest-colour search in AVX2, where the processor
// has it: the 16 lanes of keys in one register.  The plain twin,
// pal_nearest_map_plain (palette.cpp), is the definition.  The search is
// compiled for AVX2 by its own attribute; where the compiler does not target
// SSE2 this file holds nothing (gfx_vector.h).
#if defined(__SSE2__)

#include <immintrin.h>

#include "gfx/palette_lanes.h"
#include "gfx/palette_search.h"

/* pal_has_avx2:
 *  whether the processor (and the system, for the registers' state) offers
 *  AVX2.
 */
bool pal_has_avx2()
{
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

/* pal_nearest_search_avx2:
 *  the same search with the 16 lanes in one AVX2 register, and the steps
 *  taken two at a time into two registers of keys, merged at the end (a
 *  key holds its step, so the least of the two is the least of both).
 */
__attribute__((target("avx2"))) void pal_nearest_search_avx2(const Palette wanted, const Palette pal, ColourMap map)
{
    alignas(32) std::int16_t comp[3][256];
    for (int j = 0; j < 256; j++)
        for (int c = 0; c < 3; c++)
            comp[c][j] = pal[j * 3 + c];
    const auto* red = reinterpret_cast<const __m256i*>(comp[0]);
    const auto* green = reinterpret_cast<const __m256i*>(comp[1]);
    const auto* blue = reinterpret_cast<const __m256i*>(comp[2]);
    for (int i = 0; i < 256; i++) {
        const __m256i want_r = _mm256_set1_epi16(wanted[i * 3 + 0]);
        const __m256i want_g = _mm256_set1_epi16(wanted[i * 3 + 1]);
        const __m256i want_b = _mm256_set1_epi16(wanted[i * 3 + 2]);
        __m256i keys[2] = {_mm256_set1_epi16(PAL_FAR), _mm256_set1_epi16(PAL_FAR)};
        for (int step = 0; step < 256 / PAL_LANES; step++) {
            const __m256i d = _mm256_add_epi16(
                _mm256_add_epi16(_mm256_abs_epi16(_mm256_sub_epi16(_mm256_load_si256(red + step), want_r)),
                                 _mm256_abs_epi16(_mm256_sub_epi16(_mm256_load_si256(green + step), want_g))),
                _mm256_abs_epi16(_mm256_sub_epi16(_mm256_load_si256(blue + step), want_b)));
            const __m256i key = _mm256_add_epi16(_mm256_slli_epi16(d, 4), _mm256_set1_epi16(static_cast<short>(step)));
            keys[step & 1] = _mm256_min_epi16(keys[step & 1], key);
        }
        const __m256i both = _mm256_min_epi16(keys[0], keys[1]);
        const __m128i key_lo = _mm256_castsi256_si128(both), key_hi = _mm256_extracti128_si256(both, 1);
        map[i] = pal_lanes_pick(key_lo, key_hi);
    }
}

#endif
