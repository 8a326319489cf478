// The RLE picture loader: palette mode, matching against the DAC, the
// extent rules, transparency before mapping, clipping and bad files.
#include "test_img_support.h"

using namespace imgtest;

namespace {

class Rle : public ImgTest {};

/* The 801-byte header and the image data. */
Bytes rle_file(int width, int height, const std::uint8_t* colours, const Bytes& data)
{
    Bytes f(801, 0);
    for (int i = 0; i < 29; i++)
        f[i] = static_cast<std::uint8_t>(0xF0 + i); /* not interpreted */
    f[29] = static_cast<std::uint8_t>(width);
    f[30] = static_cast<std::uint8_t>(width >> 8);
    std::memcpy(f.data() + 31, colours, 768);
    f[799] = static_cast<std::uint8_t>(height);
    f[800] = static_cast<std::uint8_t>(height >> 8);
    f.insert(f.end(), data.begin(), data.end());
    return f;
}

void set_colour(std::uint8_t* pal, int i, int r, int g, int b)
{
    pal[i * 3] = static_cast<std::uint8_t>(r);
    pal[i * 3 + 1] = static_cast<std::uint8_t>(g);
    pal[i * 3 + 2] = static_cast<std::uint8_t>(b);
}

} // namespace

TEST_F(Rle, PaletteModeLoadsValuesAndPalette)
{
    const Bytes pixels = test_pixels(640, 480);
    Palette colours;
    distinct_palette(colours, 5);
    colours[7] = 255;
    const Bytes file = rle_file(640, 480, colours, rle_literal(pixels));
    const std::string p = write("full.rle", file);
    img_load_matched(p.c_str(), 0, 0, pal, 0, fb);
    EXPECT_EQ(0, std::memcmp(fb, pixels.data(), GFX_FB_SIZE));
    EXPECT_EQ(0, std::memcmp(pal, file.data() + 31, 768));
    EXPECT_TRUE(dac_shows(colours));
    EXPECT_TRUE(guards_intact());
}

TEST_F(Rle, MatchingModeUsesTheColoursOnDisplay)
{
    /* on display: every colour twice (entries i and i + 128 alike) */
    Palette shown;
    distinct_palette(shown, 1);
    std::memcpy(shown + 128 * 3, shown, 128 * 3);
    pal_set(shown);
    const auto before = dac();

    /* the file: entries 128-255 and 0-127 swapped, so each file colour k is
     * shown colour k ^ 128, which the display holds at both k and k ^ 128:
     * the lower index, k & 127, must win */
    Palette file_colours;
    std::memcpy(file_colours, shown + 128 * 3, 128 * 3);
    std::memcpy(file_colours + 128 * 3, shown, 128 * 3);
    Bytes pixels(256);
    for (int i = 0; i < 256; i++)
        pixels[i] = static_cast<std::uint8_t>(i);
    const std::string p = write("same.rle", rle_file(256, 1, file_colours, rle_literal(pixels)));
    img_load_matched(p.c_str(), 10, 20, pal, IMG_MATCH_PALETTE, fb);
    for (int i = 0; i < 256; i++)
        ASSERT_EQ(at(10 + i, 20), i & 127) << "file colour " << i;
    EXPECT_EQ(dac(), before);
    EXPECT_TRUE(std::all_of(pal, pal + 768, [](std::uint8_t b) { return b == 0x5A; }));
}

TEST_F(Rle, MatchMapFindsEachColoursOwnNearestEntry)
{
    Palette current = {}, file = {};
    set_colour(current, 0, 0, 0, 0);
    set_colour(current, 1, 100, 100, 100);
    set_colour(current, 2, 200, 0, 0);
    set_colour(current, 3, 100, 100, 100); /* same as 1 */
    set_colour(current, 4, 0, 0, 200);
    for (int j = 5; j < 256; j++)
        set_colour(current, j, 252, 252, 252);
    struct Case {
        int r, g, b, want;
    } cases[] = {
        {0, 0, 0, 0},        /* exact match of entry 0 */
        {190, 10, 0, 2},     /* after an exact match, still its own nearest */
        {100, 100, 100, 1},  /* exact tie: the lower index */
        {110, 95, 100, 1},   /* near a repeated colour */
        {0, 0, 150, 4},
        {255, 255, 255, 5},  /* many equal entries: the first of them */
        {50, 50, 50, 0},     /* 150 from 0, 150 from 1: the lower index */
    };
    for (int i = 0; i < 256; i++)
        set_colour(file, i, 0, 0, 0);
    int n = 0;
    for (const Case& c : cases)
        set_colour(file, n++, c.r, c.g, c.b);
    ColourMap map;
    img_match_map(file, current, map);
    n = 0;
    for (const Case& c : cases)
        EXPECT_EQ(map[n++], c.want) << c.r << "," << c.g << "," << c.b;
}

