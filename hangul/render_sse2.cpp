// render_sse2.cpp - the text renderer's cells in SSE2, a row of 16 pixels
// to a load and a store.  Their plain twins, HanCellsPlain (render.cpp), are
// the definition: the two draw the same pixels.  Where the compiler does
// not target SSE2 this file holds nothing (render_cells.h).
#if defined(__SSE2__)

#include <emmintrin.h>

#include "hangul/render_cells.h"

namespace {

/* HanCellsSse2:
 *  The same cells with SSE2, a row of 16 pixels at a time: a glyph is two
 *  registers of 8 rows (two bytes a row, as the font keeps them), each row
 *  spread to a byte mask of its 16 pixels and blended into the frame
 *  buffer with one load and one store.  An outlined cell's body and ring
 *  are disjoint, so both go in with the same load and store.  8x16 glyphs
 *  without an outline are drawn as the plain cells draw them, 8 pixels to
 *  a 64-bit word.
 */
struct HanCellsSse2 {
    /* The 0xFF/0x00 pixel mask of a row whose bytes each repeat one glyph
     * byte: pixel c of a glyph byte is bit 7 - c, byte c of the register. */
    static __m128i mask_pixels(__m128i repeated)
    {
        const __m128i sel = _mm_set1_epi64x(0x0102040810204080ll);
        return _mm_cmpeq_epi8(_mm_and_si128(repeated, sel), sel);
    }

    /* Rows of a register of 8 rows, each as its left byte 8 times and then
     * its right byte 8 times: each byte doubled, then each pair, then a
     * shuffle of 32-bit lanes (which leaves its source as it was) gives a
     * row. */
    static void spread_rows(__m128i g, __m128i out[8])
    {
        const __m128i lo = _mm_unpacklo_epi8(g, g), hi = _mm_unpackhi_epi8(g, g);
        const __m128i q[4] = {_mm_unpacklo_epi16(lo, lo), _mm_unpackhi_epi16(lo, lo),
                              _mm_unpacklo_epi16(hi, hi), _mm_unpackhi_epi16(hi, hi)};
        for (int i = 0; i < 4; i++) {
            out[2 * i] = _mm_shuffle_epi32(q[i], 0x50);
            out[2 * i + 1] = _mm_shuffle_epi32(q[i], 0xFA);
        }
    }

    /* The 16 rows of a cell: body in colour (raised by step each row with
     * Ramp, which a step of 0 need not pay for), the ring (none without
     * Outlined) in palette index 0.  A narrow cell reads and writes only
     * its 8 bytes a row. */
    template <bool Wide, bool Outlined, bool Ramp>
    static void blend(std::uint8_t* line, const __m128i body[2], const __m128i ring[2], std::uint8_t colour,
                      std::uint8_t step)
    {
        __m128i fill = _mm_set1_epi8(static_cast<char>(colour));
        [[maybe_unused]] const __m128i steps = _mm_set1_epi8(static_cast<char>(step));
        for (int half = 0; half < 2; half++) {
            __m128i b[8], o[8];
            spread_rows(body[half], b);
            if constexpr (Outlined)
                spread_rows(ring[half], o);
            for (int r = 0; r < 8; r++, line += GFX_WIDTH) {
                const __m128i mb = mask_pixels(b[r]);
                __m128i keep = mb;
                if constexpr (Outlined)
                    keep = _mm_or_si128(mb, mask_pixels(o[r]));
                auto* p = reinterpret_cast<__m128i*>(line);
                const __m128i d = Wide ? _mm_loadu_si128(p) : _mm_loadl_epi64(p);
                const __m128i v = _mm_or_si128(_mm_andnot_si128(keep, d), _mm_and_si128(mb, fill));
                if constexpr (Wide)
                    _mm_storeu_si128(p, v);
                else
                    _mm_storel_epi64(p, v);
                if constexpr (Ramp)
                    fill = _mm_add_epi8(fill, steps);
            }
        }
    }

