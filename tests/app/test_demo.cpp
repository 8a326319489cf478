// The demonstration end to end on the headless emulated PC: scripted keys
// in, sentence and frames out.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/demo.h"
#include "gfx/gfx.h"
#include "gfx/images/img.h"
#include "hangul/hangul.h"
#include "hangul/utf8.h"
#include "ime/ime_keys.h"
#include "input/kbd.h"
#include "input/mouse.h"
#include "runner/runner.h"
#include "png/png_io.h"
#include "platform/pc_emu.h"
#include "session/session.h"

namespace {

using Rgb = std::vector<std::uint8_t>;

/* Frames of one run: every frame, as RGB, in order. */
std::vector<Rgb> g_frames;

/* A front end like the headless one that keeps every frame. */
void demo_keep_frame()
{
    Rgb rgb(GFX_FB_SIZE * 3);
    pc_emu_scan_out(rgb.data());
    g_frames.push_back(rgb);
    host_headless.show_frame();
}

const HostDriver demo_recorder = {
    "recorder", host_headless.open, host_headless.close, host_headless.pump, demo_keep_frame, nullptr, nullptr,
};

class Demo : public ::testing::Test {
protected:
    std::string here;
    void SetUp() override
    {
        char cwd[4096];
        ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
        here = cwd;
        ASSERT_EQ(chdir(HF_RUN_DIR), 0);
        g_frames.clear();
    }
    void TearDown() override
    {
        session_alloc = std::malloc;
        EXPECT_EQ(chdir(here.c_str()), 0);
    }

    /* Runs the demo with a key script and, optionally, a Korean text typed
     * in between; returns its exit status. */
    int run(const std::string& before, const char* hangul = nullptr, const std::string& after = "",
            bool mouse = true)
    {
        HostHeadlessOptions options;
        std::string error;
        EXPECT_TRUE(runner_script_parse(before, &options.keys, &error)) << error;
        if (hangul) {
            std::vector<ImeKey> keys;
            EXPECT_TRUE(ime_utf8_to_keys(hangul, 0, &keys).ok);
            for (const ImeKey& k : keys)
                options.keys.push_back(HostScriptKey{k.code, 0, k.shift, 0});
        }
        EXPECT_TRUE(runner_script_parse(after, &options.keys, &error)) << error;
        host_headless_configure(options);
        /* Each run stands for a new program: no key latched by the last. */
        kbd_clear();
        char name[] = "demo";
        char* argv[] = {name, nullptr};
        PcEmuConfig config;
        config.mouse_driver = mouse;
        return host_run(demo_recorder, config, app_demo_program.run, 1, argv);
    }

    /* Whether `frame` shows the pointer's arrow with its tip at (x, y): its
     * edge in one colour, its fill in another, cut at the screen's edges. */
    static bool shows_pointer(const Rgb& frame, int x, int y)
    {
        const std::uint8_t* edge = nullptr;
        const std::uint8_t* fill = nullptr;
        for (int r = 0; r < MOUSE_POINTER_HEIGHT && y + r < GFX_HEIGHT; r++)
            for (int c = 0; c < MOUSE_POINTER_WIDTH && x + c < GFX_WIDTH; c++) {
                const char cell = mouse_pointer_shape[r][c];
                if (cell == ' ')
                    continue;
                const std::uint8_t* p = &frame[((y + r) * 640 + x + c) * 3];
                const std::uint8_t*& want = cell == '#' ? edge : fill;
                if (!want)
                    want = p;
                else if (std::memcmp(want, p, 3) != 0)
                    return false;
            }
        return edge && fill && std::memcmp(edge, fill, 3) != 0;
    }

    /* The display colour of a palette index, as the scan-out makes it. */
    static std::array<std::uint8_t, 3> colour(int index)
    {
        std::uint8_t v[3];
        pc_emu_dac(index, v);
        return {static_cast<std::uint8_t>((v[0] << 2) | (v[0] >> 4)),
                static_cast<std::uint8_t>((v[1] << 2) | (v[1] >> 4)),
                static_cast<std::uint8_t>((v[2] << 2) | (v[2] >> 4))};
    }

