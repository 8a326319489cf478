// The reader, run headless through `hanframe run`: on a CP949 file that
// iconv wrote, its first and second pages captured; on files with bad
// bytes, a byte-order mark, and ones it cannot show.
#include <gtest/gtest.h>
#include <png.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/reader.h"
#include "gfx/gfx.h"
#include "hangul/hangul.h"
#include "platform/host/host.h"
#include "platform/pc_emu.h"
#include "runner/runner.h"
#include "tests/tools/tool_run.h"

namespace {

std::string mixed(const char* utf8)
{
    std::vector<std::uint8_t> out(std::string(utf8).size() + 1);
    EXPECT_EQ(han_utf8_to_johab(utf8, out.data(), out.size()).status, HAN_CONV_OK) << utf8;
    return std::string(reinterpret_cast<char*>(out.data()));
}

/* ---- the program, headless ---- */

struct Rgb {
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels;
};

bool read_rgb(const std::string& path, Rgb* out)
{
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return false;
    image.format = PNG_FORMAT_RGB;
    out->width = static_cast<int>(image.width);
    out->height = static_cast<int>(image.height);
    out->pixels.resize(PNG_IMAGE_SIZE(image));
    return png_image_finish_read(&image, nullptr, out->pixels.data(), 0, nullptr) != 0;
}

/* The pixels of a band of the picture that differ from the band's
 * commonest colour (the paper, or the status bar): 1 for ink. */
std::vector<std::uint8_t> ink_of(const Rgb& pic, int y0, int y1)
{
    std::map<std::uint32_t, int> counts;
    auto colour = [&](int x, int y) {
        const std::uint8_t* p = &pic.pixels[(static_cast<std::size_t>(y) * pic.width + x) * 3];
        return static_cast<std::uint32_t>(p[0] << 16 | p[1] << 8 | p[2]);
    };
    for (int y = y0; y < y1; y++)
        for (int x = 0; x < pic.width; x++)
            counts[colour(x, y)]++;
    std::uint32_t paper = 0;
    int best = -1;
    for (const auto& [c, n] : counts)
        if (n > best)
            paper = c, best = n;
    std::vector<std::uint8_t> ink;
    for (int y = y0; y < y1; y++)
        for (int x = 0; x < pic.width; x++)
            ink.push_back(colour(x, y) != paper);
    return ink;
}

/* The same band of an expected frame drawn in index 1 on 0. */
std::vector<std::uint8_t> ink_of(const std::vector<std::uint8_t>& fb, int y0, int y1)
{
    std::vector<std::uint8_t> ink;
    for (int y = y0; y < y1; y++)
        for (int x = 0; x < GFX_WIDTH; x++)
            ink.push_back(fb[static_cast<std::size_t>(y) * GFX_WIDTH + x] != 0);
    return ink;
}

/* A page as the reader should draw it: these rows, this status. */
std::vector<std::uint8_t> expected_page(const std::vector<std::string>& rows, const std::string& name,
                                        const std::string& right)
{
    std::vector<std::uint8_t> fb(GFX_FB_SIZE, 0);
    for (std::size_t r = 0; r < rows.size(); r++)
        han_draw_string(0, static_cast<std::int16_t>(16 * r), mixed(rows[r].c_str()).c_str(), 1, 0, fb.data());
    han_draw_string(8, APP_READER_STATUS_Y, mixed(name.c_str()).c_str(), 1, 0, fb.data());
    han_draw_string(static_cast<std::int16_t>(GFX_WIDTH - 8 - 8 * right.size()), APP_READER_STATUS_Y,
                    right.c_str(), 1, 0, fb.data());
    return fb;
}

/* (The pages are taken on a PC without a mouse, run --no-mouse, so that no
 * pointer stands over their text.) */
void expect_page(const std::string& png, const std::vector<std::uint8_t>& fb)
{
    Rgb pic;
    ASSERT_TRUE(read_rgb(png, &pic)) << png;
    ASSERT_EQ(pic.width, 640);
    ASSERT_EQ(pic.height, 480);
    EXPECT_TRUE(ink_of(pic, 0, APP_READER_STATUS_Y) == ink_of(fb, 0, APP_READER_STATUS_Y)) << png << " text";
    EXPECT_TRUE(ink_of(pic, APP_READER_STATUS_Y, 480) == ink_of(fb, APP_READER_STATUS_Y, 480))
        << png << " status";
}

std::string write_cp949(const std::string& utf8)
{
    const std::string u = tool_stem() + ".utf8", cp = tool_stem() + "-책.txt";
    std::ofstream(u, std::ios::binary) << utf8;
    const ToolRun r = tool_run_command("iconv -f UTF-8 -t CP949 " + u + " -o '" + cp + "'");
    EXPECT_EQ(r.status, 0) << r.err;
    return cp;
}

/* Two pages of a CP949 file with CR LF line ends: the first ends in the
 * middle of the numbered lines, a line of 79 cells and more wraps before
 * the syllable that would not fit, a tab goes to cell 8. */
TEST(ReaderProgram, PagesThroughACp949File)
{
    std::string wrapped = "a";
    for (int k = 0; k < 39; k++)
        wrapped += "한";
    std::vector<std::string> lines = {"첫 줄: CP949 파일", wrapped + "글 끝", "\t탭"};
    for (int k = 1; k <= 40; k++)
        lines.push_back(std::to_string(k) + "번째 줄 똠방각하");
    std::string text;
    for (const std::string& l : lines)
        text += l + "\r\n";
    const std::string file = write_cp949(text);

    /* The rows the screen should show: the long line in two. */
    std::vector<std::string> rows = {lines[0], wrapped, "글 끝", "        탭"};
    for (std::size_t k = 3; k < lines.size(); k++)
        rows.push_back(lines[k]);
    ASSERT_EQ(rows.size(), 44u);

    const std::string stem = tool_stem(), first = stem + "-1.png", second = stem + "-2.png";
    const ToolRun r = tool_run("run --no-mouse --program reader --keys '{PageDown}{Escape}' --png-at 1:" + first +
                               " --png-at 2:" + second + " -- '" + file + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");

    han_load_fonts(HF_RUN_DIR "/HFONT.FNT", HF_RUN_DIR "/EFONT.FNT");
    const std::string name = file.substr(file.rfind('/') + 1);
    expect_page(first, expected_page(std::vector<std::string>(rows.begin(), rows.begin() + 29), name,
                                     "CP949  page 1/2"));
    expect_page(second,
                expected_page(std::vector<std::string>(rows.begin() + 29, rows.end()), name, "CP949  page 2/2"));
}

/* Characters outside KS X 1001 are marks, counted on the status row; the
 * arrows move a row at a time.  The file is named from the folder it is in,
 * though the program runs from the run folder. */
TEST(ReaderProgram, MarksAndArrows)
{
    std::string text = "กข 漢字\n";
    for (int k = 1; k <= 30; k++)
        text += "줄 " + std::to_string(k) + "\n";
    const std::string file = tool_stem() + "-책.txt";
    std::ofstream(file, std::ios::binary) << text;
    const std::string stem = tool_stem(), moved = stem + "-moved.png";
    const std::size_t slash = file.rfind('/');
    const ToolRun r = tool_run_command("cd '" + file.substr(0, slash) + "' && " HF_BINARY_DIR "/tools/hanframe " +
                                       "run --no-mouse --program reader --keys '{Down}{Down}{Up}{Escape}' --png-at 4:" + moved +
                                       " -- '" + file.substr(slash + 1) + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> rows;
    for (int k = 1; k <= 29; k++)
        rows.push_back("줄 " + std::to_string(k));
    han_load_fonts(HF_RUN_DIR "/HFONT.FNT", HF_RUN_DIR "/EFONT.FNT");
    expect_page(moved, expected_page(rows, file.substr(file.rfind('/') + 1), "UTF-8  2 shown as ?  page 1/2"));
}

/* The article of the constitution, in CP949: hanja, the circled figures,
 * ※ 「」 · ㈜ ℃, and a box.  Every character is drawn (no mark, the status
 * row says so), the page is what han_draw_string draws of its lines with
 * the fonts of the symbols and hanja, and the box is closed. */
TEST(ReaderProgram, ConstitutionWithHanjaSymbolsAndABox)
{
    std::ifstream in(HF_SOURCE_DIR "/tests/app/constitution.txt", std::ios::binary);
    std::stringstream utf8;
    utf8 << in.rdbuf();
    const std::string file = write_cp949(utf8.str());
    const std::string png = tool_stem() + "-constitution.png";
    const ToolRun r = tool_run("run --no-mouse --program reader --keys '{Escape}' --png-at 1:" + png + " -- '" + file + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");

    std::vector<std::string> rows;
    std::string line;
    while (std::getline(utf8, line))
        rows.push_back(line);
    ASSERT_EQ(rows.size(), 11u);
    han_load_fonts(HF_RUN_DIR "/HFONT.FNT", HF_RUN_DIR "/EFONT.FNT");
    han_load_ks_fonts(HF_RUN_DIR "/HANJA.FNT", HF_RUN_DIR "/SYMBOL.FNT");
    expect_page(png, expected_page(rows, file.substr(file.rfind('/') + 1), "CP949  page 1/1"));

    /* The box: rows 8-10, ┌ at cell 0, ┐ at cell 14; its lines are the ink
     * down column 20 (over the spaces of its middle row) and along its
     * middle row, and they meet all round. */
    Rgb pic;
    ASSERT_TRUE(read_rgb(png, &pic));
    const std::vector<std::uint8_t> ink = ink_of(pic, 0, APP_READER_STATUS_Y);
    auto inked = [&](int x, int y) { return ink[static_cast<std::size_t>(y) * pic.width + x] != 0; };
    std::vector<int> ys, xs;
    for (int y = 128; y < 176; y++)
        if (inked(20, y))
            ys.push_back(y);
    for (int x = 0; x < 128; x++)
        if (inked(x, 152))
            xs.push_back(x);
    ASSERT_EQ(ys.size(), 2u);
    ASSERT_GE(xs.size(), 2u);
    const int top = ys.front(), bottom = ys.back(), left = xs.front(), right = xs.back();
    EXPECT_LT(left, 16);
    EXPECT_GE(right, 112);
    for (int x = left; x <= right; x++)
        EXPECT_TRUE(inked(x, top) && inked(x, bottom)) << "gap in the box's top or bottom at column " << x;
    for (int y = top; y <= bottom; y++)
        EXPECT_TRUE(inked(left, y) && inked(right, y)) << "gap in the box's sides at row " << y;
}

struct ReaderFault {
    const char* name;
    const char* args;
    const char* says;
    int status; /* 2 for a wrong command line, 1 for a file it cannot show */
};

const ReaderFault reader_faults[] = {
    {"no_file_named", "", "usage: reader [--from CODE] FILE", 2},
    {"missing_file", "/no/such/file.txt", "cannot read /no/such/file.txt: No such file or directory", 1},
    /* found neither here nor in the run folder: named as typed */
    {"missing_file_named_as_typed", "NO-SUCH-NOTE.TXT", "cannot read NO-SUCH-NOTE.TXT: No such file", 1},
    {"not_a_text", "/dev/null/x", "cannot read /dev/null/x: Not a directory", 1},
    {"a_folder", HF_RUN_DIR, "run: Is a directory", 1},
    {"two_files", "a b", "usage", 2},
    {"a_picture", HF_RUN_DIR "/1.PCX", "1.PCX is not a text file (byte 4 is 0)", 1},
    {"unknown_code", "--from latin1 x.txt", "--from wants UTF-8, CP949, EUC-KR or JOHAB, not 'latin1'", 2},
    {"code_without_file", "--from cp949", "usage", 2},
};

class ReaderFaults : public testing::TestWithParam<ReaderFault> {};

/* One line and its status, nothing else: no second line about the
 * picture asked for, which is not written. */
TEST_P(ReaderFaults, OneLineAndItsExitStatus)
{
    const ReaderFault& f = GetParam();
    const std::string png = tool_stem() + ".png";
    std::remove(png.c_str());
    const ToolRun r = tool_run("run --program reader --keys '{Escape}' --png " + png + " -- " + f.args);
    EXPECT_EQ(r.status, f.status);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err.rfind("hanframe run: ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find(f.says), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
    EXPECT_EQ(std::fopen(png.c_str(), "rb"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Files, ReaderFaults, testing::ValuesIn(reader_faults),
                         [](const auto& info) { return std::string(info.param.name); });

/* What the reader makes of files it reads forgivingly: the page and its
 * status row, status 0, nothing on standard error.  Bytes no code reads
 * and a character cut at the end are one mark each; a UTF-8 byte-order
 * mark is skipped; --from names the code (EUC-KR lacks 똠, which CP949
 * has). */
TEST(ReaderProgram, ReadsForgivingly)
{
    const struct {
        const char* name;
        std::string bytes;
        const char* from;
        std::vector<std::string> rows;
        const char* status;
    } cases[] = {
        {"bad", std::string("ok\xC7\xD1\x80\xFF\r\n\xB1\xDB\xC7", 11), nullptr, {"ok한??", "글?"},
         "CP949  3 shown as ?  page 1/1"},
        {"bom", "\xEF\xBB\xBF한글\n", nullptr, {"한글"}, "UTF-8  page 1/1"},
        {"euckr", "\x8C\x63\xC7\xD1", "EUC-KR", {"?c한"}, "EUC-KR  1 shown as ?  page 1/1"},
        {"cp949", "\x8C\x63\xC7\xD1", "cp949", {"똠한"}, "CP949  page 1/1"},
    };
    han_load_fonts(HF_RUN_DIR "/HFONT.FNT", HF_RUN_DIR "/EFONT.FNT");
    for (const auto& c : cases) {
        const std::string file = tool_stem() + "-" + c.name + ".txt", png = tool_stem() + "-" + c.name + ".png";
        std::ofstream(file, std::ios::binary) << c.bytes;
        const std::string from = c.from ? std::string("--from ") + c.from + " " : "";
        const ToolRun r =
            tool_run("run --no-mouse --program reader --keys '{Escape}' --png-at 1:" + png + " -- " + from + file);
        ASSERT_EQ(r.status, 0) << c.name << ": " << r.err;
        EXPECT_EQ(r.err, "") << c.name;
        expect_page(png, expected_page(c.rows, file.substr(file.rfind('/') + 1), c.status));
    }
}

} // namespace

/* ---- the mouse ---- */

/* The numbered lines of a file of two pages and more. */
std::string reader_lines_file()
{
    std::string text;
    for (int k = 1; k <= 70; k++)
        text += std::to_string(k) + "번째 줄\n";
    const std::string file = tool_stem() + "-lines.txt";
    std::ofstream(file, std::ios::binary) << text;
    return file;
}

/* A click on the lower half of the page is Page Down, on the upper half
 * Page Up, and one on the status row nothing: each run's frame is the one
 * the keys give with the pointer where the click was. */
TEST(ReaderProgram, AClickTurnsThePageByTheHalfItIsOn)
{
    const std::string file = reader_lines_file(), stem = tool_stem();
    struct Case {
        const char* clicks;
        const char* keys;
    } cases[] = {
        {"{Click:100,300}", "{Move:100,300}{PageDown}"},
        {"{Click:100,300}{Click:500,231}", "{Move:500,231}{PageDown}{PageUp}"},
        {"{Click:100,300}{Click:100,300}{Click:100,300}", "{Move:100,300}{PageDown}{PageDown}"},
        {"{Click:100,300}{Click:300,470}", "{Move:300,470}{PageDown}"},
    };
    for (const Case& c : cases) {
        const std::string by_click = stem + "-click.png", by_key = stem + "-key.png";
        ToolRun r = tool_run(std::string("run --program reader --keys '") + c.clicks + "{Wait}{Escape}' --png " +
                             by_click + " -- '" + file + "'");
        ASSERT_EQ(r.status, 0) << r.err;
        r = tool_run(std::string("run --program reader --keys '") + c.keys + "{Wait}{Escape}' --png " + by_key +
                     " -- '" + file + "'");
        ASSERT_EQ(r.status, 0) << r.err;
        Rgb a, b;
        ASSERT_TRUE(read_rgb(by_click, &a) && read_rgb(by_key, &b));
        EXPECT_TRUE(a.pixels == b.pixels) << c.clicks << " against " << c.keys;
    }
}

/* The wheel, on a PC that has one: three rows a notch, towards the user
 * onwards, back the other way; the frames are those of the arrow keys. */
std::vector<std::vector<std::uint8_t>> g_reader_frames;
std::vector<int> g_reader_wheel; /* notches turned after each frame */

void reader_keep_frame()
{
    g_reader_frames.emplace_back(pc_emu_vram(), pc_emu_vram() + GFX_FB_SIZE);
    const std::size_t n = g_reader_frames.size();
    if (n <= g_reader_wheel.size() && g_reader_wheel[n - 1] != 0)
        pc_emu_mouse_wheel(g_reader_wheel[n - 1]);
    host_headless.show_frame();
}

const HostDriver reader_recorder = {
    "recorder", host_headless.open, host_headless.close, host_headless.pump, reader_keep_frame, nullptr, nullptr,
};

std::vector<std::uint8_t> reader_last_frame(const std::string& file, const std::string& script,
                                            std::vector<int> wheel)
{
    HostHeadlessOptions options;
    std::string error;
    EXPECT_TRUE(runner_script_parse(script, &options.keys, &error)) << error;
    host_headless_configure(options);
    g_reader_frames.clear();
    g_reader_wheel = wheel;
    char here[4096];
    EXPECT_NE(getcwd(here, sizeof here), nullptr);
    EXPECT_EQ(chdir(HF_RUN_DIR), 0);
    std::string name = "reader", path = file;
    char* argv[] = {name.data(), path.data(), nullptr};
    EXPECT_EQ(host_run(reader_recorder, PcEmuMode::STEPPED, app_reader_program.run, 2, argv), 0);
    EXPECT_EQ(chdir(here), 0);
    return g_reader_frames.empty() ? std::vector<std::uint8_t>{} : g_reader_frames.back();
}

TEST(ReaderProgram, TheWheelScrollsThreeRowsANotch)
{
    const std::string file = reader_lines_file();
    const auto wheeled = reader_last_frame(file, "{Wait}{Wait}{Escape}", {2});
    const auto arrows = reader_last_frame(file, "{Down}{Down}{Down}{Down}{Down}{Down}{Escape}", {});
    ASSERT_FALSE(wheeled.empty());
    EXPECT_TRUE(wheeled == arrows) << "two notches are six rows";
    const auto back = reader_last_frame(file, "{Wait}{Wait}{Wait}{Escape}", {2, -1});
    const auto three = reader_last_frame(file, "{Down}{Down}{Down}{Escape}", {});
    EXPECT_TRUE(back == three) << "one notch back is three rows up";
    const auto top = reader_last_frame(file, "{Wait}{Wait}{Escape}", {-4});
    const auto first = reader_last_frame(file, "{Escape}", {});
    EXPECT_TRUE(top == first) << "no row before the first";
}
