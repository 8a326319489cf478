// rle_decode_sse2.cpp - the row decoder's header test in SSE2: which of 64
// file bytes have both top bits set, 16 bytes to a compare.  The plain twin
// is img_rle_headers_plain (rle_decode.cpp); where the compiler does not
// target SSE2 this file holds nothing (gfx_vector.h).
#if defined(__SSE2__)

#include <emmintrin.h>

#include "gfx/images/rle_decode.h"

/* img_rle_headers_sse2:
 *  bit i set for each of the 64 bytes at s that has both top bits set,
 *  16 bytes to a compare.
 */
std::uint64_t img_rle_headers_sse2(const std::uint8_t* s)
{
    const __m128i top = _mm_set1_epi8(static_cast<char>(0xC0));
    std::uint64_t mask = 0;
    for (int j = 0; j < 4; j++) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 16 * j));
        const int bits = _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_and_si128(v, top), top));
        mask |= static_cast<std::uint64_t>(static_cast<std::uint16_t>(bits)) << (16 * j);
    }
    return mask;
}

#endif
