// mouse_pointer.cpp - the arrow the toolkit draws for the mouse.
//
// The pointer is laid over each frame as it is copied to the display (a
// GfxOverlay): before anything is copied the position is read from the
// driver, and after each part of a bank is copied the arrow's pixels that
// fall in it are written into the display window.  The pixels under the
// arrow stay the frame buffer's own, untouched: a present puts them back
// wherever the arrow has gone, a present of some rows too, as it copies
// the rows the arrow covered and covers besides its own, and a hidden
// pointer leaves exactly the program's frame on the display after the
// next present.
#include "input/mouse.h"

#include <cstdlib>

#include "gfx/gfx.h"
#include "gfx/palette.h"

const char mouse_pointer_shape[MOUSE_POINTER_HEIGHT][MOUSE_POINTER_WIDTH + 1] = {
    "#           ", /*  0: the tip */
    "##          ", /*  1 */
    "#.#         ", /*  2 */
    "#..#        ", /*  3 */
    "#...#       ", /*  4 */
    "#....#      ", /*  5 */
    "#.....#     ", /*  6 */
    "#......#    ", /*  7 */
    "#.......#   ", /*  8 */
    "#........#  ", /*  9 */
    "#.........# ", /* 10 */
    "#......#####", /* 11: the head's lower edge */
    "#...#..#    ", /* 12: the tail begins */
    "#..##..#    ", /* 13 */
    "#.#  #..#   ", /* 14 */
    "##   #..#   ", /* 15 */
    "#     #..#  ", /* 16 */
    "      #..#  ", /* 17 */
    "       ##   ", /* 18 */
};

namespace {

bool mouse_pointer_on = false;
std::uint8_t mouse_pointer_fill = 15, mouse_pointer_edge = 0;
/* Where the display shows the arrow's tip, from the last present; the
 * arrow is not on the display while mouse_pointer_drawn is false. */
bool mouse_pointer_drawn = false;
std::int16_t mouse_pointer_x = -1, mouse_pointer_y = -1;

/* mouse_pointer_nearest:
 *  the palette entry nearest (r, g, b) by the sum of the components'
 *  distances; the lowest such entry.
 */
std::uint8_t mouse_pointer_nearest(const Palette pal, int r, int g, int b)
{
    int best = 0, best_d = 4 * 256;
    for (int i = 0; i < 256; i++) {
        const int d = std::abs(pal[3 * i] - r) + std::abs(pal[3 * i + 1] - g) + std::abs(pal[3 * i + 2] - b);
        if (d < best_d) {
            best = i;
            best_d = d;
        }
    }
    return static_cast<std::uint8_t>(best);
}

/* mouse_pointer_rows:
 *  the rows the arrow covers with its tip at row y.
 */
GfxRows mouse_pointer_rows(int y)
{
    return GfxRows{static_cast<std::int16_t>(y), static_cast<std::int16_t>(y + MOUSE_POINTER_HEIGHT - 1)};
}

/* mouse_pointer_begin:
 *  a present begins: the rows the arrow covered, and, while it is shown,
 *  where it goes now.  A hidden pointer's last present takes the overlay
 *  away once it has put its rows back.
 */
void mouse_pointer_begin(GfxRows rows[2])
{
    rows[0] = mouse_pointer_drawn ? mouse_pointer_rows(mouse_pointer_y) : GfxRows{0, -1};
    rows[1] = GfxRows{0, -1};
    mouse_pointer_drawn = mouse_pointer_on;
    if (!mouse_pointer_on) {
        gfx_set_overlay(nullptr);
        return;
    }
    MouseState now;
    mouse_read(&now);
    mouse_pointer_x = now.x;
    mouse_pointer_y = now.y;
    rows[1] = mouse_pointer_rows(now.y);
}

/* mouse_pointer_bank:
 *  the arrow's pixels whose frame-buffer offsets lie in [start, start +
 *  count), into the display at window, which shows those bytes.  A row of
 *  the screen can straddle two banks (a bank is not a whole number of
 *  rows), so each pixel is placed by its own offset.
 */
void mouse_pointer_bank(std::uint8_t* window, std::uint32_t start, std::uint32_t count)
{
    if (!mouse_pointer_drawn)
        return;
    for (int r = 0; r < MOUSE_POINTER_HEIGHT; r++) {
        const int y = mouse_pointer_y + r;
        if (y < 0 || y >= GFX_HEIGHT)
            continue;
        for (int c = 0; c < MOUSE_POINTER_WIDTH; c++) {
            const int x = mouse_pointer_x + c;
            const char cell = mouse_pointer_shape[r][c];
            if (x < 0 || x >= GFX_WIDTH || cell == ' ')
                continue;
            const std::uint32_t offset = static_cast<std::uint32_t>(y * GFX_WIDTH + x);
            if (offset >= start && offset - start < count)
                window[offset - start] = cell == '#' ? mouse_pointer_edge : mouse_pointer_fill;
        }
    }
}

const GfxOverlay mouse_pointer_overlay = {mouse_pointer_begin, mouse_pointer_bank};

} // namespace

void mouse_show()
{
    if (mouse_status() != MOUSE_READY)
        return;
    Palette pal;
    pal_get(pal);
    mouse_pointer_fill = mouse_pointer_nearest(pal, 255, 255, 255);
    mouse_pointer_edge = mouse_pointer_nearest(pal, 0, 0, 0);
    mouse_pointer_on = true;
    gfx_set_overlay(&mouse_pointer_overlay);
}

void mouse_hide()
{
    mouse_pointer_on = false;
    /* Until the next present puts its rows back the display shows it:
     * the overlay stays for that present and then goes. */
    if (!mouse_pointer_drawn)
        gfx_set_overlay(nullptr);
}

bool mouse_shown()
{
    return mouse_pointer_on;
}

bool mouse_refresh(const FrameBuffer fb)
{
    if (!mouse_pointer_on)
        return false;
    MouseState now;
    mouse_read(&now);
    if (mouse_pointer_drawn && now.x == mouse_pointer_x && now.y == mouse_pointer_y)
        return false;
    gfx_present(fb);
    return true;
}
