// img.h - the picture loaders: PCX, the RLE picture file, 8-bit BMP.
//
// All three share one argument list: path, position of the picture's
// top-left pixel in the frame buffer, the palette (output), flags, frame
// buffer.  Each loads the picture's colours into the display's DAC and hands
// them back in the palette (the matching mode of img_load_matched keeps the
// DAC instead).  The picture is clipped to the frame buffer wherever it is
// placed.  A loader never draws part of a picture as if it were whole: a
// file that cannot be read, is not of the kind the loader reads, or ends
// before the picture it describes is complete leaves frame buffer, palette
// and DAC as they were, with one warning line saying why.  img_status tells
// the program what the last load made of its file, as han_fonts_status does
// for the fonts.
#pragma once

#include <cstdint>

#include "gfx/gfx.h"

/* Flags of the loaders. */
constexpr int IMG_TRANSPARENT = 1;   /* pixels of file value 0 are not written */
constexpr int IMG_MATCH_PALETTE = 2; /* img_load_matched: show in the DAC's colours */

/* What the last load made of its file (img_status). */
enum ImgStatus : std::uint8_t {
    IMG_NONE = 0,      /* no picture has been loaded */
    IMG_LOADED = 1,    /* the whole picture was read and drawn */
    IMG_MISSING = 2,   /* the file could not be opened: nothing changed */
    /* Short or malformed: not of the loader's kind, or ending before its
     * picture is complete: nothing changed. */
    IMG_MALFORMED = 3,
    /* Read whole, but wider than 640 or taller than 480 pixels, as its
     * header says: what falls inside the frame buffer was drawn. */
    IMG_TOO_LARGE = 4,
};

/* img_status.cpp */
/* What the last img_load_pcx, img_load_matched or img_load_bmp made of its
 * file (IMG_NONE before the first; the probes leave it). */
ImgStatus img_status();

/* The size of a picture in a file, as its loader sees it. */
struct ImgInfo {
    std::uint32_t width, height; /* in pixels */
};

/* The kinds of picture file the loaders read. */
enum class ImgKind {
    UNKNOWN,
    PCX,
    RLE,
    BMP,
};

/* formats.cpp (the table of formats is in img_formats.h) */
/* By the name's extension (.pcx, .rle, .bmp in any case), else by the PCX
 * and BMP signatures; UNKNOWN when neither tells. */
ImgKind img_kind_of(const char* path);

/* pcx.cpp */
/* An 8-bit single-plane run-length PCX picture; the palette is the last 768
 * bytes of the file. */
void img_load_pcx(const char* path, std::int16_t x0, std::int16_t y0, Palette palette, int flags,
                  FrameBuffer fb);
/* Whether img_load_pcx reads the file (and the picture's size): the checks
 * the loader makes before it writes anything. */
bool img_probe_pcx(const char* path, ImgInfo* info);

/* matched.cpp */
/* The RLE picture file: an 801-byte header (29 bytes not interpreted, width,
 * 768-byte palette, height) and PCX run-length image data.  With
 * IMG_MATCH_PALETTE the DAC and palette are left alone and every file colour
 * is replaced by the nearest colour now in the DAC. */
void img_load_matched(const char* path, std::int16_t x0, std::int16_t y0, Palette palette, int flags,
                      FrameBuffer fb);
/* The colour map of the matching mode: map[i] is the entry of `current`
 * nearest to entry i of `file` (sum of absolute component differences, the
 * lowest index among equally near ones). */
void img_match_map(const Palette file, const Palette current, ColourMap map);
/* Whether img_load_matched reads the file, and the picture's size (a width
 * or height of 0 in the file counts as 640 or 480). */
bool img_probe_matched(const char* path, ImgInfo* info);

/* bmp.cpp */
/* An uncompressed 8-bit Windows bitmap, bottom-up or top-down. */
void img_load_bmp(const char* path, std::int16_t x0, std::int16_t y0, Palette palette, int flags,
                  FrameBuffer fb);
/* Whether img_load_bmp reads the file, and the picture's size. */
bool img_probe_bmp(const char* path, ImgInfo* info);
