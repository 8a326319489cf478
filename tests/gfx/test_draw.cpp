// Drawing primitives: the exact pixels of lines, the rows of boxes, and
// clipping at the frame buffer's edges.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <utility>
#include <vector>

#include "gfx/gfx.h"

namespace {

using Pixel = std::pair<int, int>;
using PixelSet = std::set<Pixel>;

constexpr std::size_t GUARD = 4096;
constexpr std::uint8_t GUARD_BYTE = 0xEE;
constexpr std::uint8_t BACK = 7;

/* A frame buffer between two guard zones, so that a write just outside it
 * shows as a changed guard byte. */
class Draw : public ::testing::Test {
protected:
    std::vector<std::uint8_t> mem = std::vector<std::uint8_t>(GFX_FB_SIZE + 2 * GUARD, GUARD_BYTE);
    std::uint8_t* fb = mem.data() + GUARD;

    void SetUp() override { std::memset(fb, BACK, GFX_FB_SIZE); }

    /* The pixels that no longer hold the background colour. */
    PixelSet changed() const
    {
        PixelSet s;
        for (std::uint32_t i = 0; i < GFX_FB_SIZE; i++)
            if (fb[i] != BACK)
                s.insert({static_cast<int>(i % GFX_WIDTH), static_cast<int>(i / GFX_WIDTH)});
        return s;
    }
    bool guards_intact() const
    {
        return std::all_of(mem.begin(), mem.begin() + GUARD, [](std::uint8_t b) { return b == GUARD_BYTE; }) &&
               std::all_of(mem.end() - GUARD, mem.end(), [](std::uint8_t b) { return b == GUARD_BYTE; });
    }
};

PixelSet row_span(int x1, int x2, int y)
{
    PixelSet s;
    for (int x = x1; x <= x2; x++)
        s.insert({x, y});
    return s;
}

struct LineCase {
    int x1, y1, x2, y2;
    PixelSet pixels;
};

} // namespace

TEST_F(Draw, LinesPlotOnePixelPerMajorCoordinateInEitherDirection)
{
    const LineCase cases[] = {
        {0, 0, 5, 2, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}}},
        /* the tie at x = 2 (err == half) does not step */
        {0, 0, 4, 1, {{0, 0}, {1, 0}, {2, 0}, {3, 1}, {4, 1}}},
        {0, 0, 2, 5, {{0, 0}, {0, 1}, {1, 2}, {1, 3}, {2, 4}, {2, 5}}},
        {0, 0, 4, 4, {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}}},
        {0, 5, 10, 5, row_span(0, 10, 5)},
        {3, 1, 3, 4, {{3, 1}, {3, 2}, {3, 3}, {3, 4}}},
        {9, 9, 9, 9, {{9, 9}}},
        /* x rises while y falls: drawn between its own endpoints */
        {0, 4, 4, 0, {{0, 4}, {1, 3}, {2, 2}, {3, 1}, {4, 0}}},
        {0, 2, 5, 0, {{0, 2}, {1, 2}, {2, 1}, {3, 1}, {4, 0}, {5, 0}}},
        {0, 5, 2, 0, {{0, 5}, {0, 4}, {1, 3}, {1, 2}, {2, 1}, {2, 0}}},
    };
    for (const LineCase& c : cases) {
        for (bool reversed : {false, true}) {
            SetUp();
            if (reversed)
                gfx_line(c.x2, c.y2, c.x1, c.y1, 1, fb);
            else
                gfx_line(c.x1, c.y1, c.x2, c.y2, 1, fb);
            EXPECT_EQ(changed(), c.pixels) << "line (" << c.x1 << "," << c.y1 << ")-(" << c.x2 << ","
                                           << c.y2 << ")" << (reversed ? " reversed" : "");
        }
    }
}

TEST_F(Draw, FallingLineIsTheMirrorImageOfTheRisingOne)
{
    /* endpoints (x1, y1) -> (x2, y2) with x rising, y falling, in the top
     * half; the mirror line is drawn in rows 479 - y */
    const int ends[][4] = {{0, 200, 100, 0}, {10, 230, 13, 3}, {5, 100, 300, 97}, {1, 50, 7, 40}};
    for (const auto& e : ends) {
        SetUp();
        gfx_line(e[0], e[1], e[2], e[3], 1, fb);
        PixelSet falling = changed();
        SetUp();
        gfx_line(e[0], 479 - e[1], e[2], 479 - e[3], 1, fb);
        PixelSet mirrored;
        for (const Pixel& p : changed())
            mirrored.insert({p.first, 479 - p.second});
        EXPECT_EQ(falling, mirrored) << e[0] << "," << e[1] << " - " << e[2] << "," << e[3];
        EXPECT_TRUE(falling.count({e[0], e[1]}) && falling.count({e[2], e[3]}));
    }
}

