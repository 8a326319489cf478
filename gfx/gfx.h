// gfx.h - the frame buffer, its presentation, drawing primitives, palette.
//
// A FrameBuffer is 480 rows of 640 palette indices, row-major, owned by the
// caller; every operation that draws takes it last and touches only memory,
// except the presentation calls of present.cpp, which copy it to the display.
#pragma once

#include <cstdint>

#include "gfx/frame.h"

/* present.cpp */
/* Bank state: the window the display is written through (0 = A, 1 = B), the
 * shift from 64 KB bank number to window position, and the position last
 * requested for each window. */
extern std::uint8_t gfx_write_window;
extern std::uint8_t gfx_bank_shift;
extern std::uint16_t gfx_bank_pos[2];

/* Checks for the VBE, picks the write window and the bank shift, and sets
 * mode 101h.  Does not return when the adapter cannot show the mode. */
void gfx_init();
/* Back to the 80x25 text screen; the bank state is left as it is. */
void gfx_text_mode();
/* Moves the write window to a 64 KB bank of display memory. */
void gfx_set_bank(std::int32_t bank);
/* Copies the whole frame buffer to the display, bank by bank, with the
 * overlay (if any) laid over it on the way. */
void gfx_present(const FrameBuffer fb);
/* A drawing that gfx_present lays over the frame as it goes to the display,
 * without writing the frame buffer: the mouse pointer (input/mouse.h). */
struct GfxOverlay {
    /* Runs once before the first bank is copied. */
    void (*begin)();
    /* Runs after each bank's copy, with the address of the display window,
     * the offset in the frame buffer of the window's first byte and the
     * number of bytes copied. */
    void (*bank)(std::uint8_t* window, std::uint32_t start, std::uint32_t count);
};
/* Makes `overlay` the one gfx_present lays over each frame; nullptr for
 * none.  The table is the caller's and is used until it is replaced. */
void gfx_set_overlay(const GfxOverlay* overlay);
/* Sets every byte of a frame buffer to one colour. */
void gfx_clear(std::uint8_t colour, FrameBuffer fb);
/* Sets the display memory of the mode to one colour, bank by bank. */
void gfx_clear_screen(std::uint8_t colour);

/* draw.cpp */
/* The colour of pixel (x, y); 0 for a pixel outside the frame buffer. */
std::uint8_t gfx_get_pixel(std::int16_t x, std::int16_t y, const FrameBuffer fb);
/* Sets pixel (x, y); a pixel outside the frame buffer is not drawn. */
void gfx_put_pixel(std::int16_t x, std::int16_t y, std::uint8_t colour, FrameBuffer fb);
/* An integer midpoint line with one error accumulator, one pixel per
 * coordinate of the longer axis.  It starts from the endpoint with the
 * smaller x (the smaller y for a vertical line); the minor coordinate steps
 * only when the error passes half the major extent, strictly, so a tie does
 * not step.  A line whose y falls while x rises steps y downwards, and its
 * pixels are the mirror image of the rising line between the mirrored
 * endpoints. */
void gfx_line(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
              std::uint8_t colour, FrameBuffer fb);
/* Fills columns x1..x2 of rows y1..y2, one block fill per row. */
void gfx_fill_box(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
                  std::uint8_t colour, FrameBuffer fb);
/* A one-pixel frame: the rows y1 and y2 from x1 to x2, then columns x1 and
 * x2 of every row from y1 to y2.  With y2 < y1 only the two rows are drawn. */
void gfx_outline_box(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
                     std::uint8_t colour, FrameBuffer fb);
/* Fills every second row of the box, starting with its second row (y1 + 1,
 * y1 + 3, ...); the parity follows the box, not what is left after clipping. */
void gfx_stripe_box(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
                    std::uint8_t colour, FrameBuffer fb);
/* Sets the pixels of the box whose x + y is even: a checkerboard fixed to
 * the frame buffer, (0, 0) always among the filled squares. */
void gfx_dither_box(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
                    std::uint8_t colour, FrameBuffer fb);
/* Replaces every pixel p of the box by map[p]. */
void gfx_remap_box(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
                   const ColourMap map, FrameBuffer fb);
