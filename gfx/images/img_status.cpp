// img_status.cpp - what the loaders tell of the last load, and the
// run-length decoding that never leaves half a picture behind.
#include "gfx/images/img_read.h"

#include <cstring>

#include "report/report.h"

ImgStatus img_last_status = IMG_NONE;

namespace {

/* The copy of the rows a load writes: at most the whole frame buffer
 * (loads never overlap).  A block of its own rather than one from the heap
 * each time, which would cost more than the copy. */
std::uint8_t img_band[GFX_FB_SIZE];

std::uint8_t* img_band_static(std::size_t bytes)
{
    return bytes <= sizeof img_band ? img_band : nullptr;
}

} // namespace

std::uint8_t* (*img_band_take)(std::size_t bytes) = img_band_static;

ImgStatus img_status()
{
    return img_last_status;
}

void img_fail(ImgReader* r, const char* path, ImgStatus status, const char* why)
{
    img_read_close(r);
    img_last_status = status;
    if (status == IMG_MALFORMED)
        report_warn("picture file %s %s; nothing is loaded", path, why);
}

ImgStatus img_size_status(std::uint64_t width, std::uint64_t height)
{
    return width > static_cast<std::uint64_t>(GFX_WIDTH) || height > static_cast<std::uint64_t>(GFX_HEIGHT)
               ? IMG_TOO_LARGE
               : IMG_LOADED;
}

/* img_rle_decode_whole:
 *  The decoders write only the frame-buffer rows the picture's rows land
 *  on (a run's surplus stays in its row), so those rows are copied first
 *  and put back when the data ends early.  Without a block for the copy
 *  (the tests take it away), the data is first decoded with the picture
 *  placed right of the frame buffer, where nothing is written, and then
 *  again for the pixels only when it was whole.
 */
bool img_rle_decode_whole(ImgReader* r, const ImgRleTarget& t, FrameBuffer fb)
{
    const std::int64_t top = t.y0 < 0 ? 0 : t.y0;
    const std::int64_t end = static_cast<std::int64_t>(t.y0) + t.height;
    const std::int64_t bottom = end < GFX_HEIGHT ? end : GFX_HEIGHT;
    const std::size_t bytes = top < bottom ? static_cast<std::size_t>(bottom - top) * GFX_WIDTH : 0;
    std::uint8_t* band = bytes ? img_band_take(bytes) : nullptr;
    if (bytes && !band) {
        const std::uint64_t start = r->base + r->pos;
        ImgRleTarget unseen = t;
        unseen.x0 = GFX_WIDTH;
        img_rle_decode(r, unseen, fb);
        if (r->eof)
            return false;
        img_read_seek(r, start);
    }
    if (band)
        std::memcpy(band, fb + top * GFX_WIDTH, bytes);
    img_rle_decode(r, t, fb);
    const bool whole = !r->eof;
    if (band && !whole)
        std::memcpy(fb + top * GFX_WIDTH, band, bytes);
    return whole;
}
