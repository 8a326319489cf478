// img_read.h - what the picture loaders share: one byte reader over a file
// and the PCX run-length step.
//
// Every byte a loader takes from a file comes through the reader.  Past the
// end of the data (the file's end, or an earlier limit such as the start of
// a trailing palette) it hands out 0 and sets `eof`, so a short file can
// never make a loader read beyond what it holds; the loaders check `eof`
// before they write what they read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "gfx/gfx.h"
#include "gfx/images/img.h"

constexpr std::uint32_t IMG_READ_CHUNK = 65536;

struct ImgReader {
    std::FILE* file;
    std::uint64_t size;      /* bytes in the file */
    std::uint64_t limit;     /* reading stops here (<= size) */
    std::uint64_t base;      /* file offset of chunk[0] */
    std::uint32_t pos, len;  /* next byte and bytes held in chunk */
    bool eof;                /* a read went past limit */
    std::uint8_t chunk[IMG_READ_CHUNK];
};

/* The one reader of all loaders: loads never overlap. */
extern ImgReader img_reader;

/* img_read.cpp */
bool img_read_open(ImgReader* r, const char* path);
void img_read_close(ImgReader* r);
void img_read_seek(ImgReader* r, std::uint64_t offset);
void img_read_set_limit(ImgReader* r, std::uint64_t limit);
std::uint8_t img_read_refill(ImgReader* r);
std::uint32_t img_read_block(ImgReader* r, std::uint8_t* dst, std::uint32_t n);
std::uint32_t img_read_at(ImgReader* r, std::uint64_t at, std::uint8_t* dst, std::uint32_t n);

/* img_read_u8:
 *  the next byte, or 0 (and eof set) past the limit.
 */
inline std::uint8_t img_read_u8(ImgReader* r)
{
    if (r->pos < r->len)
        return r->chunk[r->pos++];
    return img_read_refill(r);
}

/* Where and how run-length image data lands in the frame buffer.  A file row
 * holds row_bytes decoded positions: the first `width` are the picture's
 * columns, any further ones padding that never shows. */
struct ImgRleTarget {
    int x0, y0;            /* frame-buffer position of the picture's top-left pixel */
    std::uint32_t width;   /* picture columns */
    std::uint32_t row_bytes; /* decoded positions per file row, >= width */
    std::uint32_t height;  /* picture rows */
    const std::uint8_t* map; /* file value -> stored palette index (256 entries) */
    bool transparent;      /* file value 0 is not written */
};

/* File rows up to this many positions go through the row decoder, longer
 * ones through the byte decoder. */
constexpr std::uint32_t IMG_RLE_ROW_MAX = 2048;

/* rle_decode.cpp */
/* The loaders' entry: the row decoder where the row fits, else the byte
 * decoder.  The two leave the same frame buffer and reader behind. */
void img_rle_decode(ImgReader* r, const ImgRleTarget& t, FrameBuffer fb);
void img_rle_decode_rows(ImgReader* r, const ImgRleTarget& t, FrameBuffer fb);
/* The row decoder in plain code (the twin of the vector forms). */
void img_rle_decode_rows_plain(ImgReader* r, const ImgRleTarget& t, FrameBuffer fb);
/* The row decoder with SSE2 where the compiler offers it and without AVX2,
 * as a processor without AVX2 runs it. */
void img_rle_decode_rows_sse2(ImgReader* r, const ImgRleTarget& t, FrameBuffer fb);
void img_rle_decode_bytes(ImgReader* r, const ImgRleTarget& t, FrameBuffer fb);

/* img_status.cpp */
/* The outcome of the last load, as img_status gives it. */
extern ImgStatus img_last_status;
/* Where img_rle_decode_whole keeps the copy of the rows it may have to put
 * back: a block of the frame buffer's size; tests put in a function that
 * gives none, and the decoding then checks the data once before it
 * writes. */
extern std::uint8_t* (*img_band_take)(std::size_t bytes);
/* img_fail:
 *  ends a load that changes nothing: the reader closed, the status set to
 *  IMG_MISSING or IMG_MALFORMED, and for a malformed file one warning line
 *  naming it and `why` (a missing one has had its line from
 *  img_read_open).
 */
void img_fail(ImgReader* r, const char* path, ImgStatus status, const char* why);
/* img_size_status:
 *  IMG_TOO_LARGE for a picture wider or taller than the frame buffer,
 *  IMG_LOADED otherwise.
 */
ImgStatus img_size_status(std::uint64_t width, std::uint64_t height);
/* img_rle_decode_whole:
 *  img_rle_decode, but never half a picture: when the data runs out before
 *  the rows it decodes are complete, the frame buffer is put back as it
 *  was and the result is false.
 */
bool img_rle_decode_whole(ImgReader* r, const ImgRleTarget& t, FrameBuffer fb);
