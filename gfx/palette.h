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
/* Writes all 256 entries to the DAC, each component shifted right by 2: the
 * write index set to 0 once, then the 768 components in order. */
void pal_set(const Palette pal);
/* Reads all 256 entries back from the DAC. */
void pal_get(Palette pal);
/* Fills pal from the first 768 bytes of a palette file (8-bit components,
 * red, green, blue per entry); further bytes are not read and the DAC is not
 * touched.  A file that cannot be opened or holds fewer than 768 bytes
 * leaves pal as it was: the bytes go to a scratch copy first. */
void pal_load(const char* path, Palette pal);
/* Returns at the start of a vertical retrace: first lets any retrace in
 * progress end, then waits for the next to begin, so a caller in the middle
 * of one still gets a fresh one. */
void pal_wait_retrace();
/* Shows the levels start, start + 1, ... up to end - 1 (end itself is never
 * shown), each for at least a retrace and 1/speed of a second on timer 0;
 * speed 0 writes them back to back.  pal is not changed. */
void pal_fade_in(std::uint8_t speed, std::uint8_t start, std::uint8_t end, const Palette pal);
/* As pal_fade_in, downwards: start, start - 1, ... down to end + 1. */
void pal_fade_out(std::uint8_t speed, std::uint8_t start, std::uint8_t end, const Palette pal);
/* For each entry i, mixes its colour with the target (weight percent of its
 * own, the rest of the target, each part truncated, the sum kept to 8 bits)
 * and maps i to the palette entry nearest to the mix. */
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
