// render.cpp - drawing mixed Hangul/ASCII strings into the frame buffer.
#include <bit>
#include <cstring>

#include "hangul/glyph_parts.h"
#include "hangul/hangul.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

/* Scratch glyphs of the character being drawn: 16x16 for a syllable, 8x16
 * for a single byte.  Their contents mean nothing between characters. */
static std::uint8_t han_scratch_wide[32];
static std::uint8_t han_scratch_narrow[16];

/* han_blit_row_bits:
 *  Row r of a glyph as a 16-bit word, leftmost pixel in bit 15.
 */
static inline std::uint32_t han_blit_row_bits(const std::uint8_t* bits, std::uint8_t width, int r)
{
    if (width == 16)
        return static_cast<std::uint32_t>(bits[2 * r] << 8 | bits[2 * r + 1]);
    return static_cast<std::uint32_t>(bits[r] << 8);
}

/* han_blit_masks:
 *  For each 8-pixel byte of a glyph row, the mask of the frame-buffer bytes
 *  it inks: pixel c (bit 7 - c) is byte c of the 64-bit word in memory.
 */
struct HanBlitMasks {
    std::uint64_t m[256];
};

/* han_blit_make_masks:
 *  Builds the mask table at compile time.
 */
static constexpr HanBlitMasks han_blit_make_masks()
{
    HanBlitMasks t = {};
    for (int b = 0; b < 256; b++)
        for (int c = 0; c < 8; c++)
            if (b & (0x80 >> c)) {
                const int byte = std::endian::native == std::endian::little ? c : 7 - c;
                t.m[b] |= std::uint64_t{0xFF} << (8 * byte);
            }
    return t;
}

static constexpr HanBlitMasks han_blit_masks = han_blit_make_masks();

/* han_blit_byte:
 *  Writes colour (in all 8 bytes of fill) where the 8 pixels of bits are
 *  ink, keeping the frame buffer's other bytes.
 */
static inline void han_blit_byte(std::uint8_t* dst, std::uint8_t bits, std::uint64_t fill)
{
    /* No test for an empty byte: its mask is 0 and the write keeps the
     * bytes, which costs less than a branch the processor mispredicts. */
    const std::uint64_t mask = han_blit_masks.m[bits];
    std::uint64_t d;
    std::memcpy(&d, dst, 8);
    d = (d & ~mask) | (fill & mask);
    std::memcpy(dst, &d, 8);
}

/* han_blit_inside:
 *  The blit of a cell wholly inside the frame buffer, 8 pixels at a time;
 *  line is the cell's top-left byte.
 */
static inline void han_blit_inside(std::uint8_t* line, const std::uint8_t* bits, std::uint8_t width,
                                   std::uint8_t colour, std::uint8_t row_step)
{
    std::uint8_t c = colour;
    if (width == 16) {
        for (int r = 0; r < 16; r++, line += GFX_WIDTH) {
            const std::uint64_t fill = 0x0101010101010101ull * c;
            han_blit_byte(line, bits[2 * r], fill);
            han_blit_byte(line + 8, bits[2 * r + 1], fill);
            c = static_cast<std::uint8_t>(c + row_step);
        }
    } else {
        for (int r = 0; r < 16; r++, line += GFX_WIDTH) {
            han_blit_byte(line, bits[r], 0x0101010101010101ull * c);
            c = static_cast<std::uint8_t>(c + row_step);
        }
    }
}

/* han_blit_composed:
 *  The blit of a syllable wholly inside the frame buffer, straight from its
 *  parts: each word of rows is composed and drawn at once, never stored.
 */
static inline void han_blit_composed(std::uint8_t* line, const std::uint8_t* const parts[3],
                                     std::uint8_t colour, std::uint8_t row_step)
{
    std::uint8_t c = colour;
    for (int k = 0; k < 4; k++) {
        const std::uint64_t word = han_compose_word(parts, k);
        /* Four rows a word, with constant shifts. */
        for (int j = 0; j < 8; j += 2, line += GFX_WIDTH) {
            const std::uint64_t fill = 0x0101010101010101ull * c;
            han_blit_byte(line, han_word_byte(word, j), fill);
            han_blit_byte(line + 8, han_word_byte(word, j + 1), fill);
            c = static_cast<std::uint8_t>(c + row_step);
        }
    }
}

