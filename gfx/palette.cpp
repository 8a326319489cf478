// palette.cpp - moving palettes between memory, files and the VGA DAC.
//
// The DAC holds 6 bits per component: a Palette component c is written as
// c >> 2 and a DAC value v reads back as v << 2.
#include "gfx/palette.h"

#include "platform/pc.h"

namespace {

constexpr std::uint16_t PAL_PORT_READ_INDEX = 0x3C7;
constexpr std::uint16_t PAL_PORT_WRITE_INDEX = 0x3C8;
constexpr std::uint16_t PAL_PORT_DATA = 0x3C9;

} // namespace

/* pal_set:
 *  writes all 256 entries to the DAC, the index before every entry.
 */
void pal_set(const Palette pal)
{
    for (int k = 0; k < 256; k++) {
        pc_outp(PAL_PORT_WRITE_INDEX, static_cast<std::uint8_t>(k));
        pc_outp(PAL_PORT_DATA, pal[k * 3 + 0] >> 2);
        pc_outp(PAL_PORT_DATA, pal[k * 3 + 1] >> 2);
        pc_outp(PAL_PORT_DATA, pal[k * 3 + 2] >> 2);
    }
}

/* pal_get:
 *  reads all 256 entries back from the DAC.
 */
void pal_get(Palette pal)
{
    for (int k = 0; k < 256; k++) {
        pc_outp(PAL_PORT_READ_INDEX, static_cast<std::uint8_t>(k));
        pal[k * 3 + 0] = static_cast<std::uint8_t>(pc_inp(PAL_PORT_DATA) << 2);
        pal[k * 3 + 1] = static_cast<std::uint8_t>(pc_inp(PAL_PORT_DATA) << 2);
        pal[k * 3 + 2] = static_cast<std::uint8_t>(pc_inp(PAL_PORT_DATA) << 2);
    }
}
