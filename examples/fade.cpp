// fade.cpp - a picture loaded, faded in and out on a software timer, with
// a caption.
//
// The fades change only the display's colour registers, never the frame
// buffer: the picture is presented once, in black, and its own palette is
// then brought up level by level, each level held for a 100th of a second
// on timer 0.  A key fades it out again.
//     ./fade --dir PREFIX/share/hanframe
#include <cstdint>
#include <cstdio>

#include "gfx/gfx.h"
#include "gfx/images/img.h"
#include "gfx/palette.h"
#include "hangul/hangul.h"
#include "input/kbd.h"
#include "platform/program.h"
#include "session/session.h"
#include "timing/tmr.h"

namespace {

constexpr const char* PICTURE = "1.PCX";
constexpr int FADE_TIMER = 0;      // the fades take their pace from slot 0
constexpr std::uint8_t SPEED = 100; // levels a second, at most

constexpr auto NAME = han_johab_text("그림");
char caption[64]; // a mixed string too: Johab bytes and ASCII side by side

// The palette entry of pal nearest to white or to black.
std::uint8_t fade_extreme(const Palette pal, bool brightest)
{
    int best = 0, best_sum = brightest ? -1 : 766;
    for (int i = 0; i < 256; i++) {
        const int sum = pal[i * 3] + pal[i * 3 + 1] + pal[i * 3 + 2];
        if (brightest ? sum > best_sum : sum < best_sum)
            best = i, best_sum = sum;
    }
    return static_cast<std::uint8_t>(best);
}

int fade_run(int, char**)
{
    // The mode, a cleared frame buffer, the fonts and our handler on the
    // keyboard interrupt, before anything shows; without them it has said why.
    std::uint8_t* fb = session_open();
    if (!fb)
        return 1;
    // The probe reads the picture's header: without a picture there is
    // nothing to fade (it said why, in one line).
    ImgInfo info = {0, 0};
    if (!img_probe_pcx(PICTURE, &info)) {
        session_close(fb);
        return 1;
    }
    tmr_install(); // our handler on the timer interrupt; slots count on it
    tmr_open(FADE_TIMER);
    tmr_set_rate(FADE_TIMER, 100);
    tmr_start(FADE_TIMER);

    // A loader reads the pixels into the frame buffer and the colours into
    // pal, and puts them on the display; black them out before presenting.
    Palette pal, black = {};
    img_load_pcx(PICTURE, 0, 0, pal, 0, fb);
    pal_set(black);
    gfx_present(fb);
    pal_fade_in(SPEED, 0, 101, pal); // levels 0 to 100 percent

    // The caption goes on a box in the picture's darkest colour, written in
    // its brightest, once the picture is up.
    std::snprintf(caption, sizeof caption, "%s %s, %ux%u", reinterpret_cast<const char*>(NAME.bytes), PICTURE,
                  static_cast<unsigned>(info.width), static_cast<unsigned>(info.height));
    gfx_fill_box(0, 440, 639, 479, fade_extreme(pal, false), fb);
    han_draw_string(16, 452, caption, fade_extreme(pal, true), 0, fb);
    gfx_present(fb);

    // Wait for a key.  pressed[] keeps each key that went down since
    // kbd_install, so one pressed during the fade-in counts too.
    while (!kbd_first_key(KBD_PRESSED))
        pc_release_time_slice(); // give the processor away while waiting
    pal_fade_out(SPEED, 100, 0, pal); // 100 percent down to 1
    pal_set(black);

    tmr_close(FADE_TIMER);
    tmr_remove(); // both interrupts go back to what they were
    session_close(fb);
    return 0;
}

const std::uint8_t* fade_result() { return reinterpret_cast<const std::uint8_t*>(caption); }

const HfProgram fade_program = {"fade", fade_run, fade_result};

} // namespace

int main(int argc, char** argv) { return hf_main(argc, argv, fade_program); }
