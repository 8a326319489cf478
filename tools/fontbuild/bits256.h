// bits256.h - a 16x16 picture as 256 bits, and the font builder's few
// operations on one: a pixel read, set or flipped, ink counted, a picture
// moved, rows taken out.
#pragma once

#include <array>
#include <cstdint>

/* A 16x16 picture as 256 bits: pixel (c, r) is bit p = r*16 + c, so row r
 * is the 16 bits from r*16 on, column 0 the lowest. */
typedef std::array<std::uint64_t, 4> Bits256;

/* bits256_count64:
 *  The set bits of a word, counted in the word itself: without the
 *  processor's own instruction for it, std::popcount calls a library
 *  routine, and the builder counts millions of words.
 */
inline int bits256_count64(std::uint64_t x)
{
    x = x - ((x >> 1) & 0x5555555555555555ull);
    x = (x & 0x3333333333333333ull) + ((x >> 2) & 0x3333333333333333ull);
    x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0Full;
    return static_cast<int>((x * 0x0101010101010101ull) >> 56);
}

/* bits256_count: the inked pixels of b. */
inline int bits256_count(const Bits256& b)
{
    return bits256_count64(b[0]) + bits256_count64(b[1]) + bits256_count64(b[2]) + bits256_count64(b[3]);
}

/* bits256_count_apart: the pixels where a and b differ. */
inline int bits256_count_apart(const Bits256& a, const Bits256& b)
{
    return bits256_count64(a[0] ^ b[0]) + bits256_count64(a[1] ^ b[1]) + bits256_count64(a[2] ^ b[2]) +
           bits256_count64(a[3] ^ b[3]);
}

/* bits256_count_outside: the inked pixels of a that b leaves blank. */
inline int bits256_count_outside(const Bits256& a, const Bits256& b)
{
    return bits256_count64(a[0] & ~b[0]) + bits256_count64(a[1] & ~b[1]) + bits256_count64(a[2] & ~b[2]) +
           bits256_count64(a[3] & ~b[3]);
}

/* bits256_get: pixel p of b (0 or 1). */
inline int bits256_get(const Bits256& b, int p)
{
    return static_cast<int>(b[p >> 6] >> (p & 63) & 1);
}

/* bits256_set, bits256_flip: pixel p of *b inked, or turned over. */
inline void bits256_set(Bits256* b, int p) { (*b)[p >> 6] |= std::uint64_t{1} << (p & 63); }
inline void bits256_flip(Bits256* b, int p) { (*b)[p >> 6] ^= std::uint64_t{1} << (p & 63); }

/* bits256_or: the ink of either. */
inline Bits256 bits256_or(const Bits256& a, const Bits256& b)
{
    return {a[0] | b[0], a[1] | b[1], a[2] | b[2], a[3] | b[3]};
}

/* bits256_row: row r of b as 16 bits, column 0 the lowest; 0 for a row
 * outside the cell. */
inline std::uint32_t bits256_row(const Bits256& b, int r)
{
    return r < 0 || r > 15 ? 0u : static_cast<std::uint32_t>(b[r >> 2] >> ((r & 3) * 16) & 0xFFFF);
}

/* bits256_set_row: row r of *b (0-15) made the 16 bits given. */
inline void bits256_set_row(Bits256* b, int r, std::uint32_t bits)
{
    const int at = (r & 3) * 16;
    (*b)[r >> 2] = ((*b)[r >> 2] & ~(std::uint64_t{0xFFFF} << at)) | std::uint64_t{bits & 0xFFFF} << at;
}

/* bits256_shift:
 *  b moved dx pixels right and dy down (either may be negative); what
 *  leaves the cell is lost.
 */
inline Bits256 bits256_shift(const Bits256& b, int dx, int dy)
{
    Bits256 out = {};
    if (dx < -15 || dx > 15)
        return out;
    for (int r = 0; r < 16; r++) {
        const int to = r + dy;
        if (to < 0 || to > 15)
            continue;
        const std::uint32_t row = bits256_row(b, r);
        bits256_set_row(&out, to, (dx >= 0 ? row << dx : row >> -dx) & 0xFFFF);
    }
    return out;
}
