// test_font.cpp - loading the font files and composing syllable glyphs.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "hangul/hangul.h"

namespace {

/* A font file whose glyph at file offset o (a multiple of 32) carries its
 * own number o / 32 in its first two bytes, so a composed glyph tells
 * where in the file each part came from.  Only the bytes of one block are
 * set at a time, so the parts never mix. */
std::vector<std::uint8_t> font_numbered(std::uint32_t from, std::uint32_t to)
{
    std::vector<std::uint8_t> bytes(HAN_HFONT_SIZE, 0);
    for (std::uint32_t o = from; o < to; o += 32) {
        bytes[o] = static_cast<std::uint8_t>((o / 32) >> 8);
        bytes[o + 1] = static_cast<std::uint8_t>(o / 32);
        bytes[o + 31] = 0x01; /* marks "some glyph was drawn" */
    }
    return bytes;
}

std::string font_write(const std::string& name, const std::vector<std::uint8_t>& bytes)
{
    /* ctest runs tests side by side, each in a process of its own. */
    const std::string path =
        std::string(HF_BINARY_DIR) + "/test_font_" + std::to_string(getpid()) + "_" + name;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    EXPECT_NE(f, nullptr);
    if (f) {
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    return path;
}

class Font : public testing::Test {
protected:
    void SetUp() override { std::memset(&han_fonts, 0, sizeof han_fonts); }
    void TearDown() override { std::memset(&han_fonts, 0, sizeof han_fonts); }

    /* The file offset of the glyph that code draws from the block
     * [from, to), or -1 when it draws nothing from it. */
    long offset_used(JohabCode code, std::uint32_t from, std::uint32_t to)
    {
        const std::string path = font_write("blocks.fnt", font_numbered(from, to));
        std::memset(&han_fonts, 0, sizeof han_fonts);
        testing::internal::CaptureStderr();
        han_load_fonts(path.c_str(), path.c_str()); /* ASCII file short: a warning */
        testing::internal::GetCapturedStderr();
        std::uint8_t out[32];
        han_compose_glyph(code, out);
        if (!out[31])
            return -1;
        return (out[0] << 8 | out[1]) * 32L;
    }
};

struct ComposeCase {
    const char* name;
    JohabCode code;
    long initial, medial, final; /* file offsets, -1: part absent */
};

/* Offsets: initial set s glyph n at s*640 + n*32, medial at 5120 + s*704 +
 * n*32, final at 7936 + s*896 + n*32. */
const ComposeCase compose_cases[] = {
    {"han", 0xD065, 3808, 7264, 8064},           /* 한: sets 5, 3, 0 */
    {"ha", 0xD061, 608, 5856, -1},               /* 하: sets 0, 1 */
    {"mun", 0xA285, 6 * 640 + 7 * 32, 5120 + 3 * 704 + 14 * 32, 7936 + 3 * 896 + 4 * 32},
    {"gwa", 0x89C1, 3 * 640 + 32, 5120 + 10 * 32, -1},      /* 과: ms 0 after ㄱ */
    {"kwak", 0xC5C2, 7 * 640 + 16 * 32, 5120 + 2 * 704 + 10 * 32, 7936 + 1 * 32},
    {"lone_giyeok", 0x8841, 32, -1, -1},
    {"lone_a", 0x8461, -1, 5120 + 32, -1},
    {"lone_final_giyeok", 0x8442, -1, -1, 7936 + 32},
    {"final_without_vowel", 0x8842, 32, -1, 7936 + 32},              /* ㄱ + final ㄱ: set 0 */
    {"vowel_and_final", 0x8465, -1, 5120 + 32, 7936 + 4 * 32}, /* ㅏ + ㄴ */
    {"fill", 0x8441, -1, -1, -1},
    {"unassigned_fields", 0xFFFF, -1, -1, -1},
};

class FontCompose : public Font, public testing::WithParamInterface<ComposeCase> {};

TEST_P(FontCompose, PartsComeFromTheirSets)
{
    const ComposeCase& c = GetParam();
    EXPECT_EQ(offset_used(c.code, 0, 5120), c.initial);
    EXPECT_EQ(offset_used(c.code, 5120, 7936), c.medial);
    EXPECT_EQ(offset_used(c.code, 7936, HAN_HFONT_SIZE), c.final);
}

INSTANTIATE_TEST_SUITE_P(Syllables, FontCompose, testing::ValuesIn(compose_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Font, PartsAreUnitedByOr)
{
    std::memset(han_fonts.initial_sets[5][19], 0x81, 32);
    std::memset(han_fonts.medial_sets[3][1], 0x18, 32);
    std::memset(han_fonts.final_sets[0][4], 0x03, 32);
    std::uint8_t out[32];
    std::memset(out, 0xEE, sizeof out);
    han_compose_glyph(0xD065, out); /* 한 */
    for (std::uint8_t b : out)
        EXPECT_EQ(b, 0x9B);
}

TEST_F(Font, BlankBeforeLoading)
{
    std::uint8_t out[32];
    std::memset(out, 0xEE, sizeof out);
    han_compose_glyph(0xD065, out);
    for (std::uint8_t b : out)
        EXPECT_EQ(b, 0);
}

/* The set tables name only sets that exist, for every index. */
TEST(FontSets, TablesStayInsideTheGlyphArrays)
{
    for (int vi = 0; vi < 22; vi++) {
        EXPECT_LT(han_initial_set_nofinal[vi], 5) << vi;
        EXPECT_GE(han_initial_set_final[vi], vi ? 5 : 0) << vi;
        EXPECT_LT(han_initial_set_final[vi], 8) << vi;
        EXPECT_LT(han_final_set[vi], 4) << vi;
    }
    for (int ci = 0; ci < 20; ci++) {
        EXPECT_LT(han_medial_set_nofinal[ci], 2) << ci;
        EXPECT_GE(han_medial_set_final[ci], ci ? 2 : 0) << ci;
        EXPECT_LT(han_medial_set_final[ci], 4) << ci;
    }
}

TEST_F(Font, FullFilesFillTheStoreRawBytes)
{
    std::vector<std::uint8_t> h(HAN_HFONT_SIZE + 100), e(HAN_EFONT_SIZE + 7);
    for (std::size_t i = 0; i < h.size(); i++)
        h[i] = static_cast<std::uint8_t>(i * 7 + 3);
    for (std::size_t i = 0; i < e.size(); i++)
        e[i] = static_cast<std::uint8_t>(i * 13 + 1);
    h[100] = 0x0D, h[101] = 0x0A, h[102] = 0x1A; /* no text-mode translation */
    e[200] = 0x1A, e[201] = 0x0D;
    const std::string hp = font_write("full_h.fnt", h), ep = font_write("full_e.fnt", e);
    testing::internal::CaptureStderr();
    han_load_fonts(hp.c_str(), ep.c_str());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(std::memcmp(han_fonts.initial_sets, h.data(), HAN_HFONT_SIZE), 0);
    EXPECT_EQ(std::memcmp(han_fonts.ascii_glyphs, e.data(), HAN_EFONT_SIZE), 0);
    EXPECT_EQ(han_fonts.medial_sets[0][0][0], h[5120]);
    EXPECT_EQ(han_fonts.final_sets[3][27][31], h[HAN_HFONT_SIZE - 1]);
}

TEST_F(Font, ShortOrMissingFilesKeepTheRestAndWarn)
{
    std::memset(&han_fonts, 0x55, sizeof han_fonts);
    const std::string hp = font_write("short_h.fnt", std::vector<std::uint8_t>(6000, 0xAA));
    const std::string missing = std::string(HF_BINARY_DIR) + "/test_font_no_such_file.fnt";
    std::remove(missing.c_str());
    testing::internal::CaptureStderr();
    han_load_fonts(hp.c_str(), missing.c_str());
    const std::string err = testing::internal::GetCapturedStderr();
    const std::uint8_t* store = &han_fonts.initial_sets[0][0][0];
    for (std::uint32_t i = 0; i < sizeof han_fonts; i++)
        ASSERT_EQ(store[i], i < 6000 ? 0xAA : 0x55) << "byte " << i;
    /* One line for the load, naming both files; a missing file outweighs a
     * short one in the status. */
    EXPECT_NE(err.find(hp + " is short (6000 of 11520 bytes)"), std::string::npos) << err;
    EXPECT_NE(err.find(missing + " cannot be opened"), std::string::npos) << err;
    int lines = 0;
    for (char ch : err)
        lines += ch == '\n';
    EXPECT_EQ(lines, 1) << err;
    EXPECT_EQ(han_fonts_status(), HAN_FONTS_MISSING);
}

/* The status of the last load: each outcome, whatever came before it. */
TEST_F(Font, StatusTellsWhatTheLastLoadMadeOfItsFiles)
{
    const std::string h = font_write("status_h.fnt", std::vector<std::uint8_t>(HAN_HFONT_SIZE, 1));
    const std::string e = font_write("status_e.fnt", std::vector<std::uint8_t>(HAN_EFONT_SIZE, 2));
    const std::string cut = font_write("status_cut.fnt", std::vector<std::uint8_t>(10, 3));
    const std::string missing = std::string(HF_BINARY_DIR) + "/test_font_status_missing.fnt";
    std::remove(missing.c_str());
    const struct {
        std::string hangul, ascii;
        HanFontsStatus status;
    } loads[] = {
        {h, e, HAN_FONTS_LOADED},  {h, cut, HAN_FONTS_SHORT},      {cut, e, HAN_FONTS_SHORT},
        {h, e, HAN_FONTS_LOADED},  {missing, e, HAN_FONTS_MISSING}, {cut, missing, HAN_FONTS_MISSING},
        {h, e, HAN_FONTS_LOADED},
    };
    for (const auto& l : loads) {
        testing::internal::CaptureStderr();
        han_load_fonts(l.hangul.c_str(), l.ascii.c_str());
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(han_fonts_status(), l.status) << l.hangul << " " << l.ascii;
        EXPECT_EQ(err.empty(), l.status == HAN_FONTS_LOADED) << err;
    }
}

/* ---- the optional fonts of the symbols and hanja ---- */

/* The two files fill the store as raw bytes, the blank glyph after them
 * never; a missing file keeps its glyphs, a short one fills as far as it
 * reaches; one line for whatever could not be read, and the status. */
TEST_F(Font, KsFontsLoadLikeTheOthers)
{
    std::vector<std::uint8_t> saved(sizeof han_ks_fonts);
    std::memcpy(saved.data(), &han_ks_fonts, sizeof han_ks_fonts);
    std::vector<std::uint8_t> h(HAN_HANJA_FONT_SIZE + 50), sy(HAN_SYMBOL_FONT_SIZE);
    for (std::size_t i = 0; i < h.size(); i++)
        h[i] = static_cast<std::uint8_t>(i * 5 + 1);
    for (std::size_t i = 0; i < sy.size(); i++)
        sy[i] = static_cast<std::uint8_t>(i * 3 + 2);
    sy[100] = 0x1A, sy[101] = 0x0D;
    const std::string hp = font_write("ks_h.fnt", h), sp = font_write("ks_s.fnt", sy);
    std::memset(&han_ks_fonts, 0, sizeof han_ks_fonts);
    testing::internal::CaptureStderr();
    han_load_ks_fonts(hp.c_str(), sp.c_str());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(han_ks_fonts_status(), HAN_FONTS_LOADED);
    EXPECT_EQ(std::memcmp(han_ks_fonts.hanja, h.data(), HAN_HANJA_FONT_SIZE), 0);
    EXPECT_EQ(std::memcmp(han_ks_fonts.symbols, sy.data(), HAN_SYMBOL_FONT_SIZE), 0);
    for (std::uint8_t b : han_ks_fonts.blank)
        EXPECT_EQ(b, 0);

    /* Short hanja (past a piece of the scratch block), missing symbols. */
    std::memset(&han_ks_fonts, 0x55, sizeof han_ks_fonts.symbols + sizeof han_ks_fonts.hanja);
    const std::string cut = font_write("ks_cut.fnt", std::vector<std::uint8_t>(20000, 0xAA));
    const std::string missing = std::string(HF_BINARY_DIR) + "/test_font_no_such_ks.fnt";
    std::remove(missing.c_str());
    testing::internal::CaptureStderr();
    han_load_ks_fonts(cut.c_str(), missing.c_str());
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(han_ks_fonts_status(), HAN_FONTS_MISSING);
    const std::uint8_t* hanja = &han_ks_fonts.hanja[0][0];
    for (std::uint32_t i = 0; i < HAN_HANJA_FONT_SIZE; i++)
        ASSERT_EQ(hanja[i], i < 20000 ? 0xAA : 0x55) << "byte " << i;
    for (std::uint8_t b : han_ks_fonts.symbols[0])
        ASSERT_EQ(b, 0x55);
    EXPECT_NE(err.find(cut + " is short (20000 of 156416 bytes)"), std::string::npos) << err;
    EXPECT_NE(err.find(missing + " cannot be opened"), std::string::npos) << err;
    EXPECT_EQ(err.find('\n'), err.size() - 1) << err;
    std::memcpy(&han_ks_fonts, saved.data(), sizeof han_ks_fonts);
}

} // namespace
