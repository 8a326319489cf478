// A fade paced by timer 0 with the emulated PC's interrupt thread counting
// the timer while the fade polls memory and the retrace bit.
#include <gtest/gtest.h>

#include "gfx/palette.h"
#include "platform/pc.h"
#include "platform/pc_emu.h"
#include "timing/tmr.h"

TEST(PaletteRealTime, FadeOnTimerZeroEndsAtItsLastLevel)
{
    PcEmuConfig config;
    config.mode = PcEmuMode::REAL_TIME;
    pc_emu_start(config);
    tmr_install();
    ASSERT_EQ(tmr_open(0), 1);
    tmr_start(0);
    Palette pal;
    for (int i = 0; i < 768; i++)
        pal[i] = static_cast<std::uint8_t>(255 - i % 200);
    pal_fade_out(60, 6, 0, pal); /* levels 6 down to 1, a 60th of a second at least each */
    pal_fade_in(61, 40, 43, pal); /* 40 to 42 */
    Palette back;
    pal_get(back);
    tmr_close(0);
    tmr_remove();
    pc_emu_stop();
    for (int i = 0; i < 768; i++)
        ASSERT_EQ(back[i], pal_fade_value(pal[i], 42) << 2) << "component " << i;
}
