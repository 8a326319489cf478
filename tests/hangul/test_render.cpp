// test_render.cpp - drawing mixed strings: cells, ramp, outline, clipping.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "hangul/hangul.h"

namespace {

constexpr std::uint8_t BG = 0x77;
constexpr std::size_t GUARD = 4096;

/* A frame buffer with guard bytes on both sides, and a font store made up
 * for each test. */
class Render : public testing::Test {
protected:
    std::vector<std::uint8_t> mem = std::vector<std::uint8_t>(GUARD + GFX_FB_SIZE + GUARD, 0xCC);
    std::uint8_t* fb = mem.data() + GUARD;

    void SetUp() override
    {
        std::memset(&han_fonts, 0, sizeof han_fonts);
        std::memset(fb, BG, GFX_FB_SIZE);
    }
    void TearDown() override
    {
        for (std::size_t i = 0; i < GUARD; i++) {
            ASSERT_EQ(mem[i], 0xCC) << "written before the frame buffer at -" << GUARD - i;
            ASSERT_EQ(mem[GUARD + GFX_FB_SIZE + i], 0xCC) << "written after the frame buffer at +" << i;
        }
        std::memset(&han_fonts, 0, sizeof han_fonts);
    }
    std::uint8_t at(int x, int y) const { return fb[y * GFX_WIDTH + x]; }
    void draw(int x, int y, const std::vector<std::uint8_t>& text, std::uint8_t colour, std::uint8_t flags)
    {
        std::vector<std::uint8_t> t = text;
        t.push_back(0);
        han_draw_string(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), t.data(), colour,
                        flags, fb);
    }
    /* Pixels that differ from the background, as "x,y=c" lines. */
    std::string changed() const
    {
        std::string s;
        for (int y = 0; y < GFX_HEIGHT; y++)
            for (int x = 0; x < GFX_WIDTH; x++)
                if (at(x, y) != BG)
                    s += std::to_string(x) + "," + std::to_string(y) + "=" + std::to_string(at(x, y)) + "\n";
        return s;
    }
};

/* 8x16 glyph with pixel (c, r) inked. */
void set_narrow(std::uint8_t* g, int c, int r) { g[r] |= static_cast<std::uint8_t>(0x80 >> c); }
/* 16x16 glyph with pixel (c, r) inked. */
void set_wide(std::uint8_t* g, int c, int r) { g[2 * r + c / 8] |= static_cast<std::uint8_t>(0x80 >> (c % 8)); }

/* 하 (0xD061) draws initial set 0 glyph 19 and medial set 1 glyph 1. */
std::uint8_t* ha_initial() { return han_fonts.initial_sets[0][19]; }

TEST_F(Render, EmptyTextDrawsNothing)
{
    std::memset(han_fonts.ascii_glyphs, 0xFF, sizeof han_fonts.ascii_glyphs);
    draw(10, 10, {}, 5, HAN_FLAG_OUTLINE | HAN_FLAG_RAMP);
    EXPECT_EQ(changed(), "");
}

/* Cells: 16 wide for a syllable, 8 for a byte, one after the other. */
TEST_F(Render, CellsFollowEachOther)
{
    std::memset(han_fonts.ascii_glyphs['A'], 0xFF, 16);
    std::memset(ha_initial(), 0xFF, 32);
    struct Case {
        std::vector<std::uint8_t> text;
        int last_column; /* relative to the pen */
    };
    const Case cases[] = {
        {{0xD0, 0x61, 'A'}, 23},
        {{'A'}, 7},
        {{'A', 'A', 0xD0, 0x61, 'A', 0xD0, 0x61}, 8 * 3 + 16 * 2 - 1},
        {{0xD0, 0x61, 0xD0, 0x61}, 31},
    };
    for (const Case& c : cases) {
        std::memset(fb, BG, GFX_FB_SIZE);
        draw(100, 50, c.text, 9, 0);
        for (int x = 90; x < 180; x++) {
            const bool inside = x >= 100 && x <= 100 + c.last_column;
            EXPECT_EQ(at(x, 50) == 9, inside) << "column " << x << ", last " << c.last_column;
            EXPECT_EQ(at(x, 65) == 9, inside) << "column " << x;
            EXPECT_EQ(at(x, 49), BG);
            EXPECT_EQ(at(x, 66), BG);
        }
    }
    /* The syllable's cell ends where the letter begins. */
    draw(300, 200, {0xD0, 0x61, 'A'}, 9, 0);
    EXPECT_EQ(at(315, 200), 9);
    EXPECT_EQ(at(316, 200), 9);
}

