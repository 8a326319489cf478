// palette.cpp - moving palettes between memory, files and the VGA DAC;
// the vertical retrace; fades; blend tables.
//
// The DAC holds 6 bits per component: a Palette component c is written as
// c >> 2 and a DAC value v reads back as v << 2.  Each DAC access is an
// index write followed by three data accesses, red, green, blue; no
// interrupt handler touches the DAC, so nothing interleaves with them.
#include "gfx/palette.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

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

/* The blend search: entries looked at side by side, and a distance beyond
 * any real one (765 at most). */
constexpr int PAL_LANES = 16;
constexpr std::int16_t PAL_FAR = 30000;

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

#if defined(__SSE2__)
/* pal_lanes_pick:
 *  the entry the 16 lanes' keys (lanes 0-7 in key_lo, 8-15 in key_hi) name.
 *  The least key across the lanes holds the least distance and, of the
 *  entries at that distance, the first step; of the lanes holding it the
 *  first is the first entry.
 */
static inline std::uint8_t pal_lanes_pick(__m128i key_lo, __m128i key_hi)
{
    /* the least key of all lanes, in every lane */
    __m128i least = _mm_min_epi16(key_lo, key_hi);
    least = _mm_min_epi16(least, _mm_shuffle_epi32(least, 0x4E));
    least = _mm_min_epi16(least, _mm_shuffle_epi32(least, 0xB1));
    least = _mm_min_epi16(least, _mm_shufflelo_epi16(_mm_shufflehi_epi16(least, 0xB1), 0xB1));
    /* bit l set for each lane l (0-15) that holds it */
    const int lanes =
        _mm_movemask_epi8(_mm_packs_epi16(_mm_cmpeq_epi16(key_lo, least), _mm_cmpeq_epi16(key_hi, least)));
    const int lane = std::countr_zero(static_cast<unsigned>(lanes));
    const int step = _mm_cvtsi128_si32(least) & (PAL_LANES - 1);
    return static_cast<std::uint8_t>(step * PAL_LANES + lane);
}

/* pal_nearest_map_sse2:
 *  the same search in SSE2 registers: the 16 lanes are two registers of
 *  eight 16-bit keys, which stay in registers through the 16 steps.
 */
void pal_nearest_map_sse2(const Palette wanted, const Palette pal, ColourMap map)
{
    alignas(16) std::int16_t comp[3][256];
    for (int j = 0; j < 256; j++)
        for (int c = 0; c < 3; c++)
            comp[c][j] = pal[j * 3 + c];
    const __m128i zero = _mm_setzero_si128();
    for (int i = 0; i < 256; i++) {
        const __m128i want_r = _mm_set1_epi16(wanted[i * 3 + 0]);
        const __m128i want_g = _mm_set1_epi16(wanted[i * 3 + 1]);
        const __m128i want_b = _mm_set1_epi16(wanted[i * 3 + 2]);
        __m128i key_lo = _mm_set1_epi16(PAL_FAR), key_hi = key_lo;
        for (int step = 0; step < 256 / PAL_LANES; step++) {
            const __m128i step_v = _mm_set1_epi16(static_cast<std::int16_t>(step));
            __m128i key[2];
            for (int h = 0; h < 2; h++) {
                const int j = step * PAL_LANES + 8 * h;
                const __m128i dr = _mm_sub_epi16(_mm_load_si128(reinterpret_cast<const __m128i*>(comp[0] + j)), want_r);
                const __m128i dg = _mm_sub_epi16(_mm_load_si128(reinterpret_cast<const __m128i*>(comp[1] + j)), want_g);
                const __m128i db = _mm_sub_epi16(_mm_load_si128(reinterpret_cast<const __m128i*>(comp[2] + j)), want_b);
                const __m128i d = _mm_add_epi16(_mm_add_epi16(_mm_max_epi16(dr, _mm_sub_epi16(zero, dr)),
                                                              _mm_max_epi16(dg, _mm_sub_epi16(zero, dg))),
                                                _mm_max_epi16(db, _mm_sub_epi16(zero, db)));
                key[h] = _mm_add_epi16(_mm_slli_epi16(d, 4), step_v);
            }
            key_lo = _mm_min_epi16(key_lo, key[0]);
            key_hi = _mm_min_epi16(key_hi, key[1]);
        }
        map[i] = pal_lanes_pick(key_lo, key_hi);
    }
}
#else
/* pal_nearest_map_sse2:
 *  without SSE2, the plain search.
 */
void pal_nearest_map_sse2(const Palette wanted, const Palette pal, ColourMap map)
{
    pal_nearest_map_plain(wanted, pal, map);
}
#endif

#if defined(__SSE2__)
/* pal_nearest_map_avx2:
 *  the same search with the 16 lanes in one AVX2 register, and the steps
 *  taken two at a time into two registers of keys, merged at the end (a
 *  key holds its step, so the least of the two is the least of both).
 */
__attribute__((target("avx2"))) static void pal_nearest_map_avx2(const Palette wanted, const Palette pal,
                                                                ColourMap map)
{
    alignas(32) std::int16_t comp[3][256];
    for (int j = 0; j < 256; j++)
        for (int c = 0; c < 3; c++)
            comp[c][j] = pal[j * 3 + c];
    const auto* red = reinterpret_cast<const __m256i*>(comp[0]);
    const auto* green = reinterpret_cast<const __m256i*>(comp[1]);
    const auto* blue = reinterpret_cast<const __m256i*>(comp[2]);
    for (int i = 0; i < 256; i++) {
        const __m256i want_r = _mm256_set1_epi16(wanted[i * 3 + 0]);
        const __m256i want_g = _mm256_set1_epi16(wanted[i * 3 + 1]);
        const __m256i want_b = _mm256_set1_epi16(wanted[i * 3 + 2]);
        __m256i keys[2] = {_mm256_set1_epi16(PAL_FAR), _mm256_set1_epi16(PAL_FAR)};
        for (int step = 0; step < 256 / PAL_LANES; step++) {
            const __m256i d = _mm256_add_epi16(
                _mm256_add_epi16(_mm256_abs_epi16(_mm256_sub_epi16(_mm256_load_si256(red + step), want_r)),
                                 _mm256_abs_epi16(_mm256_sub_epi16(_mm256_load_si256(green + step), want_g))),
                _mm256_abs_epi16(_mm256_sub_epi16(_mm256_load_si256(blue + step), want_b)));
            const __m256i key = _mm256_add_epi16(_mm256_slli_epi16(d, 4), _mm256_set1_epi16(static_cast<short>(step)));
            keys[step & 1] = _mm256_min_epi16(keys[step & 1], key);
        }
        const __m256i both = _mm256_min_epi16(keys[0], keys[1]);
        const __m128i key_lo = _mm256_castsi256_si128(both), key_hi = _mm256_extracti128_si256(both, 1);
        map[i] = pal_lanes_pick(key_lo, key_hi);
    }
}
#endif

/* pal_nearest_map:
 *  the search with the quickest instructions the compiler and the
 *  processor allow.
 */
void pal_nearest_map(const Palette wanted, const Palette pal, ColourMap map)
{
#if defined(__SSE2__)
    static const bool avx2 = __builtin_cpu_supports("avx2");
    if (avx2)
        pal_nearest_map_avx2(wanted, pal, map);
    else
        pal_nearest_map_sse2(wanted, pal, map);
#else
    pal_nearest_map_plain(wanted, pal, map);
#endif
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
