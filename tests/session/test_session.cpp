// test_session.cpp - session_open and session_close: what a program has
// after its start, and that a start that fails leaves nothing behind.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "hangul/hangul.h"
#include "input/kbd.h"
#include "platform/pc.h"
#include "platform/pc_emu.h"
#include "session/session.h"

namespace {

/* A frame buffer full of 0xAB, so that a start that does not clear it shows. */
void* session_test_dirty_alloc(std::size_t size)
{
    void* p = std::malloc(size);
    if (p)
        std::memset(p, 0xAB, size);
    return p;
}

class Session : public ::testing::Test {
protected:
    void SetUp() override
    {
        char cwd[4096];
        ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
        here = cwd;
        ASSERT_EQ(chdir(HF_RUN_DIR), 0);
        pc_emu_start(PcEmuConfig{});
        bios_vector = pc_get_vector(9);
    }
    void TearDown() override
    {
        session_alloc = std::malloc;
        EXPECT_EQ(chdir(here.c_str()), 0);
    }
    std::string here;
    PcFarPtr bios_vector{};
};

TEST_F(Session, OpensTheModeAClearedFrameBufferTheFontsAndTheKeyboardAndClosesThem)
{
    session_alloc = session_test_dirty_alloc;
    std::uint8_t* fb = session_open();
    ASSERT_NE(fb, nullptr);
    EXPECT_EQ(pc_emu_video_mode(), 0x101);
    std::size_t dirty = 0;
    for (std::uint32_t i = 0; i < 307200; i++)
        dirty += fb[i] != 0;
    EXPECT_EQ(dirty, 0u) << "bytes of the frame buffer not cleared to colour 0";
    EXPECT_EQ(han_fonts_status(), HAN_FONTS_LOADED);
    EXPECT_EQ(pc_get_vector(9), pc_handler_ptr(kbd_handler));

    session_close(fb);
    EXPECT_EQ(pc_emu_video_mode(), 0x03);
    EXPECT_EQ(pc_get_vector(9), bios_vector);
}

/* A start that fails says why in one line, goes back to the text mode and
 * leaves the keyboard vector as it was (and, under the leak checker,
 * nothing allocated). */
struct SessionFault {
    const char* name;
    bool no_memory;  /* the allocator fails */
    bool no_fonts;   /* run from a folder without the fonts */
    const char* said;
};

class SessionFaults : public Session, public ::testing::WithParamInterface<SessionFault> {};

TEST_P(SessionFaults, LeaveTheTextModeAndNothingInstalled)
{
    const SessionFault& f = GetParam();
    char empty[] = "/tmp/hanframe-session-XXXXXX";
    if (f.no_fonts) {
        ASSERT_NE(mkdtemp(empty), nullptr);
        ASSERT_EQ(chdir(empty), 0);
    }
    if (f.no_memory)
        session_alloc = [](std::size_t) -> void* { return nullptr; };
    ::testing::internal::CaptureStderr();
    std::uint8_t* fb = session_open();
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(fb, nullptr);
    EXPECT_EQ(pc_emu_video_mode(), 0x03);
    EXPECT_EQ(pc_get_vector(9), bios_vector);
    EXPECT_NE(said.find(f.said), std::string::npos) << said;
    EXPECT_EQ(said.find('\n'), said.size() - 1) << "one line: " << said;
    if (f.no_fonts)
        rmdir(empty);
}

INSTANTIATE_TEST_SUITE_P(Cases, SessionFaults,
                         ::testing::Values(SessionFault{"no_memory", true, false, "no memory for the frame buffer"},
                                           SessionFault{"no_fonts", false, true, "HFONT.FNT cannot be opened"}),
                         [](const ::testing::TestParamInfo<SessionFault>& i) { return std::string(i.param.name); });

} // namespace
