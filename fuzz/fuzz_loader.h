// fuzz_loader.h - the harness of the picture-loader targets.
//
// The first five bytes of an input place the picture and choose the flags:
// x0 and y0 (signed 16-bit, little-endian) and the flags byte, passed to the
// loader as it stands (unknown bits included).  The rest is the file.
//
// Each input is loaded twice: by the loader under test, from a file, on the
// stepped emulated PC, into a frame buffer between guard zones; and by a
// plain model of the same format written here from the loader's documented
// rules (header checks, byte-at-a-time run-length decoding, clipping pixel
// by pixel, a file that ends early changing nothing), straight from the
// input's bytes into a second frame buffer.  Frame buffer with guards,
// caller's palette and DAC must come out identical, and img_status must
// say what the model says.  A file the model refuses must leave all three
// exactly as they were; the loader's probe must refuse a file whose header
// the model refuses, and accept one whose header it reads, with the same
// size.  The model is
// deliberately slow and simple, so any fast path of the loaders is checked
// against it byte for byte.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>

#include "fuzz_support.h"
#include "gfx/gfx.h"
#include "gfx/images/img.h"
#include "gfx/images/img_formats.h"
#include "gfx/palette.h"
#include "platform/pc_emu.h"

namespace fuzz {

constexpr std::size_t FUZZ_LOADER_HEAD = 5;

using FuzzDac = std::array<std::uint8_t, 768>;

/* What a model says a load leaves behind. */
struct FuzzModel {
    bool accepted = false; /* the header is read: the probe accepts it */
    std::uint32_t width = 0, height = 0;
    ImgStatus status = IMG_MALFORMED; /* and what img_status says after the load */
};

/* fuzz_model_status:
 *  the status of a load whose header the model read: IMG_MALFORMED when
 *  the data was not whole (the model's screen then put back), else loaded
 *  or too large for the frame.
 */
inline ImgStatus fuzz_model_status(const FuzzModel& m, bool whole, FuzzScreen* model_screen)
{
    if (!whole) {
        model_screen->revert();
        return IMG_MALFORMED;
    }
    return m.width > static_cast<std::uint32_t>(GFX_WIDTH) || m.height > static_cast<std::uint32_t>(GFX_HEIGHT)
               ? IMG_TOO_LARGE
               : IMG_LOADED;
}

/* The input after its first five bytes. */
struct FuzzLoadCase {
    std::int16_t x0, y0;
    int flags;
    const std::uint8_t* file;
    std::size_t size;
};

/* fuzz_dac_read:
 *  the emulated DAC, 6-bit values.
 */
inline FuzzDac fuzz_dac_read()
{
    FuzzDac d;
    for (int i = 0; i < 256; i++)
        pc_emu_dac(i, &d[i * 3]);
    return d;
}

/* Where the plain run-length model writes. */
struct FuzzRleTarget {
    std::int64_t x0, y0;
    std::uint32_t width, row_bytes, height;
    const std::uint8_t* map;
    bool transparent;
};

/* fuzz_rle_put:
 *  one decoded position p of a file row at frame-buffer row y: written
 *  when on screen, not padding (width <= p < row_bytes) and not the clear
 *  value.  Positions past the file row are the surplus of a run and are
 *  written like picture columns.
 */
inline void fuzz_rle_put(const FuzzRleTarget& t, std::int64_t y, std::int64_t p, std::uint8_t v, FuzzScreen* fb)
{
    if (y < 0 || y >= GFX_HEIGHT || (t.transparent && v == 0))
        return;
    if (p >= t.width && p < t.row_bytes)
        return;
    const std::int64_t x = t.x0 + p;
    if (x < 0 || x >= GFX_WIDTH)
        return;
    fb->put(static_cast<std::size_t>(y * GFX_WIDTH + x), t.map[v]);
}

/* fuzz_rle_model:
 *  the PCX run-length code, one byte and one position at a time, from
 *  data[0, n); whether the rows it decodes (those above the frame buffer's
 *  bottom) were all there.
 */
inline bool fuzz_rle_model(const std::uint8_t* data, std::size_t n, const FuzzRleTarget& t, FuzzScreen* fb)
{
    std::size_t at = 0;
    for (std::uint32_t row = 0; row < t.height; row++) {
        const std::int64_t y = t.y0 + row;
        if (y >= GFX_HEIGHT)
            return true;
        std::int64_t p = 0;
        while (p < t.row_bytes) {
            if (at >= n)
                return false;
            const std::uint8_t c = data[at++];
            if ((c & 0xC0) != 0xC0) {
                fuzz_rle_put(t, y, p, c, fb);
                p++;
                continue;
            }
            if (at >= n)
                return false;
            const std::uint8_t v = data[at++];
            for (int k = 0; k < (c & 0x3F); k++)
                fuzz_rle_put(t, y, p + k, v, fb);
            p += c & 0x3F;
        }
    }
    return true;
}

/* fuzz_dac_set:
 *  the DAC value of each component of a palette.
 */
inline void fuzz_dac_set(FuzzDac* dac, const std::uint8_t* pal)
{
    for (int i = 0; i < 768; i++)
        (*dac)[i] = static_cast<std::uint8_t>(pal[i] >> 2);
}

inline FuzzDac fuzz_dac_of(const std::uint8_t* pal)
{
    FuzzDac dac;
    fuzz_dac_set(&dac, pal);
    return dac;
}

/* The state around one load: the screen, the caller's palette and the DAC,
 * for the loader under test and for the model. */
struct FuzzLoadState {
    FuzzScreen screen, model_screen;
    Palette pal, model_pal;
    FuzzDac model_dac;
};

/* The palette the DAC holds before every load: 256 different colours, each
 * component a multiple of 4 so that it reads back exactly. */
inline const Palette& fuzz_start_palette()
{
    static Palette pal;
    static bool made = false;
    if (!made) {
        for (int i = 0; i < 256; i++) {
            pal[i * 3 + 0] = static_cast<std::uint8_t>((i * 4) & 0xFC);
            pal[i * 3 + 1] = static_cast<std::uint8_t>(((i * 37) & 63) * 4);
            pal[i * 3 + 2] = static_cast<std::uint8_t>(((i * 11 + 7) & 63) * 4);
        }
        made = true;
    }
    return pal;
}

/* fuzz_loader_init:
 *  the stepped emulated PC, started once for the whole run.
 */
inline void fuzz_loader_init()
{
    PcEmuConfig config;
    config.io_cost_ns = 0; /* no virtual time passes: nothing interrupts a load */
    pc_emu_start(config);
    pal_set(fuzz_start_palette());
}

/* fuzz_loader_split:
 *  the input's placement, flags and file; false for an input too short to
 *  hold the first five bytes.
 */
inline bool fuzz_loader_split(const std::uint8_t* data, std::size_t size, FuzzLoadCase* c)
{
    if (size < FUZZ_LOADER_HEAD)
        return false;
    c->x0 = static_cast<std::int16_t>(fuzz_le16(data));
    c->y0 = static_cast<std::int16_t>(fuzz_le16(data + 2));
    c->flags = data[4];
    c->file = data + FUZZ_LOADER_HEAD;
    c->size = size - FUZZ_LOADER_HEAD;
    return true;
}

using FuzzLoader = void (*)(const char*, std::int16_t, std::int16_t, Palette, int, FrameBuffer);
using FuzzProbe = bool (*)(const char*, ImgInfo*);
/* A model fills in the model's screen, palette and DAC (which start as the
 * loader's do) and says whether the file is read. */
using FuzzModelFn = FuzzModel (*)(const FuzzLoadCase&, FuzzLoadState*);

/* fuzz_loader_run:
 *  one input through the format's loader and the model, then every
 *  comparison.  The loader and its probe come from the one table of picture
 *  formats, as every other user of the loaders takes them.
 */
inline int fuzz_loader_run(const std::uint8_t* data, std::size_t size, FuzzFile* file, ImgKind kind,
                           FuzzModelFn model)
{
    const ImgFormat* format = img_format_of_kind(kind);
    const FuzzLoader load = format->load;
    const FuzzProbe probe = format->probe;
    static FuzzLoadState s;
    static bool dac_moved = true;
    FuzzLoadCase c;
    if (!fuzz_loader_split(data, size, &c))
        return 0;
    const char* path = file->put(c.file, c.size);

    /* The same starting point for both. */
    static bool first = true;
    if (first) {
        s.screen.reset();
        s.model_screen.reset();
        first = false;
    }
    if (dac_moved)
        pal_set(fuzz_start_palette());
    for (int i = 0; i < 768; i++)
        s.pal[i] = s.model_pal[i] = static_cast<std::uint8_t>(i * 7 + 3);
    fuzz_dac_set(&s.model_dac, fuzz_start_palette());
    const FuzzDac dac_before = s.model_dac;

    load(path, c.x0, c.y0, s.pal, c.flags, s.screen.fb());
    const ImgStatus status = img_status();
    const FuzzModel m = model(c, &s);
    const bool read = m.status != IMG_MALFORMED;

    fuzz_check(status == m.status, "img_status differs from the model's");
    fuzz_screen_compare(s.screen, s.model_screen, read ? "a file the model reads" : "a refused file");
    fuzz_screens_restore(&s.screen, &s.model_screen);
    fuzz_check(std::memcmp(s.pal, s.model_pal, 768) == 0,
               read ? "the caller's palette differs from the model's" : "a refused file changed the palette");
    const FuzzDac dac = fuzz_dac_read();
    fuzz_check(dac == s.model_dac, read ? "the DAC differs from the model's" : "a refused file changed the DAC");
    dac_moved = dac != dac_before;

    ImgInfo info{0, 0};
    const bool probed = probe(path, &info);
    fuzz_check(probed == m.accepted, probed ? "the probe accepts a file the model refuses"
                                            : "the probe refuses a file the model reads");
    fuzz_check(!probed || (info.width == m.width && info.height == m.height),
               "the probe gives another size than the model");
    return 0;
}

} // namespace fuzz