/* han_blit_glyph:
 *  Writes colour where the glyph has a 1 bit, row by row, stepping the
 *  colour after each row unless keep_colour is set.  A cell wholly inside
 *  the frame buffer is drawn 8 pixels at a time; one reaching outside it
 *  is drawn pixel by pixel, skipping the rows and columns outside.
 */
void han_blit_glyph(std::int32_t x, std::int32_t y, const std::uint8_t* bits, std::uint8_t width,
                    std::uint8_t colour, std::uint8_t keep_colour, std::uint8_t step,
                    FrameBuffer fb)
{
    const std::uint8_t row_step = keep_colour ? 0 : step;
    width = width == 16 ? 16 : 8;
    /* Wholly outside: nothing to draw (tested first, so no sum below can
     * overflow whatever the coordinates). */
    if (x >= GFX_WIDTH || y >= GFX_HEIGHT || x <= -width || y <= -16)
        return;
    if (x >= 0 && y >= 0 && x + width <= GFX_WIDTH && y + 16 <= GFX_HEIGHT) {
        han_blit_inside(fb + y * GFX_WIDTH + x, bits, width, colour, row_step);
        return;
    }
    const int lo = x < 0 ? -x : 0;
    const int hi = GFX_WIDTH - x < width ? GFX_WIDTH - x : width;
    const int r0 = y < 0 ? -y : 0;
    const int r1 = y + 16 > GFX_HEIGHT ? GFX_HEIGHT - y : 16;
    /* Column c is bit 15 - c; keep the columns with 0 <= x + c < 640. */
    const std::uint32_t visible = (0xFFFFu >> lo) & ~(0xFFFFu >> hi);
    std::uint8_t c = static_cast<std::uint8_t>(colour + r0 * row_step);
    for (int r = r0; r < r1; r++) {
        std::uint32_t row = han_blit_row_bits(bits, width, r) & visible;
        std::uint8_t* line = fb + (y + r) * GFX_WIDTH;
        while (row) {
            const int col = std::countl_zero(static_cast<std::uint16_t>(row));
            line[x + col] = c;
            row &= ~(0x8000u >> col);
        }
        c = static_cast<std::uint8_t>(c + row_step);
    }
}

/* han_outline_rows:
 *  The outline of a glyph given as 16 rows of bits (cell: the bits that
 *  lie inside the cell): each stroke pixel spread to its four neighbours
 *  inside the cell, the strokes themselves taken out.  A 16-pixel row is
 *  spread as its two bytes, each by itself, as the font's glyphs are kept:
 *  a stroke in column 7 does not mark column 8, nor one in column 8
 *  column 7.
 */
static inline void han_outline_rows(const std::uint32_t b[16], std::uint32_t m[16], std::uint32_t cell)
{
    /* Bits a sideways spread may not reach: the first pixel of the second
     * byte from the first, and the last of the first byte from the second. */
    const std::uint32_t right = cell == 0xFFFFu ? ~0x0080u : ~0u;
    const std::uint32_t left = cell == 0xFFFFu ? ~0x0100u : ~0u;
    for (int r = 0; r < 16; r++)
        m[r] = (b[r] | ((b[r] >> 1) & right) | ((b[r] << 1) & left)) & cell;
    for (int r = 0; r < 15; r++)
        m[r + 1] |= b[r];
    for (int r = 1; r < 16; r++)
        m[r - 1] |= b[r];
    for (int r = 0; r < 16; r++)
        m[r] &= ~b[r];
}

/* han_outline_mask:
 *  Replaces the glyph by the ring of pixels around its strokes (outline
 *  1) or by nothing (outline 0).  Each byte of a row spreads by itself.
 */
