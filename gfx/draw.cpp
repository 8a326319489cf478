// draw.cpp - pixels, lines and rectangles in a frame buffer.
//
// Everything here writes memory only; it shows at the next gfx_present.
// Every primitive is clipped to the 640x480 frame buffer: a pixel outside it
// is simply not drawn (a column past 639 does not wrap to the next row), so
// no coordinates can reach outside the buffer.  Horizontal runs (box fills,
// stripes, the top and bottom edges of outlines) are one block fill per row.
#include "gfx/gfx.h"

#include <cstring>

namespace {

/* An inclusive span of columns or rows after clipping; empty when lo > hi. */
struct GfxSpan {
    int lo, hi;
};

/* gfx_clip_span:
 *  the inclusive span a..b (empty when a > b) cut to 0..limit-1.
 */
GfxSpan gfx_clip_span(int a, int b, int limit)
{
    GfxSpan s{a < 0 ? 0 : a, b > limit - 1 ? limit - 1 : b};
    return s;
}

/* gfx_inside:
 *  whether (x, y) is a pixel of the frame buffer.
 */
inline bool gfx_inside(int x, int y)
{
    return x >= 0 && x < GFX_WIDTH && y >= 0 && y < GFX_HEIGHT;
}

/* gfx_hline:
 *  one block fill of row y from x1 to x2, clipped.
 */
void gfx_hline(int x1, int x2, int y, std::uint8_t colour, FrameBuffer fb)
{
    if (y < 0 || y >= GFX_HEIGHT)
        return;
    const GfxSpan xs = gfx_clip_span(x1, x2, GFX_WIDTH);
    if (xs.lo > xs.hi)
        return;
    std::memset(fb + y * GFX_WIDTH + xs.lo, colour, static_cast<std::size_t>(xs.hi - xs.lo + 1));
}

/* gfx_plot:
 *  gfx_put_pixel on int coordinates (a line's coordinates can pass the
 *  16-bit range on the way between far-apart endpoints).
 */
inline void gfx_plot(int x, int y, std::uint8_t colour, FrameBuffer fb)
{
    if (gfx_inside(x, y))
        fb[y * GFX_WIDTH + x] = colour;
}

} // namespace

/* gfx_get_pixel:
 *  the colour of pixel (x, y); 0 for a pixel outside the frame buffer.
 */
std::uint8_t gfx_get_pixel(std::int16_t x, std::int16_t y, const FrameBuffer fb)
{
    if (!gfx_inside(x, y))
        return 0;
    return fb[y * GFX_WIDTH + x];
}

/* gfx_put_pixel:
 *  sets pixel (x, y); a pixel outside the frame buffer is not drawn.
 */
void gfx_put_pixel(std::int16_t x, std::int16_t y, std::uint8_t colour, FrameBuffer fb)
{
    gfx_plot(x, y, colour, fb);
}

/* gfx_line:
 *  an integer midpoint line with one error accumulator, one pixel per
 *  coordinate of the longer axis.  It starts from the endpoint with the
 *  smaller x (the smaller y for a vertical line); the minor coordinate steps
 *  only when the error passes half the major extent, strictly, so a tie does
 *  not step.  A line whose y falls while x rises steps y downwards, and its
 *  pixels are the mirror image of the rising line between the mirrored
 *  endpoints.
 */
void gfx_line(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
              std::uint8_t colour, FrameBuffer fb)
{
    int ax = x1, ay = y1, bx = x2, by = y2;
    if (ax > bx || (ax == bx && ay > by)) {
        int t = ax; ax = bx; bx = t;
        t = ay; ay = by; by = t;
    }
    const int dx = bx - ax;
    const int ystep = by < ay ? -1 : 1;
    const int dy = (by - ay) * ystep;
    int x = ax, y = ay, err = 0;
    gfx_plot(x, y, colour, fb);
    if (dx > dy) {
        const int half = dx / 2;
        for (x = ax + 1; x <= bx; x++) {
            err += dy;
            if (err > half) {
                y += ystep;
                err -= dx;
            }
            gfx_plot(x, y, colour, fb);
        }
    } else {
        const int half = dy / 2;
        for (int n = 1; n <= dy; n++) {
            y += ystep;
            err += dx;
            if (err > half) {
                x += 1;
                err -= dy;
            }
            gfx_plot(x, y, colour, fb);
        }
    }
}

/* gfx_fill_box:
 *  fills columns x1..x2 of rows y1..y2, one block fill per row.
 */
void gfx_fill_box(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
                  std::uint8_t colour, FrameBuffer fb)
{
    const GfxSpan ys = gfx_clip_span(y1, y2, GFX_HEIGHT);
    for (int y = ys.lo; y <= ys.hi; y++)
        gfx_hline(x1, x2, y, colour, fb);
}

