// gfx.h - the frame buffer, its presentation, drawing primitives, palette.
//
// A FrameBuffer is 480 rows of 640 palette indices, row-major, owned by the
// caller; every operation that draws takes it last and touches only memory,
// except the presentation calls of present.cpp, which copy it to the display.
#pragma once

#include <cstdint>

#include "gfx/frame.h"

/* present.cpp */
/* Bank state: the window the display is written through (0 = A, 1 = B), the
 * shift from 64 KB bank number to window position, and the position last
 * requested for each window. */
extern std::uint8_t gfx_write_window;
extern std::uint8_t gfx_bank_shift;
extern std::uint16_t gfx_bank_pos[2];

void gfx_init();
void gfx_text_mode();
void gfx_set_bank(std::int32_t bank);
void gfx_present(const FrameBuffer fb);
void gfx_clear(std::uint8_t colour, FrameBuffer fb);
void gfx_clear_screen(std::uint8_t colour);

/* draw.cpp */
std::uint8_t gfx_get_pixel(std::int16_t x, std::int16_t y, const FrameBuffer fb);
void gfx_put_pixel(std::int16_t x, std::int16_t y, std::uint8_t colour, FrameBuffer fb);
void gfx_line(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
              std::uint8_t colour, FrameBuffer fb);
void gfx_fill_box(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
                  std::uint8_t colour, FrameBuffer fb);
void gfx_outline_box(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
                     std::uint8_t colour, FrameBuffer fb);
void gfx_stripe_box(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
                    std::uint8_t colour, FrameBuffer fb);
void gfx_dither_box(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
                    std::uint8_t colour, FrameBuffer fb);
void gfx_remap_box(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
                   const ColourMap map, FrameBuffer fb);
