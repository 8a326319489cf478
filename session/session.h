// session.h - what every program on the toolkit does first and last: the
// 640x480x256 mode, a frame buffer of its own, the fonts, the keyboard
// handler and the mouse, set up in one call and put away in another.
#pragma once

#include <cstddef>
#include <cstdint>

/* Where session_open takes the frame buffer from (std::malloc); a test puts
 * in an allocator that fails.  session_close gives it back with std::free. */
extern void* (*session_alloc)(std::size_t size);

/* session.cpp */
/* session_open:
 *  The start of a program: the graphics mode (gfx_init), a frame buffer of
 *  GFX_FB_SIZE bytes from session_alloc, cleared to colour 0, the fonts
 *  "HFONT.FNT" and "EFONT.FNT" of the current folder (han_load_fonts), the
 *  keyboard handler (kbd_install) and the mouse (mouse_install; its pointer
 *  stays hidden until the program shows it, and without a mouse
 *  mouse_status says so).  Returns the frame buffer.  When no
 *  frame buffer can be had, or the fonts are not loaded whole, it says why
 *  in one line (the font load names the file), frees what it took, goes
 *  back to the text mode with nothing installed and returns nullptr: the
 *  program then ends with status 1.  Like gfx_init it does not return when
 *  the graphics mode cannot be set.
 */
std::uint8_t* session_open();
/* session_close:
 *  The end of a program: the mouse and the keyboard handler removed
 *  (mouse_remove, kbd_remove), the frame buffer of session_open freed and
 *  the text mode set again (gfx_text_mode).  Remove the timers (tmr_remove) before it: handlers
 *  come out in the reverse order they went in.
 */
void session_close(std::uint8_t* fb);
