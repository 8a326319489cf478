// gfx.h - the frame buffer, its presentation, drawing primitives, palette.
//
// A FrameBuffer is 480 rows of 640 palette indices, row-major, owned by the
// caller; every operation that draws takes it last and touches only memory,
// except the presentation calls of present.cpp, which copy it to the display.
#pragma once

#include <cstdint>

/* The screen, and the frame buffer, in pixels and bytes. */
constexpr int GFX_WIDTH = 640;
constexpr int GFX_HEIGHT = 480;
constexpr std::uint32_t GFX_FB_SIZE = 307200;

/* Pixel (x, y) is byte y*640 + x. */
typedef std::uint8_t FrameBuffer[GFX_FB_SIZE];
/* 256 entries of red, green, blue, 8 bits each. */
typedef std::uint8_t Palette[768];
/* Entry i is the palette index that replaces index i. */
typedef std::uint8_t ColourMap[256];

/* The little-endian field reader of every header the toolkit reads (the
 * video BIOS's mode information, PCX, RLE and BMP headers): the 16- or
 * 32-bit value whose low byte is at p. */
inline std::uint16_t gfx_read_le16(const std::uint8_t* p)
{
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

/* The 32-bit form of gfx_read_le16. */
inline std::uint32_t gfx_read_le32(const std::uint8_t* p)
{
    return gfx_read_le16(p) | static_cast<std::uint32_t>(gfx_read_le16(p + 2)) << 16;
}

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
