// demo.cpp - the demonstration program.
//
// Switches to 640x480x256, puts the picture "1.PCX" on the screen with a
// Korean title and prompt, lets the user edit one sentence in place, shows
// it again below a caption, waits for a key and returns to the text screen.
// The editor has the Hanja key (F9): the demo loads the fonts of the
// symbols and hanja and opens HANJA.DIC, each optional (without them the
// key does nothing, or the hanja are blank cells).
#include "app/demo.h"

#include <cstring>

#include "gfx/gfx.h"
#include "gfx/images/img.h"
#include "hangul/hangul.h"
#include "hangul/utf8.h"
#include "ime/ime.h"
#include "input/kbd.h"
#include "input/mouse.h"
#include "session/session.h"

namespace {

/* The texts, in Johab from the UTF-8 spelled here. */
constexpr auto APP_TITLE = han_johab_text("한글 입력기....");
constexpr auto APP_PROMPT = han_johab_text("문장을 입력하시오 :");
constexpr auto APP_CAPTION = han_johab_text("당신이 입력한 문장은 아래에 있습니다.");
constexpr auto APP_NO_TEXT = han_johab_text("문자없음");

constexpr std::uint8_t APP_COLOUR = 255;
constexpr std::uint8_t APP_EDIT_MAX = 50;

std::uint8_t* app_fb = nullptr;
Palette app_palette;

} // namespace

std::uint8_t app_edit_buffer[APP_EDIT_BUFFER_SIZE];

int app_demo_run()
{
    std::memset(app_edit_buffer, 0, sizeof app_edit_buffer);
    std::memcpy(app_edit_buffer, APP_NO_TEXT.bytes, 8);

    /* Without a frame buffer or the fonts there is nothing to show: back
     * in the text screen (the start said why), status 1. */
    app_fb = session_open();
    if (!app_fb)
        return 1;
    han_load_ks_fonts("HANJA.FNT", "SYMBOL.FNT");
    han_dic_open("HANJA.DIC");
    img_load_pcx("1.PCX", 0, 0, app_palette, 0, app_fb);
    han_draw_string(1, 1, APP_TITLE, APP_COLOUR, 0, app_fb);
    han_draw_string(1, 19, APP_PROMPT, APP_COLOUR, 0, app_fb);
    mouse_show(); /* in the picture's colours: after its palette */
    gfx_present(app_fb);

    ime_edit_line(161, 19, app_edit_buffer, APP_COLOUR, APP_EDIT_MAX, 0, app_fb);

    han_draw_string(1, 37, APP_CAPTION, APP_COLOUR, 0, app_fb);
    han_draw_string(10, 65, app_edit_buffer, APP_COLOUR, 0, app_fb);
    gfx_present(app_fb);

    kbd_wait_key();
    session_close(app_fb);
    app_fb = nullptr;
    return 0;
}

namespace {

int app_demo_main(int, char**)
{
    return app_demo_run();
}

const std::uint8_t* app_demo_result()
{
    return app_edit_buffer;
}

} // namespace

const HfProgram app_demo_program = {"demo", app_demo_main, app_demo_result};
