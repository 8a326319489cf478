// Mode set and banked presentation on the emulated VBE adapter.
#include <gtest/gtest.h>

#include <array>

#include <cstdio>
#include <cstring>
#include <vector>

#include "gfx/gfx.h"
#include "platform/pc.h"
#include "platform/pc_emu.h"
#include "tests/editor_machine.h"

namespace {

// Runs the mode set, the banked copy and the clears against an emulated adapter, then checks what
// reached its video memory, DAC and BIOS call log. SetUp starts a default machine for each test
// and TearDown stops it; a test that needs another adapter calls start again with its own
// PcVideoConfig before gfx_init. The usual path is gfx_init, clearing the log, presenting fb and
// reading window_calls. The current bank carries over from one present to the next, so the calls a
// present makes depend on what ran before it.
class Present : public ::testing::Test {
protected:
    std::vector<std::uint8_t> fb = std::vector<std::uint8_t>(GFX_FB_SIZE);

    void start(const PcVideoConfig& video = PcVideoConfig{})
    {
        PcEmuConfig config;
        config.video = video;
        test_display_start(config);
    }
    void SetUp() override { start(); }
    void TearDown() override { pc_emu_stop(); }

    /* The 4F05h calls made since the BIOS log was cleared. */
    static std::vector<PcBiosCall> window_calls()
    {
        // AX is compared whole, so the other VBE calls drop out. Log order is kept, which lets
        // callers index the result by call.
        std::vector<PcBiosCall> calls;
        for (const PcBiosCall& c : pc_emu_bios_calls())
            if (c.ax == 0x4F05)
                calls.push_back(c);
        return calls;
    }
};

/* In a child process: the mode the exit left the display in, on stderr. */
void report_mode_on_exit()
{
    PcEmuHooks hooks;
    // The hook sees the status as the program passed it, so -1 prints as -1 here although the
    // parent process sees 255.
    hooks.on_exit = [](int status) {
        std::fprintf(stderr, "exit %d in mode %X\n", status, pc_emu_video_mode());
    };
    pc_emu_set_hooks(hooks);
}

/* What an earlier program that asked a VBE leaves in a block of
 * conventional memory it then freed: the "VESA" signature at the start of the
 * data area (bytes 2 on), and over it a mode answer that gfx_init would
 * accept (window A at A000h, 64 KB, granularity 64 KB). */
void leave_stale_vbe_answer()
{
    const PcDosBlock b = pc_dos_alloc(17);
    ASSERT_TRUE(b.ok);
    // A real-mode segment counts 16-byte paragraphs, hence the multiplication to get a physical
    // address.
    std::uint8_t* data = pc_phys_ptr(b.segment * 16u) + 2;
    // The signature fills bytes 0 to 3, where a mode answer has its attributes. The little-endian
    // words after it are granularity 64, size 64 and segment A000h.
    const std::uint8_t answer[10] = {'V', 'E', 'S', 'A', 64, 0, 64, 0, 0x00, 0xA0};
    std::memcpy(data, answer, sizeof answer);
    // The block is freed without being wiped, so a later allocation can find these bytes. This has
    // to happen before gfx_init runs.
    pc_dos_free(b.selector);
}

} // namespace

TEST_F(Present, InitSetsMode101AndHoldsNoConventionalMemory)
{
    gfx_init();
    EXPECT_EQ(pc_emu_video_mode(), 0x101);
    // The block used to exchange data with the BIOS must be given back before gfx_init returns.
    EXPECT_EQ(pc_emu_dos_blocks_held(), 0u);
    EXPECT_EQ(pc_emu_bios_count(0x4F00), 1u);
    EXPECT_EQ(pc_emu_bios_count(0x4F01), 1u);
    EXPECT_EQ(pc_emu_bios_count(0x4F02), 1u);
    gfx_text_mode();
    EXPECT_EQ(pc_emu_video_mode(), 0x03);
}

