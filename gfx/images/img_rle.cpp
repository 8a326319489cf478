// img_rle.cpp - the PCX run-length step shared by the PCX and RLE loaders.
//
// A byte with both top bits set is a run header: its low six bits are a
// count (0-63) and the next byte the value repeated; any other byte is one
// pixel.  The end-of-row test is made after each literal or whole run, so a
// run that passes the end of its file row is written in full: its surplus
// lands in the frame-buffer columns after the row, and the next row starts
// again at the picture's left edge.  Positions between the picture's last
// column and the end of the file row are padding and never shown.
// Everything is clipped to the frame buffer: a pixel left of column 0,
// right of column 639, above row 0 or below row 479 is decoded but not
// written, and decoding stops once the rows pass the bottom of the frame
// buffer.
#include "gfx/images/img_read.h"

#include <algorithm>
#include <cstring>

/* img_rle_fill:
 *  sets bytes [from, to) of the frame buffer, when there are any.
 */
static inline void img_rle_fill(std::uint8_t* fb, std::int64_t from, std::int64_t to, std::uint8_t value)
{
    if (to - from > 8) {
        std::memset(fb + from, value, static_cast<std::size_t>(to - from));
        return;
    }
    for (std::int64_t i = from; i < to; i++)
        fb[i] = value;
}

/* img_rle_decode:
 *  decodes t.height rows of run-length data from the reader into the frame
 *  buffer at (t.x0, t.y0); stops early, leaving the rest unchanged, when the
 *  data runs out.
 */
void img_rle_decode(ImgReader* r, const ImgRleTarget& t, FrameBuffer fb)
{
    /* Decoded positions p of a row land in column x0 + p; those inside the
     * frame buffer are lo <= p < hi.  The picture window [lo, pic_hi) and the
     * surplus window [over_lo, hi) are the positions that may be written. */
    const std::int64_t row_bytes = t.row_bytes;
    const std::int64_t x0 = t.x0;
    const std::int64_t lo = std::max<std::int64_t>(0, -x0);
    const std::int64_t hi = static_cast<std::int64_t>(GFX_WIDTH) - x0;
    const std::int64_t pic_hi = std::min<std::int64_t>(t.width, hi);
    const std::int64_t over_lo = std::max(row_bytes, lo);
    const std::uint8_t* map = t.map;
    /* the file value that is not written: 0 when transparent, else none */
    const int clear = t.transparent ? 0 : -1;

    /* The reader's chunk walked through local pointers: stores into the
     * frame buffer cannot then make the compiler reload the reader's state
     * for every byte. */
    const std::uint8_t* s = r->chunk + r->pos;
    const std::uint8_t* e = r->chunk + r->len;
    auto fetch = [&](std::uint8_t* out) {
        if (s != e) {
            *out = *s++;
            return true;
        }
        r->pos = r->len;
        const std::uint8_t b = img_read_refill(r);
        if (r->eof)
            return false;
        s = r->chunk + r->pos;
        e = r->chunk + r->len;
        *out = b;
        return true;
    };

    for (std::uint32_t row = 0; row < t.height; row++) {
        const std::int64_t y = static_cast<std::int64_t>(t.y0) + row;
        if (y >= GFX_HEIGHT)
            break;
        /* a row above the frame buffer is decoded with empty windows */
        const bool shown = y >= 0;
        const std::int64_t base = shown ? y * GFX_WIDTH + x0 : 0;
        const std::int64_t plo = shown ? lo : 0, phi = shown ? pic_hi : 0;
        const std::int64_t olo = shown ? over_lo : 0, ohi = shown ? hi : 0;
        std::int64_t p = 0;
        while (p < row_bytes) {
            std::uint8_t c;
            if (!fetch(&c))
                return;
            if ((c & 0xC0) != 0xC0) {
                if (p >= plo && p < phi && c != clear)
                    fb[base + p] = map[c];
                p++;
                continue;
            }
            const std::int64_t n = c & 0x3F;
            std::uint8_t v;
            if (!fetch(&v))
                return;
            if (v != clear) {
                img_rle_fill(fb, base + std::max(p, plo), base + std::min(p + n, phi), map[v]);
                if (p + n > olo)
                    img_rle_fill(fb, base + std::max(p, olo), base + std::min(p + n, ohi), map[v]);
            }
            p += n;
        }
    }
    r->pos = static_cast<std::uint32_t>(s - r->chunk);
}