TEST_F(Render, RampStepsEveryRowFromEachCellsTop)
{
    for (int r = 0; r < 16; r++) {
        set_narrow(han_fonts.ascii_glyphs['I'], 3, r);
        set_wide(ha_initial(), 9, r);
    }
    draw(20, 30, {'I', 0xD0, 0x61}, 250, HAN_FLAG_RAMP | HAN_FLAG_OUTLINE);
    for (int r = 0; r < 16; r++) {
        const std::uint8_t want = static_cast<std::uint8_t>(250 + 2 * r); /* 250 252 254 0 2 ... */
        EXPECT_EQ(at(23, 30 + r), want) << r;
        EXPECT_EQ(at(28 + 9, 30 + r), want) << r;
        /* The outline beside it stays palette index 0. */
        EXPECT_EQ(at(22, 30 + r), 0) << r;
        EXPECT_EQ(at(24, 30 + r), 0) << r;
    }
    draw(20, 100, {'I'}, 250, HAN_FLAG_OUTLINE);
    for (int r = 0; r < 16; r++)
        EXPECT_EQ(at(23, 100 + r), 250) << r;
}

TEST_F(Render, OutlineRingsASinglePixel)
{
    set_narrow(han_fonts.ascii_glyphs['.'], 3, 5);
    draw(40, 60, {'.'}, 7, HAN_FLAG_OUTLINE);
    EXPECT_EQ(changed(), "43,64=0\n"
                         "42,65=0\n43,65=7\n44,65=0\n"
                         "43,66=0\n");
}

/* Flags other than bits 0 and 1 change nothing. */
TEST_F(Render, HighFlagBitsAreIgnored)
{
    for (int r = 0; r < 16; r += 3)
        set_wide(ha_initial(), r, r);
    han_fonts.ascii_glyphs['x'][4] = 0x5A;
    draw(0, 0, {'x', 0xD0, 0x61}, 33, 0);
    const std::vector<std::uint8_t> plain(fb, fb + GFX_FB_SIZE);
    for (int flags = 4; flags < 256; flags++) {
        if (flags & 3)
            continue;
        std::memset(fb, BG, GFX_FB_SIZE);
        draw(0, 0, {'x', 0xD0, 0x61}, 33, static_cast<std::uint8_t>(flags));
        ASSERT_TRUE(std::equal(plain.begin(), plain.end(), fb)) << "flags " << flags;
    }
}

/* The outline never paints a stroke, never leaves the cell and does not
 * wrap from the last row to the first. */