TEST_F(Present, WholeFrameReachesVideoMemoryAndBank4StopsAt45056)
{
    gfx_init();
    std::uint8_t* vram = pc_emu_vram();
    // Filled after gfx_init because a mode set may clear video memory. The frame is 4 * 65536 +
    // 45056 bytes, which leaves 20480 guard bytes in bank 4.
    std::memset(vram + GFX_FB_SIZE, 0xEE, 65536 - 45056); /* bank 4 beyond the frame */
    // i * 7 alone repeats every 256 bytes, so all five banks would look alike. Adding i >> 16
    // makes them differ: offset 0 holds 0 in bank 0 and 1 in bank 1, so swapped banks show up.
    for (std::uint32_t i = 0; i < GFX_FB_SIZE; i++)
        fb[i] = static_cast<std::uint8_t>(i * 7 + (i >> 16));
    fb[GFX_FB_SIZE - 1] = 0x5A;
    gfx_present(fb.data());
    EXPECT_EQ(std::memcmp(vram, fb.data(), GFX_FB_SIZE), 0);
    EXPECT_EQ(vram[479 * 640 + 639], 0x5A) << "the last byte is pixel (639, 479)";
    for (std::uint32_t i = GFX_FB_SIZE; i < 5 * 65536; i++)
        ASSERT_EQ(vram[i], 0xEE) << "offset " << i;
}

TEST_F(Present, WindowCallsPerPresent)
{
    gfx_init();
    pc_emu_clear_bios_calls();
    gfx_present(fb.data());
    /* The window starts on bank 0 after the mode set: banks 1-4 only. */
    ASSERT_EQ(window_calls().size(), 4u);
    EXPECT_EQ(window_calls()[0].dx, 1);

    pc_emu_clear_bios_calls();
    gfx_present(fb.data());
    const auto calls = window_calls();
    ASSERT_EQ(calls.size(), 5u) << "from bank 4: banks 0, 1, 2, 3, 4";
    for (int bank = 0; bank < 5; bank++) {
        EXPECT_EQ(calls[bank].dx, bank);
        EXPECT_EQ(calls[bank].bx, 0x0000) << "set window A";
    }
    // This looks at the unfiltered log, so no other BIOS call may come first either.
    EXPECT_EQ(pc_emu_bios_calls().front().ax, 0x4F05) << "the second present starts with bank 0";

    pc_emu_clear_bios_calls();
    gfx_set_bank(4);
    EXPECT_TRUE(pc_emu_bios_calls().empty()) << "already on bank 4";
    gfx_set_bank(2);
    ASSERT_EQ(window_calls().size(), 1u);
    EXPECT_EQ(pc_emu_window_pos(0), 2);
}

TEST_F(Present, GranularityGivesTheBankShift)
{
    struct Case {
        std::uint16_t granularity_kb;
        // The shift is log2(64 / granularity), turning a 64 KB bank number into window units. At
        // 16 KB, bank 3 becomes 3 << 2 = 12, and 12 * 16 KB = 192 KB.
        std::uint8_t shift;
    } cases[] = {{64, 0}, {32, 1}, {16, 2}, {8, 3}, {4, 4}, {2, 5}, {1, 6}};
    for (const Case& c : cases) {
        PcVideoConfig video;
        video.granularity_kb = c.granularity_kb;
        start(video);
        gfx_init();
        EXPECT_EQ(gfx_bank_shift, c.shift);
        for (std::uint32_t i = 0; i < GFX_FB_SIZE; i++)
            fb[i] = static_cast<std::uint8_t>(i ^ (i >> 8) ^ c.granularity_kb);
        pc_emu_clear_bios_calls();
        gfx_present(fb.data());
        // The first present after a mode set skips bank 0, so the calls are for banks 1, 2, 3, 4
        // and index 2 is bank 3.
        EXPECT_EQ(window_calls()[2].dx, 3 << c.shift) << "bank 3 at " << c.granularity_kb << " KB";
        EXPECT_EQ(std::memcmp(pc_emu_vram(), fb.data(), GFX_FB_SIZE), 0) << c.granularity_kb << " KB";
    }
}

