// palette.cpp - moving palettes between memory, files and the VGA DAC;
// the vertical retrace; fades; blend tables.
//
// The DAC holds 6 bits per component: a Palette component c is written as
// c >> 2 and a DAC value v reads back as v << 2.  Each DAC access is an
// index write followed by three data accesses, red, green, blue; no
// interrupt handler touches the DAC, so nothing interleaves with them.
//
// The nearest-colour search of the blend tables and the palette-matched
// loader is defined here in plain code (pal_nearest_map_plain); its SSE2
// and AVX2 forms, which find the same entries, are in palette_sse2.cpp and
// palette_avx2.cpp, and pal_nearest_map picks the quickest the compiler and
// the processor allow.
#include "gfx/palette.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "gfx/palette_search.h"
#include "platform/pc.h"
#include "timing/tmr.h"

namespace {

constexpr std::uint16_t PAL_PORT_READ_INDEX = 0x3C7;
constexpr std::uint16_t PAL_PORT_WRITE_INDEX = 0x3C8;
constexpr std::uint16_t PAL_PORT_DATA = 0x3C9;
constexpr std::uint16_t PAL_PORT_STATUS = 0x3DA;  /* input status register 1 */
constexpr std::uint8_t PAL_STATUS_VRETRACE = 0x08; /* set during vertical retrace */

constexpr std::size_t PAL_BYTES = 768;
/* A fade waits at least one 60th of a second per step: slower speeds are
 * raised to this. */
constexpr std::uint8_t PAL_FADE_MIN_SPEED = 60;
/* The timer slot the fades take their pace from. */
constexpr int PAL_FADE_TIMER = 0;

/* pal_fade_level:
 *  writes all 256 entries at one fade level.
 */
void pal_fade_level(std::uint8_t level, const Palette pal)
{
    for (int k = 0; k < 256; k++) {
        pc_outp(PAL_PORT_WRITE_INDEX, static_cast<std::uint8_t>(k));
        pc_outp(PAL_PORT_DATA, pal_fade_value(pal[k * 3 + 0], level));
        pc_outp(PAL_PORT_DATA, pal_fade_value(pal[k * 3 + 1], level));
        pc_outp(PAL_PORT_DATA, pal_fade_value(pal[k * 3 + 2], level));
    }
}

/* pal_fade_step:
 *  one level of a fade: restarts timer 0's interval, writes the level and,
 *  with a speed, holds it until the next retrace has begun and 1/speed of
 *  a second has passed since the interval started.
 */
void pal_fade_step(std::uint8_t speed, std::uint8_t level, const Palette pal)
{
    tmr_reset_count(PAL_FADE_TIMER);
    pal_fade_level(level, pal);
    if (speed != 0) {
        pal_wait_retrace();
        tmr_wait(PAL_FADE_TIMER, speed);
    }
}

/* pal_fade_speed:
 *  0 stays 0 (no waiting at all); 1-59 become 60.
 */
std::uint8_t pal_fade_speed(std::uint8_t speed)
{
    return speed != 0 && speed < PAL_FADE_MIN_SPEED ? PAL_FADE_MIN_SPEED : speed;
}

} // namespace

/* pal_set:
 *  writes all 256 entries to the DAC: the write index set to 0 once, then
 *  the 768 components in one string write (the DAC steps to the next entry
 *  after blue by itself).
 */