void han_outline_mask(std::uint8_t* glyph, std::uint8_t size, std::uint8_t outline)
{
    if (!outline) {
        std::memset(glyph, 0, size == 32 ? 32 : 16);
        return;
    }
    const int wide = size == 32;
    std::uint32_t b[16], m[16];
    for (int r = 0; r < 16; r++)
        b[r] = wide ? static_cast<std::uint32_t>(glyph[2 * r] << 8 | glyph[2 * r + 1]) : glyph[r];
    han_outline_rows(b, m, wide ? 0xFFFFu : 0xFFu);
    for (int r = 0; r < 16; r++) {
        if (wide) {
            glyph[2 * r] = static_cast<std::uint8_t>(m[r] >> 8);
            glyph[2 * r + 1] = static_cast<std::uint8_t>(m[r]);
        } else {
            glyph[r] = static_cast<std::uint8_t>(m[r]);
        }
    }
}

/* han_blit_rows:
 *  The blit of 16 rows of bits (column c is bit 15 - c) wholly inside the
 *  frame buffer, stepping the colour by row_step after each row.
 */
static inline void han_blit_rows(std::uint8_t* line, const std::uint32_t rows[16], std::uint8_t width,
                                 std::uint8_t colour, std::uint8_t row_step)
{
    std::uint8_t c = colour;
    for (int r = 0; r < 16; r++, line += GFX_WIDTH) {
        const std::uint64_t fill = 0x0101010101010101ull * c;
        han_blit_byte(line, static_cast<std::uint8_t>(rows[r] >> 8), fill);
        if (width == 16)
            han_blit_byte(line + 8, static_cast<std::uint8_t>(rows[r]), fill);
        c = static_cast<std::uint8_t>(c + row_step);
    }
}

/* HanCellsPlain:
 *  The drawing of cells wholly inside the frame buffer in plain C++, 8
 *  pixels at a time: what every target can run.
 */
struct HanCellsPlain {
    /* A syllable from its parts, no outline. */
    static void draw_syllable(std::uint8_t* line, const std::uint8_t* const parts[3], std::uint8_t colour,
                         std::uint8_t step)
    {
        han_blit_composed(line, parts, colour, step);
    }
    /* An 8x16 glyph with ink, no outline. */
    static void draw_narrow(std::uint8_t* line, const std::uint8_t glyph[16], std::uint8_t colour, std::uint8_t step)
    {
        han_blit_inside(line, glyph, 8, colour, step);
    }
    /* Outlined: the glyph as rows of bits in registers, the body and then
     * the ring in palette index 0. */
    static void draw_outlined_syllable(std::uint8_t* line, const std::uint8_t* const parts[3], std::uint8_t colour,
                                  std::uint8_t step)
    {
        std::uint32_t rows[16], ring[16];
        for (int k = 0; k < 4; k++) {
            const std::uint64_t word = han_compose_word(parts, k);
            for (int j = 0; j < 4; j++)
                rows[4 * k + j] = static_cast<std::uint32_t>(han_word_byte(word, 2 * j) << 8 |
                                                             han_word_byte(word, 2 * j + 1));
        }
        han_blit_rows(line, rows, 16, colour, step);
        han_outline_rows(rows, ring, 0xFFFFu);
        han_blit_rows(line, ring, 16, 0, 0);
    }
    static void draw_outlined_narrow(std::uint8_t* line, const std::uint8_t glyph[16], std::uint8_t colour,
                                std::uint8_t step)
    {
        std::uint32_t rows[16], ring[16];
        for (int r = 0; r < 16; r++)
            rows[r] = static_cast<std::uint32_t>(glyph[r]) << 8;
        han_blit_rows(line, rows, 8, colour, step);
        han_outline_rows(rows, ring, 0xFF00u);
        han_blit_rows(line, ring, 8, 0, 0);
    }
};

#if defined(__SSE2__)
/* HanCellsSse2:
 *  The same cells with SSE2, a row of 16 pixels at a time: a glyph is two
 *  registers of 8 rows (two bytes a row, as the font keeps them), each row
 *  spread to a byte mask of its 16 pixels and blended into the frame
 *  buffer with one load and one store.  An outlined cell's body and ring
 *  are disjoint, so both go in with the same load and store.  8x16 glyphs
 *  without an outline are left to the plain code.
 */
