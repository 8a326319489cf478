// The showcase run headless in stepped mode: every presented frame is kept
// (palette indices from video memory and the DAC), a key goes in a few
// frames into the animation, and the frames are checked stage by stage.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/showcase.h"
#include "gfx/gfx.h"
#include "gfx/images/img.h"
#include "gfx/palette.h"
#include "platform/pc.h"
#include "platform/pc_emu.h"
#include "timing/tmr.h"

namespace {

/* Frames the showcase presents before its animation: the BMP, the RLE,
 * the fade-out caption, five fade-out chunks, six fade-in chunks, the
 * tint and the primitives. */
constexpr int FRAMES_BEFORE_ANIMATION = 16;
constexpr int KEY_AT_FRAME = FRAMES_BEFORE_ANIMATION + 4;

constexpr int PIC_Y = 36;

struct Frame {
    std::vector<std::uint8_t> pixels; /* palette indices, 640x480 */
    std::uint8_t dac[256][3];         /* 6-bit */
};

struct ShowRun {
    std::vector<Frame> frames;
    int result = -1;
    std::uint16_t mode_after = 0;
    PcFarPtr vector8_before{}, vector8_after{}, vector9_before{}, vector9_after{};
    std::uint32_t pit_after = 0;
};

/* run_showcase:
 *  runs the showcase in dir, keeping each frame; presses Space at frame
 *  KEY_AT_FRAME.
 */
ShowRun run_showcase(const std::string& dir)
{
    ShowRun run;
    char cwd[4096];
    const bool have_cwd = getcwd(cwd, sizeof cwd) != nullptr;
    EXPECT_EQ(chdir(dir.c_str()), 0) << dir;

    pc_emu_start(PcEmuConfig{});
    run.vector8_before = pc_get_vector(8);
    run.vector9_before = pc_get_vector(9);
    PcEmuHooks hooks;
    hooks.on_frame = [&run] {
        Frame f;
        f.pixels.assign(pc_emu_vram(), pc_emu_vram() + GFX_FB_SIZE);
        for (int k = 0; k < 256; k++)
            pc_emu_dac(k, f.dac[k]);
        run.frames.push_back(std::move(f));
        if (run.frames.size() == KEY_AT_FRAME) {
            pc_emu_key_byte(0x39); /* Space down */
            pc_emu_key_byte(0xB9); /* and up */
        }
    };
    pc_emu_set_hooks(hooks);
    run.result = app_showcase_run();
    pc_emu_set_hooks(PcEmuHooks{});
    run.mode_after = pc_emu_video_mode();
    run.vector8_after = pc_get_vector(8);
    run.vector9_after = pc_get_vector(9);
    run.pit_after = pc_emu_pit_count();
    pc_emu_stop();
    if (have_cwd) {
        EXPECT_EQ(chdir(cwd), 0);
    }
    return run;
}

/* at:
 *  the palette index of a pixel of a kept frame.
 */
std::uint8_t at(const Frame& f, int x, int y)
{
    return f.pixels[static_cast<std::size_t>(y) * GFX_WIDTH + x];
}

/* has_file:
 *  whether the file can be opened for reading.
 */
bool has_file(const std::string& path)
{
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f)
        std::fclose(f);
    return f != nullptr;
}

class ShowcaseRun : public ::testing::Test {
protected:
    static ShowRun* run;
    static void SetUpTestSuite()
    {
        run = new ShowRun(run_showcase(HF_RUN_DIR));
    }
    static void TearDownTestSuite()
    {
        delete run;
        run = nullptr;
    }
    void SetUp() override
    {
        for (const char* name : {APP_SHOWCASE_BMP, APP_SHOWCASE_RLE, APP_SHOWCASE_HFONT})
            ASSERT_TRUE(has_file(std::string(HF_RUN_DIR) + "/" + name))
                << name << " is made by the build (hf_showcase_pictures, hf_fonts)";
        ASSERT_GE(run->frames.size(), static_cast<std::size_t>(KEY_AT_FRAME));
        app_showcase_palette(show_palette);
    }
    const Frame& frame(int n) const { return run->frames[static_cast<std::size_t>(n - 1)]; }
    Palette show_palette;
};

ShowRun* ShowcaseRun::run = nullptr;

} // namespace

