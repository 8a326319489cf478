// What the picture-loader tests share: a guarded frame buffer on a fresh
// emulated PC, scratch files, hand-made PCX files and the peers' tools.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "gfx/gfx.h"
#include "gfx/images/img.h"
#include "gfx/images/img_write.h"
#include "gfx/palette.h"
#include "png/png_io.h"
#include "platform/pc_emu.h"

namespace imgtest {

using Bytes = std::vector<std::uint8_t>;

constexpr std::size_t GUARD = 65536;
constexpr std::uint8_t GUARD_BYTE = 0xEE;
constexpr std::uint8_t BACK = 0xA5;

/* The peers that write pictures for the tests.  /usr/bin/convert is
 * ImageMagick's own; a stand-in may come first on PATH. */
inline const char* IM_CONVERT = "/usr/bin/convert";
inline const char* PYTHON = "/usr/bin/python3";

/* A palette whose 256 colours all differ, with every component a multiple
 * of 4 so that the DAC holds it exactly. */
inline void distinct_palette(std::uint8_t* pal, int seed = 0)
{
    for (int i = 0; i < 256; i++) {
        pal[i * 3 + 0] = static_cast<std::uint8_t>((i * 4 + seed * 12) & 0xFC);
        pal[i * 3 + 1] = static_cast<std::uint8_t>(((i * 37 + seed * 4) & 63) * 4);
        pal[i * 3 + 2] = static_cast<std::uint8_t>(((i >> 6) * 64 + seed * 8) & 0xFC);
    }
}

inline int run_command(const std::string& cmd)
{
    return std::system((cmd + " >/dev/null 2>&1").c_str());
}

inline std::string sh_quote(const std::string& s)
{
    std::string q = "'";
    for (char c : s) {
        if (c == '\'')
            q += "'\\''";
        else
            q += c;
    }
    return q + "'";
}

class ImgTest : public ::testing::Test {
protected:
    Bytes mem = Bytes(GFX_FB_SIZE + 2 * GUARD, GUARD_BYTE);
    std::uint8_t* fb = mem.data() + GUARD;
    Palette pal;
    std::string dir;

    void SetUp() override
    {
        pc_emu_start(PcEmuConfig{});
        std::memset(fb, BACK, GFX_FB_SIZE);
        std::memset(pal, 0x5A, sizeof pal);
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = std::string(HF_BINARY_DIR) + "/test-img/" + info->test_suite_name() + "." + info->name();
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { pc_emu_stop(); }

    std::string path(const std::string& name) const { return dir + "/" + name; }

    std::string write(const std::string& name, const Bytes& bytes) const
    {
        const std::string p = path(name);
        EXPECT_TRUE(img_write_file(p.c_str(), bytes));
        return p;
    }

    void reset_fb() { std::memset(fb, BACK, GFX_FB_SIZE); }

    std::uint8_t at(int x, int y) const { return fb[y * GFX_WIDTH + x]; }

    bool guards_intact() const
    {
        auto good = [](std::uint8_t b) { return b == GUARD_BYTE; };
        return std::all_of(mem.begin(), mem.begin() + GUARD, good) &&
               std::all_of(mem.end() - GUARD, mem.end(), good);
    }

    /* The whole DAC, 6-bit values. */
    static std::array<std::uint8_t, 768> dac()
    {
        std::array<std::uint8_t, 768> d;
        for (int i = 0; i < 256; i++)
            pc_emu_dac(i, &d[i * 3]);
        return d;
    }

    /* Whether the DAC shows pal (each component shifted right by 2). */
    static bool dac_shows(const std::uint8_t* p)
    {
        const std::array<std::uint8_t, 768> d = dac();
        for (int i = 0; i < 768; i++)
            if (d[i] != (p[i] >> 2))
                return false;
        return true;
    }

    /* Nothing at all changed: frame buffer, palette, DAC (which starts with
     * whatever the machine gives it). */
    void expect_untouched(const std::array<std::uint8_t, 768>& dac_before, const char* what)
    {
        EXPECT_TRUE(std::all_of(fb, fb + GFX_FB_SIZE, [](std::uint8_t b) { return b == BACK; })) << what;
        EXPECT_TRUE(std::all_of(pal, pal + 768, [](std::uint8_t b) { return b == 0x5A; })) << what;
        EXPECT_EQ(dac(), dac_before) << what;
        EXPECT_TRUE(guards_intact()) << what;
    }

    /* An indexed picture made by one of our encoders is written, then each
     * pixel's colour compared with what was loaded at (x0, y0). */
    void expect_picture(const Bytes& pixels, int w, int h, const std::uint8_t* colours, int x0, int y0,
                        const std::string& what)
    {
        int bad = 0;
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++) {
                const int fx = x0 + x, fy = y0 + y;
                if (fx < 0 || fx >= GFX_WIDTH || fy < 0 || fy >= GFX_HEIGHT)
                    continue;
                const std::uint8_t want = pixels[y * w + x];
                const std::uint8_t got = at(fx, fy);
                if (std::memcmp(pal + got * 3, colours + want * 3, 3) != 0 && bad++ < 5)
                    ADD_FAILURE() << what << ": pixel (" << x << "," << y << ") has colour index " << int(got)
                                  << ", wanted the colour of " << int(want);
            }
        EXPECT_EQ(bad, 0) << what;
    }
};

/* A test picture: every row different, values across the whole range
 * (including the run-header range C0h-FFh), runs and single pixels. */
inline Bytes test_pixels(int w, int h)
{
    Bytes p(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
            p[y * w + x] = static_cast<std::uint8_t>((x / 3 < y % 7) ? (x * 5 + y * 11) : (200 + y % 50));
    return p;
}

/* A hand-made PCX header; fields can be spoiled afterwards. */
inline Bytes pcx_header(int xmin, int ymin, int xmax, int ymax, int bytes_per_line)
{
    Bytes h(128, 0);
    h[0] = 10;
    h[1] = 5;
    h[2] = 1;
    h[3] = 8;
    auto put16 = [&h](int at, int v) {
        h[at] = static_cast<std::uint8_t>(v);
        h[at + 1] = static_cast<std::uint8_t>(v >> 8);
    };
    put16(4, xmin);
    put16(6, ymin);
    put16(8, xmax);
    put16(10, ymax);
    h[65] = 1;
    put16(66, bytes_per_line);
    return h;
}

/* Header, image data, marker 12, palette. */
inline Bytes pcx_file(const Bytes& header, const Bytes& data, const std::uint8_t* colours)
{
    Bytes f = header;
    f.insert(f.end(), data.begin(), data.end());
    f.push_back(12);
    f.insert(f.end(), colours, colours + 768);
    return f;
}

/* Literal bytes for values below C0h, a run of one for the others. */
inline Bytes rle_literal(const Bytes& pixels)
{
    Bytes d;
    for (std::uint8_t v : pixels) {
        if ((v & 0xC0) == 0xC0)
            d.push_back(0xC1);
        d.push_back(v);
    }
    return d;
}

} // namespace imgtest
