// session.cpp - a program's start and end on the toolkit: the mode, the
// frame buffer, the fonts, the keyboard handler and the mouse.
#include "session/session.h"

#include <cstdlib>
#include <cstring>

#include "gfx/gfx.h"
#include "hangul/hangul.h"
#include "input/kbd.h"
#include "input/mouse.h"
#include "report/report.h"

void* (*session_alloc)(std::size_t size) = std::malloc;

/* session_open:
 *  the mode first, so that a program with no display stops before it takes
 *  anything; the keyboard handler and the mouse last, once nothing can
 *  fail, so that a failed start leaves no vector changed.  The mouse is
 *  asked for after the mode is set, as a driver sizes itself by the mode.
 */
std::uint8_t* session_open()
{
    gfx_init();
    auto* fb = static_cast<std::uint8_t*>(session_alloc(GFX_FB_SIZE));
    if (!fb) {
        gfx_text_mode();
        report_fail("no memory for the frame buffer");
        return nullptr;
    }
    std::memset(fb, 0, GFX_FB_SIZE);
    han_load_fonts("HFONT.FNT", "EFONT.FNT");
    if (han_fonts_status() != HAN_FONTS_LOADED) {
        /* The load has named the files. */
        std::free(fb);
        gfx_text_mode();
        return nullptr;
    }
    kbd_install();
    mouse_install();
    return fb;
}

/* session_close:
 *  the mouse and the keyboard handler out, the frame buffer freed, the
 *  text mode back.
 */
void session_close(std::uint8_t* fb)
{
    mouse_remove();
    kbd_remove();
    std::free(fb);
    gfx_text_mode();
}