/* gfx_outline_box:
 *  a one-pixel frame: the rows y1 and y2 from x1 to x2, then columns x1 and
 *  x2 of every row from y1 to y2.  With y2 < y1 only the two rows are drawn.
 */
void gfx_outline_box(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
                     std::uint8_t colour, FrameBuffer fb)
{
    gfx_hline(x1, x2, y1, colour, fb);
    gfx_hline(x1, x2, y2, colour, fb);
    const GfxSpan ys = gfx_clip_span(y1, y2, GFX_HEIGHT);
    for (int y = ys.lo; y <= ys.hi; y++) {
        gfx_plot(x1, y, colour, fb);
        gfx_plot(x2, y, colour, fb);
    }
}

/* gfx_stripe_box:
 *  fills every second row of the box, starting with its second row (y1 + 1,
 *  y1 + 3, ...); the parity follows the box, not what is left after clipping.
 */
void gfx_stripe_box(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
                    std::uint8_t colour, FrameBuffer fb)
{
    const GfxSpan ys = gfx_clip_span(y1, y2, GFX_HEIGHT);
    for (int y = ys.lo; y <= ys.hi; y++)
        if ((y - y1) & 1)
            gfx_hline(x1, x2, y, colour, fb);
}

/* gfx_dither_box:
 *  sets the pixels of the box whose x + y is even: a checkerboard fixed to
 *  the frame buffer, (0, 0) always among the filled squares.
 */
void gfx_dither_box(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
                    std::uint8_t colour, FrameBuffer fb)
{
    const GfxSpan xs = gfx_clip_span(x1, x2, GFX_WIDTH);
    const GfxSpan ys = gfx_clip_span(y1, y2, GFX_HEIGHT);
    for (int y = ys.lo; y <= ys.hi; y++) {
        std::uint8_t* row = fb + y * GFX_WIDTH;
        for (int x = xs.lo + ((xs.lo + y) & 1); x <= xs.hi; x += 2)
            row[x] = colour;
    }
}

/* gfx_remap_box:
 *  replaces every pixel p of the box by map[p].
 */
void gfx_remap_box(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
                   const ColourMap map, FrameBuffer fb)
{
    const GfxSpan xs = gfx_clip_span(x1, x2, GFX_WIDTH);
    const GfxSpan ys = gfx_clip_span(y1, y2, GFX_HEIGHT);
    for (int y = ys.lo; y <= ys.hi; y++) {
        std::uint8_t* row = fb + y * GFX_WIDTH;
        for (int x = xs.lo; x <= xs.hi; x++)
            row[x] = map[row[x]];
    }
}

namespace {

/* gfx_box_copy:
 *  copies the pixels of the box that lie inside the frame buffer between
 *  the frame buffer and a copy laid out as the whole box, row by row
 *  (x2 - x1 + 1 bytes a row): to the frame buffer when `to_screen`.
 */
void gfx_box_copy(int x1, int y1, int x2, int y2, std::uint8_t* copy, FrameBuffer fb, bool to_screen)
{
    if (x2 < x1 || y2 < y1)
        return;
    const GfxSpan xs = gfx_clip_span(x1, x2, GFX_WIDTH);
    const GfxSpan ys = gfx_clip_span(y1, y2, GFX_HEIGHT);
    if (xs.lo > xs.hi)
        return;
    const int width = x2 - x1 + 1;
    const auto run = static_cast<std::size_t>(xs.hi - xs.lo + 1);
    for (int y = ys.lo; y <= ys.hi; y++) {
        std::uint8_t* screen = fb + y * GFX_WIDTH + xs.lo;
        std::uint8_t* saved = copy + static_cast<std::size_t>(y - y1) * width + (xs.lo - x1);
        if (to_screen)
            std::memcpy(screen, saved, run);
        else
            std::memcpy(saved, screen, run);
    }
}

} // namespace

/* gfx_save_box:
 *  copies the box's pixels into `saved`, laid out as the whole box: (x2 -
 *  x1 + 1) * (y2 - y1 + 1) bytes, row by row.  Only the pixels inside the
 *  frame buffer are copied; the bytes of the others are left alone.
 */
void gfx_save_box(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2, std::uint8_t* saved,
                  const FrameBuffer fb)
{
    gfx_box_copy(x1, y1, x2, y2, saved, const_cast<std::uint8_t*>(fb), false);
}

/* gfx_restore_box:
 *  puts back what gfx_save_box saved of the same box: the pixels inside
 *  the frame buffer only.
 */
void gfx_restore_box(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
                     const std::uint8_t* saved, FrameBuffer fb)
{
    gfx_box_copy(x1, y1, x2, y2, const_cast<std::uint8_t*>(saved), fb, true);
}
