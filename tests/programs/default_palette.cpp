// default_palette.cpp - DEFPAL: a program that draws and presents before it
// sets a palette, so it shows the colours the video BIOS loaded with the
// mode.  Every palette index is a 40x30 swatch, index 16*row + column.  Its
// result is the DAC as it found it, 768 components in hex, so a test can
// hold the two PCs' BIOS palettes side by side.  With the argument NOWAIT
// it ends at once instead of waiting for a key (for a PC with no one to
// press one).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "gfx/gfx.h"
#include "gfx/palette.h"
#include "input/kbd.h"
#include "platform/program.h"

namespace {

std::uint8_t defpal_text[768 * 2 + 1];

int defpal_run(int argc, char** argv)
{
    gfx_init();
    auto* fb = static_cast<std::uint8_t*>(std::malloc(GFX_FB_SIZE));
    if (!fb) {
        gfx_text_mode();
        return 1;
    }
    for (int y = 0; y < GFX_HEIGHT; y++)
        for (int x = 0; x < GFX_WIDTH; x++)
            fb[y * GFX_WIDTH + x] = static_cast<std::uint8_t>(y / 30 * 16 + x / 40);
    kbd_install();
    gfx_present(fb);
    Palette dac;
    pal_get(dac);
    for (int i = 0; i < 768; i++)
        std::snprintf(reinterpret_cast<char*>(defpal_text) + 2 * i, 3, "%02X", dac[i]);
    if (!(argc == 2 && !std::strcmp(argv[1], "NOWAIT")))
        kbd_wait_key();
    kbd_remove();
    std::free(fb);
    gfx_text_mode();
    return 0;
}

const std::uint8_t* defpal_result()
{
    return defpal_text;
}

const HfProgram defpal_program = {"defpal", defpal_run, defpal_result};

} // namespace

int main(int argc, char** argv) { return hf_main(argc, argv, defpal_program); }
