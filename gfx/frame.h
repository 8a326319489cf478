// frame.h - the frame buffer, palette and colour map types, and the
// little-endian field readers of the headers the toolkit reads.
//
// Only types and inline arithmetic: the Hangul module draws into a
// FrameBuffer and the picture encoders take a Palette without needing the
// display, the palette hardware or the platform behind them (gfx.h, which
// includes this header, declares those).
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
 * video BIOS's mode information, PCX, RLE and BMP headers, the Hanja
 * key's dictionaries): the 16- or 32-bit value whose low byte is at p. */
inline std::uint16_t gfx_read_le16(const std::uint8_t* p)
{
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

/* The 32-bit form of gfx_read_le16. */
inline std::uint32_t gfx_read_le32(const std::uint8_t* p)
{
    return gfx_read_le16(p) | static_cast<std::uint32_t>(gfx_read_le16(p + 2)) << 16;
}