TEST_F(Rle, TransparencyIsTestedOnTheFileValue)
{
    Palette shown;
    distinct_palette(shown, 2);
    set_colour(shown, 0, 0, 0, 0);
    set_colour(shown, 9, 200, 200, 200);
    pal_set(shown);
    Palette file_colours;
    distinct_palette(file_colours, 3);
    set_colour(file_colours, 0, 200, 200, 200); /* file value 0 matches entry 9 */
    set_colour(file_colours, 5, 0, 0, 0);       /* file value 5 matches entry 0 */
    const std::string p = write("t.rle", rle_file(4, 1, file_colours, {0x00, 0x05, 0xC2, 0x00}));
    img_load_matched(p.c_str(), 0, 0, pal, IMG_MATCH_PALETTE | IMG_TRANSPARENT, fb);
    EXPECT_EQ(at(0, 0), BACK);
    EXPECT_EQ(at(1, 0), 0);
    EXPECT_EQ(at(2, 0), BACK);
    EXPECT_EQ(at(3, 0), BACK);
    img_load_matched(p.c_str(), 0, 0, pal, IMG_MATCH_PALETTE, fb);
    EXPECT_EQ(at(0, 0), 9);
    EXPECT_EQ(at(3, 0), 9);
}

TEST_F(Rle, ExtentFollowsWidthAndHeight)
{
    Palette colours;
    distinct_palette(colours);
    struct Case {
        const char* name;
        int width, height, x0, y0;
        int shown_w, shown_h; /* the rectangle that changes */
    } cases[] = {
        {"one pixel", 1, 1, 5, 6, 1, 1},
        {"width and height 0 mean the whole screen", 0, 0, 0, 0, 640, 480},
        {"wider than the screen: rows of their own width, cut", 800, 3, 0, 0, 640, 3},
        {"taller than the screen: cut after row 479", 3, 700, 0, 0, 3, 480},
        {"placed across the bottom right corner", 50, 40, 620, 470, 20, 10},
        {"placed above and left of the screen", 50, 40, -30, -35, 20, 5},
    };
    for (const Case& c : cases) {
        reset_fb();
        const int w = c.width ? c.width : 640, h = c.height ? c.height : 480;
        const Bytes pixels = test_pixels(w, h);
        /* one more row's worth of data than the picture needs */
        Bytes more = pixels;
        more.resize(pixels.size() + w, 0x3F);
        const std::string p = write("e.rle", rle_file(c.width, c.height, colours, rle_literal(more)));
        img_load_matched(p.c_str(), static_cast<std::int16_t>(c.x0), static_cast<std::int16_t>(c.y0), pal, 0, fb);
        expect_picture(pixels, w, h, colours, c.x0, c.y0, c.name);
        int changed = 0;
        for (std::uint32_t i = 0; i < GFX_FB_SIZE; i++)
            changed += fb[i] != BACK;
        int same_as_back = 0; /* picture pixels that happen to equal BACK */
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++) {
                const int fx = c.x0 + x, fy = c.y0 + y;
                if (fx >= 0 && fx < GFX_WIDTH && fy >= 0 && fy < GFX_HEIGHT)
                    same_as_back += pixels[y * w + x] == BACK;
            }
        EXPECT_EQ(changed + same_as_back, c.shown_w * c.shown_h) << c.name;
        EXPECT_TRUE(guards_intact()) << c.name;
    }
}

TEST_F(Rle, ShortAndMissingFiles)
{
    Palette colours;
    distinct_palette(colours, 4);
    const Bytes good = rle_file(4, 2, colours, {1, 2, 3, 4, 5, 6, 7, 8});
    const auto before = dac();
    img_load_matched(path("missing.rle").c_str(), 0, 0, pal, 0, fb);
    expect_untouched(before, "missing file");
    for (int size : {0, 31, 800}) {
        const std::string p = write("short.rle", Bytes(good.begin(), good.begin() + size));
        img_load_matched(p.c_str(), 0, 0, pal, 0, fb);
        expect_untouched(before, ("file of " + std::to_string(size) + " bytes").c_str());
        img_load_matched(p.c_str(), 0, 0, pal, IMG_MATCH_PALETTE, fb);
        expect_untouched(before, ("file of " + std::to_string(size) + " bytes, matching").c_str());
    }
    /* image data that ends early: nothing of it, in either mode */
    const std::string p = write("cut.rle", Bytes(good.begin(), good.begin() + 801 + 5));
    for (int flags : {0, IMG_MATCH_PALETTE}) {
        img_load_matched(p.c_str(), 0, 0, pal, flags, fb);
        expect_untouched(before, "image data cut short");
        EXPECT_EQ(img_status(), IMG_MALFORMED);
    }
}