TEST_F(Present, WindowChoice)
{
    // In the attribute bytes bit 0 means the window exists, bit 1 readable and bit 2 writable:
    // 0x03 cannot be written, 0x05 can. The expected value serves both as BX and as the index into
    // gfx_bank_pos.
    struct Case {
        std::uint8_t a, b;
        int expected;
    } cases[] = {
        {0x07, 0x00, 0}, /* only A */
        {0x07, 0x07, 1}, /* both writable: B */
        {0x03, 0x05, 1}, /* A readable only, B writable */
        {0x03, 0x03, 0}, /* neither writable: A stays */
    };
    for (const Case& c : cases) {
        PcVideoConfig video;
        video.win_a_attributes = c.a;
        video.win_b_attributes = c.b;
        video.win_b_segment = 0xA000;
        start(video);
        gfx_init();
        EXPECT_EQ(gfx_write_window, c.expected);
        fb.assign(GFX_FB_SIZE, 0x42);
        pc_emu_clear_bios_calls();
        gfx_present(fb.data());
        for (const PcBiosCall& call : window_calls())
            EXPECT_EQ(call.bx, c.expected);
        EXPECT_EQ(gfx_bank_pos[c.expected], 4);
        EXPECT_EQ(gfx_bank_pos[1 - c.expected], 0) << "the other window's entry is untouched";
    }
}

/* Only AH 01h (the call failed) ends the program: with any other status
 * gfx_init returns with the display in mode 101h, and what it presents
 * reaches the display memory. */
TEST_F(Present, SetModeStatusOtherThan01CountsAsSuccess)
{
    std::vector<std::uint8_t> fb(GFX_FB_SIZE);
    for (std::uint32_t i = 0; i < GFX_FB_SIZE; i++)
        fb[i] = static_cast<std::uint8_t>(i * 7 + i / 640);
    for (std::uint8_t ah : {0x00, 0x02, 0x03}) {
        PcVideoConfig video;
        video.set_mode_ah = ah;
        start(video);
        ASSERT_EQ(pc_emu_video_mode(), 0x03);
        pc_emu_clear_bios_calls();
        gfx_init();
        EXPECT_EQ(pc_emu_bios_count(0x4F02), 1u) << "AH " << int(ah);
        EXPECT_EQ(pc_emu_video_mode(), 0x101) << "AH " << int(ah);
        gfx_present(fb.data());
        EXPECT_EQ(std::memcmp(pc_emu_vram(), fb.data(), GFX_FB_SIZE), 0) << "AH " << int(ah);
    }
}

/* The mode set loads the VGA BIOS's default 256-colour palette, as a PC's
 * BIOS does (the DOS test holds all 256 entries to DOSBox's); a mode set
 * the adapter refuses leaves the DAC as it was. */
TEST_F(Present, SettingTheModeLoadsTheDefaultPalette)
{
    // The components are widened to int so that a failed comparison prints numbers rather than
    // characters.
    const auto dac = [](int i) {
        std::uint8_t rgb[3];
        pc_emu_dac(i, rgb);
        return std::array<int, 3>{rgb[0], rgb[1], rgb[2]};
    };
    // Port 3C8h picks the entry and three writes to 3C9h give red, green and blue. With entry 1 at
    // 7, 7, 7, its default 0, 0, 42 can only come from the mode set.
    pc_outp(0x3C8, 1);
    for (int k = 0; k < 3; k++)
        pc_outp(0x3C9, 7);
    gfx_init();
    const struct {
        int index;
        std::array<int, 3> rgb;
    } entries[] = {
        {0, {0, 0, 0}},     {1, {0, 0, 42}},     {6, {42, 21, 0}},   {15, {63, 63, 63}}, {16, {0, 0, 0}},
        {23, {24, 24, 24}}, {31, {63, 63, 63}},  {32, {0, 0, 63}},   {40, {63, 0, 0}},   {44, {63, 63, 0}},
        {48, {0, 63, 0}},   {52, {0, 63, 63}},   {56, {31, 31, 63}}, {104, {0, 0, 28}},  {176, {0, 0, 16}},
        {247, {11, 12, 16}}, {248, {0, 0, 0}},   {255, {0, 0, 0}},
    };
    for (const auto& e : entries)
        EXPECT_EQ(dac(e.index), e.rgb) << "entry " << e.index;

    PcVideoConfig refusing;
    refusing.set_mode_ah = 0x01;
    start(refusing);
    pc_outp(0x3C8, 1);
    for (int k = 0; k < 3; k++)
        pc_outp(0x3C9, 7);
    // The BIOS is called directly because gfx_init would end the program on a refusal. In the
    // answer 014Fh, AL 4Fh means the function is supported and AH 01h that it failed.
    PcRegs r{0x4F02, 0x101, 0, 0, 0, 0};
    pc_int(0x10, &r);
    EXPECT_EQ(r.ax, 0x014F);
    EXPECT_EQ(dac(1), (std::array<int, 3>{7, 7, 7})) << "a refused mode set loads nothing";
}

