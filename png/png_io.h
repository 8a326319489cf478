// png_io.h - PNG files for the front ends and the tools (host only: libpng).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

/* Writes 8-bit RGB pixels, rows top to bottom; false (and errno-style
 * message in *error) on failure. */
bool png_write_rgb(const std::string& path, const std::uint8_t* rgb, int width, int height,
                   std::string* error = nullptr);
/* Writes palette indices with a 256-entry palette (768 bytes, 8-bit RGB). */
bool png_write_indexed(const std::string& path, const std::uint8_t* pixels, int width, int height,
                       const std::uint8_t* palette, std::string* error = nullptr);

/* An 8-bit palette picture read from a PNG file. */
struct PngIndexed {
    int width = 0, height = 0;         /* in pixels */
    std::vector<std::uint8_t> pixels;  /* width*height indices */
    std::uint8_t palette[768] = {};    /* entries past the file's PLTE are 0 */
};
/* Reads an indexed (palette) PNG of bit depth 1-8; false with a reason for
 * any other kind of PNG or a damaged file. */
bool png_read_indexed(const std::string& path, PngIndexed* out, std::string* error = nullptr);
