// palette_search.h - what the nearest-colour search's plain form
// (pal_nearest_map_plain, palette.cpp) shares with its vector forms
// (palette_sse2.cpp, palette_avx2.cpp), which exist only where GFX_SSE2
// holds (gfx_vector.h).
#pragma once

#include <cstdint>

#include "gfx/gfx.h"
#include "gfx/gfx_vector.h"

/* The blend search: entries looked at side by side, and a distance beyond
 * any real one (765 at most). */
constexpr int PAL_LANES = 16;
constexpr std::int16_t PAL_FAR = 30000;

/* palette_sse2.cpp */
/* The search with the 16 lanes in two SSE2 registers. */
void pal_nearest_search_sse2(const Palette wanted, const Palette pal, ColourMap map);

/* palette_avx2.cpp */
/* Whether the processor (and the system) offers AVX2. */
bool pal_has_avx2();
/* The search with the 16 lanes in one AVX2 register. */
void pal_nearest_search_avx2(const Palette wanted, const Palette pal, ColourMap map);
