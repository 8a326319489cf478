// img_formats.h - the one table of picture formats.
//
// For each format the loaders read: its kind, name, file-name extensions,
// signature test, probe, loader and our encoder for it.  Everything that has
// to pick a format (`hanframe view`, `hanframe convert`, the fuzz targets,
// img_kind_of) reads this table instead of keeping its own switch.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "gfx/images/img.h"

/* A format's probe: whether its loader reads the file, and the picture's
 * size (img_probe_pcx and the others). */
using ImgProbe = bool (*)(const char* path, ImgInfo* info);
/* A format's loader, with the arguments of img_load_pcx. */
using ImgLoader = void (*)(const char* path, std::int16_t x0, std::int16_t y0, Palette palette, int flags,
                           FrameBuffer fb);
/* A format's encoder (img_write.h): width x height pixels and their palette
 * as a file's bytes in *out; false when they cannot be written so. */
using ImgEncoder = bool (*)(const std::uint8_t* pixels, int width, int height, const Palette pal,
                            std::vector<std::uint8_t>* out);
/* Whether a file's first bytes (n of them, n may be short) carry the
 * format's signature. */
using ImgSignature = bool (*)(const std::uint8_t* head, std::size_t n);

/* One entry of the table of formats. */
struct ImgFormat {
    ImgKind kind;                  /* the kind it reads */
    const char* name;              /* "PCX", "RLE", "BMP" */
    const char* const* extensions; /* lower case, without the dot, ended by nullptr */
    const char* description;       /* what a file must be, for messages: "an ... picture" */
    ImgSignature signature;        /* nullptr: the format has none */
    ImgProbe probe;                /* whether the loader reads a file */
    ImgLoader load;                /* the loader */
    ImgEncoder encode;             /* our encoder of the format */
    int flags;                     /* the IMG_ flags this loader acts on */
};

/* formats.cpp */
/* The table, IMG_FORMAT_COUNT entries. */
extern const ImgFormat IMG_FORMATS[];
extern const int IMG_FORMAT_COUNT;
/* The entry of a kind; nullptr for UNKNOWN. */
const ImgFormat* img_format_of_kind(ImgKind kind);
/* The entry whose extension path ends in (any case); nullptr when none. */
const ImgFormat* img_format_by_name(const char* path);
/* The format of a file: by its name's extension first (the RLE picture file
 * has no signature), else by the first signature its opening bytes carry;
 * nullptr when neither tells. */
const ImgFormat* img_format_of(const char* path);
