// render_cells.h - what the text renderer's plain cells (render.cpp) share
// with their SSE2 twins (render_sse2.cpp): the text loop, which draws each
// character into its cell through a Cells type, and the 8-pixel blit of a
// cell wholly inside the frame buffer.
//
// A Cells type draws cells wholly inside the frame buffer, given the cell's
// top-left byte (line), the body colour and the ramp step:
//     draw_syllable(line, parts, colour, step)          a syllable's parts overlaid
//     draw_outlined_syllable(line, parts, colour, step) the same with its outline
//     draw_narrow(line, glyph, colour, step)            an 8x16 glyph
//     draw_outlined_narrow(line, glyph, colour, step)   the same with its outline
// The SSE2 cells exist only where the compiler targets SSE2 (HAN_SSE2):
// render_sse2.cpp holds nothing elsewhere, the DOS build for the 386 among
// others, and render.cpp calls it only behind `if constexpr (HAN_SSE2)`.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

#include "hangul/glyph_parts.h"
#include "hangul/hangul.h"

#if defined(__SSE2__)
inline constexpr bool HAN_SSE2 = true;
#else
inline constexpr bool HAN_SSE2 = false;
#endif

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
constexpr HanBlitMasks han_blit_make_masks()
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

inline constexpr HanBlitMasks han_blit_masks = han_blit_make_masks();

/* han_blit_byte:
 *  Writes colour (in all 8 bytes of fill) where the 8 pixels of bits are
 *  ink, keeping the frame buffer's other bytes.
 */
inline void han_blit_byte(std::uint8_t* dst, std::uint8_t bits, std::uint64_t fill)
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
inline void han_blit_inside(std::uint8_t* line, const std::uint8_t* bits, std::uint8_t width,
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

/* han_draw_with:
 *  Draws each character of text into its cell, body first and then, with
 *  HAN_FLAG_OUTLINE, its outline in palette index 0; the pen moves 16
 *  pixels for a syllable and 8 for a single byte.  A lead byte just before
 *  the terminator takes the terminator as its second byte.  Cells wholly
 *  inside the frame buffer are drawn by Cells, the others clipped pixel by
 *  pixel.
 */
template <class Cells>
inline void han_draw_with(std::int16_t x, std::int16_t y, const std::uint8_t* text, std::uint8_t colour,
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
        /* A scratch glyph of the character: 16x16 for a syllable, 8x16 for
         * a single byte. */
        std::uint8_t scratch_wide[32], scratch_narrow[16];
        std::uint8_t* glyph;
        std::uint8_t size;
        if (b < 0x80) {
            glyph = scratch_narrow;
            size = 16;
            std::memcpy(glyph, han_fonts.ascii_glyphs[b], 16);
        } else {
            glyph = scratch_wide;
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

/* render_sse2.cpp */
/* The text drawn with the SSE2 cells. */
void han_draw_string_sse2(std::int16_t x, std::int16_t y, const std::uint8_t* text, std::uint8_t colour,
                          std::uint8_t flags, FrameBuffer fb);