TEST_F(ShowcaseRun, EndsOnTheKeyInTextModeWithTheClockAndKeyboardGivenBack)
{
    EXPECT_EQ(run->result, 0);
    EXPECT_EQ(run->mode_after, 0x03);
    EXPECT_EQ(run->frames.size(), static_cast<std::size_t>(KEY_AT_FRAME + 1))
        << "the pass after the key ends the animation";
    EXPECT_EQ(run->vector8_after, run->vector8_before);
    EXPECT_EQ(run->vector9_after, run->vector9_before);
    EXPECT_EQ(run->pit_after, 65535u);
}

TEST_F(ShowcaseRun, BmpShowsInItsOwnPaletteAndRleInTheColoursOnDisplay)
{
    const Frame& bmp = frame(1);
    for (int k = 0; k < 256; k++)
        for (int c = 0; c < 3; c++)
            ASSERT_EQ(bmp.dac[k][c], show_palette[k * 3 + c] >> 2) << "entry " << k;

    /* The picture files as the loaders read them, without placement or
     * matching: the oracle for what the showcase put on screen. */
    std::vector<std::uint8_t> fb(GFX_FB_SIZE, 0);
    Palette file_pal;
    pc_emu_start(PcEmuConfig{});
    img_load_bmp(HF_RUN_DIR "/SHOW.BMP", 0, 0, file_pal, 0, fb.data());
    for (int y = 0; y < 170; y++) /* above the caption */
        for (int x = 0; x < APP_SHOWCASE_PIC_WIDTH; x++)
            ASSERT_EQ(at(bmp, x, PIC_Y + y), fb[y * GFX_WIDTH + x]) << x << "," << y;

    img_load_matched(HF_RUN_DIR "/SHOW.RLE", 0, 0, file_pal, 0, fb.data());
    pc_emu_stop();
    Palette on_display; /* as the DAC reads back: 6 bits widened */
    for (int i = 0; i < 768; i++)
        on_display[i] = show_palette[i] & 0xFC;
    ColourMap match;
    img_match_map(file_pal, on_display, match);
    const Frame& rle = frame(2);
    int differing = 0;
    for (int y = 0; y < 170; y++) {
        for (int x = 0; x < APP_SHOWCASE_PIC_WIDTH; x++) {
            const std::uint8_t file = fb[y * GFX_WIDTH + x];
            ASSERT_EQ(at(rle, 320 + x, PIC_Y + y), match[file]) << x << "," << y;
            differing += match[file] != file;
        }
    }
    EXPECT_GT(differing, 1000) << "the rainbow is not the showcase palette";
    EXPECT_EQ(std::memcmp(rle.dac, bmp.dac, sizeof bmp.dac), 0) << "matching leaves the DAC";
}

TEST_F(ShowcaseRun, PaletteFadesOutAndBackInOnTimerZero)
{
    /* Frame 3 shows the caption at full level; each later frame the level a
     * chunk of 20 left. */
    const int levels[] = {100, 81, 61, 41, 21, 1, 19, 39, 59, 79, 99, 100};
    for (int k = 0; k < 12; k++) {
        SCOPED_TRACE("frame " + std::to_string(3 + k));
        const Frame& f = frame(3 + k);
        for (int entry : {APP_SHOW_WHITE, APP_SHOW_FIRE + 40, APP_SHOW_SKY + 10})
            for (int c = 0; c < 3; c++)
                EXPECT_EQ(f.dac[entry][c], pal_fade_value(show_palette[entry * 3 + c],
                                                          static_cast<std::uint8_t>(levels[k])))
                    << "entry " << entry << " level " << levels[k];
    }
}

TEST_F(ShowcaseRun, TintRemapsTheRightHalfOfTheBmpThroughTheBlendTable)
{
    const Frame& before = frame(14);
    const Frame& after = frame(15);
    ColourMap map;
    pal_blend_table(show_palette, 255, 96, 0, 45, map);
    int changed = 0;
    for (int y = PIC_Y + 30; y < PIC_Y + 170; y++) { /* below its caption, above the other */
        for (int x = 0; x < 320; x++) {
            const std::uint8_t was = at(before, x, y);
            const std::uint8_t want = x >= 160 ? map[was] : was;
            ASSERT_EQ(at(after, x, y), want) << x << "," << y;
            changed += want != was;
        }
    }
    EXPECT_GT(changed, 10000);
}

