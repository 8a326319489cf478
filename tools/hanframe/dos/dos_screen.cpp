// dos_screen.cpp - a DOS PC's screen, in the colours `hanframe run` writes.
//
// The emulated PC writes a frame's colours as the DAC holds them: each
// 6-bit component widened to 8 bits.  A PC that shows its screen in 8-bit
// colours of its own widening gives the same picture once each component
// is cut to the DAC's 6 bits and widened the same way.
#include "png/png_io.h"
#include "report/report.h"
#include "tools/hanframe/dos/dos_tool.h"

void dos_screen_from_indexed(const std::uint8_t* pixels, int width, int height, const std::uint8_t* palette,
                             DosScreen* screen)
{
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    screen->width = width;
    screen->height = height;
    screen->rgb.resize(count * 3);
    for (std::size_t i = 0; i < count; i++) {
        for (int c = 0; c < 3; c++) {
            const std::uint8_t v = palette[pixels[i] * 3 + c] >> 2;
            screen->rgb[i * 3 + c] = static_cast<std::uint8_t>((v << 2) | (v >> 4));
        }
    }
}

bool dos_screen_is_mode(const DosScreen& screen)
{
    return screen.width == 640 && screen.height == 480;
}

bool dos_screen_write(const std::string& path, const DosScreen& screen)
{
    std::string error;
    if (!png_write_rgb(path, screen.rgb.data(), screen.width, screen.height, &error)) {
        report_warn("%s", error.c_str());
        return false;
    }
    return true;
}