TEST_F(Render, OutlineStaysInsideTheCell)
{
    struct Case {
        const char* name;
        bool wide;
        int c, r; /* the one stroke pixel */
        std::vector<std::pair<int, int>> ring;
    };
    const Case cases[] = {
        {"narrow top left", false, 0, 0, {{1, 0}, {0, 1}}},
        {"narrow bottom right", false, 7, 15, {{6, 15}, {7, 14}}},
        {"wide top right", true, 15, 0, {{14, 0}, {15, 1}}},
        {"wide bottom left", true, 0, 15, {{1, 15}, {0, 14}}},
        /* Each byte of a 16-pixel row spreads by itself: nothing crosses
         * between columns 7 and 8. */
        {"wide column 7", true, 7, 8, {{6, 8}, {7, 7}, {7, 9}}},
        {"wide column 8", true, 8, 8, {{9, 8}, {8, 7}, {8, 9}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::memset(&han_fonts, 0, sizeof han_fonts);
        std::memset(fb, BG, GFX_FB_SIZE);
        /* Neighbouring cells on every side show any spill. */
        std::vector<std::uint8_t> text;
        if (c.wide) {
            set_wide(ha_initial(), c.c, c.r);
            text = {0xD0, 0x61};
        } else {
            set_narrow(han_fonts.ascii_glyphs['o'], c.c, c.r);
            text = {'o'};
        }
        draw(200, 100, text, 12, HAN_FLAG_OUTLINE);
        std::string want;
        std::vector<std::pair<int, int>> all = c.ring;
        all.push_back({c.c, c.r});
        for (int y = 0; y < GFX_HEIGHT; y++)
            for (int x = 0; x < GFX_WIDTH; x++)
                for (const auto& p : all)
                    if (x == 200 + p.first && y == 100 + p.second)
                        want += std::to_string(x) + "," + std::to_string(y) + "=" +
                                (p.first == c.c && p.second == c.r ? "12" : "0") + "\n";
        EXPECT_EQ(changed(), want);
    }
}

TEST_F(Render, FullRowsKeepTheirColourUnderTheOutline)
{
    han_fonts.ascii_glyphs['='][0] = 0xFF;
    han_fonts.ascii_glyphs['='][15] = 0xFF;
    draw(8, 8, {'='}, 44, HAN_FLAG_OUTLINE);
    for (int x = 8; x < 16; x++) {
        EXPECT_EQ(at(x, 8), 44);
        EXPECT_EQ(at(x, 23), 44);
        EXPECT_EQ(at(x, 9), 0);
        EXPECT_EQ(at(x, 22), 0);
        EXPECT_EQ(at(x, 7), BG);
        EXPECT_EQ(at(x, 24), BG);
    }
}

/* A lead byte just before the terminator takes it as its second byte:
 * 0xD000 draws at most its initial (ㅎ, set 0), and drawing ends. */
TEST_F(Render, LeadByteAtTheEnd)
{
    set_wide(ha_initial(), 2, 2);
    set_narrow(han_fonts.ascii_glyphs['A'], 0, 0);
    draw(0, 0, {'A', 0xD0}, 3, 0);
    EXPECT_EQ(changed(), "0,0=3\n10,2=3\n");
}

/* Control bytes draw their glyph and advance 8: there is no line break. */
TEST_F(Render, ControlBytesAreGlyphs)
{
    set_narrow(han_fonts.ascii_glyphs[10], 1, 1);
    set_narrow(han_fonts.ascii_glyphs['B'], 1, 1);
    draw(0, 0, {10, 'B'}, 6, 0);
    EXPECT_EQ(changed(), "1,1=6\n9,1=6\n");
}

/* A very long text runs off the right edge; its pen does not wrap round
 * to the left and draw over the start. */
TEST_F(Render, LongTextDoesNotWrapRound)
{
    set_narrow(han_fonts.ascii_glyphs['A'], 0, 0);
    set_narrow(han_fonts.ascii_glyphs['B'], 1, 0);
    std::vector<std::uint8_t> text(8192 + 1, ' ');
    text[0] = 'A';
    text[8192] = 'B'; /* at pen 65536 = 0 in 16 bits */
    draw(0, 0, text, 5, 0);
    EXPECT_EQ(changed(), "0,0=5\n");
}

/* Cells reaching past any edge draw their visible part and nothing else. */
TEST_F(Render, ClipsAtAllFourEdges)
{
    std::uint8_t* wide = ha_initial();
    std::uint8_t* narrow = han_fonts.ascii_glyphs['#'];
    for (int r = 0; r < 16; r++)
        for (int c = 0; c < 16; c++)
            if ((r * 7 + c * 3) % 5 < 3) {
                set_wide(wide, c, r);
                if (c < 8)
                    set_narrow(narrow, c, r);
            }
    const std::vector<std::uint8_t> text = {0xD0, 0x61, '#', 0xD0, 0x61};
    const int text_width = 40;
    const std::uint8_t flags[] = {0, HAN_FLAG_OUTLINE | HAN_FLAG_RAMP};
    /* Reference drawing, wholly inside. */
    const int rx = 300, ry = 200;
    struct Pos {
        int x, y;
    };
    const Pos positions[] = {
        {-5, 100}, {-17, 100}, {-39, 0}, {-40, 0},     /* left */
        {630, 100}, {605, 200}, {639, 464}, {640, 0},  /* right */
        {100, -3}, {100, -15}, {100, -16}, {0, -1},    /* top */
        {100, 470}, {100, 479}, {100, 480}, {620, 475}, /* bottom */
        {-7, -9}, {633, 471}, {-32768, -32768}, {32767, 32767}, {-32768, 240}, {200, 32767},
    };
    for (std::uint8_t f : flags) {
        std::memset(fb, BG, GFX_FB_SIZE);
        draw(rx, ry, text, 100, f);
        const std::vector<std::uint8_t> ref(fb, fb + GFX_FB_SIZE);
        for (const Pos& p : positions) {
            SCOPED_TRACE(testing::Message() << "at " << p.x << "," << p.y << " flags " << int(f));
            std::memset(fb, BG, GFX_FB_SIZE);
            draw(p.x, p.y, text, 100, f);
            for (int y = 0; y < GFX_HEIGHT; y++)
                for (int x = 0; x < GFX_WIDTH; x++) {
                    const int tx = x - p.x, ty = y - p.y;
                    const bool in_text = tx >= 0 && tx < text_width && ty >= 0 && ty < 16;
                    const std::uint8_t want = in_text ? ref[(ry + ty) * GFX_WIDTH + rx + tx] : BG;
                    ASSERT_EQ(at(x, y), want) << "pixel " << x << "," << y;
                }
        }
    }
}

/* The blit itself takes 32-bit coordinates: far off ones draw nothing. */
TEST_F(Render, BlitFarOutsideDrawsNothing)
{
    std::uint8_t g[32];
    std::memset(g, 0xFF, sizeof g);
    const std::int32_t far[][2] = {
        {INT32_MIN, 0}, {INT32_MAX, 0}, {0, INT32_MIN}, {0, INT32_MAX},
        {INT32_MAX, INT32_MAX}, {INT32_MIN, INT32_MIN}, {-16, 0}, {640, 0}, {0, -16}, {0, 480},
    };
    for (const auto& p : far)
        for (std::uint8_t width : {8, 16})
            han_blit_glyph(p[0], p[1], g, width, 9, 0, 2, fb);
    EXPECT_EQ(changed(), "");
    han_blit_glyph(-15, -15, g, 16, 9, 1, 0, fb);
    EXPECT_EQ(changed(), "0,0=9\n");
}

TEST(RenderOutlineMask, ZeroOutlineGivesAnEmptyMask)
{
    std::uint8_t wide[32], narrow[16];
    std::memset(wide, 0xA5, sizeof wide);
    std::memset(narrow, 0x5A, sizeof narrow);
    han_outline_mask(wide, 32, 0);
    han_outline_mask(narrow, 16, 0);
    for (std::uint8_t b : wide)
        EXPECT_EQ(b, 0);
    for (std::uint8_t b : narrow)
        EXPECT_EQ(b, 0);
}

TEST(RenderBlit, KeepColourHoldsTheColourOverAllRows)
{
    std::vector<std::uint8_t> fb(GFX_FB_SIZE, 0);
    std::uint8_t g[16];
    std::memset(g, 0x80, sizeof g);
    han_blit_glyph(0, 0, g, 8, 200, 1, 2, fb.data());
    han_blit_glyph(8, 0, g, 8, 200, 0, 3, fb.data());
    for (int r = 0; r < 16; r++) {
        EXPECT_EQ(fb[r * GFX_WIDTH], 200);
        EXPECT_EQ(fb[r * GFX_WIDTH + 8], static_cast<std::uint8_t>(200 + 3 * r));
    }
}

/* ---- symbols and hanja ---- */

/* A made-up glyph for every symbol cell and hanja. */
class RenderKs : public Render {
protected:
    std::vector<std::uint8_t> saved = std::vector<std::uint8_t>(sizeof han_ks_fonts);
    void SetUp() override
    {
        Render::SetUp();
        std::memcpy(saved.data(), &han_ks_fonts, sizeof han_ks_fonts);
        std::uint32_t seed = 99;
        auto* bytes = reinterpret_cast<std::uint8_t*>(&han_ks_fonts);
        for (std::size_t i = 0; i < sizeof han_ks_fonts.symbols + sizeof han_ks_fonts.hanja; i++) {
            seed = seed * 1103515245u + 12345u;
            bytes[i] = static_cast<std::uint8_t>(seed >> 16 & seed >> 8);
        }
    }
    void TearDown() override
    {
        std::memcpy(&han_ks_fonts, saved.data(), sizeof han_ks_fonts);
        Render::TearDown();
    }
};

/* Each code of the area drawn as the renderer draws a glyph by its
 * definition: its 16x16 glyph blitted, then the ring of its outline in
 * palette index 0; the pen moves 16.  A code of the area whose second byte
 * names no cell draws nothing; the others come from their cells, symbols
 * and hanja alike, inside the frame and clipped at its edges. */
TEST_F(RenderKs, SymbolsAndHanjaDrawTheirGlyphs)
{
    const std::vector<std::uint8_t> codes = {0xD9, 0x31, 0xDB, 0xA3, 0xE0, 0x31, 0xF9, 0xFE, 0xD9, 0x80,
                                             0xDE, 0xFE, 0xF7, 0xD3, 0xDF, 0x31};
    struct Pos {
        int x, y;
    };
    for (std::uint8_t flags : {0, 1, 2, 3})
        for (const Pos& p : {Pos{20, 30}, Pos{-7, -5}, Pos{600, 470}, Pos{3, 100}}) {
            SCOPED_TRACE(testing::Message() << "at " << p.x << "," << p.y << " flags " << int(flags));
            std::memset(fb, BG, GFX_FB_SIZE);
            draw(p.x, p.y, codes, 40, flags);
            std::vector<std::uint8_t> want(GFX_FB_SIZE, BG);
            for (std::size_t i = 0; i < codes.size(); i += 2) {
                const JohabCode code = static_cast<JohabCode>(codes[i] << 8 | codes[i + 1]);
                std::uint8_t g[32] = {};
                const std::uint16_t cell = johab_symbol_cell(code), n = johab_hanja_index(code);
                if (cell < JOHAB_SYMBOL_CELLS)
                    std::memcpy(g, han_ks_fonts.symbols[cell], 32);
                else if (n < JOHAB_HANJA_COUNT)
                    std::memcpy(g, han_ks_fonts.hanja[n], 32);
                const int x = p.x + 8 * static_cast<int>(i);
                han_blit_glyph(x, p.y, g, 16, 40, 0, flags & HAN_FLAG_RAMP, want.data());
                han_outline_mask(g, 32, flags & HAN_FLAG_OUTLINE);
                han_blit_glyph(x, p.y, g, 16, 0, 1, 0, want.data());
            }
            ASSERT_EQ(std::memcmp(fb, want.data(), GFX_FB_SIZE), 0);
            /* The plain twin draws the same. */
            std::vector<std::uint8_t> plain(GFX_FB_SIZE, BG);
            std::vector<std::uint8_t> t = codes;
            t.push_back(0);
            han_draw_string_plain(static_cast<std::int16_t>(p.x), static_cast<std::int16_t>(p.y), t.data(), 40, flags,
                                  plain.data());
            ASSERT_EQ(std::memcmp(fb, plain.data(), GFX_FB_SIZE), 0);
        }
}

/* han_compose_glyph gives the cell's glyph, and nothing for a code of the
 * area that names no cell. */
TEST_F(RenderKs, ComposeGivesTheCellsGlyph)
{
    std::uint8_t out[32];
    han_compose_glyph(0xDBA3, out);
    EXPECT_EQ(std::memcmp(out, han_ks_fonts.symbols[johab_symbol_cell(0xDBA3)], 32), 0);
    han_compose_glyph(0xF7D3, out);
    EXPECT_EQ(std::memcmp(out, han_ks_fonts.hanja[johab_hanja_index(0xF7D3)], 32), 0);
    for (JohabCode none : {0xD97Fu, 0xE090u, 0xF9FFu}) {
        han_compose_glyph(none, out);
        for (std::uint8_t b : out)
            EXPECT_EQ(b, 0) << std::hex << none;
    }
}

/* Without the optional fonts a symbol or hanja is a blank full-width cell:
 * the letters around it keep their places. */
TEST_F(Render, SymbolsAndHanjaWithoutTheirFontsAreBlankCells)
{
    std::memset(&han_ks_fonts, 0, sizeof han_ks_fonts);
    set_narrow(han_fonts.ascii_glyphs['A'], 0, 0);
    draw(10, 20, {'A', 0xF7, 0xD3, 0xDC, 0xE7, 'A'}, 9, HAN_FLAG_OUTLINE | HAN_FLAG_RAMP);
    const std::string s = changed();
    /* The two letters at 10 and 10 + 8 + 32, each one pixel and its ring. */
    EXPECT_NE(s.find("10,20=9\n"), std::string::npos) << s;
    EXPECT_NE(s.find("50,20=9\n"), std::string::npos) << s;
    for (int x = 18; x < 50; x++)
        for (int y = 19; y <= 36; y++)
            EXPECT_EQ(at(x, y), BG) << x << "," << y;
}

} // namespace

namespace {

TEST_F(Render, OpaqueBlitWritesInkAndPaperOverTheWholeCellClipped)
{
    /* A glyph with a different pattern in every row, so a row or byte
     * slip shows; drawn inside, and across each edge, it must equal the
     * pixel-by-pixel definition, and write nothing outside the buffer. */
    std::uint8_t g[32];
    for (int i = 0; i < 32; i++)
        g[i] = static_cast<std::uint8_t>(i * 37 + 11);
    const int places[][2] = {{100, 50}, {636, 470}, {-5, -9}, {-12, 300}, {630, 0}, {0, 478}};
    for (std::uint8_t width : {8, 16})
        for (const auto& p : places) {
            std::memset(fb, BG, GFX_FB_SIZE);
            han_blit_glyph_opaque(p[0], p[1], g, width, 3, 4, fb);
            for (int y = 0; y < GFX_HEIGHT; y++)
                for (int x = 0; x < GFX_WIDTH; x++) {
                    const int c = x - p[0], r = y - p[1];
                    std::uint8_t want = BG;
                    if (c >= 0 && c < width && r >= 0 && r < 16) {
                        const std::uint8_t byte = width == 16 ? g[2 * r + c / 8] : g[r];
                        want = (byte & (0x80 >> (c % 8))) ? 3 : 4;
                    }
                    ASSERT_EQ(at(x, y), want) << "width " << int(width) << " at " << p[0] << "," << p[1]
                                              << ": pixel " << x << "," << y;
                }
        }
    /* Far outside: nothing. */
    std::memset(fb, BG, GFX_FB_SIZE);
    han_blit_glyph_opaque(INT32_MIN, 0, g, 16, 3, 4, fb);
    han_blit_glyph_opaque(640, 0, g, 8, 3, 4, fb);
    han_blit_glyph_opaque(0, INT32_MAX, g, 8, 3, 4, fb);
    EXPECT_EQ(changed(), "");
}

} // namespace
