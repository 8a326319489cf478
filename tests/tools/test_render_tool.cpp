// `hanframe render`: UTF-8 text drawn with the built fonts into a PNG, run
// as a process the way a person runs it.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "hangul/hangul.h"
#include "png/png_io.h"
#include "tests/tools/tool_run.h"

namespace {

using RenderRun = ToolRun;

/* Runs hanframe render with arguments already shell-quoted. */
RenderRun render_tool(const std::string& args)
{
    return tool_run("render " + args);
}

// Each row states one look twice: as command-line options for the tool and as the arguments that
// give the same look through han_draw_string. The two halves have to be changed together, or the
// pixel comparison fails.
struct RenderLook {
    const char* name;
    const char* options;
    std::uint8_t colour, background, flags;
};

// The first row passes no options and so fixes the defaults, colour 1 on background 15; the later
// tests that give no colours fill their frames with 15 and draw with 1 for that reason. The
// outline row writes its colour as 0x0C, which must be read as hexadecimal 12.
const RenderLook render_looks[] = {
    {"defaults", "", 1, 15, 0},
    {"colour", "--colour 200 --background 3", 200, 3, 0},
    {"outline", "--outline --colour 0x0C", 12, 15, HAN_FLAG_OUTLINE},
    {"ramp_outline", "--ramp --outline --colour 250 --background 7", 250, 7,
     HAN_FLAG_OUTLINE | HAN_FLAG_RAMP},
};

class RenderTool : public testing::TestWithParam<RenderLook> {};

/* The PNG is exactly the text's cells as han_draw_string draws them with
 * the fonts the build made. */
TEST_P(RenderTool, DrawsLikeTheRendererWithTheBuiltFonts)
{
    const RenderLook& look = GetParam();
    const std::string png = tool_stem() + "render_" + look.name + ".png";
    // A picture left at this path by an earlier process could otherwise be taken for the output of
    // a run that wrote nothing.
    std::remove(png.c_str());
    const RenderRun r = render_tool(std::string("'한글 A1.' -o ") + png + " " + look.options);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    PngIndexed pic;
    std::string error;
    ASSERT_TRUE(png_read_indexed(png, &pic, &error)) << error;
    // 한 and 글 take 16 pixels each, and the space, A, 1 and the full stop take 8 each: 32 + 32 =
    // 64. The picture is cropped to its text, not padded to the frame.
    ASSERT_EQ(pic.width, 16 * 2 + 8 * 4);
    ASSERT_EQ(pic.height, 16);

    // The tool loaded its fonts in its own process, so this one has to load the same files before
    // it draws the expected frame.
    han_load_fonts(HF_RUN_DIR "/HFONT.FNT", HF_RUN_DIR "/EFONT.FNT");
    std::vector<std::uint8_t> fb(GFX_FB_SIZE, look.background);
    han_draw_string(0, 0, han_johab_text("한글 A1."), look.colour, look.flags, fb.data());
    int ink = 0;
    for (int y = 0; y < pic.height; y++)
        for (int x = 0; x < pic.width; x++) {
            // The two buffers have different strides: the picture's rows are pic.width long, the
            // frame's GFX_WIDTH. The assertion stops at the first wrong pixel instead of reporting
            // each one.
            ASSERT_EQ(pic.pixels[y * pic.width + x], fb[y * GFX_WIDTH + x]) << x << "," << y;
            ink += fb[y * GFX_WIDTH + x] != look.background;
        }
    // Two blank pictures would agree everywhere, so the pixels that differ from the background are
    // counted to show that text was really drawn.
    EXPECT_GT(ink, 40);
}

// The row's name becomes part of the test's name, where GoogleTest accepts only letters, digits
// and underscores; a new row needs a unique name of that form.
INSTANTIATE_TEST_SUITE_P(Options, RenderTool, testing::ValuesIn(render_looks),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RenderToolScale, ScalesEveryPixel)
{
    const std::string one = tool_stem() + "render_x1.png", three = tool_stem() + "render_x3.png";
    ASSERT_EQ(render_tool("'가' -o " + one).status, 0);
    ASSERT_EQ(render_tool("'가' --scale 3 -o " + three).status, 0);
    PngIndexed a, b;
    ASSERT_TRUE(png_read_indexed(one, &a));
    ASSERT_TRUE(png_read_indexed(three, &b));
    ASSERT_EQ(b.width, 48);
    ASSERT_EQ(b.height, 48);
    // Each source pixel becomes a 3 by 3 block. The division has to come before the
    // multiplication: for y = 4, 4 / 3 * 16 is 16, the start of source row 1, and x = 47 maps to
    // column 15, the last one.
    for (int y = 0; y < 48; y++)
        for (int x = 0; x < 48; x++)
            ASSERT_EQ(b.pixels[y * 48 + x], a.pixels[y / 3 * 16 + x / 3]) << x << "," << y;
}

/* --fonts FACE: the face's combination font from run/fonts/FACE, drawn
 * as the renderer draws with it, and unlike Unifont's. */
TEST(RenderToolFonts, DrawsWithAFaceByName)
{
    const std::string dir = HF_RUN_DIR "/fonts/dotum";
    // tool_read_file gives an empty string for a file that cannot be opened, so this also covers a
    // font that was never built; the test is then skipped, not failed.
    if (tool_read_file(dir + "/HFONT.FNT").empty())
        GTEST_SKIP() << "no dotum font was built (Debian package xfonts-baekmuk)";
    const std::string face = tool_stem() + "face.png", plain = tool_stem() + "plain.png";
    const RenderRun r = render_tool("'올을 똠' --fonts dotum -o " + face);
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(render_tool("'올을 똠' -o " + plain).status, 0);
    PngIndexed pic;
    ASSERT_TRUE(png_read_indexed(face, &pic));
    // From here on this process draws with the face's fonts, so a test that needs the default ones
    // loads them again itself, as the others here do.
    han_load_fonts((dir + "/HFONT.FNT").c_str(), (dir + "/EFONT.FNT").c_str());
    std::vector<std::uint8_t> fb(GFX_FB_SIZE, 15);
    han_draw_string(0, 0, han_johab_text("올을 똠"), 1, 0, fb.data());
    // Three syllables of 16 pixels and one space of 8 make 56.
    ASSERT_EQ(pic.width, 56);
    for (int y = 0; y < pic.height; y++)
        for (int x = 0; x < pic.width; x++)
            ASSERT_EQ(pic.pixels[y * pic.width + x], fb[y * GFX_WIDTH + x]) << x << "," << y;
    // The pixel check alone would also pass if the face's files held the same glyphs as the
    // default fonts; this shows that the option changes the picture.
    EXPECT_NE(tool_read_file(face), tool_read_file(plain));
}

/* A text file in each code, written by iconv: the same picture, a row of
 * cells a line, whether the code is named or guessed. */
TEST(RenderToolFile, DrawsEachLineOfAFileInAnyCode)
{
    const std::string utf8 = tool_stem() + ".txt";
    {
        std::FILE* f = std::fopen(utf8.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        // The first line ends in CR LF and the others in LF, and the third line is empty. The
        // expected frame has no glyph for the CR and keeps a blank row for the empty line.
        std::fputs("한글 파일\r\n똠방각하 ㄱㅏ\n\nend\n", f);
        std::fclose(f);
    }
    han_load_fonts(HF_RUN_DIR "/HFONT.FNT", HF_RUN_DIR "/EFONT.FNT");
    std::vector<std::uint8_t> fb(GFX_FB_SIZE, 15);
    han_draw_string(0, 0, han_johab_text("한글 파일"), 1, 0, fb.data());
    han_draw_string(0, 16, han_johab_text("똠방각하 ㄱㅏ"), 1, 0, fb.data());
    // The row at y = 32 is left as background for the empty third line, so the fourth line starts
    // at 3 * 16 = 48.
    han_draw_string(0, 48, han_johab_text("end"), 1, 0, fb.data());
    for (const char* code : {"UTF-8", "CP949", "JOHAB"}) {
        const std::string in = tool_stem() + "." + code;
        // This is the system's iconv, not the tool's own iconv command, so the encoded input does
        // not depend on the code being tested.
        ASSERT_EQ(tool_run_command(std::string("iconv -f UTF-8 -t ") + code + " " + utf8 + " -o " + in).status, 0);
        // With the empty string no --from is passed and the tool has to guess the code from the
        // bytes; the second pass names it. Both must give the same pixels.
        for (const std::string& from : {std::string(""), std::string(" --from ") + code}) {
            const std::string png = tool_stem() + ".png";
            const RenderRun r = render_tool("--file " + in + from + " -o " + png);
            ASSERT_EQ(r.status, 0) << code << from << r.err;
            PngIndexed pic;
            ASSERT_TRUE(png_read_indexed(png, &pic));
            // The second line is the widest: six 16-pixel characters and a space, 104 pixels,
            // against 72 for the first line. The newline at the end of the file adds no fifth row
            // to the height.
            ASSERT_EQ(pic.width, 16 * 6 + 8) << code;
            ASSERT_EQ(pic.height, 16 * 4) << code;
            for (int y = 0; y < pic.height; y++)
                for (int x = 0; x < pic.width; x++)
                    ASSERT_EQ(pic.pixels[y * pic.width + x], fb[y * GFX_WIDTH + x]) << code << from << x << "," << y;
        }
    }
}

/* The article of the constitution in CP949, EUC-KR and Johab: every
 * character drawn (hanja and symbols from HANJA.FNT and SYMBOL.FNT), no
 * mark, the box closed, exactly as han_draw_string draws its lines. */
TEST(RenderToolFile, DrawsTheConstitutionWithHanjaAndABox)
{
    const std::string utf8 = HF_SOURCE_DIR "/tests/app/constitution.txt";
    std::vector<std::string> lines;
    {
        std::ifstream in(utf8, std::ios::binary);
        std::string line;
        while (std::getline(in, line))
            lines.push_back(line);
    }
    // The count is checked first because the picture's height and the box's position below are
    // both worked out from it.
    ASSERT_EQ(lines.size(), 11u);
    han_load_fonts(HF_RUN_DIR "/HFONT.FNT", HF_RUN_DIR "/EFONT.FNT");
    han_load_ks_fonts(HF_RUN_DIR "/HANJA.FNT", HF_RUN_DIR "/SYMBOL.FNT");
    std::vector<std::uint8_t> fb(GFX_FB_SIZE, 15);
    for (std::size_t k = 0; k < lines.size(); k++) {
        // Hangul and hanja take three bytes in UTF-8 and two in Johab, and ASCII takes one in
        // both, so the line's UTF-8 length plus one for the terminator is room enough.
        std::vector<std::uint8_t> mixed(lines[k].size() + 1);
        ASSERT_EQ(han_utf8_to_johab(lines[k].c_str(), mixed.data(), mixed.size()).status, HAN_CONV_OK) << lines[k];
        han_draw_string(0, static_cast<std::int16_t>(16 * k), mixed.data(), 1, 0, fb.data());
    }
    for (const char* code : {"CP949", "EUC-KR", "JOHAB"}) {
        const std::string in = tool_stem() + "." + code, png = tool_stem() + ".png";
        ASSERT_EQ(tool_run_command(std::string("iconv -f UTF-8 -t ") + code + " " + utf8 + " -o " + in).status, 0);
        const RenderRun r = render_tool("--file " + in + " --from " + code + " -o " + png);
        ASSERT_EQ(r.status, 0) << code << r.err;
        // Success alone is not enough here: the tool must also have nothing to report about the
        // text it drew.
        EXPECT_EQ(r.err, "") << code;
        PngIndexed pic;
        ASSERT_TRUE(png_read_indexed(png, &pic));
        ASSERT_EQ(pic.height, 16 * 11) << code;
        for (int y = 0; y < pic.height; y++)
            for (int x = 0; x < pic.width; x++)
                ASSERT_EQ(pic.pixels[y * pic.width + x], fb[y * GFX_WIDTH + x]) << code << " " << x << "," << y;
        /* The box (lines 9-11): its top line runs unbroken from ┌ to ┐. */
        int run = 0, longest = 0;
        for (int x = 0; x < pic.width; x++) {
            bool ink = false;
            for (int y = 128; y < 144; y++)
                ink = ink || pic.pixels[y * pic.width + x] == 1;
            run = ink ? run + 1 : 0;
            longest = run > longest ? run : longest;
        }
        // The longest run must reach 112 columns, one 16-pixel cell short of eight full cells.
        EXPECT_GE(longest, 8 * 16 - 16) << code;
    }
}

/* A file longer than a frame is drawn a page of 30 rows at a time: page 2
 * of 45 lines is lines 31 to 45; a line of 81 cells goes on in a row of
 * its own, as the reader lays it out. */
TEST(RenderToolFile, DrawsALongFileAPageAtATime)
{
    std::string text;
    for (int k = 1; k <= 45; k++)
        text += "줄 " + std::to_string(k) + "\n";
    const std::string in = tool_stem() + ".txt", png = tool_stem() + ".png";
    {
        std::FILE* f = std::fopen(in.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs(text.c_str(), f);
        std::fclose(f);
    }
    const RenderRun r = render_tool("--file " + in + " --page 2 -o " + png);
    ASSERT_EQ(r.status, 0) << r.err;
    han_load_fonts(HF_RUN_DIR "/HFONT.FNT", HF_RUN_DIR "/EFONT.FNT");
    std::vector<std::uint8_t> fb(GFX_FB_SIZE, 15);
    for (int k = 31; k <= 45; k++) {
        const auto y = static_cast<std::int16_t>(16 * (k - 31));
        han_draw_string(0, y, han_johab_text("줄 "), 1, 0, fb.data());
        han_draw_string(24, y, reinterpret_cast<const std::uint8_t*>(std::to_string(k).c_str()), 1, 0, fb.data());
    }
    PngIndexed pic;
    ASSERT_TRUE(png_read_indexed(png, &pic));
    ASSERT_EQ(pic.height, 15 * 16);
    ASSERT_EQ(pic.width, 16 + 8 + 16);
    for (int y = 0; y < pic.height; y++)
        for (int x = 0; x < pic.width; x++)
            ASSERT_EQ(pic.pixels[y * pic.width + x], fb[y * GFX_WIDTH + x]) << x << "," << y;

    std::FILE* f = std::fopen(in.c_str(), "ab");
    ASSERT_NE(f, nullptr);
    std::fputs((std::string(79, 'x') + "한y\n").c_str(), f); /* line 46, on page 2 */
    std::fclose(f);
    const RenderRun wide = render_tool("--file " + in + " --page 2 -o " + png);
    ASSERT_EQ(wide.status, 0) << wide.err;
    const std::string row = std::string(79, 'x');
    han_draw_string(0, 15 * 16, reinterpret_cast<const std::uint8_t*>(row.c_str()), 1, 0, fb.data());
    han_draw_string(0, 16 * 16, han_johab_text("한y"), 1, 0, fb.data());
    ASSERT_TRUE(png_read_indexed(png, &pic));
    ASSERT_EQ(pic.height, 17 * 16) << "the long line takes two rows: the syllable does not fit in cell 79";
    ASSERT_EQ(pic.width, 79 * 8);
    for (int y = 0; y < pic.height; y++)
        for (int x = 0; x < pic.width; x++)
            ASSERT_EQ(pic.pixels[y * pic.width + x], fb[y * GFX_WIDTH + x]) << x << "," << y;
}

/* A newline in TEXT begins a line and a tab is spaces to the next stop of
 * 8 cells, as in a file; neither is drawn as a glyph. */
TEST(RenderToolText, TabsAndNewlines)
{
    const std::string png = tool_stem() + ".png";
    const RenderRun r = render_tool("\"$(printf '한\\tA\\nB\\r\\nC')\" -o " + png);
    ASSERT_EQ(r.status, 0) << r.err;
    han_load_fonts(HF_RUN_DIR "/HFONT.FNT", HF_RUN_DIR "/EFONT.FNT");
    std::vector<std::uint8_t> fb(GFX_FB_SIZE, 15);
    han_draw_string(0, 0, han_johab_text("한      A"), 1, 0, fb.data());
    han_draw_string(0, 16, han_johab_text("B"), 1, 0, fb.data());
    han_draw_string(0, 32, han_johab_text("C"), 1, 0, fb.data());
    PngIndexed pic;
    ASSERT_TRUE(png_read_indexed(png, &pic));
    ASSERT_EQ(pic.width, 9 * 8);
    ASSERT_EQ(pic.height, 3 * 16);
    for (int y = 0; y < pic.height; y++)
        for (int x = 0; x < pic.width; x++)
            ASSERT_EQ(pic.pixels[y * pic.width + x], fb[y * GFX_WIDTH + x]) << x << "," << y;
}

/* What render --file reads forgivingly: a bad byte, a character cut at
 * the end, a character EUC-KR lacks, each drawn as one '?' and counted in
 * one warning line, status 0; a UTF-8 byte-order mark skipped without a
 * word.  --strict refuses each at its first fault, as it once did. */
TEST(RenderToolFile, ReadsForgivingly)
{
    const struct {
        const char* name;
        std::string bytes, options;
        const char* drawn; /* UTF-8 */
        const char* warns; /* the warning line, after the file's name; "" for none */
        const char* strict; /* what --strict says */
    } cases[] = {
        {"bad_byte", "ok\xC7\xD1\xFF\xB1\xDB\n", "", "ok한?글",
         " (read as CP949): 1 shown as ?, the first: invalid byte 0xFF at byte 4",
         "(read as CP949): invalid byte 0xFF at byte 4"},
        {"cut_at_the_end", "\xC7\xD1\xB1", "", "한?", " (read as CP949): 1 shown as ?, the first: lead byte 0xB1 at byte 2 has no second byte",
         "lead byte 0xB1 at byte 2 has no second byte"},
        /* 똠 in CP949 is 8C 63: in EUC-KR, a byte that is no code and 'c' */
        {"not_in_euckr", "\x8C\x63!", "--from euc-kr", "?c!",
         " (read as EUC-KR): 1 shown as ?, the first: invalid byte 0x8C at byte 0", "invalid byte 0x8C at byte 0"},
        {"byte_order_mark", "\xEF\xBB\xBF한글", "", "한글", "", nullptr},
    };
    han_load_fonts(HF_RUN_DIR "/HFONT.FNT", HF_RUN_DIR "/EFONT.FNT");
    for (const auto& c : cases) {
        const std::string in = tool_stem() + "-" + c.name + ".txt", png = tool_stem() + ".png";
        std::ofstream(in, std::ios::binary) << c.bytes;
        const RenderRun r = render_tool("--file " + in + " " + c.options + " -o " + png);
        ASSERT_EQ(r.status, 0) << c.name << ": " << r.err;
        EXPECT_EQ(r.err, *c.warns ? "hanframe render: " + in + c.warns + "\n" : "") << c.name;
        std::vector<std::uint8_t> mixed(64);
        ASSERT_EQ(han_utf8_to_johab(c.drawn, mixed.data(), mixed.size()).status, HAN_CONV_OK);
        std::vector<std::uint8_t> fb(GFX_FB_SIZE, 15);
        han_draw_string(0, 0, mixed.data(), 1, 0, fb.data());
        PngIndexed pic;
        ASSERT_TRUE(png_read_indexed(png, &pic));
        ASSERT_EQ(pic.height, 16) << c.name;
        for (int y = 0; y < pic.height; y++)
            for (int x = 0; x < pic.width; x++)
                ASSERT_EQ(pic.pixels[y * pic.width + x], fb[y * GFX_WIDTH + x]) << c.name << " " << x << "," << y;
        if (!c.strict)
            continue;
        const RenderRun s = render_tool("--file " + in + " " + c.options + " --strict -o /dev/null");
        EXPECT_EQ(s.status, 1) << c.name;
        EXPECT_NE(s.err.find(c.strict), std::string::npos) << c.name << ": " << s.err;
        EXPECT_EQ(s.err.find('\n'), s.err.size() - 1) << s.err;
    }
}

/* Files it cannot draw, or not as asked: one line naming the fault. */
TEST(RenderToolFile, FilesThatCannotBeDrawn)
{
    const struct {
        const char* name;
        std::string bytes, options, says;
    } cases[] = {
        {"not_in_its_code", "\xC7\xD1", "--from johab --strict", "(read as JOHAB): invalid code 0xC7D1 at byte 0"},
        {"unassigned_cell", "\xC7\xD1\xA2\xE9", "--strict", "(read as CP949): invalid code 0xA2E9 at byte 2"},
        {"not_text", std::string("PK\x03\x04\0\0", 6), "", ".txt is not a text file (byte 4 is 0)"},
        {"too_many_lines", [] {
             std::string s;
             for (int k = 0; k < 29; k++)
                 s += "a\n";
             return s + std::string(81, 'x');
         }(), "", "takes 31 rows of 80 cells, more than the 30 a frame holds: draw it a page at a time, --page 1 to --page 2"},
        {"page_past_the_end", "a\nb\n", "--page 2", "has 1 page(s) of 30 rows: there is no page 2"},
        /* A file with marks that then fails says only why it failed: the
         * warning about the marks comes with a picture written. */
        {"too_many_lines_and_a_mark", [] {
             std::string s;
             for (int k = 0; k < 29; k++)
                 s += "a\n";
             return s + std::string(81, 'x') + "\xFF";
         }(), "--from cp949", "--page 1 to --page 2"},
        {"no_fonts_and_a_mark", "\xC7\xD1\xFF", "--fonts /nonexistent", "/nonexistent/HFONT.FNT is missing"},
        {"page_zero", "a\n", "--page 0", "--page wants a page number from 1"}, /* status 2 */
    };
    for (const auto& c : cases) {
        const std::string in = tool_stem() + ".txt";
        std::FILE* f = std::fopen(in.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(c.bytes.data(), 1, c.bytes.size(), f);
        std::fclose(f);
        const RenderRun r = render_tool("--file " + in + " " + c.options + " -o /dev/null");
        EXPECT_EQ(r.status, std::string(c.name) == "page_zero" ? 2 : 1) << c.name;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.name << ": " << r.err;
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
        std::remove(in.c_str());
    }
}

// The arguments are a std::string because one of the rows builds its text at run time.
struct RenderFault {
    const char* name;
    std::string args;
    const char* says; /* part of the one error line */
};

class RenderToolErrors : public testing::TestWithParam<RenderFault> {};

TEST_P(RenderToolErrors, OneLineAndAFailingStatus)
{
    const RenderFault& f = GetParam();
    const RenderRun r = render_tool(f.args);
    EXPECT_NE(r.status, 0);
    EXPECT_EQ(r.out, "");
    // rfind with position 0 can match only at the very start, so this tests for a prefix.
    EXPECT_EQ(r.err.rfind("hanframe render: ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find(f.says), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
}

INSTANTIATE_TEST_SUITE_P(
    Faults, RenderToolErrors,
    testing::Values(RenderFault{"missing_fonts", "'가' -o /dev/null --fonts /nonexistent", "/nonexistent/HFONT.FNT"},
                    RenderFault{"unknown_face", "'가' -o /dev/null --fonts nosuchface", "nosuchface"},
                    RenderFault{"unwritable", "'가' -o /nonexistent/dir/out.png", "/nonexistent/dir/out.png"},
                    RenderFault{"no_johab_form", "'가ก' -o /dev/null", "U+0E01"},
                    RenderFault{"bad_utf8", "\"$(printf '\\377')\" -o /dev/null", "UTF-8"},
                    RenderFault{"empty_text", "'' -o /dev/null", "empty"},
                    RenderFault{"too_wide", "'" + std::string(41, 'A') + "가가가가가가가가가가가가가가가가가가가가' -o /dev/null", "wide"},
                    RenderFault{"bad_colour", "'가' -o /dev/null --colour 256", "--colour"},
                    RenderFault{"unknown_option", "'가' -o /dev/null --bold", "--bold"},
                    RenderFault{"no_output", "'가'", "usage"},
                    RenderFault{"missing_file", "--file /no/such.txt -o /dev/null", "cannot open /no/such.txt"},
                    RenderFault{"text_and_file", "'가' --file /dev/null -o /dev/null", "usage"},
                    RenderFault{"from_without_file", "'가' --from cp949 -o /dev/null", "usage"},
                    RenderFault{"unknown_code", "--file /dev/null --from ebcdic -o /dev/null", "ebcdic"},
                    RenderFault{"empty_file", "--file /dev/null -o /dev/null", "empty"},
                    RenderFault{"strict_without_file", "'가' --strict -o /dev/null", "usage"},
                    RenderFault{"too_many_lines", "\"$(printf 'a\\n%.0s' $(seq 31))\" -o /dev/null", "31 lines"},
                    RenderFault{"wide_line_of_two", "'가\n" + std::string(81, 'A') + "' -o /dev/null",
                                "wide; the frame holds 640 (break the line with a newline)"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