    /* Checks that `frame` shows `text` at (x, y) in palette index 255 over
     * `background`, and nothing else in the text's cells. */
    static void expect_text(const Rgb& frame, const Rgb& background, int x, int y, const std::uint8_t* text)
    {
        std::vector<std::uint8_t> mask(GFX_FB_SIZE, 0);
        han_draw_string(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), text, 1, 0, mask.data());
        const int width = static_cast<int>(std::strlen(reinterpret_cast<const char*>(text))) * 8;
        const auto ink = colour(255);
        int inked = 0;
        for (int row = y; row < y + 16; row++) {
            for (int col = x; col < x + width; col++) {
                const std::size_t at = (static_cast<std::size_t>(row) * 640 + col) * 3;
                if (mask[row * 640 + col]) {
                    inked++;
                    ASSERT_EQ(frame[at], ink[0]) << "ink at " << col << "," << row;
                    ASSERT_EQ(frame[at + 1], ink[1]);
                    ASSERT_EQ(frame[at + 2], ink[2]);
                } else {
                    ASSERT_EQ(std::memcmp(&frame[at], &background[at], 3), 0) << "background at " << col << "," << row;
                }
            }
        }
        EXPECT_GT(inked, 0);
    }

    static bool same_area(const Rgb& a, const Rgb& b, int x, int y, int w, int h)
    {
        for (int row = y; row < y + h; row++)
            if (std::memcmp(&a[(row * 640 + x) * 3], &b[(row * 640 + x) * 3], w * 3) != 0)
                return false;
        return true;
    }

    /* The picture alone, as the display shows it. */
    static Rgb picture()
    {
        pc_emu_start(PcEmuConfig{});
        gfx_init();
        std::vector<std::uint8_t> fb(GFX_FB_SIZE, 0);
        Palette pal;
        img_load_pcx("1.PCX", 0, 0, pal, 0, fb.data());
        gfx_present(fb.data());
        Rgb rgb(GFX_FB_SIZE * 3);
        pc_emu_scan_out(rgb.data());
        return rgb;
    }
};

constexpr auto TITLE = han_johab_text("한글 입력기....");
constexpr auto PROMPT = han_johab_text("문장을 입력하시오 :");
constexpr auto CAPTION = han_johab_text("당신이 입력한 문장은 아래에 있습니다.");
constexpr auto NO_TEXT = han_johab_text("문자없음");

} // namespace

TEST_F(Demo, EndingWithoutAChangeShowsTheInitialText)
{
    ASSERT_EQ(run("{Enter}{Enter}"), 0);
    EXPECT_EQ(runner_text_utf8(app_edit_buffer), "문자없음");
    EXPECT_EQ(runner_text_hex(app_edit_buffer), "A285B861B4F4B771");
    EXPECT_EQ(pc_emu_video_mode(), 0x03) << "back to the text screen";
    ASSERT_GE(g_frames.size(), 3u);
    const Rgb& first = g_frames.front();
    const Rgb& last = g_frames.back();
    const Rgb background = picture();
    expect_text(first, background, 1, 1, TITLE);
    expect_text(first, background, 1, 19, PROMPT);
    EXPECT_TRUE(same_area(first, background, 0, 37, 640, 60)) << "nothing below the prompt yet";
    expect_text(last, background, 1, 37, CAPTION);
    expect_text(last, background, 10, 65, NO_TEXT);
}

TEST_F(Demo, AnEmptySentenceDrawsNothingButTheCaptionShows)
{
    ASSERT_EQ(run("{Backspace}{Backspace}{Backspace}{Backspace}{Enter}{Enter}"), 0);
    EXPECT_EQ(app_edit_buffer[0], 0);
    const Rgb background = picture();
    const Rgb& last = g_frames.back();
    expect_text(last, background, 1, 37, CAPTION);
    EXPECT_TRUE(same_area(last, background, 0, 65, 640, 16));
}

TEST_F(Demo, ATypedKoreanSentenceComesBackInUtf8)
{
    ASSERT_EQ(run("{Backspace}{Backspace}{Backspace}{Backspace}", "한글을 입력합니다. OK", "{Enter}{Enter}"), 0);
    EXPECT_EQ(runner_text_utf8(app_edit_buffer), "한글을 입력합니다. OK");
    std::uint8_t expected[64];
    ASSERT_EQ(han_utf8_to_johab("한글을 입력합니다. OK", expected, sizeof expected).status, HAN_CONV_OK);
    expect_text(g_frames.back(), picture(), 10, 65, expected);
}

