// test_builtfonts.cpp - the fonts the build makes from GNU Unifont and from
// other bitmap faces: whether the composed syllables read as themselves and
// how close they come to the face's own, the lone jamo, the 8x16 glyphs,
// the builder's three fits, its reading of BDF and PCF faces, and that it
// gives the same bytes every time.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "hangul/hangul.h"
#include "tools/fontbuild/fontbuild.h"

namespace {

std::string built_read(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void built_write(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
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

/* Runs the font builder with arguments already shell-quoted; its exit
 * status and what it printed (standard output and error together). */
std::pair<int, std::string> built_run_builder(const std::string& args)
{
    static int runs = 0;
    const std::string log = built_scratch("log-" + std::to_string(++runs) + ".txt");
    const std::string command = HF_BINARY_DIR "/tools/fontbuild/hf_fontbuild " + args + " > " + log + " 2>&1";
    const int raw = std::system(command.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, built_read(log)};
}

/* Share of the syllables composed exactly like the face's and the mean of
 * wrong pixels, with the fonts loaded now. */
std::pair<double, double> built_figures(const std::map<char32_t, std::vector<std::uint8_t>>& face)
{
    long differing = 0;
    int identical = 0;
    for (const auto& [cp, want] : face) {
        std::uint8_t got[32];
        han_compose_glyph(han_johab_from_unicode(cp), got);
        int d = 0;
        for (int k = 0; k < 32; k++)
            d += std::popcount(static_cast<unsigned>(got[k] ^ want[k]));
        differing += d;
        identical += d == 0;
    }
    return {static_cast<double>(identical) / face.size(), static_cast<double>(differing) / face.size()};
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
    const auto [identical, mean] = built_figures(unifont);
    /* The legible fit gives up exact syllables where that keeps others
     * legible and clean: fewer exact than the identical fit's 82% (clean
     * comes first: a stroke a row from Unifont's, whole, rather than an
     * exact copy beside a fragment), and some two pixels more than the
     * lowest mean (2.90). */
    EXPECT_LE(mean, 5.30);
    EXPECT_GE(identical, 0.55);
}

/* The syllables of Unifont's font, the faces' and their lone jamo, read
 * with the builder's measure (the nearest reference glyph by symmetric
 * chamfer distance must be the syllable's own). */
struct BuiltReading {
    std::string dir, face; /* face: empty for Unifont */
};

FontbuildFigures built_read_fonts(const BuiltReading& r)
{
    FontbuildUnifont unifont;
    std::string error;
    EXPECT_TRUE(fontbuild_read_unifont(HF_UNIFONT_HEX, &unifont, &error)) << error;
    std::vector<FontbuildSyllable> own;
    if (r.face.empty()) {
        for (int s = 0; s < HAN_SYLLABLES; s++)
            own.push_back({s, fontbuild_bits_of_glyph(unifont.at(0xAC00 + s).data())});
    } else {
        EXPECT_TRUE(fontbuild_read_face(HF_FACE_DIR "/" + r.face + "16.pcf.gz", &own, &error)) << error;
    }
    const FontbuildReadings readings = fontbuild_readings_of(own, !r.face.empty(), unifont);
    testing::internal::CaptureStderr();
    han_load_fonts((r.dir + "/HFONT.FNT").c_str(), (r.dir + "/EFONT.FNT").c_str());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << r.dir;
    const FontbuildFigures f = fontbuild_measure(own, readings);
    std::memset(&han_fonts, 0, sizeof han_fonts);
    return f;
}

std::string built_misread_list(const FontbuildFigures& f)
{
    std::string list;
    for (std::size_t k = 0; k < f.misread.size() && k < 20; k++) {
        char one[40];
        std::snprintf(one, sizeof one, " U+%04X as U+%04X", 0xAC00 + f.misread[k].first,
                      f.misread[k].second < 0 ? 0 : 0xAC00 + f.misread[k].second);
        list += one;
    }
    return list;
}

/* The commonest syllables of Korean text (but those of ㅜ or ㅠ over ㄴ,
 * below). */
const char32_t BUILT_COMMON_SYLLABLES[] = {U'각', U'감', U'만', U'다', U'이', U'의', U'는', U'하', U'에', U'고',
                                           U'지', U'한', U'가', U'을', U'물', U'국', U'민', U'우', U'나', U'있'};

/* Unifont's font: 97.5% of KS X 1001's 2350 syllables read as themselves
 * among those, 97% of all 11172 among all; among them the commonest
 * syllables.  No font of these sets is clean and reads better by the
 * chamfer measure: the 19 syllables of ㅜ over ㄴ and the 19 of ㅠ over ㄴ
 * (31 of them in KS X 1001: 문 운 분 순 군 준 눈 윤 균...) share their
 * vowel's glyph with every other final, where Unifont draws the bar a row
 * higher, and their ㄴ's with ㅗ ㅛ ㅡ, whose bars sit at that lower row
 * anyway.  So one glyph holds the bar for both rows: drawn at the upper
 * (clean, one bar and a stem, as here) the syllable is nearer Unifont's
 * 묻 than its own 문; drawn at both it is a doubled bar, which the earlier
 * fit drew. */
TEST(BuiltFontsRead, UnifontSyllablesReadAsThemselves)
{
    const FontbuildFigures f = built_read_fonts({HF_RUN_DIR, ""});
    ASSERT_EQ(f.syllables, 11172);
    ASSERT_EQ(f.common, 2350);
    EXPECT_GE(f.legible_common, 2350 * 975 / 1000) << built_misread_list(f);
    EXPECT_GE(f.legible, 11172 * 97 / 100) << built_misread_list(f);
    for (char32_t c : BUILT_COMMON_SYLLABLES)
        for (const auto& [s, as] : f.misread)
            EXPECT_NE(s, static_cast<int>(c - 0xAC00)) << std::hex << "U+" << static_cast<unsigned>(c)
                                                      << " reads as U+" << 0xAC00 + as;
    /* The lone jamo, as typed alone and as the editor shows a lone initial
     * or vowel while composing: most read as themselves among Unifont's 94
     * compatibility jamo. */
    EXPECT_EQ(f.jamo, 51);
    EXPECT_GE(f.legible_jamo, 33);
}

/* Syllables the earlier fits drew with a stroke doubled, a fragment or a
 * dash beside a stroke (the examples first: ㅜ or ㅠ over a final,
 * 곤 근 객 깩 끈 낵, 꽉 꽝 꾐), and common syllables beside them. */
const char32_t BUILT_CLEAN_SYLLABLES[] = {
    U'문', U'운', U'순', U'군', U'분', U'눈', U'준', U'윤', U'균', U'곤', U'근', U'객', U'깩', U'끈', U'낵',
    U'꽉', U'꽝', U'꾐', U'원', U'왕', U'권', U'는', U'한', U'국', U'민', U'입', U'글', U'력', U'있', U'습'};

/* Unifont's font is clean (fontbuild_is_clean: a composed syllable has
 * Unifont's holes, no more pieces of 3 pixels or fewer, no more 2x2
 * blocks all inked) for 99% of KS X 1001's 2350 syllables and 97% of all
 * 11172, and for every one named above. */
TEST(BuiltFontsRead, UnifontSyllablesAreClean)
{
    const FontbuildFigures f = built_read_fonts({HF_RUN_DIR, ""});
    ASSERT_EQ(f.common, 2350);
    std::string unclean;
    for (std::size_t k = 0; k < f.unclean.size() && k < 20; k++)
        unclean += " U+" + std::to_string(0xAC00 + f.unclean[k]);
    EXPECT_GE(f.clean_common, 2350 * 99 / 100) << unclean;
    EXPECT_GE(f.clean, 11172 * 97 / 100) << unclean;
    for (char32_t c : BUILT_CLEAN_SYLLABLES)
        EXPECT_EQ(std::count(f.unclean.begin(), f.unclean.end(), static_cast<int>(c - 0xAC00)), 0)
            << std::hex << "U+" << static_cast<unsigned>(c) << " is not clean";
}

/* Each face's font: its own syllables read as themselves among its own, at
 * every place in the cell, far more often than the mean fit's 45% (the
 * sets cannot follow these faces' strokes: 26 and 22 wrong pixels a
 * syllable at the least); and its glyphs' strokes are whole, as the face
 * draws them (a fit pixel by pixel leaves some 700 lone pixels and gaps in
 * strokes in the glyphs of each face). */
TEST(BuiltFontsRead, FaceSyllablesReadAsThemselves)
{
    std::stringstream list(HF_FACES_BUILT);
    int faces = 0;
    for (std::string face; std::getline(list, face, ',');) {
        faces++;
        const FontbuildFigures f = built_read_fonts({HF_RUN_DIR "/fonts/" + face, face});
        ASSERT_EQ(f.syllables, 2350) << face;
        EXPECT_GE(f.legible, 2350 * 61 / 100) << face << built_misread_list(f);
        EXPECT_EQ(f.common, 0) << face;
        const std::string hfont = built_read(HF_RUN_DIR "/fonts/" + face + "/HFONT.FNT");
        ASSERT_EQ(hfont.size(), static_cast<std::size_t>(HAN_HFONT_SIZE)) << face;
        int defects = 0;
        for (std::size_t at = 0; at < hfont.size(); at += 32)
            defects += fontbuild_defects(fontbuild_bits_of_glyph(reinterpret_cast<const std::uint8_t*>(&hfont[at])));
        EXPECT_LE(defects, 40) << face;
    }
    if (faces == 0)
        GTEST_SKIP() << "no faces were found to build (Debian package xfonts-baekmuk)";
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
    /* It says how good the fit is: how many read as themselves, how many
     * are clean, how many exact, the mean of wrong pixels. */
    const std::string log = built_read(dir + "/log.txt");
    EXPECT_NE(log.find("legible fit: reads as itself 9"), std::string::npos) << log;
    EXPECT_NE(log.find("of its 2350 KS X 1001 syllables"), std::string::npos) << log;
    EXPECT_NE(log.find("; clean 99."), std::string::npos) << log;
    EXPECT_NE(log.find("pixel-identical, mean 5."), std::string::npos) << log;
    EXPECT_NE(log.find("lone jamo: "), std::string::npos) << log;
}

/* --measure: the figures of fonts already built, through the same
 * measure, and the sample of a text; no font is written. */
TEST(BuiltFontsBuilder, MeasuresFontsItDidNotFit)
{
    const std::string text = built_scratch("measure-text.txt"), sample = built_scratch("measure-sample.png");
    built_write(text, "문 운 순 군 ... 문자없음 ascii\n");
    const std::string before = built_read(HF_RUN_DIR "/HFONT.FNT");
    const auto [status, log] = built_run_builder("--unifont " HF_UNIFONT_HEX " --measure " HF_RUN_DIR
                                                 " --sample " + sample + " --text " + text);
    ASSERT_EQ(status, 0) << log;
    EXPECT_NE(log.find("Unifont, the fonts of " HF_RUN_DIR ": reads as itself"), std::string::npos) << log;
    EXPECT_NE(log.find("; clean "), std::string::npos) << log;
    EXPECT_EQ(built_read(HF_RUN_DIR "/HFONT.FNT"), before);
    EXPECT_EQ(built_read(sample).compare(0, 8, "\x89PNG\r\n\x1a\n"), 0);
    const auto missing = built_run_builder("--unifont " HF_UNIFONT_HEX " --measure /nonexistent");
    EXPECT_NE(missing.first, 0);
    EXPECT_NE(missing.second.find("/nonexistent/HFONT.FNT"), std::string::npos) << missing.second;
    const auto no_text = built_run_builder("--unifont " HF_UNIFONT_HEX " --measure " HF_RUN_DIR " --sample " + sample);
    EXPECT_NE(no_text.first, 0);
    EXPECT_NE(no_text.second.find("--text"), std::string::npos) << no_text.second;
}

/* The samples in docs/images are the ones the build draws of the demo
 * texts with the fonts it made: Unifont's, and dotum's (where that face was
 * built). */
TEST(BuiltFontsBuilder, DocsSamplesAreTheBuiltOnes)
{
    const std::pair<std::string, std::string> samples[] = {
        {HF_RUN_DIR "/glyph-sample.png", "glyph-sample.png"},
        {HF_RUN_DIR "/fonts/dotum/glyph-sample.png", "glyph-sample-dotum.png"},
    };
    for (const auto& [path, name] : samples) {
        const std::string built = built_read(path);
        if (built.empty() && name != "glyph-sample.png")
            continue;
        ASSERT_FALSE(built.empty()) << "the build draws " << path << " (target hf_fonts)";
        EXPECT_TRUE(built == built_read(HF_SOURCE_DIR "/docs/images/" + name))
            << "docs/images/" << name << " is not what the build draws now (it is in " << path << ")";
    }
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

/* The three fits are three points of one front: the mean fit has the
 * fewest wrong pixels (the lowest any font of these sets can have), the
 * identical fit the most exact syllables, and the legible one (the
 * default, held by BuiltFontsRead) gives up both for syllables that read
 * as themselves.  The builder says which fit it made. */
TEST(BuiltFontsBuilder, ThreeFitsOneFront)
{
    const auto unifont = built_unifont({{0xAC00, 0xD7A3}});
    std::map<std::string, std::pair<double, double>> figures;
    for (const char* fit : {"mean", "identical"}) {
        const std::string dir = built_scratch(fit);
        const auto [status, log] = built_run_builder("--unifont " HF_UNIFONT_HEX " --fit " + std::string(fit) +
                                                     " --out " + dir + " --specimen " + dir + ".png");
        ASSERT_EQ(status, 0) << log;
        EXPECT_NE(log.find(std::string(fit) + " fit: reads as itself"), std::string::npos) << log;
        han_load_fonts((dir + "/HFONT.FNT").c_str(), (dir + "/EFONT.FNT").c_str());
        figures[fit] = built_figures(unifont);
    }
    han_load_fonts(HF_RUN_DIR "/HFONT.FNT", HF_RUN_DIR "/EFONT.FNT");
    figures["legible"] = built_figures(unifont);
    std::memset(&han_fonts, 0, sizeof han_fonts);
    EXPECT_LE(figures["mean"].second, 2.91);
    EXPECT_LT(figures["mean"].second, figures["identical"].second);
    EXPECT_LT(figures["identical"].second, figures["legible"].second);
    EXPECT_GE(figures["identical"].first, 0.81);
    EXPECT_LT(figures["mean"].first, figures["identical"].first);
    EXPECT_LT(figures["legible"].first, figures["identical"].first);
}

/* A BDF glyph: its code in the file's encoding, its box and its rows. */
struct BuiltBdfGlyph {
    unsigned code;
    int width, height, xoff, yoff;
    std::vector<std::string> rows; /* hex */
};

std::string built_bdf(const std::string& registry, const std::string& encoding,
                      const std::vector<BuiltBdfGlyph>& glyphs)
{
    std::string t = "STARTFONT 2.1\nFONT -test-face\nSIZE 16 75 75\nFONTBOUNDINGBOX 16 16 0 -2\n"
                    "STARTPROPERTIES 2\nCHARSET_REGISTRY \"" + registry + "\"\nCHARSET_ENCODING \"" + encoding +
                    "\"\nENDPROPERTIES\nCHARS " + std::to_string(glyphs.size()) + "\n";
    for (const BuiltBdfGlyph& g : glyphs) {
        t += "STARTCHAR g" + std::to_string(g.code) + "\nENCODING " + std::to_string(g.code) +
             "\nSWIDTH 1000 0\nDWIDTH 16 0\nBBX " + std::to_string(g.width) + " " + std::to_string(g.height) +
             " " + std::to_string(g.xoff) + " " + std::to_string(g.yoff) + "\nBITMAP\n";
        for (const std::string& r : g.rows)
            t += r + "\n";
        t += "ENDCHAR\n";
    }
    return t + "ENDFONT\n";
}

/* The glyph of a 16x16 picture as a BDF glyph: the whole cell, or only
 * the box its ink spans (the offsets then say where the box sits). */
BuiltBdfGlyph built_bdf_glyph(unsigned code, const std::vector<std::uint8_t>& cell, bool cropped)
{
    auto row_bits = [&](int r) { return static_cast<unsigned>(cell[2 * r] << 8 | cell[2 * r + 1]); };
    int top = 0, bottom = 15, left = 0, right = 15;
    if (cropped) {
        unsigned any = 0;
        top = 16, bottom = -1;
        for (int r = 0; r < 16; r++)
            if (row_bits(r)) {
                top = std::min(top, r);
                bottom = std::max(bottom, r);
                any |= row_bits(r);
            }
        left = std::countl_zero(any) - 16;
        right = 15 - std::countr_zero(any);
    }
    BuiltBdfGlyph g{code, right - left + 1, bottom - top + 1, left, -2 + (15 - bottom), {}};
    const int bytes = (g.width + 7) / 8;
    for (int r = top; r <= bottom; r++) {
        const unsigned v = ((row_bits(r) << left) & 0xFFFF) >> (16 - g.width) << (bytes * 8 - g.width);
        char hex[8];
        std::snprintf(hex, sizeof hex, bytes == 2 ? "%04X" : "%02X", v);
        g.rows.push_back(hex);
    }
    return g;
}

/* A face of four syllables, as Unifont draws 가 각 나 and a frame round the
 * whole cell as 힝, written in either encoding, with whole cells or with
 * boxes cropped to the ink: each way the builder must place every
 * syllable where it was drawn and compose it exactly. */
TEST(BuiltFontsBuilder, ReadsBdfFacesInEitherEncoding)
{
    auto unifont = built_unifont({{0xAC00, 0xAC01}, {0xB098, 0xB098}});
    std::vector<std::uint8_t> frame(32, 0);
    for (int r = 0; r < 16; r++) {
        frame[2 * r] = r == 0 || r == 15 ? 0xFF : 0x80;
        frame[2 * r + 1] = r == 0 || r == 15 ? 0xFF : 0x01;
    }
    unifont[0xD79D] = frame;
    /* Unicode and KS X 1001 codes of the four. */
    const std::pair<char32_t, unsigned> codes[] = {{0xAC00, 0x3021}, {0xAC01, 0x3022}, {0xB098, 0x332A}, {0xD79D, 0x487E}};
    struct Way {
        const char* name;
        const char *registry, *encoding;
        bool ks, cropped;
    } ways[] = {
        {"unicode", "ISO10646", "1", false, false},
        {"ks", "KSC5601.1987", "0", true, false},
        {"ks_cropped", "KSC5601.1987", "0", true, true},
        {"unicode_cropped", "ISO10646", "1", false, true},
    };
    std::string first;
    for (const Way& way : ways) {
        std::vector<BuiltBdfGlyph> glyphs;
        for (const auto& [cp, ks] : codes)
            glyphs.push_back(built_bdf_glyph(way.ks ? ks : cp, unifont.at(cp), way.cropped));
        const std::string face = built_scratch(std::string(way.name) + ".bdf"), dir = built_scratch(way.name);
        built_write(face, built_bdf(way.registry, way.encoding, glyphs));
        const auto [status, log] = built_run_builder("--unifont " HF_UNIFONT_HEX " --face " + face + " --out " + dir);
        ASSERT_EQ(status, 0) << way.name << ": " << log;
        EXPECT_NE(log.find("4 syllables of " + face.substr(face.rfind('/') + 1, face.size() - face.rfind('/') - 5)),
                  std::string::npos)
            << log;
        han_load_fonts((dir + "/HFONT.FNT").c_str(), (dir + "/EFONT.FNT").c_str());
        const auto [identical, mean] = built_figures(unifont);
        EXPECT_EQ(identical, 1.0) << way.name;
        EXPECT_EQ(mean, 0.0) << way.name;
        const std::string hfont = built_read(dir + "/HFONT.FNT");
        if (first.empty())
            first = hfont;
        EXPECT_EQ(hfont, first) << way.name << " gives other sets";
    }
    std::memset(&han_fonts, 0, sizeof han_fonts);
}

/* Faces the builder cannot use: one line naming the file, a failing
 * status, and no font written. */
TEST(BuiltFontsBuilder, BadFacesAreOneLine)
{
    const std::string ga = "STARTCHAR g\nENCODING 44032\nBBX 8 2 0 0\nBITMAP\n";
    const std::string head = "STARTFONT 2.1\nCHARSET_REGISTRY \"ISO10646\"\nCHARSET_ENCODING \"1\"\n";
    struct Case {
        const char* name;
        std::string content;
        const char* says;
    } cases[] = {
        {"not_a_font", "hello\n", "neither BDF nor PCF"},
        {"latin_face", "STARTFONT 2.1\nCHARSET_REGISTRY \"ISO8859\"\nCHARSET_ENCODING \"1\"\n" + ga + "FF\nFF\nENDCHAR\n",
         "ISO8859-1"},
        {"no_registry", "STARTFONT 2.1\n" + ga + "FF\nFF\nENDCHAR\n", "CHARSET_REGISTRY"},
        {"bitmap_ends_early", head + ga + "FF\n", "ends early"},
        {"row_too_short", head + ga + "F\nFF\nENDCHAR\n", "shorter"},
        {"row_not_hex", head + ga + "FF\nZZ\nENDCHAR\n", "hexadecimal"},
        {"bitmap_unlike_box", head + "STARTCHAR g\nENCODING 44032\nBBX 8 2 0 0\nENDCHAR\n", "BBX"},
        {"no_endchar", head + ga + "FF\nFF\n", "ENDCHAR"},
        {"larger_than_cell", head + "STARTCHAR g\nENCODING 44032\nBBX 8 20 0 0\nBITMAP\n" + [] {
             std::string rows;
             for (int r = 0; r < 20; r++)
                 rows += "81\n";
             return rows;
         }() + "ENDCHAR\n", "larger than the 16x16 cell"},
        {"no_syllables", head + "STARTCHAR A\nENCODING 65\nBBX 8 2 0 0\nBITMAP\nFF\nFF\nENDCHAR\n",
         "no Hangul syllables"},
        {"broken_pcf", std::string("\x01" "fcp\x05\x00\x00\x00 not really", 20), "pcf2bdf"},
    };
    for (const Case& c : cases) {
        const std::string face = built_scratch(std::string(c.name) + ".bdf"), dir = built_scratch(c.name);
        built_write(face, c.content);
        const auto [status, log] = built_run_builder("--unifont " HF_UNIFONT_HEX " --face " + face + " --out " + dir);
        EXPECT_NE(status, 0) << c.name;
        EXPECT_NE(log.find(face), std::string::npos) << c.name << ": " << log;
        EXPECT_NE(log.find(c.says), std::string::npos) << c.name << ": " << log;
        EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << c.name << ": " << log;
        EXPECT_TRUE(built_read(dir + "/HFONT.FNT").empty()) << c.name;
    }
    const auto [status, log] = built_run_builder("--unifont " HF_UNIFONT_HEX " --face /nonexistent.pcf.gz --out " +
                                                 built_scratch("none"));
    EXPECT_NE(status, 0);
    EXPECT_NE(log.find("/nonexistent.pcf.gz"), std::string::npos) << log;
    const auto bad_fit = built_run_builder("--fit median");
    EXPECT_NE(bad_fit.first, 0);
    EXPECT_NE(bad_fit.second.find("median"), std::string::npos) << bad_fit.second;
}

/* The builder's readers, as the tests and hf_ksxfont call them: a file
 * they cannot use is a false result and a reason naming it, and the
 * caller goes on. */
TEST(BuiltFontsBuilder, ReadersSayWhyAndReturn)
{
    FontbuildUnifont unifont;
    std::string error;
    EXPECT_FALSE(fontbuild_read_unifont("/nonexistent.hex", &unifont, &error));
    EXPECT_NE(error.find("/nonexistent.hex"), std::string::npos) << error;
    const std::string face = built_scratch("reader_not_a_font.bdf");
    built_write(face, "hello\n");
    std::vector<FontbuildSyllable> own;
    error.clear();
    EXPECT_FALSE(fontbuild_read_face(face, &own, &error));
    EXPECT_NE(error.find(face + " is neither BDF nor PCF"), std::string::npos) << error;
    EXPECT_TRUE(own.empty());
}

/* Every syllable, in Unifont's font and in each face's (run/fonts/FACE),
 * composes to a picture of its own: two alike would read as one (a face
 * whose ㅗ loses its tick draws 올 as 을). */
TEST(BuiltFaceFonts, EverySyllableDrawnApart)
{
    std::vector<std::string> dirs = {HF_RUN_DIR};
    std::stringstream list(HF_FACES_BUILT);
    for (std::string f; std::getline(list, f, ',');)
        dirs.push_back(HF_RUN_DIR "/fonts/" + f);
    for (const std::string& dir : dirs) {
        testing::internal::CaptureStderr();
        han_load_fonts((dir + "/HFONT.FNT").c_str(), (dir + "/EFONT.FNT").c_str());
        ASSERT_EQ(testing::internal::GetCapturedStderr(), "") << dir;
        std::map<std::string, char32_t> seen;
        for (char32_t cp = 0xAC00; cp <= 0xD7A3; cp++) {
            std::uint8_t g[32];
            han_compose_glyph(han_johab_from_unicode(cp), g);
            EXPECT_GE(built_ink(g, 32), 8) << dir << std::hex << " U+" << static_cast<unsigned>(cp);
            const auto [it, fresh] = seen.insert({std::string(reinterpret_cast<char*>(g), 32), cp});
            EXPECT_TRUE(fresh) << dir << std::hex << ": U+" << static_cast<unsigned>(cp) << " is drawn as U+"
                               << static_cast<unsigned>(it->second);
        }
    }
    std::memset(&han_fonts, 0, sizeof han_fonts);
}

/* The faces' folders: Unifont's 8x16 glyphs beside the face's sets, links
 * to the pictures so the demo runs from there, and the same bytes from the
 * builder again. */
TEST(BuiltFaceFonts, FaceFoldersAreRunFolders)
{
    std::vector<std::string> faces;
    std::stringstream list(HF_FACES_BUILT);
    for (std::string f; std::getline(list, f, ',');)
        faces.push_back(f);
    if (faces.empty())
        GTEST_SKIP() << "no faces were found to build (Debian package xfonts-baekmuk)";
    for (const std::string& face : faces) {
        const std::string dir = HF_RUN_DIR "/fonts/" + face;
        EXPECT_EQ(built_read(dir + "/HFONT.FNT").size(), HAN_HFONT_SIZE) << face;
        EXPECT_EQ(built_read(dir + "/EFONT.FNT"), built_read(HF_RUN_DIR "/EFONT.FNT")) << face;
        EXPECT_EQ(built_read(dir + "/1.PCX"), built_read(HF_RUN_DIR "/1.PCX")) << face;
        /* The face's fit again, instrumented, takes the best part of a
         * minute: the plain build holds it to its bytes, and the Unifont
         * fit of SameUnifontSameBytes runs the same fitter here. */
        if (HF_SANITIZED)
            continue;
        const std::string again = built_scratch(face);
        const auto [status, log] = built_run_builder("--unifont " HF_UNIFONT_HEX " --face " HF_FACE_DIR "/" + face +
                                                     "16.pcf.gz --out " + again);
        ASSERT_EQ(status, 0) << log;
        EXPECT_NE(log.find("2350 syllables of " + face + "16"), std::string::npos) << log;
        EXPECT_EQ(built_read(again + "/HFONT.FNT"), built_read(dir + "/HFONT.FNT")) << face;
    }
}

} // namespace
