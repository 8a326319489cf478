// fuzz_draw.cpp - han_draw_string on arbitrary bytes at arbitrary
// coordinates, with either text flag, both or none.
//
// Input: x and y (signed 16-bit, little-endian), the colour, the flags
// byte (passed as it stands; HAN_FLAG_OUTLINE and HAN_FLAG_RAMP are bits 0
// and 1; bit 7 also chooses the plain twin han_draw_string_plain instead of
// the renderer's fast cells), then the text, which ends at its first 0 byte
// or the input's end.
// The fonts, the optional ones of the symbols and hanja too, hold a fixed
// pattern with strokes in every cell edge.  The string is drawn into a
// frame buffer between guard zones and, by a plain model, into a second
// one: each glyph from han_compose_glyph, from the symbol or hanja font by
// the code's KS X 1001 row and column (blank for a code of that area that
// names no cell), or from the 8x16 font, pixel by pixel, clipped one pixel
// at a time, the outline from han_outline_mask drawn after the body in
// index 0.  The two must be identical, guard zones included.
#include "fuzz_fonts.h"
#include "fuzz_support.h"
#include "hangul/hangul.h"

using namespace fuzz;

namespace {

/* fuzz_draw_put:
 *  one pixel of the model, when it lies in the frame buffer.
 */
void fuzz_draw_put(std::int64_t x, std::int64_t y, std::uint8_t colour, FuzzScreen* fb)
{
    if (x >= 0 && x < GFX_WIDTH && y >= 0 && y < GFX_HEIGHT)
        fb->put(static_cast<std::size_t>(y * GFX_WIDTH + x), colour);
}

/* fuzz_draw_glyph:
 *  the 1-bits of a glyph 8 or 16 pixels wide; the colour grows by step
 *  after every row.
 */
void fuzz_draw_glyph(std::int64_t x, std::int64_t y, const std::uint8_t* bits, int width, std::uint8_t colour,
                     std::uint8_t step, FuzzScreen* fb)
{
    for (int r = 0; r < 16; r++) {
        const std::uint8_t c = static_cast<std::uint8_t>(colour + r * step);
        for (int col = 0; col < width; col++) {
            const std::uint8_t byte = width == 16 ? bits[2 * r + col / 8] : bits[r];
            if (byte & (0x80 >> (col % 8)))
                fuzz_draw_put(x + col, y + r, c, fb);
        }
    }
}

/* fuzz_draw_model:
 *  the string, cell by cell: a byte below 80h is an 8x16 cell, any other
 *  byte and the one after it (the terminator, at the very end) a 16x16
 *  syllable; the pen stops once it reaches column 640.
 */
void fuzz_draw_model(std::int16_t x, std::int16_t y, const std::uint8_t* text, std::uint8_t colour,
                     std::uint8_t flags, FuzzScreen* fb)
{
    const std::size_t length = std::strlen(reinterpret_cast<const char*>(text));
    const std::uint8_t step = (flags & HAN_FLAG_RAMP) ? 2 : 0;
    std::int64_t pen = x;
    for (std::size_t i = 0; i < length && pen < GFX_WIDTH; i++) {
        std::uint8_t glyph[32];
        int width;
        if (pen < -16) {
            /* Left of the frame buffer: only the pen moves. */
            pen += text[i] < 0x80 ? 8 : 16;
            if (text[i] >= 0x80)
                i++;
            continue;
        }
        if (text[i] < 0x80) {
            std::memcpy(glyph, han_fonts.ascii_glyphs[text[i]], 16);
            width = 8;
        } else {
            const JohabCode code = static_cast<JohabCode>(text[i] << 8 | text[i + 1]);
            const bool area = (text[i] >= 0xD9 && text[i] <= 0xDE) || (text[i] >= 0xE0 && text[i] <= 0xF9);
            const std::uint16_t cell = johab_symbol_cell(code), n = johab_hanja_index(code);
            if (!area)
                han_compose_glyph(code, glyph);
            else if (cell < JOHAB_SYMBOL_CELLS)
                std::memcpy(glyph, han_ks_fonts.symbols[cell], 32);
            else if (n < JOHAB_HANJA_COUNT)
                std::memcpy(glyph, han_ks_fonts.hanja[n], 32);
            else
                std::memset(glyph, 0, 32);
            width = 16;
            i++;
        }
        /* A cell wholly off the frame buffer changes nothing: the model
         * skips its pixels to keep up with the renderer. */
        if (pen + width <= 0 || y <= -16 || y >= GFX_HEIGHT) {
            pen += width;
            continue;
        }
        fuzz_draw_glyph(pen, y, glyph, width, colour, step, fb);
        if (flags & HAN_FLAG_OUTLINE) {
            han_outline_mask(glyph, static_cast<std::uint8_t>(width == 16 ? 32 : 16), 1);
            fuzz_draw_glyph(pen, y, glyph, width, 0, 0, fb);
        }
        pen += width;
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz_fill_fonts(0x1357BDF1u);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 6)
        return 0;
    const auto x = static_cast<std::int16_t>(fuzz_le16(data));
    const auto y = static_cast<std::int16_t>(fuzz_le16(data + 2));
    const std::uint8_t colour = data[4], flags = data[5];
    /* The text in a heap block of its own, terminator included, so that a
     * read past it is an AddressSanitizer report. */
    const std::size_t n = size - 6;
    std::uint8_t* text = new std::uint8_t[n + 1];
    std::memcpy(text, data + 6, n);
    text[n] = 0;

    static FuzzScreen screen, model;
    static bool first = true;
    if (first) {
        screen.reset();
        model.reset();
        first = false;
    }
    if (flags & 0x80)
        han_draw_string_plain(x, y, text, colour, flags, screen.fb());
    else
        han_draw_string(x, y, text, colour, flags, screen.fb());
    fuzz_draw_model(x, y, text, colour, flags, &model);
    delete[] text;
    fuzz_screen_compare(screen, model, "han_draw_string");
    fuzz_screens_restore(&screen, &model);
    return 0;
}