struct HanCellsSse2 : HanCellsPlain {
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
typedef HanCellsSse2 HanCellsFast;
#else
typedef HanCellsPlain HanCellsFast;
#endif

/* han_draw_with:
 *  Draws each character of text into its cell, body first and then, with
 *  HAN_FLAG_OUTLINE, its outline in palette index 0; the pen moves 16
 *  pixels for a syllable and 8 for a single byte.  A lead byte just before
 *  the terminator takes the terminator as its second byte.  Cells wholly
 *  inside the frame buffer are drawn by Cells, the others clipped pixel by
 *  pixel.
 */
template <class Cells>
static void han_draw_with(std::int16_t x, std::int16_t y, const std::uint8_t* text, std::uint8_t colour,
                          std::uint8_t flags, FrameBuffer fb)
{
    const std::size_t length = std::strlen(reinterpret_cast<const char*>(text));
    const std::uint8_t step = flags & HAN_FLAG_RAMP;
    const std::uint8_t outline = flags & HAN_FLAG_OUTLINE;
    if (y <= -16 || y >= GFX_HEIGHT)
        return;
    /* The pen is wider than 16 bits, so a long text runs off the right edge
     * instead of wrapping round to the left. */
    std::int32_t pen = x;
    const bool rows_inside = y >= 0 && y + 16 <= GFX_HEIGHT;
    for (std::size_t i = 0; i < length && pen < GFX_WIDTH; i++) {
        const std::uint8_t b = text[i];
        const std::uint8_t width = b < 0x80 ? 8 : 16;
        const bool inside = rows_inside && pen >= 0 && pen + width <= GFX_WIDTH;
        if (b >= 0x80)
            i++;
        if (inside) {
            /* Straight from the font, or from the syllable's parts, to the
             * frame buffer. */
            std::uint8_t* line = fb + y * GFX_WIDTH + pen;
            if (b < 0x80) {
                /* A blank glyph (the space) writes nothing, nor has it an
                 * outline: skip it. */
                std::uint64_t half[2];
                std::memcpy(half, han_fonts.ascii_glyphs[b], 16);
                if (half[0] | half[1]) {
                    if (outline)
                        Cells::draw_outlined_narrow(line, han_fonts.ascii_glyphs[b], colour, step);
                    else
                        Cells::draw_narrow(line, han_fonts.ascii_glyphs[b], colour, step);
                }
            } else {
                const std::uint8_t* parts[3];
                han_compose_parts(static_cast<JohabCode>(b << 8 | text[i]), parts);
                if (outline)
                    Cells::draw_outlined_syllable(line, parts, colour, step);
                else
                    Cells::draw_syllable(line, parts, colour, step);
            }
            pen += width;
            continue;
        }
        std::uint8_t* glyph;
        std::uint8_t size;
        if (b < 0x80) {
            glyph = han_scratch_narrow;
            size = 16;
            std::memcpy(glyph, han_fonts.ascii_glyphs[b], 16);
        } else {
            glyph = han_scratch_wide;
            size = 32;
            han_compose_glyph(static_cast<JohabCode>(b << 8 | text[i]), glyph);
        }
        han_blit_glyph(pen, y, glyph, width, colour, 0, step, fb);
        if (outline) {
            han_outline_mask(glyph, size, 1);
            han_blit_glyph(pen, y, glyph, width, 0, 1, step, fb);
        }
        pen += width;
    }
}

/* han_draw_string:
 *  The text drawn with the fastest cells the target has.
 */
void han_draw_string(std::int16_t x, std::int16_t y, const std::uint8_t* text,
                     std::uint8_t colour, std::uint8_t flags, FrameBuffer fb)
{
    han_draw_with<HanCellsFast>(x, y, text, colour, flags, fb);
}

/* han_draw_string_plain:
 *  The text drawn with the plain cells whatever the target.
 */
void han_draw_string_plain(std::int16_t x, std::int16_t y, const std::uint8_t* text,
                           std::uint8_t colour, std::uint8_t flags, FrameBuffer fb)
{
    han_draw_with<HanCellsPlain>(x, y, text, colour, flags, fb);
}