TEST_F(Demo, TheSameScriptGivesTheSamePictures)
{
    ASSERT_EQ(run("{Shift+Space}rk{Enter}{Enter}"), 0);
    const std::vector<Rgb> once = g_frames;
    g_frames.clear();
    ASSERT_EQ(run("{Shift+Space}rk{Enter}{Enter}"), 0);
    ASSERT_EQ(once.size(), g_frames.size());
    for (std::size_t i = 0; i < once.size(); i++)
        EXPECT_TRUE(once[i] == g_frames[i]) << "frame " << i + 1;
    EXPECT_EQ(runner_text_utf8(app_edit_buffer), "문자없음가");
}

TEST_F(Demo, NoFrameBufferEndsInTextModeWithAFailureStatus)
{
    session_alloc = [](std::size_t) -> void* { return nullptr; };
    EXPECT_EQ(run("{Enter}{Enter}"), 1);
    EXPECT_EQ(pc_emu_video_mode(), 0x03);
}

/* Without its fonts the demo has nothing to show its text with: it names
 * them, returns to the text screen and ends with status 1.  Without its
 * picture it names it and carries on over a black background. */
TEST_F(Demo, MissingFontsStopItAndAMissingPictureIsNamed)
{
    char dir[] = "/tmp/hanframe-empty-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    ASSERT_EQ(chdir(dir), 0);
    ::testing::internal::CaptureStderr();
    const int without_fonts = run("{Enter}{Enter}");
    const std::string fonts_err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(without_fonts, 1);
    EXPECT_EQ(pc_emu_video_mode(), 0x03);
    EXPECT_NE(fonts_err.find("HFONT.FNT cannot be opened"), std::string::npos) << fonts_err;
    EXPECT_NE(fonts_err.find("EFONT.FNT cannot be opened"), std::string::npos) << fonts_err;
    EXPECT_EQ(fonts_err.find("1.PCX"), std::string::npos) << fonts_err;

    /* The two fonts alone: the demo goes on, saying in one line each that
     * the fonts of the symbols and hanja and the dictionary are not
     * there, and that the picture is not. */
    for (const char* font : {"HFONT.FNT", "EFONT.FNT"})
        ASSERT_EQ(symlink((std::string(HF_RUN_DIR) + "/" + font).c_str(), font), 0) << font;
    ::testing::internal::CaptureStderr();
    const int without_picture = run("{Enter}{Enter}");
    const std::string picture_err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(without_picture, 0);
    EXPECT_NE(picture_err.find("picture file 1.PCX cannot be opened"), std::string::npos) << picture_err;
    EXPECT_NE(picture_err.find("HANJA.FNT cannot be opened"), std::string::npos) << picture_err;
    EXPECT_NE(picture_err.find("HANJA.DIC cannot be opened"), std::string::npos) << picture_err;
    EXPECT_NE(picture_err.find("WORDS.DIC cannot be opened"), std::string::npos) << picture_err;
    EXPECT_EQ(picture_err.find("HFONT"), std::string::npos) << picture_err;
    EXPECT_EQ(runner_text_utf8(app_edit_buffer), "문자없음");

    /* With every font and the dictionary, only the picture is named. */
    for (const char* optional : {"HANJA.FNT", "SYMBOL.FNT", "HANJA.DIC", "WORDS.DIC"})
        ASSERT_EQ(symlink((std::string(HF_RUN_DIR) + "/" + optional).c_str(), optional), 0) << optional;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(run("{Enter}{Enter}"), 0);
    const std::string only_picture = ::testing::internal::GetCapturedStderr();
    for (const char* name : {"HFONT.FNT", "EFONT.FNT", "HANJA.FNT", "SYMBOL.FNT", "HANJA.DIC", "WORDS.DIC"})
        unlink(name);
    rmdir(dir);
    EXPECT_NE(only_picture.find("picture file 1.PCX cannot be opened"), std::string::npos) << only_picture;
    EXPECT_EQ(only_picture.find('\n'), only_picture.size() - 1) << only_picture;
}

/* The Hanja key in the demo's editor: a typed word becomes its hanja (the
 * word's candidates come first), and the sentence comes back holding them,
 * in UTF-8 and as their Johab bytes; a lone consonant becomes a symbol. */
TEST_F(Demo, TheHanjaKeyPutsHanjaAndSymbolsInTheSentence)
{
    ASSERT_EQ(run("{Backspace}{Backspace}{Backspace}{Backspace}", "대한민국",
                  "{F9}1 {F9}{Escape}{Shift+Space}{Shift+Space}a{F9}6{Enter}{Enter}"),
              0);
    EXPECT_EQ(runner_text_utf8(app_edit_buffer), "大韓民國 ※");
    std::uint8_t expected[64];
    ASSERT_EQ(han_utf8_to_johab("大韓民國 ※", expected, sizeof expected).status, HAN_CONV_OK);
    EXPECT_EQ(runner_text_hex(app_edit_buffer), runner_text_hex(expected));
    /* The last frame shows it under the caption, hanja and symbol drawn. */
    han_load_ks_fonts(HF_RUN_DIR "/HANJA.FNT", HF_RUN_DIR "/SYMBOL.FNT");
    expect_text(g_frames.back(), picture(), 10, 65, expected);
}

