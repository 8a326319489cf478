// editor_machine.h - the emulated PC as the display and line-editor tests
// start it: the display's bank state back at its start, the mode set, no
// fonts, the keyboard handler installed.
#pragma once

#include <cstring>

#include "gfx/gfx.h"
#include "hangul/hangul.h"
#include "input/kbd.h"
#include "platform/pc_emu.h"

/* test_display_start:
 *  starts the emulated PC.  The display's bank state lives for the whole
 *  program, and each test is a new one, so it goes back to bank 0.
 */
inline void test_display_start(const PcEmuConfig& config = PcEmuConfig{})
{
    pc_emu_start(config);
    gfx_write_window = 0;
    gfx_bank_shift = 0;
    gfx_bank_pos[0] = gfx_bank_pos[1] = 0;
}

/* test_editor_machine_start:
 *  the PC of test_display_start in mode 101h, with no fonts loaded and the
 *  keyboard handler installed over an empty key table.
 */
inline void test_editor_machine_start(const PcEmuConfig& config = PcEmuConfig{})
{
    test_display_start(config);
    gfx_init();
    std::memset(&han_fonts, 0, sizeof han_fonts);
    kbd_clear();
    kbd_install();
}