    /* blend with or without the ramp, as step says. */
    template <bool Wide, bool Outlined>
    static void blend_cell(std::uint8_t* line, const __m128i body[2], const __m128i ring[2], std::uint8_t colour,
                           std::uint8_t step)
    {
        if (step)
            blend<Wide, Outlined, true>(line, body, ring, colour, step);
        else
            blend<Wide, Outlined, false>(line, body, ring, colour, step);
    }

    /* The ring of a glyph held as two registers of 8 rows: each byte spread
     * by itself one pixel left and right, each row one row up and down
     * (two bytes a row), the strokes taken out. */
    static void make_ring(const __m128i g[2], __m128i ring[2])
    {
        const __m128i not_first = _mm_set1_epi8(static_cast<char>(0xFE));
        const __m128i not_last = _mm_set1_epi8(0x7F);
        __m128i side[2];
        for (int i = 0; i < 2; i++)
            side[i] = _mm_or_si128(g[i], _mm_or_si128(_mm_and_si128(_mm_slli_epi16(g[i], 1), not_first),
                                                      _mm_and_si128(_mm_srli_epi16(g[i], 1), not_last)));
        const __m128i down0 = _mm_slli_si128(g[0], 2);
        const __m128i down1 = _mm_or_si128(_mm_slli_si128(g[1], 2), _mm_srli_si128(g[0], 14));
        const __m128i up0 = _mm_or_si128(_mm_srli_si128(g[0], 2), _mm_slli_si128(g[1], 14));
        const __m128i up1 = _mm_srli_si128(g[1], 2);
        ring[0] = _mm_andnot_si128(g[0], _mm_or_si128(side[0], _mm_or_si128(down0, up0)));
        ring[1] = _mm_andnot_si128(g[1], _mm_or_si128(side[1], _mm_or_si128(down1, up1)));
    }

    /* The composed glyph of a syllable: its parts overlaid, 16 bytes at a
     * time. */
    static void compose_parts(const std::uint8_t* const parts[3], __m128i g[2])
    {
        for (int i = 0; i < 2; i++) {
            const auto* a = reinterpret_cast<const __m128i*>(parts[0] + 16 * i);
            const auto* b = reinterpret_cast<const __m128i*>(parts[1] + 16 * i);
            const auto* c = reinterpret_cast<const __m128i*>(parts[2] + 16 * i);
            g[i] = _mm_or_si128(_mm_or_si128(_mm_loadu_si128(a), _mm_loadu_si128(b)), _mm_loadu_si128(c));
        }
    }

    static void draw_syllable(std::uint8_t* line, const std::uint8_t* const parts[3], std::uint8_t colour,
                         std::uint8_t step)
    {
        __m128i g[2];
        compose_parts(parts, g);
        blend_cell<true, false>(line, g, g, colour, step);
    }
    static void draw_outlined_syllable(std::uint8_t* line, const std::uint8_t* const parts[3], std::uint8_t colour,
                                  std::uint8_t step)
    {
        __m128i g[2], ring[2];
        compose_parts(parts, g);
        make_ring(g, ring);
        blend_cell<true, true>(line, g, ring, colour, step);
    }
    static void draw_narrow(std::uint8_t* line, const std::uint8_t glyph[16], std::uint8_t colour, std::uint8_t step)
    {
        han_blit_inside(line, glyph, 8, colour, step);
    }
    /* An 8x16 glyph as rows of two bytes, the right one empty. */
    static void draw_outlined_narrow(std::uint8_t* line, const std::uint8_t glyph[16], std::uint8_t colour,
                                std::uint8_t step)
    {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(glyph));
        const __m128i zero = _mm_setzero_si128();
        const __m128i g[2] = {_mm_unpacklo_epi8(bytes, zero), _mm_unpackhi_epi8(bytes, zero)};
        __m128i ring[2];
        make_ring(g, ring);
        blend_cell<false, true>(line, g, ring, colour, step);
    }
};

} // namespace

/* han_draw_string_sse2:
 *  The text drawn with the SSE2 cells.
 */
void han_draw_string_sse2(std::int16_t x, std::int16_t y, const std::uint8_t* text, std::uint8_t colour,
                          std::uint8_t flags, FrameBuffer fb)
{
    han_draw_with<HanCellsSse2>(x, y, text, colour, flags, fb);
}

#endif
