// palette.h - the display palette (VGA DAC), retrace, fades and blend tables.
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