TEST_F(Present, ClearScreenFillsTheModeBankByBank)
{
    gfx_init();
    std::uint8_t* vram = pc_emu_vram();
    vram[GFX_FB_SIZE] = 0x11;
    gfx_clear_screen(0x9C);
    // The odd step samples 75 pixels at shifting columns across all five banks. The last sample is
    // at 303326, so the final byte is checked separately.
    for (std::uint32_t i = 0; i < GFX_FB_SIZE; i += 4099)
        ASSERT_EQ(vram[i], 0x9C);
    EXPECT_EQ(vram[GFX_FB_SIZE - 1], 0x9C);
    EXPECT_EQ(vram[GFX_FB_SIZE], 0x11);
    gfx_clear(0x33, fb.data());
    EXPECT_EQ(fb[0], 0x33);
    EXPECT_EQ(fb[GFX_FB_SIZE - 1], 0x33);
    EXPECT_EQ(vram[0], 0x9C) << "gfx_clear touches only the frame buffer";
}

TEST_F(Present, ScanOutShowsVideoMemoryThroughTheDac)
{
    gfx_init();
    pc_outp(0x3C8, 9);
    pc_outp(0x3C9, 63);
    pc_outp(0x3C9, 32);
    pc_outp(0x3C9, 0);
    fb.assign(GFX_FB_SIZE, 0);
    fb[640 * 10 + 20] = 9;
    gfx_present(fb.data());
    std::vector<std::uint8_t> rgb(GFX_FB_SIZE * 3);
    pc_emu_scan_out(rgb.data());
    const std::uint8_t* p = &rgb[(640 * 10 + 20) * 3];
    // The 6-bit DAC values widen to 8 bits by repeating their top bits: 63 gives 255, and 32 gives
    // 128 + 2 = 130.
    EXPECT_EQ(p[0], 255);
    EXPECT_EQ(p[1], 130);
    EXPECT_EQ(p[2], 0);
    EXPECT_EQ(rgb[0], 0);
}

TEST_F(Present, FrameHookRunsOncePerPresentAtTheNextPlatformCall)
{
    gfx_init();
    int frames = 0;
    PcEmuHooks hooks;
    hooks.on_frame = [&] { frames++; };
    pc_emu_set_hooks(hooks);
    gfx_present(fb.data());
    EXPECT_EQ(frames, 0) << "the program has not moved on yet";
    // The second present's own platform calls deliver the first frame; its own frame then waits
    // for the time slice call below.
    gfx_present(fb.data());
    EXPECT_EQ(frames, 1);
    pc_release_time_slice();
    EXPECT_EQ(frames, 2);
    // The hook holds a reference to the local frames, so it must go before the test returns and
    // TearDown stops the machine.
    pc_emu_set_hooks(PcEmuHooks{});
}

using PresentDeath = Present;

