// display.cpp - what the display shows, as a PNG, for the subcommands that
// draw on the emulated PC.
#include <string>
#include <vector>

#include "gfx/gfx.h"
#include "platform/host/png_io.h"
#include "platform/pc_emu.h"
#include "tools/hanframe/commands.h"

int hf_display_to_png(const char* command, const unsigned char* fb, const char* out)
{
    gfx_present(fb);
    std::vector<std::uint8_t> rgb(GFX_FB_SIZE * 3);
    pc_emu_scan_out(rgb.data());
    gfx_text_mode();
    pc_emu_stop();
    std::string error;
    if (!png_write_rgb(out, rgb.data(), GFX_WIDTH, GFX_HEIGHT, &error))
        return hf_fail(command, "%s", error.c_str());
    return 0;
}
