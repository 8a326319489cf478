// cmd_smoke.cpp - `hanframe smoke`: the display path end to end.
//
// Sets the 640x480x256 mode on the emulated PC, draws a test pattern into a
// frame buffer, presents it through the display banks and writes what the
// display shows as a PNG.
#include <cstring>
#include <string>
#include <vector>

#include "gfx/gfx.h"
#include "gfx/palette.h"
#include "report/report.h"
#include "tools/hanframe/commands.h"

namespace {

/* smoke_palette:
 *  0-63 grey ramp, 64-127 red, 128-191 green, 192-255 blue.
 */
void smoke_palette(Palette pal)
{
    for (int i = 0; i < 256; i++) {
        const int level = (i & 63) * 4 + 3;
        const int band = i >> 6;
        pal[i * 3 + 0] = static_cast<std::uint8_t>(band == 0 || band == 1 ? level : 0);
        pal[i * 3 + 1] = static_cast<std::uint8_t>(band == 0 || band == 2 ? level : 0);
        pal[i * 3 + 2] = static_cast<std::uint8_t>(band == 0 || band == 3 ? level : 0);
    }
}

/* smoke_pattern:
 *  four colour ramps across the top, a checkerboard below, a frame around
 *  the edge and a marker in each bank's first row, so a misplaced bank shows.
 */
void smoke_pattern(FrameBuffer fb)
{
    for (int y = 0; y < GFX_HEIGHT; y++) {
        for (int x = 0; x < GFX_WIDTH; x++) {
            std::uint8_t c;
            if (y < 240)
                c = static_cast<std::uint8_t>((y / 60) * 64 + x / 10);
            else
                c = ((x / 32 + y / 32) & 1) ? 63 : 16;
            if (x == 0 || y == 0 || x == GFX_WIDTH - 1 || y == GFX_HEIGHT - 1)
                c = 63;
            fb[y * GFX_WIDTH + x] = c;
        }
    }
    for (std::uint32_t bank = 1; bank < 5; bank++) {
        const std::uint32_t at = bank * 65536;
        std::memset(fb + at, 64 + 63, 64);
    }
}

/* smoke_draw:
 *  the program: the mode, the palette and the pattern, presented once.
 */
int smoke_draw(int, char**)
{
    gfx_init();
    Palette pal;
    smoke_palette(pal);
    pal_set(pal);
    std::vector<std::uint8_t> fb(GFX_FB_SIZE);
    smoke_pattern(fb.data());
    gfx_present(fb.data());
    gfx_text_mode();
    return 0;
}

int smoke_run(int argc, char** argv)
{
    std::string out = "smoke.png";
    for (int i = 1; i < argc; i++) {
        if (!std::strcmp(argv[i], "-o") && i + 1 < argc)
            out = argv[++i];
        else
            return report_usage("unknown argument '%s' (usage: hanframe smoke [-o OUT.png])", argv[i]);
    }
    return hf_run_on_pc("smoke", smoke_draw, out.c_str());
}

const HfCommandRegistrar smoke_command({"smoke", "[-o OUT.png]",
                                        "set the graphics mode, present a test pattern, write the display as PNG",
                                        smoke_run});

} // namespace
