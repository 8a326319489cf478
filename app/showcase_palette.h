// showcase_palette.h - the showcase's files, picture sizes and palette,
// shared by the program and the tool that makes its pictures at build time
// (which draws them without a display or a platform).
#pragma once

#include <cstdint>

#include "gfx/frame.h"

/* The files it reads. */
constexpr const char* APP_SHOWCASE_BMP = "SHOW.BMP";
constexpr const char* APP_SHOWCASE_RLE = "SHOW.RLE";
constexpr const char* APP_SHOWCASE_HFONT = "HFONT.FNT";
constexpr const char* APP_SHOWCASE_EFONT = "EFONT.FNT";

/* Both pictures are this size. */
constexpr int APP_SHOWCASE_PIC_WIDTH = 320;
constexpr int APP_SHOWCASE_PIC_HEIGHT = 200;

/* Entries of the showcase palette: sixteen plain colours, then four ramps
 * of its own that the BMP picture is drawn in. */
constexpr int APP_SHOW_BLACK = 0;
constexpr int APP_SHOW_NAVY = 1;
constexpr int APP_SHOW_GREEN = 2;
constexpr int APP_SHOW_TEAL = 3;
constexpr int APP_SHOW_RED = 4;
constexpr int APP_SHOW_PURPLE = 5;
constexpr int APP_SHOW_BROWN = 6;
constexpr int APP_SHOW_SILVER = 7;
constexpr int APP_SHOW_GREY = 8;
constexpr int APP_SHOW_BLUE = 9;
constexpr int APP_SHOW_LIME = 10;
constexpr int APP_SHOW_CYAN = 11;
constexpr int APP_SHOW_PINK = 12;
constexpr int APP_SHOW_MAGENTA = 13;
constexpr int APP_SHOW_YELLOW = 14;
constexpr int APP_SHOW_WHITE = 15;
constexpr int APP_SHOW_SKY = 16;    /* 64 entries, deep blue to pale blue */
constexpr int APP_SHOW_LEAF = 80;   /* 64 entries, dark green to light green */
constexpr int APP_SHOW_FIRE = 144;  /* 64 entries, dark red to yellow */
constexpr int APP_SHOW_STONE = 208; /* 48 entries, black to white */
constexpr int APP_SHOW_RAMP = 64;   /* entries of each colour ramp */
constexpr int APP_SHOW_STONE_RAMP = 48;

/* The sixteen plain colours, red, green, blue. */
inline constexpr std::uint8_t APP_SHOW_PLAIN[16][3] = {
    {0, 0, 0},       /*  0 black */
    {0, 0, 128},     /*  1 navy */
    {0, 160, 0},     /*  2 green */
    {0, 160, 160},   /*  3 teal */
    {176, 0, 0},     /*  4 red */
    {160, 0, 160},   /*  5 purple */
    {160, 96, 0},    /*  6 brown */
    {192, 192, 192}, /*  7 silver */
    {96, 96, 96},    /*  8 grey */
    {64, 96, 255},   /*  9 blue */
    {96, 255, 96},   /* 10 lime */
    {96, 255, 255},  /* 11 cyan */
    {255, 96, 96},   /* 12 pink */
    {255, 96, 255},  /* 13 magenta */
    {255, 255, 64},  /* 14 yellow */
    {255, 255, 255}, /* 15 white */
};

/* The ends of the four ramps, red, green, blue. */
inline constexpr int APP_SHOW_RAMPS[4][2][3] = {
    {{0, 16, 72}, {180, 220, 255}}, /* sky */
    {{0, 40, 0}, {170, 240, 90}},   /* leaf */
    {{96, 0, 0}, {255, 240, 64}},   /* fire */
    {{0, 0, 0}, {255, 255, 255}},   /* stone */
};

/* app_showcase_palette:
 *  the palette the BMP picture is made in, and the one shown while no
 *  picture has been loaded: the sixteen plain colours, then each ramp a
 *  straight run between its ends.  Shared by the program and the tool that
 *  makes its pictures.
 */
inline void app_showcase_palette(Palette pal)
{
    for (int k = 0; k < 16; k++)
        for (int c = 0; c < 3; c++)
            pal[k * 3 + c] = APP_SHOW_PLAIN[k][c];
    const int first[4] = {APP_SHOW_SKY, APP_SHOW_LEAF, APP_SHOW_FIRE, APP_SHOW_STONE};
    const int length[4] = {APP_SHOW_RAMP, APP_SHOW_RAMP, APP_SHOW_RAMP, APP_SHOW_STONE_RAMP};
    for (int r = 0; r < 4; r++) {
        const int* a = APP_SHOW_RAMPS[r][0];
        const int* b = APP_SHOW_RAMPS[r][1];
        const int n = length[r];
        for (int k = 0; k < n; k++)
            for (int c = 0; c < 3; c++)
                pal[(first[r] + k) * 3 + c] =
                    static_cast<std::uint8_t>(a[c] + (b[c] - a[c]) * k / (n - 1));
    }
}