TEST_F(Draw, BoxesCoverTheirInclusiveCorners)
{
    gfx_fill_box(2, 3, 5, 4, 1, fb);
    PixelSet want = row_span(2, 5, 3);
    want.merge(row_span(2, 5, 4));
    EXPECT_EQ(changed(), want);

    SetUp();
    gfx_outline_box(1, 1, 4, 3, 1, fb);
    want = row_span(1, 4, 1);
    want.merge(row_span(1, 4, 3));
    want.insert({{1, 2}, {4, 2}});
    EXPECT_EQ(changed(), want);

    /* y2 < y1: the two edge rows, no sides */
    SetUp();
    gfx_outline_box(1, 6, 4, 2, 1, fb);
    want = row_span(1, 4, 6);
    want.merge(row_span(1, 4, 2));
    EXPECT_EQ(changed(), want);

    SetUp();
    gfx_stripe_box(0, 0, 9, 4, 1, fb);
    want = row_span(0, 9, 1);
    want.merge(row_span(0, 9, 3));
    EXPECT_EQ(changed(), want);

    SetUp();
    gfx_dither_box(0, 0, 1, 1, 1, fb);
    EXPECT_EQ(changed(), (PixelSet{{0, 0}, {1, 1}}));
    SetUp();
    gfx_dither_box(1, 0, 2, 0, 1, fb);
    EXPECT_EQ(changed(), (PixelSet{{2, 0}}));
}

TEST_F(Draw, EmptyBoxesWriteNothing)
{
    gfx_fill_box(10, 10, 9, 20, 1, fb);
    gfx_fill_box(10, 10, 20, 9, 1, fb);
    gfx_stripe_box(10, 10, 9, 20, 1, fb);
    gfx_dither_box(10, 10, 9, 20, 1, fb);
    gfx_fill_box(100, 10, 20, 30, 1, fb);
    EXPECT_TRUE(changed().empty());
}

TEST_F(Draw, WholeScreenFillEqualsClear)
{
    std::vector<std::uint8_t> cleared(GFX_FB_SIZE);
    gfx_clear(42, cleared.data());
    gfx_fill_box(0, 0, 639, 479, 42, fb);
    EXPECT_EQ(0, std::memcmp(fb, cleared.data(), GFX_FB_SIZE));
}

TEST_F(Draw, RemapAppliesTheMapInsideTheBoxOnly)
{
    for (std::uint32_t i = 0; i < GFX_FB_SIZE; i++)
        fb[i] = static_cast<std::uint8_t>(i * 7);
    std::vector<std::uint8_t> before(fb, fb + GFX_FB_SIZE);

    ColourMap identity;
    for (int i = 0; i < 256; i++)
        identity[i] = static_cast<std::uint8_t>(i);
    gfx_remap_box(0, 0, 639, 479, identity, fb);
    EXPECT_EQ(0, std::memcmp(fb, before.data(), GFX_FB_SIZE));

    ColourMap invert;
    for (int i = 0; i < 256; i++)
        invert[i] = static_cast<std::uint8_t>(255 - i);
    gfx_remap_box(3, 2, 6, 5, invert, fb);
    for (int y = 0; y < 10; y++)
        for (int x = 0; x < 10; x++) {
            const std::uint8_t was = before[y * GFX_WIDTH + x];
            const bool inside = x >= 3 && x <= 6 && y >= 2 && y <= 5;
            EXPECT_EQ(gfx_get_pixel(x, y, fb), inside ? 255 - was : was) << x << "," << y;
        }

    ColourMap zero{};
    std::vector<std::uint8_t> filled(before);
    gfx_fill_box(20, 30, 40, 50, 0, filled.data());
    std::memcpy(fb, before.data(), GFX_FB_SIZE);
    gfx_remap_box(20, 30, 40, 50, zero, fb);
    EXPECT_EQ(0, std::memcmp(fb, filled.data(), GFX_FB_SIZE));
}

/* Every primitive with coordinates partly or wholly outside the frame
 * buffer draws the part inside and nothing else. */
