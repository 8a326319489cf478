// render.cpp - drawing mixed Hangul/ASCII strings into the frame buffer.
#include <bit>
#include <cstring>

#include "hangul/compose.h"
#include "hangul/hangul.h"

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

/* han_draw_string:
 *  Draws each character of text into its cell, body first and then, with
 *  HAN_FLAG_OUTLINE, its outline in palette index 0; the pen moves 16
 *  pixels for a syllable and 8 for a single byte.  A lead byte just before
 *  the terminator takes the terminator as its second byte.
 */
void han_draw_string(std::int16_t x, std::int16_t y, const std::uint8_t* text,
                     std::uint8_t colour, std::uint8_t flags, FrameBuffer fb)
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
        if (inside && !outline) {
            /* The common case, straight from the font or the composed
             * words to the frame buffer. */
            std::uint8_t* line = fb + y * GFX_WIDTH + pen;
            if (b < 0x80) {
                /* A blank glyph (the space) writes nothing: skip it. */
                std::uint64_t half[2];
                std::memcpy(half, han_fonts.ascii_glyphs[b], 16);
                if (half[0] | half[1])
                    han_blit_inside(line, han_fonts.ascii_glyphs[b], 8, colour, step);
            } else {
                const std::uint8_t* parts[3];
                han_compose_parts(static_cast<JohabCode>(b << 8 | text[i]), parts);
                han_blit_composed(line, parts, colour, step);
            }
            pen += width;
            continue;
        }
        if (inside) {
            /* Outlined: the glyph as rows of bits in registers, the body
             * and then the ring in palette index 0. */
            std::uint32_t rows[16], ring[16];
            if (b < 0x80) {
                for (int r = 0; r < 16; r++)
                    rows[r] = static_cast<std::uint32_t>(han_fonts.ascii_glyphs[b][r]) << 8;
            } else {
                const std::uint8_t* parts[3];
                han_compose_parts(static_cast<JohabCode>(b << 8 | text[i]), parts);
                for (int k = 0; k < 4; k++) {
                    const std::uint64_t word = han_compose_word(parts, k);
                    for (int j = 0; j < 4; j++)
                        rows[4 * k + j] = static_cast<std::uint32_t>(han_word_byte(word, 2 * j) << 8 |
                                                                     han_word_byte(word, 2 * j + 1));
                }
            }
            std::uint8_t* line = fb + y * GFX_WIDTH + pen;
            han_blit_rows(line, rows, width, colour, step);
            han_outline_rows(rows, ring, b < 0x80 ? 0xFF00u : 0xFFFFu);
            han_blit_rows(line, ring, width, 0, 0);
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
