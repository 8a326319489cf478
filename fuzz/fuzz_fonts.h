// fuzz_fonts.h - fonts for the drawing fuzz targets: every glyph different,
// with ink in its first and last rows and columns, so that clipping at each
// edge of a frame or window shows.
#pragma once

#include <cstddef>
#include <cstdint>

#include "hangul/hangul.h"

/* Fills the combination fonts and the symbol and hanja fonts from a
 * generator started at `seed`. */
inline void fuzz_fill_fonts(std::uint32_t seed)
{
    auto* store = reinterpret_cast<std::uint8_t*>(&han_fonts);
    std::uint32_t s = seed;
    for (std::size_t i = 0; i < sizeof(FontStore); i++) {
        s = s * 1664525u + 1013904223u;
        store[i] = static_cast<std::uint8_t>(s >> 24) | ((i % 7 == 0) ? 0x81 : 0);
    }
    auto* ks = reinterpret_cast<std::uint8_t*>(&han_ks_fonts);
    for (std::size_t i = 0; i < HAN_SYMBOL_FONT_SIZE + HAN_HANJA_FONT_SIZE; i++) {
        s = s * 1664525u + 1013904223u;
        ks[i] = static_cast<std::uint8_t>(s >> 24) | ((i % 5 == 0) ? 0x81 : 0);
    }
}