TEST_F(PresentDeath, AdaptersThatCannotShowTheModeEndInTextModeWithStatusMinus1)
{
    // This style runs the test binary afresh for each child instead of carrying on in a fork,
    // which matters where threads may be running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // 0x8000 paragraphs are 512 KB of conventional memory; 0 leaves nothing to allocate. A
    // granularity of 3 KB has no whole shift to 64 KB.
    struct Case {
        const char* what;
        PcVideoConfig video;
        std::uint32_t dos_paragraphs;
        bool stale_vesa = false; /* conventional memory holds an old VBE answer */
    } cases[] = {
        {"no VBE", [] { PcVideoConfig v; v.vbe_present = false; return v; }(), 0x8000},
        {"no VBE, \"VESA\" left in memory by an earlier program",
         [] { PcVideoConfig v; v.vbe_present = false; return v; }(), 0x8000, true},
        {"set mode fails", [] { PcVideoConfig v; v.set_mode_ah = 0x01; return v; }(), 0x8000},
        {"no conventional memory", PcVideoConfig{}, 0},
        {"granularity 3 KB", [] { PcVideoConfig v; v.granularity_kb = 3; return v; }(), 0x8000},
        {"granularity 0", [] { PcVideoConfig v; v.granularity_kb = 0; return v; }(), 0x8000},
        {"32 KB window", [] { PcVideoConfig v; v.window_size_kb = 32; return v; }(), 0x8000},
        {"window at B000h", [] { PcVideoConfig v; v.win_a_segment = 0xB000; return v; }(), 0x8000},
    };
    for (const Case& c : cases) {
        // The child starts its own machine, and the stale answer and exit hook must be in place
        // before gfx_init. Exit status -1 reaches the parent as its low 8 bits, 255. Should
        // gfx_init return, status 0 fails the case.
        EXPECT_EXIT(
            {
                PcEmuConfig config;
                config.video = c.video;
                config.dos_paragraphs = c.dos_paragraphs;
                pc_emu_start(config);
                if (c.stale_vesa)
                    leave_stale_vbe_answer();
                report_mode_on_exit();
                gfx_init();
                std::fprintf(stderr, "returned\n");
                std::exit(0);
            },
            ::testing::ExitedWithCode(255), "exit -1 in mode 3")
            << c.what;
    }
}

namespace {

TEST_F(Present, RowsReachVideoMemoryThroughTheirBanksAndNothingElseMoves)
{
    gfx_init();
    std::uint8_t* vram = pc_emu_vram();
    struct RowsCase {
        const char* what;
        int y1, y2;
        std::vector<int> banks; /* the 4F05h calls, in order */
    };
    /* Rows 102-103 hold bank 0's end and bank 1's start (65536 = 102.4 rows). */
    const RowsCase cases[] = {
        {"one row of bank 0", 10, 10, {0}},
        {"over a bank's end", 102, 103, {0, 1}},
        {"the last rows, in bank 4", 470, 479, {4}},
        {"all of them", 0, 479, {0, 1, 2, 3, 4}},
        {"cut to the screen", -5, 2, {0}},
        {"past the bottom", 478, 600, {4}},
        {"nothing: y2 < y1", 30, 20, {}},
        {"nothing: off the screen", 480, 500, {}},
    };
    for (const RowsCase& c : cases) {
        std::memset(vram, 0xEE, GFX_FB_SIZE);
        for (std::uint32_t i = 0; i < GFX_FB_SIZE; i++)
            fb[i] = static_cast<std::uint8_t>(i * 7 + (i >> 16));
        gfx_set_bank(3); /* away from every bank a case starts in */
        pc_emu_clear_bios_calls();
        gfx_present_rows(static_cast<std::int16_t>(c.y1), static_cast<std::int16_t>(c.y2), fb.data());
        std::vector<int> banks;
        for (const PcBiosCall& call : window_calls())
            banks.push_back(call.dx);
        if (!c.banks.empty() && c.banks.front() == 3)
            banks.insert(banks.begin(), 3);
        EXPECT_EQ(banks, c.banks) << c.what;
        for (int y = 0; y < GFX_HEIGHT; y++) {
            const bool shown = y >= c.y1 && y <= c.y2;
            for (int x = 0; x < GFX_WIDTH; x++) {
                const std::uint32_t i = static_cast<std::uint32_t>(y) * GFX_WIDTH + x;
                ASSERT_EQ(vram[i], shown ? fb[i] : 0xEE) << c.what << " at " << x << "," << y;
            }
        }
    }
}

} // namespace
