// test_builtfonts.cpp - the fonts the build makes from GNU Unifont: how
// close the composed syllables come to Unifont's own, the lone jamo, the
// 8x16 glyphs, and that the builder gives the same bytes every time.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "hangul/hangul.h"

namespace {

std::string built_read(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

/* Unifont glyphs by code point, as bytes (16 for 8 wide, 32 for 16). */
std::map<char32_t, std::vector<std::uint8_t>> built_unifont(const std::vector<std::pair<char32_t, char32_t>>& ranges)
{
    std::map<char32_t, std::vector<std::uint8_t>> glyphs;
    std::ifstream in(HF_UNIFONT_HEX);
    std::string line;
    while (std::getline(in, line)) {
        const std::size_t colon = line.find(':');
        if (colon == std::string::npos)
            continue;
        const char32_t cp = static_cast<char32_t>(std::stoul(line.substr(0, colon), nullptr, 16));
        bool wanted = false;
        for (const auto& r : ranges)
            wanted = wanted || (cp >= r.first && cp <= r.second);
        if (!wanted)
            continue;
        std::vector<std::uint8_t> bytes;
        for (std::size_t k = colon + 1; k + 2 <= line.size(); k += 2)
            bytes.push_back(static_cast<std::uint8_t>(std::stoul(line.substr(k, 2), nullptr, 16)));
        glyphs[cp] = bytes;
    }
    return glyphs;
}

/* A scratch name of this process's own: ctest runs tests side by side. */
std::string built_scratch(const std::string& name)
{
    return testing::TempDir() + "hanframe-fonts-" + std::to_string(getpid()) + "-" + name;
}

int built_ink(const std::uint8_t* g, int size)
{
    int n = 0;
    for (int k = 0; k < size; k++)
        n += std::popcount(g[k]);
    return n;
}

class BuiltFonts : public testing::Test {
protected:
    void SetUp() override
    {
        std::memset(&han_fonts, 0, sizeof han_fonts);
        testing::internal::CaptureStderr();
        han_load_fonts(HF_RUN_DIR "/HFONT.FNT", HF_RUN_DIR "/EFONT.FNT");
        const std::string warnings = testing::internal::GetCapturedStderr();
        ASSERT_EQ(warnings, "") << "the build makes the fonts (target hf_fonts)";
    }
    void TearDown() override { std::memset(&han_fonts, 0, sizeof han_fonts); }
};

TEST_F(BuiltFonts, SyllablesComeCloseToUnifont)
{
    const auto unifont = built_unifont({{0xAC00, 0xD7A3}});
    ASSERT_EQ(unifont.size(), 11172u);
    long differing = 0;
    int identical = 0;
    for (const auto& [cp, want] : unifont) {
        ASSERT_EQ(want.size(), 32u);
        std::uint8_t got[32];
        han_compose_glyph(han_johab_from_unicode(cp), got);
        int d = 0;
        for (int k = 0; k < 32; k++)
            d += std::popcount(static_cast<unsigned>(got[k] ^ want[k]));
        differing += d;
        identical += d == 0;
    }
    /* The identical fit: most syllables exactly like Unifont's own, for
     * about a tenth of a pixel more than the lowest mean (2.90). */
    EXPECT_LE(differing / 11172.0, 3.05);
    EXPECT_GE(identical / 11172.0, 0.80);
}

/* Typed alone, a jamo draws one set 0 glyph: each must have strokes, and
 * a lone vowel beside a consonant must not carry that consonant's strokes
 * (the fit could put pixels ㄱ and ㅋ share into the vowels after them). */
TEST_F(BuiltFonts, LoneJamoAreWholeLetters)
{
    for (char32_t cp = 0x3131; cp <= 0x3163; cp++) {
        std::uint8_t g[32];
        han_compose_glyph(han_johab_from_unicode(cp), g);
        EXPECT_GE(built_ink(g, 32), 6) << std::hex << "U+" << static_cast<unsigned>(cp);
    }
    const int vertical[] = {1, 2, 3, 4, 5, 6, 7, 8, 21}; /* ㅏ ㅐ ㅑ ㅒ ㅓ ㅔ ㅕ ㅖ ㅣ */
    for (int vi : vertical)
        for (int ci : {1, 16}) { /* ㄱ ㅋ */
            int shared = 0;
            for (int k = 0; k < 32; k++)
                shared += std::popcount(static_cast<unsigned>(han_fonts.medial_sets[0][vi][k] &
                                                              han_fonts.initial_sets[0][ci][k]));
            EXPECT_LE(shared, 1) << "vowel " << vi << " consonant " << ci;
        }
}

TEST_F(BuiltFonts, SingleByteGlyphs)
{
    const auto unifont = built_unifont({{0x20, 0x7E}, {0x263A, 0x263A}, {0x2591, 0x2591}});
    for (int b = 0x20; b < 0x7F; b++)
        ASSERT_EQ(std::memcmp(han_fonts.ascii_glyphs[b], unifont.at(b).data(), 16), 0) << b;
    /* Code page 437 pictures: 1 is the smiling face, 176 the light shade. */
    EXPECT_EQ(std::memcmp(han_fonts.ascii_glyphs[1], unifont.at(0x263A).data(), 16), 0);
    EXPECT_EQ(std::memcmp(han_fonts.ascii_glyphs[176], unifont.at(0x2591).data(), 16), 0);
    for (int b = 1; b < 256; b++)
        EXPECT_GT(built_ink(han_fonts.ascii_glyphs[b], 16), b == 32 || b == 255 ? -1 : 0) << b;
}

TEST(BuiltFontsBuilder, SameUnifontSameBytes)
{
    const std::string dir = built_scratch("again");
    const std::string command = "mkdir -p " + dir + " && " HF_BINARY_DIR "/tools/fontbuild/hf_fontbuild --unifont " +
                                HF_UNIFONT_HEX + " --out " + dir + " > " + dir + "/log.txt";
    const int raw = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << built_read(dir + "/log.txt");
    EXPECT_EQ(built_read(dir + "/HFONT.FNT"), built_read(HF_RUN_DIR "/HFONT.FNT"));
    EXPECT_EQ(built_read(dir + "/EFONT.FNT"), built_read(HF_RUN_DIR "/EFONT.FNT"));
    EXPECT_EQ(built_read(dir + "/HFONT.FNT").size(), HAN_HFONT_SIZE);
    EXPECT_EQ(built_read(dir + "/EFONT.FNT").size(), HAN_EFONT_SIZE);
    /* It says how good the fit is. */
    EXPECT_NE(built_read(dir + "/log.txt").find("pixel-identical"), std::string::npos);
}

TEST(BuiltFontsBuilder, MissingUnifontIsOneLine)
{
    const std::string err = built_scratch("err.txt");
    const std::string command = HF_BINARY_DIR "/tools/fontbuild/hf_fontbuild --unifont /nonexistent.hex --out " +
                                built_scratch("none") + " 2> " + err;
    const int raw = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) != 0);
    const std::string text = built_read(err);
    EXPECT_NE(text.find("/nonexistent.hex"), std::string::npos) << text;
    EXPECT_EQ(text.find('\n'), text.size() - 1) << text;
}

} // namespace
