// rle_decode.h - what the row decoder's plain form (rle_decode.cpp) shares
// with its vector forms: the SSE2 header test (rle_decode_sse2.cpp), and
// the AVX2 block step and colour map (rle_decode_avx2.cpp).  The vector
// functions exist only where GFX_SSE2 holds (gfx_vector.h).
#pragma once

#include <cstddef>
#include <cstdint>

#include "gfx/gfx_vector.h"

/* img_rle_headers_true:
 *  of the bytes that look like run headers (bit i for byte i), those that
 *  are headers when byte 0 starts an item.  A header's next byte is its
 *  value, whatever it holds, so in each stretch of look-alikes the headers
 *  are the first, third, fifth... of it.  Adding the stretches' first bits
 *  at even positions carries through those stretches and clears them,
 *  which sorts the stretches by where they begin without a loop over the
 *  bytes: in one begun at an even position the headers are at even
 *  positions, in the others at odd ones.
 */
constexpr std::uint64_t img_rle_headers_true(std::uint64_t looks)
{
    constexpr std::uint64_t EVEN = 0x5555555555555555ull;
    const std::uint64_t firsts = looks & ~(looks << 1);
    const std::uint64_t from_even = looks & ~(looks + (firsts & EVEN));
    return (from_even & EVEN) | (looks & ~from_even & ~EVEN);
}

/* The colour map a table was last built from, and whether it was. */
struct ImgRleBuiltFrom {
    std::uint8_t map[256];
    bool built;
};

/* rle_decode.cpp */
/* Whether a table built from `from` must be built again for `map`; when
 * so, `map` is recorded as what it will be built from. */
bool img_rle_stale(ImgRleBuiltFrom* from, const std::uint8_t* map);

/* rle_decode_sse2.cpp */
/* Bit i set for each of the 64 bytes at s that has both top bits set. */
std::uint64_t img_rle_headers_sse2(const std::uint8_t* s);

/* rle_decode_avx2.cpp */
/* Whether the processor (and the system) offers AVX2, BMI2 and POPCNT. */
bool img_rle_has_avx2();
/* Makes the AVX2 colour map's tables from a colour map, unless they hold
 * it already. */
void img_rle_nibble_map_make(const std::uint8_t* map);
/* n values at src through the AVX2 colour map to dst, 32 at a time; returns
 * how many were done (the last n % 32 are the caller's).  With
 * `transparent`, a value 0 leaves its dst byte as it was. */
std::size_t img_rle_map_avx2(const std::uint8_t* src, std::uint8_t* dst, std::size_t n, bool transparent);
/* The items of the 64-byte block at s, decoded to *out while the row
 * (ending at row_end) surely goes on past them; *headers gets the block's
 * true headers.  Returns where the next item starts: 64 or 65 when the
 * block is done, else the first item left to the caller. */
std::ptrdiff_t img_rle_block_avx2(const std::uint8_t* s, std::uint64_t* headers, std::uint8_t** out,
                                  const std::uint8_t* row_end);
