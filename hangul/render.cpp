// render.cpp - drawing mixed Hangul/ASCII strings into the frame buffer.
//
// Cells wholly inside the frame buffer are drawn by a Cells type through
// the text loop of render_cells.h: the plain cells below, 8 pixels to a
// 64-bit word, are the definition, on every target; their SSE2 twins
// (render_sse2.cpp) draw the same pixels 16 at a time, and han_draw_string
// uses them where the compiler targets SSE2.  Cells reaching outside the
// frame buffer are drawn pixel by pixel (han_blit_glyph).
#include <bit>
#include <cstring>

#include "hangul/glyph_parts.h"
#include "hangul/hangul.h"
#include "hangul/render_cells.h"

/* han_blit_row_bits:
 *  Row r of a glyph as a 16-bit word, leftmost pixel in bit 15.
 */
static inline std::uint32_t han_blit_row_bits(const std::uint8_t* bits, std::uint8_t width, int r)
{
    if (width == 16)
        return static_cast<std::uint32_t>(bits[2 * r] << 8 | bits[2 * r + 1]);
    return static_cast<std::uint32_t>(bits[r] << 8);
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

/* han_blit_glyph_opaque:
 *  Writes ink where the glyph has a 1 bit and paper where it has a 0, the
 *  whole cell.  A cell wholly inside the frame buffer is written 8 pixels
 *  at a time, each byte of bits choosing between the two fills through its
 *  mask; one reaching outside it pixel by pixel, the rows and columns
 *  outside skipped.
 */
void han_blit_glyph_opaque(std::int32_t x, std::int32_t y, const std::uint8_t* bits, std::uint8_t width,
                           std::uint8_t ink, std::uint8_t paper, FrameBuffer fb)
{
    width = width == 16 ? 16 : 8;
    if (x >= GFX_WIDTH || y >= GFX_HEIGHT || x <= -width || y <= -16)
        return;
    if (x >= 0 && y >= 0 && x + width <= GFX_WIDTH && y + 16 <= GFX_HEIGHT) {
        const std::uint64_t ink_fill = 0x0101010101010101ull * ink;
        const std::uint64_t paper_fill = 0x0101010101010101ull * paper;
        std::uint8_t* line = fb + y * GFX_WIDTH + x;
        const int bytes = width / 8;
        for (int r = 0; r < 16; r++, line += GFX_WIDTH)
            for (int b = 0; b < bytes; b++) {
                const std::uint64_t mask = han_blit_masks.m[bits[bytes * r + b]];
                const std::uint64_t d = (ink_fill & mask) | (paper_fill & ~mask);
                std::memcpy(line + 8 * b, &d, 8);
            }
        return;
    }
    const int lo = x < 0 ? -x : 0;
    const int hi = GFX_WIDTH - x < width ? GFX_WIDTH - x : width;
    const int r0 = y < 0 ? -y : 0;
    const int r1 = y + 16 > GFX_HEIGHT ? GFX_HEIGHT - y : 16;
    for (int r = r0; r < r1; r++) {
        const std::uint32_t row = han_blit_row_bits(bits, width, r);
        std::uint8_t* line = fb + (y + r) * GFX_WIDTH + x;
        for (int c = lo; c < hi; c++)
            line[c] = (row & (0x8000u >> c)) ? ink : paper;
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

/* han_draw_string:
 *  The text drawn with the fastest cells the target has.
 */
void han_draw_string(std::int16_t x, std::int16_t y, const std::uint8_t* text,
                     std::uint8_t colour, std::uint8_t flags, FrameBuffer fb)
{
    if constexpr (HAN_SSE2)
        han_draw_string_sse2(x, y, text, colour, flags, fb);
    else
        han_draw_with<HanCellsPlain>(x, y, text, colour, flags, fb);
}

/* han_draw_string_plain:
 *  The text drawn with the plain cells whatever the target.
 */
void han_draw_string_plain(std::int16_t x, std::int16_t y, const std::uint8_t* text,
                           std::uint8_t colour, std::uint8_t flags, FrameBuffer fb)
{
    han_draw_with<HanCellsPlain>(x, y, text, colour, flags, fb);
}
