// img_write.h - our encoders for the three picture formats the loaders read.
//
// Each takes an 8-bit indexed picture (width x height palette indices, rows
// top to bottom, no gap) with its 256-entry palette and gives the bytes of a
// file that the matching loader, and other programs that read the format,
// load back to the same pixels and colours.
#pragma once

#include <cstdint>
#include <vector>

#include "gfx/frame.h"

/* img_write.cpp */
/* PCX version 5: 8 bits, one plane, run-length coded, rows padded to an
 * even BytesPerLine, marker 12 and the palette at the end.  Width and height
 * 1-65535 each. */
bool img_encode_pcx(const std::uint8_t* pixels, int width, int height, const Palette pal,
                    std::vector<std::uint8_t>* out);
/* The RLE picture file: 801-byte header and run-length rows of `width`
 * pixels.  Width and height 1-65535 each. */
bool img_encode_rle(const std::uint8_t* pixels, int width, int height, const Palette pal,
                    std::vector<std::uint8_t>* out);
/* An uncompressed bottom-up 8-bit BMP with a 40-byte information header and
 * a 256-entry colour table.  Width and height 1-32767 each. */
bool img_encode_bmp(const std::uint8_t* pixels, int width, int height, const Palette pal,
                    std::vector<std::uint8_t>* out);
/* Writes bytes to a file; false when it cannot be written whole. */
bool img_write_file(const char* path, const std::vector<std::uint8_t>& bytes);
