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
/* Copies rows y1..y2 of the frame buffer to the display, through the banks
 * they lie in, for a program that knows which rows changed; rows outside
 * 0..479 are left out, and y2 < y1 copies nothing (but the overlay's
 * rows, below). */
void gfx_present_rows(std::int16_t y1, std::int16_t y2, const FrameBuffer fb);
/* A range of rows of the screen; last < first for none. */
struct GfxRows {
    std::int16_t first; /* the first row */
    std::int16_t last;  /* the last row */
};
/* A drawing that gfx_present and gfx_present_rows lay over the frame as it
 * goes to the display, without writing the frame buffer: the mouse
 * pointer (input/mouse.h). */
struct GfxOverlay {
    /* Runs once before anything is copied.  Puts in rows[0] the rows it
     * covered on the display and in rows[1] the rows it covers in this
     * frame, which a present of some rows copies too: where it was gets
     * the frame's pixels back, and it is drawn where it is. */
    void (*begin)(GfxRows rows[2]);
    /* Runs after each part of a bank is copied, with the display address
     * of the part's first byte, that byte's offset in the frame buffer
     * and the number of bytes copied. */
    void (*bank)(std::uint8_t* window, std::uint32_t start, std::uint32_t count);
};
/* Makes `overlay` the one the presents lay over each frame; nullptr for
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
/* Copies the box's pixels into `saved`, laid out as the whole box: (x2 - x1
 * + 1) * (y2 - y1 + 1) bytes, row by row.  Only the pixels inside the frame
 * buffer are copied; the bytes that stand for the others are left alone.
 * What lies under something drawn for a while (a field, a list, a window)
 * is kept this way and put back with gfx_restore_box. */
void gfx_save_box(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2, std::uint8_t* saved,
                  const FrameBuffer fb);
/* Puts back what gfx_save_box saved of the same box, the pixels inside the
 * frame buffer only. */
void gfx_restore_box(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
                     const std::uint8_t* saved, FrameBuffer fb);
