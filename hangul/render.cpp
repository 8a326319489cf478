// render.cpp - drawing mixed Hangul/ASCII strings into the frame buffer.
#include <bit>
#include <cstring>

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

/* han_blit_glyph:
 *  Writes colour where the glyph has a 1 bit, row by row, stepping the
 *  colour after each row unless keep_colour is set.  Rows and columns
 *  outside the frame buffer are skipped, so a cell fully inside costs one
 *  check and a cell partly or wholly outside writes only its visible part.
 */
void han_blit_glyph(std::int32_t x, std::int32_t y, const std::uint8_t* bits, std::uint8_t width,
                    std::uint8_t colour, std::uint8_t keep_colour, std::uint8_t step,
                    FrameBuffer fb)
{
    const std::uint8_t row_step = keep_colour ? 0 : step;
    int r0 = 0, r1 = 16;
    std::uint32_t visible = 0xFFFFu; /* column c is bit 15 - c */
    if (x < 0 || y < 0 || x + width > GFX_WIDTH || y + 16 > GFX_HEIGHT) {
        const int lo = x < 0 ? -x : 0;
        const int hi = GFX_WIDTH - x < width ? GFX_WIDTH - x : width;
        if (y >= GFX_HEIGHT || y + 16 <= 0 || lo >= hi)
            return;
        if (y < 0)
            r0 = -y;
        if (y + 16 > GFX_HEIGHT)
            r1 = GFX_HEIGHT - y;
        visible = (0xFFFFu >> lo) & ~(0xFFFFu >> hi);
    }
    std::uint8_t c = static_cast<std::uint8_t>(colour + r0 * row_step);
    for (int r = r0; r < r1; r++) {
        std::uint32_t row = han_blit_row_bits(bits, width, r) & visible;
        if (row) {
            std::uint8_t* line = fb + (y + r) * GFX_WIDTH;
            do {
                const int col = std::countl_zero(static_cast<std::uint16_t>(row));
                line[x + col] = c;
                row &= ~(0x8000u >> col);
            } while (row);
        }
        c = static_cast<std::uint8_t>(c + row_step);
    }
}

/* han_outline_mask:
 *  Spreads each stroke pixel to its four neighbours inside the cell and
 *  removes the strokes, leaving the ring around them.  A 16x16 row spreads
 *  as one 16-pixel word, so strokes meeting the middle of the cell from
 *  either side are ringed there too.
 */
void han_outline_mask(std::uint8_t* glyph, std::uint8_t size, std::uint8_t outline)
{
    if (!outline) {
        std::memset(glyph, 0, size == 32 ? 32 : 16);
        return;
    }
    const int wide = size == 32;
    std::uint32_t b[16], m[16];
    for (int r = 0; r < 16; r++) {
        b[r] = wide ? static_cast<std::uint32_t>(glyph[2 * r] << 8 | glyph[2 * r + 1]) : glyph[r];
        const std::uint32_t cell = wide ? 0xFFFFu : 0xFFu;
        m[r] = (b[r] | b[r] >> 1 | b[r] << 1) & cell;
    }
    for (int r = 0; r < 15; r++)
        m[r + 1] |= b[r];
    for (int r = 1; r < 16; r++)
        m[r - 1] |= b[r];
    for (int r = 0; r < 16; r++) {
        m[r] &= ~b[r];
        if (wide) {
            glyph[2 * r] = static_cast<std::uint8_t>(m[r] >> 8);
            glyph[2 * r + 1] = static_cast<std::uint8_t>(m[r]);
        } else {
            glyph[r] = static_cast<std::uint8_t>(m[r]);
        }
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
    for (std::size_t i = 0; i < length && pen < GFX_WIDTH; i++) {
        std::uint8_t* glyph;
        std::uint8_t width, size;
        const std::uint8_t b = text[i];
        if (b < 0x80) {
            glyph = han_scratch_narrow;
            width = 8, size = 16;
            std::memcpy(glyph, han_fonts.ascii_glyphs[b], 16);
        } else {
            i++;
            glyph = han_scratch_wide;
            width = 16, size = 32;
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