/* A click in the field puts the cursor at the boundary nearest it: x 178 is
 * in 자's left half (the field is at 161, its syllables 16 pixels wide), so
 * 가 goes in before 자, and the pointer stands where the click was. */
TEST_F(Demo, AClickInTheFieldPutsTheNextSyllableWhereItPointed)
{
    ASSERT_EQ(run("{Click:178,27}{Shift+Space}rk{Enter}{Enter}"), 0);
    EXPECT_EQ(runner_text_utf8(app_edit_buffer), "문가자없음");
    ASSERT_FALSE(g_frames.empty());
    EXPECT_TRUE(shows_pointer(g_frames.back(), 178, 27));
    EXPECT_FALSE(shows_pointer(g_frames.back(), 320, 240)) << "the pointer left the place it started at";
    std::uint8_t expected[64];
    ASSERT_EQ(han_utf8_to_johab("문가자없음", expected, sizeof expected).status, HAN_CONV_OK);
    expect_text(g_frames.back(), picture(), 10, 65, expected);

    /* A click past the text's end, and one outside the field, leave the
     * cursor at the end. */
    ASSERT_EQ(run("{Click:600,27}{Click:170,100}{Shift+Space}rk{Enter}{Enter}"), 0);
    EXPECT_EQ(runner_text_utf8(app_edit_buffer), "문자없음가");
}

/* The Hanja key's list by the mouse: a click on a candidate picks it (한's
 * list is a window under the field, its candidates a row each from pixel
 * row 64, 漢 in the second, from x 240), a click outside the list closes
 * it, as Escape does. */
TEST_F(Demo, AClickOnAHanjaCandidatePicksItAndOneOutsideClosesTheList)
{
    ASSERT_EQ(run("{Shift+Space}gks{F9}{Click:270,120}{Enter}{Enter}"), 0);
    EXPECT_EQ(runner_text_utf8(app_edit_buffer), "문자없음漢");
    ASSERT_EQ(run("{Shift+Space}gks{F9}{Click:600,400}{Enter}{Enter}"), 0);
    EXPECT_EQ(runner_text_utf8(app_edit_buffer), "문자없음한");
}

/* On a PC without a mouse driver the demo runs as before: the same
 * sentence, and frames without a pointer, which differ from those with one
 * only in the arrow's own cells at the centre, where the picture shows. */
TEST_F(Demo, WithoutAMouseDriverItRunsAsBeforeWithNoPointer)
{
    ASSERT_EQ(run("{Shift+Space}rk{Enter}{Enter}"), 0);
    const std::vector<Rgb> with_mouse = g_frames;
    g_frames.clear();
    ASSERT_EQ(run("{Shift+Space}rk{Enter}{Enter}", nullptr, "", false), 0);
    EXPECT_EQ(runner_text_utf8(app_edit_buffer), "문자없음가");
    ASSERT_EQ(g_frames.size(), with_mouse.size());
    const Rgb pic = picture();
    for (std::size_t f = 0; f < g_frames.size(); f++) {
        EXPECT_TRUE(shows_pointer(with_mouse[f], 320, 240)) << "frame " << f + 1;
        EXPECT_FALSE(shows_pointer(g_frames[f], 320, 240)) << "frame " << f + 1;
        for (int y = 0; y < GFX_HEIGHT; y++)
            for (int x = 0; x < GFX_WIDTH; x++) {
                const int r = y - 240, c = x - 320;
                const bool arrow = r >= 0 && r < MOUSE_POINTER_HEIGHT && c >= 0 && c < MOUSE_POINTER_WIDTH &&
                                   mouse_pointer_shape[r][c] != ' ';
                const std::size_t at = (static_cast<std::size_t>(y) * 640 + x) * 3;
                const Rgb& want = arrow ? pic : with_mouse[f];
                ASSERT_EQ(std::memcmp(&g_frames[f][at], &want[at], 3), 0)
                    << "frame " << f + 1 << " at " << x << "," << y << (arrow ? " (the arrow's cell)" : "");
            }
    }
}