TEST_F(ShowcaseRun, PrimitivesAreDrawnInTheirPanels)
{
    const Frame& f = frame(FRAMES_BEFORE_ANIMATION);
    const int top = 270;
    /* Checkerboard panel at x = 432: x + y even is yellow, the inner box red. */
    EXPECT_EQ(at(f, 432, top), APP_SHOW_YELLOW);
    EXPECT_EQ(at(f, 433, top), APP_SHOW_BLACK);
    EXPECT_EQ(at(f, 456, top + 24), APP_SHOW_RED);
    /* Stripes at x = 326: every second row from the box's second. */
    EXPECT_EQ(at(f, 330, top), APP_SHOW_BLACK);
    EXPECT_EQ(at(f, 330, top + 1), APP_SHOW_CYAN);
    EXPECT_EQ(at(f, 330, top + 49), APP_SHOW_MAGENTA);
    /* Filled boxes at x = 114, the outermost leaf green. */
    EXPECT_EQ(at(f, 114, top), APP_SHOW_LEAF + 8);
    EXPECT_EQ(at(f, 114 + 48, top + 48), APP_SHOW_LEAF + 58);
    /* Outlines at x = 220: edge of the first, gap, edge of the second. */
    EXPECT_EQ(at(f, 220, top + 40), APP_SHOW_FIRE + 8);
    EXPECT_EQ(at(f, 222, top + 40), APP_SHOW_BLACK);
    EXPECT_EQ(at(f, 224, top + 40), APP_SHOW_FIRE + 12);
}

TEST_F(ShowcaseRun, AnimationMovesWithTimerOne)
{
    auto strip = [](const Frame& f) {
        return std::vector<std::uint8_t>(f.pixels.begin() + 400 * GFX_WIDTH,
                                         f.pixels.begin() + 448 * GFX_WIDTH);
    };
    /* Timer 1 at 60 Hz counts a few ticks over the first passes (20 ms
     * each), and the ball moves 4 pixels a tick. */
    EXPECT_NE(strip(frame(FRAMES_BEFORE_ANIMATION + 1)), strip(frame(KEY_AT_FRAME)));
    /* Outside the strip nothing moves. */
    const Frame& a = frame(FRAMES_BEFORE_ANIMATION + 1);
    const Frame& b = frame(KEY_AT_FRAME);
    EXPECT_TRUE(std::equal(a.pixels.begin(), a.pixels.begin() + 400 * GFX_WIDTH, b.pixels.begin()));
}

/* Without its pictures (its fonts there) the showcase still runs to the
 * key, in its own palette; without its fonts it stops at once. */
TEST(ShowcaseWithoutFiles, RunsToTheKeyWithItsOwnPaletteButNotWithoutItsFonts)
{
    char dir_template[] = "/tmp/hf_showcase_emptyXXXXXX";
    ASSERT_NE(mkdtemp(dir_template), nullptr);
    const std::string dir = dir_template;
    testing::internal::CaptureStderr();
    const ShowRun without_fonts = run_showcase(dir);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(without_fonts.result, 1);
    EXPECT_EQ(without_fonts.mode_after, 0x03);
    for (const char* font : {"HFONT.FNT", "EFONT.FNT"})
        ASSERT_EQ(symlink((std::string(HF_RUN_DIR) + "/" + font).c_str(), (dir + "/" + font).c_str()), 0);
    const ShowRun run = run_showcase(dir);
    for (const char* font : {"HFONT.FNT", "EFONT.FNT"})
        unlink((dir + "/" + font).c_str());
    rmdir(dir_template);
    EXPECT_EQ(run.result, 0);
    EXPECT_EQ(run.mode_after, 0x03);
    ASSERT_EQ(run.frames.size(), static_cast<std::size_t>(KEY_AT_FRAME + 1));
    Palette show;
    app_showcase_palette(show);
    const auto& dac = run.frames[0].dac;
    for (int k = 0; k < 256; k++)
        ASSERT_EQ(dac[k][1], show[k * 3 + 1] >> 2) << "entry " << k;
    EXPECT_EQ(run.frames[0].pixels[(PIC_Y + 50) * GFX_WIDTH + 50], APP_SHOW_BLACK)
        << "no picture: its place stays clear";
}
