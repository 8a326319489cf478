// palette.h - the display palette (VGA DAC), retrace, fades and blend tables.
//
// A Palette component c goes to the DAC as c >> 2 and a DAC value v reads
// back as v << 2.  The fades show a level L (a percentage) as
// ((c x L) / 100, low 8 bits) >> 2 and take their pace from software timer 0,
// which has to be installed, opened and started for a fade with a speed.
#pragma once

#include <cstdint>

#include "gfx/gfx.h"

/* palette.cpp */
void pal_set(const Palette pal);
void pal_get(Palette pal);
void pal_load(const char* path, Palette pal);
void pal_wait_retrace();
void pal_fade_in(std::uint8_t speed, std::uint8_t start, std::uint8_t end, const Palette pal);
void pal_fade_out(std::uint8_t speed, std::uint8_t start, std::uint8_t end, const Palette pal);
void pal_blend_table(const Palette pal, std::uint8_t red, std::uint8_t green, std::uint8_t blue,
                     std::uint8_t weight, ColourMap map);
/* map[i]: the entry of pal nearest to entry i of wanted (sum of absolute
 * component differences, the lowest index among equally near ones). */
void pal_nearest_map(const Palette wanted, const Palette pal, ColourMap map);
/* The same search in plain code on every target (the twin of the vector
 * forms). */
void pal_nearest_map_plain(const Palette wanted, const Palette pal, ColourMap map);
/* The same search in SSE2 where the compiler offers it, else the plain one:
 * what pal_nearest_map uses on a processor without AVX2. */
void pal_nearest_map_sse2(const Palette wanted, const Palette pal, ColourMap map);
/* The DAC value a component c shows at fade level L. */
std::uint8_t pal_fade_value(std::uint8_t c, std::uint8_t level);
