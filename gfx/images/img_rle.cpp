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

/* img_rle_span:
 *  writes the decoded positions [from, to) that fall inside the window
 *  [lo, hi); position p is byte x0 + p of the frame-buffer row.
 */
static inline void img_rle_span(std::uint8_t* row, std::int64_t x0, std::int64_t from, std::int64_t to,
                                std::int64_t lo, std::int64_t hi, std::uint8_t value)
{
    const std::int64_t a = std::max(from, lo);
    const std::int64_t b = std::min(to, hi);
    if (a < b)
        std::memset(row + x0 + a, value, static_cast<std::size_t>(b - a));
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
    const std::int64_t lo = std::max<std::int64_t>(0, -static_cast<std::int64_t>(t.x0));
    const std::int64_t hi = static_cast<std::int64_t>(GFX_WIDTH) - t.x0;
    const std::int64_t pic_hi = std::min<std::int64_t>(t.width, hi);
    const std::int64_t over_lo = std::max(row_bytes, lo);
    const std::int64_t x0 = t.x0;
    const std::uint8_t* map = t.map;
    for (std::uint32_t row = 0; row < t.height; row++) {
        const std::int64_t y = static_cast<std::int64_t>(t.y0) + row;
        if (y >= GFX_HEIGHT)
            return;
        const bool shown = y >= 0;
        std::uint8_t* rowp = shown ? fb + y * GFX_WIDTH : nullptr;
        std::int64_t p = 0;
        while (p < row_bytes) {
            const std::uint8_t c = img_read_u8(r);
            if (r->eof)
                return;
            if ((c & 0xC0) != 0xC0) {
                if (shown && p >= lo && p < pic_hi && !(t.transparent && c == 0))
                    rowp[x0 + p] = map[c];
                p++;
                continue;
            }
            const std::int64_t n = c & 0x3F;
            const std::uint8_t v = img_read_u8(r);
            if (r->eof)
                return;
            if (shown && !(t.transparent && v == 0)) {
                img_rle_span(rowp, x0, p, p + n, lo, pic_hi, map[v]);
                img_rle_span(rowp, x0, p, p + n, over_lo, hi, map[v]);
            }
            p += n;
        }
    }
}
