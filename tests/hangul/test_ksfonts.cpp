// test_ksfonts.cpp - HANJA.FNT and SYMBOL.FNT as the build makes them from
// GNU Unifont: their sizes and layout, every 16-wide glyph as Unifont draws
// it, every narrow one centred in its full-width cell or, for the pieces
// that join their neighbours, carried out to the cell's edges, and a box
// han_draw_string draws from them closed; and the builder's refusals.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "hangul/hangul.h"

namespace {

using Glyph = std::vector<std::uint8_t>;

std::string ks_read(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

/* Unifont's glyphs of the characters asked for, read from the .hex file
 * the fonts were built from. */
std::map<char32_t, Glyph> ks_unifont(const std::vector<char32_t>& wanted)
{
    std::map<char32_t, Glyph> glyphs;
    std::vector<bool> want(0x10000);
    for (char32_t c : wanted)
        want[c] = true;
    std::ifstream in(HF_UNIFONT_HEX);
    std::string line;
    while (std::getline(in, line)) {
        const std::size_t colon = line.find(':');
        if (colon != 4)
            continue;
        const char32_t cp = static_cast<char32_t>(std::stoul(line.substr(0, 4), nullptr, 16));
        if (cp >= want.size() || !want[cp])
            continue;
        Glyph bytes;
        for (std::size_t k = colon + 1; k + 2 <= line.size(); k += 2)
            bytes.push_back(static_cast<std::uint8_t>(std::stoul(line.substr(k, 2), nullptr, 16)));
        glyphs[cp] = bytes;
    }
    return glyphs;
}

/* Pixel (x, y) of a 16x16 glyph, or of an 8x16 one. */
bool ks_pixel(const std::uint8_t* g, int wide, int x, int y)
{
    const std::uint8_t byte = wide == 16 ? g[2 * y + x / 8] : g[y];
    return (byte >> (7 - x % 8)) & 1;
}

/* The two fonts, and every character they hold. */
struct KsFonts : public testing::Test {
    static std::string hanja, symbols;
    static std::vector<char32_t> chars;
    static std::map<char32_t, Glyph> unifont;
    static void SetUpTestSuite()
    {
        hanja = ks_read(HF_RUN_DIR "/HANJA.FNT");
        symbols = ks_read(HF_RUN_DIR "/SYMBOL.FNT");
        for (char32_t c : han_ksx1001_symbol_ucs)
            if (c)
                chars.push_back(c);
        for (char32_t c : han_ksx1001_hanja_ucs)
            chars.push_back(c);
        unifont = ks_unifont(chars);
    }
    /* The 32 bytes of a cell. */
    static const std::uint8_t* symbol_cell(int cell)
    {
        return reinterpret_cast<const std::uint8_t*>(symbols.data()) + 32 * cell;
    }
    static const std::uint8_t* hanja_glyph(int n) { return reinterpret_cast<const std::uint8_t*>(hanja.data()) + 32 * n; }
};

std::string KsFonts::hanja, KsFonts::symbols;
std::vector<char32_t> KsFonts::chars;
std::map<char32_t, Glyph> KsFonts::unifont;

/* The pieces that join their neighbours: box drawing and the horizontal
 * bar carry their edge columns out; the shade tiles. */
bool ks_joined(char32_t c)
{
    return (c >= 0x2500 && c <= 0x257F) || c == 0x2015;
}

TEST_F(KsFonts, SizesAndKsX1001Order)
{
    EXPECT_EQ(hanja.size(), 156416u);
    EXPECT_EQ(symbols.size(), 36096u);
    EXPECT_EQ(chars.size(), 989u + 4888u);
    /* Unassigned symbol cells are blank. */
    for (int cell = 0; cell < JOHAB_SYMBOL_CELLS; cell++) {
        if (han_ksx1001_symbol_ucs[cell] != 0)
            continue;
        for (int k = 0; k < 32; k++)
            ASSERT_EQ(symbol_cell(cell)[k], 0) << "cell " << cell;
    }
}

/* Every hanja (the compatibility ideographs with the glyph of their own
 * code point) and every symbol Unifont draws 16 wide is its glyph, pixel
 * for pixel. */
TEST_F(KsFonts, EveryWideGlyphIsUnifonts)
{
    int wide_symbols = 0, compatibility = 0;
    for (int n = 0; n < JOHAB_HANJA_COUNT; n++) {
        const char32_t c = han_ksx1001_hanja_ucs[n];
        const Glyph& g = unifont[c];
        ASSERT_EQ(g.size(), 32u) << "U+" << std::hex << static_cast<unsigned>(c) << " is not 16 wide in Unifont";
        ASSERT_EQ(std::memcmp(hanja_glyph(n), g.data(), 32), 0) << "hanja " << n;
        compatibility += c >= 0xF900 && c <= 0xFA0B;
    }
    for (int cell = 0; cell < JOHAB_SYMBOL_CELLS; cell++) {
        const char32_t c = han_ksx1001_symbol_ucs[cell];
        if (c == 0 || unifont[c].size() != 32)
            continue;
        wide_symbols++;
        ASSERT_EQ(std::memcmp(symbol_cell(cell), unifont[c].data(), 32), 0) << "symbol cell " << cell;
    }
    EXPECT_EQ(compatibility, 268);
    EXPECT_EQ(wide_symbols, 602);
}

/* A narrow glyph is centred: columns 4-11 hold it, the others nothing.
 * The joining pieces hold it there too, and carry its first and last
 * columns out to the cell's edges; the shade repeats it every 8 columns. */
TEST_F(KsFonts, EveryNarrowGlyphIsCentredOrJoined)
{
    int narrow = 0, joined = 0;
    for (int cell = 0; cell < JOHAB_SYMBOL_CELLS; cell++) {
        const char32_t c = han_ksx1001_symbol_ucs[cell];
        if (c == 0 || unifont[c].size() != 16)
            continue;
        narrow++;
        joined += ks_joined(c);
        const std::uint8_t* got = symbol_cell(cell);
        const std::uint8_t* g = unifont[c].data();
        for (int y = 0; y < 16; y++)
            for (int x = 0; x < 16; x++) {
                bool want;
                if (c == 0x2592)
                    want = ks_pixel(g, 8, (x + 4) % 8, y);
                else if (x >= 4 && x < 12)
                    want = ks_pixel(g, 8, x - 4, y);
                else if (ks_joined(c))
                    want = ks_pixel(g, 8, x < 4 ? 0 : 7, y);
                else
                    want = false;
                ASSERT_EQ(ks_pixel(got, 16, x, y), want)
                    << "U+" << std::hex << static_cast<unsigned>(c) << std::dec << " at " << x << "," << y;
            }
    }
    EXPECT_EQ(narrow, 387);
    EXPECT_EQ(joined, 68 + 1); /* row 6, and ― */
}

/* A box of light lines and one of heavy lines, drawn by han_draw_string
 * with the fonts loaded, a row of text under another: every pixel of the
 * rectangle through their strokes is ink, so the box is closed, with no
 * gap between cells, and nothing of it reaches outside. */
TEST_F(KsFonts, ADrawnBoxIsClosed)
{
    std::vector<std::uint8_t> saved(sizeof han_ks_fonts);
    std::memcpy(saved.data(), &han_ks_fonts, sizeof han_ks_fonts);
    han_load_ks_fonts(HF_RUN_DIR "/HANJA.FNT", HF_RUN_DIR "/SYMBOL.FNT");
    ASSERT_EQ(han_ks_fonts_status(), HAN_FONTS_LOADED);
    struct Box {
        const char* rows[3];
    };
    /* Two ASCII spaces are as wide as a line piece. */
    for (const Box& box : {Box{{"┌─┐", "│  │", "└─┘"}}, Box{{"┏━┓", "┃  ┃", "┗━┛"}}}) {
        std::vector<std::uint8_t> fb(GFX_FB_SIZE, 0);
        for (int r = 0; r < 3; r++) {
            std::uint8_t text[16];
            ASSERT_EQ(han_utf8_to_johab(box.rows[r], text, sizeof text).status, HAN_CONV_OK);
            han_draw_string(100, static_cast<std::int16_t>(200 + 16 * r), text, 1, 0, fb.data());
        }
        std::vector<std::vector<bool>> px(64, std::vector<bool>(64));
        for (int y = 0; y < 64; y++)
            for (int x = 0; x < 64; x++)
                px[y][x] = fb[(200 - 8 + y) * GFX_WIDTH + 100 - 8 + x] != 0;
        /* The lines: the rows and columns holding ink in the middle of the
         * top side and of the left side. */
        std::vector<int> line_rows, line_cols;
        for (int y = 0; y < 64; y++)
            if (px[y][8 + 24])
                line_rows.push_back(y);
        for (int x = 0; x < 64; x++)
            if (px[8 + 24][x])
                line_cols.push_back(x);
        ASSERT_FALSE(line_rows.empty());
        ASSERT_FALSE(line_cols.empty());
        const int top = line_rows.front(), bottom = line_rows.back();
        const int left = line_cols.front(), right = line_cols.back();
        EXPECT_LT(top, 8 + 16);
        EXPECT_GE(bottom, 8 + 32);
        for (int x = left; x <= right; x++) {
            EXPECT_TRUE(px[top][x]) << box.rows[0] << " open at the top, column " << x;
            EXPECT_TRUE(px[bottom][x]) << box.rows[2] << " open at the bottom, column " << x;
        }
        for (int y = top; y <= bottom; y++) {
            EXPECT_TRUE(px[y][left]) << box.rows[1] << " open at the left, row " << y;
            EXPECT_TRUE(px[y][right]) << box.rows[1] << " open at the right, row " << y;
        }
        /* Inside and outside the lines, nothing. */
        for (int y = 0; y < 64; y++)
            for (int x = 0; x < 64; x++) {
                const bool on_rows = y >= top && y <= bottom, on_cols = x >= left && x <= right;
                const bool stroke = (on_cols && (y - top < 3 || bottom - y < 3)) || (on_rows && (x - left < 3 || right - x < 3));
                if (!stroke) {
                    EXPECT_FALSE(px[y][x]) << box.rows[0] << " ink at " << x << "," << y;
                }
            }
    }
    std::memcpy(&han_ks_fonts, saved.data(), sizeof han_ks_fonts);
}

/* ---- the builder ---- */

std::string ks_scratch(const std::string& name)
{
    return testing::TempDir() + "hanframe-ksfonts-" + std::to_string(getpid()) + "-" + name;
}

/* Runs the builder; its exit status and what it printed. */
std::pair<int, std::string> ks_run_builder(const std::string& args)
{
    static int runs = 0;
    const std::string log = ks_scratch("log-" + std::to_string(++runs) + ".txt");
    const std::string command = HF_BINARY_DIR "/tools/ksxfont/hf_ksxfont " + args + " > " + log + " 2>&1";
    const int raw = std::system(command.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ks_read(log)};
}

/* The same bytes every time; a Unifont without a glyph it needs, or none
 * at all, or an output folder it cannot write: one line, status 1, and
 * the fonts there as they were. */
TEST(KsFontBuilder, SameBytesAndOneLineRefusals)
{
    const std::string dir = ks_scratch("out");
    ASSERT_EQ(std::system(("mkdir -p " + dir).c_str()), 0);
    const auto built = ks_run_builder("--unifont " HF_UNIFONT_HEX " --out " + dir);
    ASSERT_EQ(built.first, 0) << built.second;
    EXPECT_EQ(ks_read(dir + "/HANJA.FNT"), ks_read(HF_RUN_DIR "/HANJA.FNT"));
    EXPECT_EQ(ks_read(dir + "/SYMBOL.FNT"), ks_read(HF_RUN_DIR "/SYMBOL.FNT"));
    EXPECT_FALSE(ks_read(dir + "/symbol-specimen.png").empty());
    EXPECT_FALSE(ks_read(dir + "/hanja-specimen.png").empty());

    /* Unifont without 漢 (U+6F22). */
    const std::string partial = ks_scratch("partial.hex");
    ASSERT_EQ(std::system(("grep -v '^6F22:' " HF_UNIFONT_HEX " > " + partial).c_str()), 0);
    const std::string before = ks_read(dir + "/HANJA.FNT");
    struct Refusal {
        std::string args, says;
        int status; /* 2: a wrong command line */
    };
    for (const Refusal& r : {Refusal{"--unifont " + partial + " --out " + dir, "U+6F22", 1},
                             Refusal{"--unifont /no/such.hex --out " + dir, "/no/such.hex", 1},
                             Refusal{"--unifont " HF_UNIFONT_HEX " --out /no/such/dir", "/no/such/dir", 1},
                             Refusal{"--out " + dir, "usage", 2}}) {
        const auto run = ks_run_builder(r.args);
        EXPECT_EQ(run.first, r.status) << r.args;
        EXPECT_NE(run.second.find(r.says), std::string::npos) << run.second;
        EXPECT_EQ(run.second.find('\n'), run.second.size() - 1) << run.second;
    }
    EXPECT_EQ(ks_read(dir + "/HANJA.FNT"), before);
    std::remove(partial.c_str());
    ASSERT_EQ(std::system(("rm -rf " + dir).c_str()), 0);
}

} // namespace