TEST_F(Draw, EveryPrimitiveIsClippedToTheFrameBuffer)
{
    gfx_put_pixel(-1, 0, 1, fb);
    gfx_put_pixel(640, 0, 1, fb);
    gfx_put_pixel(0, 480, 1, fb);
    gfx_put_pixel(-32768, -32768, 1, fb);
    gfx_put_pixel(32767, 32767, 1, fb);
    EXPECT_TRUE(changed().empty());
    EXPECT_EQ(gfx_get_pixel(640, 0, fb), 0);
    EXPECT_EQ(gfx_get_pixel(-1, 5, fb), 0);
    EXPECT_EQ(gfx_get_pixel(3, 480, fb), 0);
    EXPECT_EQ(gfx_get_pixel(639, 479, fb), BACK);

    /* a box over the right edge does not wrap into the next row */
    gfx_fill_box(630, 10, 700, 10, 1, fb);
    EXPECT_EQ(changed(), row_span(630, 639, 10));

    SetUp();
    gfx_fill_box(-5, -5, 2, 1, 1, fb);
    PixelSet want = row_span(0, 2, 0);
    want.merge(row_span(0, 2, 1));
    EXPECT_EQ(changed(), want);

    /* the outline's off-screen sides and edges vanish, the rest stays */
    SetUp();
    gfx_outline_box(-3, 477, 5, 482, 1, fb);
    want = row_span(5, 5, 477);
    want.merge(row_span(5, 5, 478));
    want.merge(row_span(5, 5, 479));
    want.merge(row_span(0, 5, 477));
    EXPECT_EQ(changed(), want);

    /* stripes keep the box's own parity when its top is cut off */
    SetUp();
    gfx_stripe_box(0, -3, 3, 3, 1, fb);
    want = row_span(0, 3, 0);
    want.merge(row_span(0, 3, 2));
    EXPECT_EQ(changed(), want);

    SetUp();
    gfx_dither_box(638, 478, 700, 600, 1, fb);
    EXPECT_EQ(changed(), (PixelSet{{638, 478}, {639, 479}}));

    /* a line through the corner keeps exactly its on-screen pixels */
    SetUp();
    gfx_line(-10, -10, 10, 10, 1, fb);
    want.clear();
    for (int i = 0; i <= 10; i++)
        want.insert({i, i});
    EXPECT_EQ(changed(), want);

    /* extreme coordinates everywhere: nothing beyond the buffer is touched */
    SetUp();
    const std::int16_t far[] = {-32768, -1, 0, 639, 640, 32767};
    ColourMap map{};
    for (std::int16_t a : far)
        for (std::int16_t b : far) {
            gfx_line(a, b, b, a, 1, fb);
            gfx_fill_box(a, b, b, a, 2, fb);
            gfx_outline_box(a, a, b, b, 3, fb);
            gfx_stripe_box(a, a, b, b, 4, fb);
            gfx_dither_box(a, b, b, a, 5, fb);
            gfx_remap_box(a, b, b, a, map, fb);
        }
    EXPECT_TRUE(guards_intact());
}

namespace {

TEST_F(Draw, SavedBoxesComeBackExactlyAndOffScreenPartsAreLeftAlone)
{
    struct BoxCase {
        const char* what;
        int x1, y1, x2, y2;
    };
    const BoxCase cases[] = {
        {"inside", 100, 50, 139, 65},
        {"one pixel", 7, 9, 7, 9},
        {"over the right and bottom edges", 630, 470, 650, 490},
        {"over the left and top edges", -12, -3, 4, 2},
        {"wholly outside", 700, 10, 720, 20},
        {"empty (x2 < x1)", 50, 50, 40, 60},
    };
    for (const BoxCase& c : cases) {
        for (std::uint32_t i = 0; i < GFX_FB_SIZE; i++)
            fb[i] = static_cast<std::uint8_t>(i * 13 + i / 640);
        const std::vector<std::uint8_t> before(fb, fb + GFX_FB_SIZE);
        const int w = c.x2 - c.x1 + 1, h = c.y2 - c.y1 + 1;
        const std::size_t size = w > 0 && h > 0 ? static_cast<std::size_t>(w) * h : 0;
        std::vector<std::uint8_t> saved(size + 8, 0xA5);
        gfx_save_box(static_cast<std::int16_t>(c.x1), static_cast<std::int16_t>(c.y1),
                     static_cast<std::int16_t>(c.x2), static_cast<std::int16_t>(c.y2), saved.data(), fb);
        /* The copy is laid out as the whole box; off-screen bytes untouched. */
        for (int y = c.y1; y <= c.y2 && size; y++)
            for (int x = c.x1; x <= c.x2; x++) {
                const std::uint8_t got = saved[static_cast<std::size_t>(y - c.y1) * w + (x - c.x1)];
                const bool on = x >= 0 && x < GFX_WIDTH && y >= 0 && y < GFX_HEIGHT;
                ASSERT_EQ(got, on ? before[y * GFX_WIDTH + x] : 0xA5) << c.what << " at " << x << "," << y;
            }
        for (std::size_t i = size; i < saved.size(); i++)
            ASSERT_EQ(saved[i], 0xA5) << c.what << ": written past the copy";
        gfx_fill_box(static_cast<std::int16_t>(c.x1), static_cast<std::int16_t>(c.y1),
                     static_cast<std::int16_t>(c.x2), static_cast<std::int16_t>(c.y2), 1, fb);
        gfx_restore_box(static_cast<std::int16_t>(c.x1), static_cast<std::int16_t>(c.y1),
                        static_cast<std::int16_t>(c.x2), static_cast<std::int16_t>(c.y2), saved.data(), fb);
        EXPECT_EQ(std::memcmp(fb, before.data(), GFX_FB_SIZE), 0) << c.what;
        EXPECT_TRUE(guards_intact()) << c.what;
    }
}

} // namespace