void pal_set(const Palette pal)
{
    std::uint8_t dac[PAL_BYTES];
    for (std::size_t i = 0; i < PAL_BYTES; i++)
        dac[i] = static_cast<std::uint8_t>(pal[i] >> 2);
    pc_outp(PAL_PORT_WRITE_INDEX, 0);
    pc_outp_block(PAL_PORT_DATA, dac, PAL_BYTES);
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

/* pal_load:
 *  fills pal from the first 768 bytes of a palette file (8-bit components,
 *  red, green, blue per entry); further bytes are not read and the DAC is
 *  not touched.  A file that cannot be opened or holds fewer than 768
 *  bytes leaves pal as it was: the bytes go to a scratch copy first.
 */
void pal_load(const char* path, Palette pal)
{
    std::FILE* f = std::fopen(path, "rb");
    if (!f)
        return;
    std::uint8_t scratch[PAL_BYTES];
    const std::size_t got = std::fread(scratch, 1, PAL_BYTES, f);
    std::fclose(f);
    if (got == PAL_BYTES)
        std::memcpy(pal, scratch, PAL_BYTES);
}

/* pal_wait_retrace:
 *  returns at the start of a vertical retrace: first lets any retrace in
 *  progress end, then waits for the next to begin, so a caller in the
 *  middle of one still gets a fresh one.
 */
void pal_wait_retrace()
{
    while (pc_inp(PAL_PORT_STATUS) & PAL_STATUS_VRETRACE) {
    }
    while (!(pc_inp(PAL_PORT_STATUS) & PAL_STATUS_VRETRACE)) {
    }
}

/* pal_fade_value:
 *  the DAC value a component c shows at fade level L: (c x L) / 100,
 *  truncated, its low 8 bits shifted down to 6.  Levels above 100 wrap.
 */
std::uint8_t pal_fade_value(std::uint8_t c, std::uint8_t level)
{
    const unsigned scaled = (static_cast<unsigned>(c) * level) / 100;
    return static_cast<std::uint8_t>((scaled & 0xFF) >> 2);
}

/* pal_fade_in:
 *  shows the levels start, start + 1, ... up to end - 1 (end itself is
 *  never shown), each for at least a retrace and 1/speed of a second on
 *  timer 0; speed 0 writes them back to back.  pal is not changed.
 */
void pal_fade_in(std::uint8_t speed, std::uint8_t start, std::uint8_t end, const Palette pal)
{
    speed = pal_fade_speed(speed);
    for (unsigned level = start; level < end; level++)
        pal_fade_step(speed, static_cast<std::uint8_t>(level), pal);
}

/* pal_fade_out:
 *  as pal_fade_in, downwards: start, start - 1, ... down to end + 1.
 */
void pal_fade_out(std::uint8_t speed, std::uint8_t start, std::uint8_t end, const Palette pal)
{
    speed = pal_fade_speed(speed);
    for (int level = start; level > end; level--)
        pal_fade_step(speed, static_cast<std::uint8_t>(level), pal);
}

/* pal_nearest_map_plain:
 *  for each entry i of `wanted`, the entry of `pal` nearest to it by the sum
 *  of component differences; of equally near entries the lowest index wins.
 *  Every distance is at most 765, so every map entry is written.
 *
 *  The search works on the palette split into one array per component and
 *  looks at 16 entries side by side (a loop the compiler turns into vector
 *  code).  Lane l sees the entries j = 16 s + l, s = 0..15, and keeps the
 *  least key 16 d + s: the least distance and, among equal ones, the first
 *  entry; all in 16 bits, as 16 x 765 + 15 fits.  The lanes are then merged
 *  by distance and index, which gives the entry a scan in ascending order
 *  keeping only strictly nearer ones would find.
 */
void pal_nearest_map_plain(const Palette wanted, const Palette pal, ColourMap map)
{
    std::int16_t comp[3][256];
    for (int j = 0; j < 256; j++)
        for (int c = 0; c < 3; c++)
            comp[c][j] = pal[j * 3 + c];
    for (int i = 0; i < 256; i++) {
        const std::int16_t want[3] = {wanted[i * 3 + 0], wanted[i * 3 + 1], wanted[i * 3 + 2]};
        std::int16_t lane_key[PAL_LANES];
        for (int l = 0; l < PAL_LANES; l++)
            lane_key[l] = PAL_FAR;
        for (int step = 0; step < 256 / PAL_LANES; step++) {
            for (int l = 0; l < PAL_LANES; l++) {
                const int j = step * PAL_LANES + l;
                /* in 16 bits throughout, so that the lanes stay 16 bits wide */
                const std::int16_t dr = static_cast<std::int16_t>(comp[0][j] - want[0]);
                const std::int16_t dg = static_cast<std::int16_t>(comp[1][j] - want[1]);
                const std::int16_t db = static_cast<std::int16_t>(comp[2][j] - want[2]);
                const auto d = static_cast<std::int16_t>(std::max<std::int16_t>(dr, static_cast<std::int16_t>(-dr)) +
                                                         std::max<std::int16_t>(dg, static_cast<std::int16_t>(-dg)) +
                                                         std::max<std::int16_t>(db, static_cast<std::int16_t>(-db)));
                const auto key = static_cast<std::int16_t>(d * PAL_LANES + step);
                lane_key[l] = std::min(lane_key[l], key);
            }
        }
        /* Across lanes: the least distance, then the lowest entry. */
        int best = PAL_FAR, j = 0;
        for (int l = 0; l < PAL_LANES; l++) {
            const int d = lane_key[l] / PAL_LANES;
            const int entry = (lane_key[l] % PAL_LANES) * PAL_LANES + l;
            if (d < best || (d == best && entry < j)) {
                best = d;
                j = entry;
            }
        }
        map[i] = static_cast<std::uint8_t>(j);
    }
}

/* pal_nearest_map_sse2:
 *  the SSE2 search where the compiler targets SSE2, else the plain one.
 */
void pal_nearest_map_sse2(const Palette wanted, const Palette pal, ColourMap map)
{
    if constexpr (GFX_SSE2)
        pal_nearest_search_sse2(wanted, pal, map);
    else
        pal_nearest_map_plain(wanted, pal, map);
}

/* pal_nearest_map:
 *  the search with the quickest instructions the compiler and the
 *  processor allow.
 */
void pal_nearest_map(const Palette wanted, const Palette pal, ColourMap map)
{
    if constexpr (GFX_SSE2) {
        if (pal_has_avx2())
            pal_nearest_search_avx2(wanted, pal, map);
        else
            pal_nearest_search_sse2(wanted, pal, map);
    } else {
        pal_nearest_map_plain(wanted, pal, map);
    }
}

/* pal_blend_table:
 *  for each entry i, mixes its colour with the target (weight percent of
 *  its own, the rest of the target, each part truncated, the sum kept to 8
 *  bits) and maps i to the palette entry nearest to the mix.
 */
void pal_blend_table(const Palette pal, std::uint8_t red, std::uint8_t green, std::uint8_t blue,
                     std::uint8_t weight, ColourMap map)
{
    const int own_part = weight;
    const int target_part = 100 - weight;
    const int target[3] = {red, green, blue};
    Palette mixed;
    for (int i = 0; i < 256; i++)
        for (int c = 0; c < 3; c++)
            mixed[i * 3 + c] = static_cast<std::uint8_t>(
                (pal[i * 3 + c] * own_part / 100 + target[c] * target_part / 100) & 0xFF);
    pal_nearest_map(mixed, pal, map);
}
