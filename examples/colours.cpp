// colours.cpp - Korean text in several colours, with an outline and a
// colour ramp, over a filled and striped background.
//
// A program on hanframe is a function that calls the toolkit.  hf_main
// (platform/program.h) runs it: in a window, or headless with a key script
// and PNG captures, from the folder that holds the fonts ({Wait} lets the
// program reach its wait for a key before Enter comes):
//     ./colours --dir PREFIX/share/hanframe
//     ./colours --dir PREFIX/share/hanframe --keys '{Wait}{Enter}' --png colours.png
#include <cstdint>

#include "gfx/gfx.h"
#include "gfx/palette.h"
#include "hangul/hangul.h"
#include "input/kbd.h"
#include "platform/program.h"
#include "session/session.h"

namespace {

// Palette entries.  Entry 0 stays black: outlines are drawn in entry 0.
constexpr std::uint8_t NAVY = 1, SKY = 2, WHITE = 3, YELLOW = 4, PINK = 5;
// HAN_FLAG_RAMP adds 2 to the colour on each glyph row: 32 entries from here.
constexpr std::uint8_t RAMP = 16;

// Text is kept as mixed strings: ASCII bytes and two-byte Johab codes.
// han_johab_text turns UTF-8 into one while compiling.
constexpr auto TITLE = han_johab_text("색깔 있는 한글 Colours");
constexpr auto IN_WHITE = han_johab_text("흰색 white");
constexpr auto IN_YELLOW = han_johab_text("노란색 yellow");
constexpr auto IN_PINK = han_johab_text("분홍색 pink");
constexpr auto OUTLINED = han_johab_text("테두리를 두른 글자 (HAN_FLAG_OUTLINE)");
constexpr auto RAMPED = han_johab_text("위에서 아래로 물드는 글자 (HAN_FLAG_RAMP)");

// A Palette is 256 entries of red, green, blue, 8 bits each.
void colours_palette()
{
    Palette pal = {};
    const std::uint8_t plain[][3] = {{0, 0, 0}, {16, 24, 96}, {64, 128, 200}, {255, 255, 255}, {255, 230, 0}, {255, 110, 170}};
    for (int i = 0; i < 6; i++)
        for (int c = 0; c < 3; c++)
            pal[i * 3 + c] = plain[i][c];
    for (int k = 0; k < 32; k++) { // red at the top of a glyph to yellow at its foot
        pal[(RAMP + k) * 3 + 0] = 255;
        pal[(RAMP + k) * 3 + 1] = static_cast<std::uint8_t>(k * 8);
        pal[(RAMP + k) * 3 + 2] = 0;
    }
    pal_set(pal); // to the display's colour registers
}

int colours_run(int, char**)
{
    // The start of every program: 640x480 in 256 colours (the program ends
    // if it cannot be had), the program's own frame buffer, where everything
    // is drawn first, the fonts, and our keyboard handler, in before anything
    // is shown so that no key pressed from then on is missed.  Without the
    // frame buffer or the fonts it has said why, in one line.
    std::uint8_t* fb = session_open();
    if (!fb)
        return 1;
    colours_palette();

    // The background: one colour, a band of stripes (every second row), a frame.
    gfx_clear(NAVY, fb);
    gfx_stripe_box(0, 200, 639, 299, SKY, fb);
    gfx_outline_box(20, 20, 619, 459, WHITE, fb);

    // Coordinates first, then the text, its colour and flags, the buffer last.
    han_draw_string(40, 40, TITLE, WHITE, 0, fb);
    han_draw_string(40, 100, IN_WHITE, WHITE, 0, fb);
    han_draw_string(40, 130, IN_YELLOW, YELLOW, 0, fb);
    han_draw_string(40, 160, IN_PINK, PINK, 0, fb);
    han_draw_string(40, 220, OUTLINED, YELLOW, HAN_FLAG_OUTLINE, fb);
    han_draw_string(40, 260, RAMPED, RAMP, HAN_FLAG_RAMP, fb);
    han_draw_string(40, 340, RAMPED, RAMP, HAN_FLAG_RAMP | HAN_FLAG_OUTLINE, fb);

    gfx_present(fb); // the frame buffer to the display, bank by bank

    kbd_wait_key();
    session_close(fb); // the keyboard handler out, the frame buffer freed, the text screen back
    return 0;
}

// What the program leaves as its result: the runner prints it after exit 0.
const std::uint8_t* colours_result() { return TITLE; }

const HfProgram colours_program = {"colours", colours_run, colours_result};

} // namespace

int main(int argc, char** argv) { return hf_main(argc, argv, colours_program); }
