// One run of `hanframe dos` on a PC of the test's own: the drives and the
// helper the PC is given, the keys it gets and how, the screens taken at
// the keys asked for, what the helper wrote down printed and returned, and
// each way a run ends early, with the PC stopped and its folder gone.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "png/png_io.h"
#include "tests/tools/tool_run.h"
#include "tools/hanframe/dos/dos_tool.h"

namespace {

namespace fs = std::filesystem;

/* A key as the fake PC got it. */
struct FakeKey {
    HostPcKey key;
    DosKeyMotion motion;
};

/* The fake PC's state: a program that shows a 640x480 screen whose colour
 * is the number of keys tapped so far, and ends on an Escape (or at once,
 * when told to). */
struct FakePc {
    std::string missing;
    std::uint8_t refuse_make = 0; /* a key it has no way to type */
    std::size_t drop_tap = 0;     /* a tap it fails (from 1), 0 for none */
    bool drop_point = false;      /* it fails every move of the mouse */
    bool ends_at_start = false;
    std::map<std::string, std::string> files; /* D: as the program leaves it */

    bool started = false, running = false, stopped = false;
    DosPcSetup setup;
    std::vector<FakeKey> keys;
    std::size_t taps = 0;
    /* The mouse's moves and left button, "after K: ..." for one that came
     * after K keys. */
    std::vector<std::string> mouse;
};

FakePc fake;

std::string fake_missing(bool)
{
    return fake.missing;
}

bool fake_can_type(HostPcKey key)
{
    return key.make != fake.refuse_make;
}

bool fake_start(const DosPcSetup& setup, std::string*)
{
    fake.started = true;
    fake.running = !fake.ends_at_start;
    fake.setup = setup;
    return true;
}

bool fake_running()
{
    return fake.running;
}

bool fake_key(HostPcKey key, DosKeyMotion motion)
{
    if (!fake.running)
        return false;
    fake.keys.push_back(FakeKey{key, motion});
    if (motion == DosKeyMotion::TAP && ++fake.taps == fake.drop_tap)
        return false;
    if (motion == DosKeyMotion::TAP && key.make == 0x01)
        fake.running = false;
    return true;
}

DosScreen fake_screen_of(std::size_t taps)
{
    DosScreen s;
    s.width = 640;
    s.height = 480;
    s.rgb.assign(640 * 480 * 3, static_cast<std::uint8_t>(taps * 40));
    return s;
}

bool fake_shot(DosScreen* screen)
{
    if (!fake.running)
        return false;
    *screen = fake_screen_of(fake.taps);
    return true;
}

int fake_wait(int)
{
    return fake.running ? -1 : 0;
}

bool fake_read_file(const std::string& name, std::string* bytes)
{
    const auto f = fake.files.find(name);
    if (f == fake.files.end())
        return false;
    *bytes = f->second;
    return true;
}

void fake_stop()
{
    fake.stopped = true;
    fake.running = false;
}

bool fake_point(int x, int y)
{
    if (!fake.running || fake.drop_point)
        return false;
    fake.mouse.push_back("after " + std::to_string(fake.keys.size()) + ": to " + std::to_string(x) + "," +
                         std::to_string(y));
    return true;
}

bool fake_button(DosKeyMotion motion)
{
    if (!fake.running)
        return false;
    const char* what = motion == DosKeyMotion::DOWN ? "down" : motion == DosKeyMotion::UP ? "up" : "click";
    fake.mouse.push_back("after " + std::to_string(fake.keys.size()) + ": " + what);
    return true;
}

const DosPc fake_pc = {"FakePC",       "FakePC's keyboard", fake_missing, fake_can_type,
                       fake_start,     fake_running,        fake_key,     fake_shot,
                       fake_wait,      fake_read_file,      fake_stop,    fake_point,
                       fake_button};

struct RunResult {
    int status;
    std::string out, err;
};

/* A folder with PROG.EXE in it, for a run. */
struct ProgramDir {
    std::string dir = tool_stem();
    std::string program = dir + "/PROG.EXE";
    ProgramDir()
    {
        fs::create_directories(dir);
        std::FILE* f = std::fopen(program.c_str(), "wb");
        std::fputs("MZ", f);
        std::fclose(f);
    }
    ~ProgramDir()
    {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

RunResult run_on_fake(FakePc pc, std::vector<std::string> args)
{
    fake = std::move(pc);
    args.insert(args.begin(), "dos");
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int status = dos_run_on(fake_pc, static_cast<int>(argv.size()), argv.data());
    RunResult r{status, testing::internal::GetCapturedStdout(), testing::internal::GetCapturedStderr()};
    return r;
}

std::string png_of(const DosScreen& s)
{
    const std::string path = tool_stem() + ".png";
    EXPECT_TRUE(png_write_rgb(path, s.rgb.data(), s.width, s.height));
    std::string bytes = tool_read_file(path);
    std::remove(path.c_str());
    return bytes;
}

bool same_key(const FakeKey& k, std::uint8_t make, std::uint8_t extended, DosKeyMotion motion)
{
    return k.key.make == make && k.key.extended == extended && k.motion == motion;
}

} // namespace

TEST(DosRun, ThePcGetsTheDrivesTheHelperAndTheKeysAndTheRunPrintsWhatTheHelperWroteDown)
{
    ProgramDir d;
    FakePc pc;
    pc.files = {{"OUT.TXT", "\x88\x61\xD0\x65\r\n"}, {"ERR.TXT", "warned\r\n"}, {"ST.TXT", std::string("\x07\x00", 2)}};
    const std::string shot = d.dir + "/at2.png", after = d.dir + "/after.png";
    const RunResult r = run_on_fake(pc, {d.program, "--keys", "a{Shift+F9}{Right}{Escape}", "--png-at", "2:" + shot, "--png-at",
                           "5:" + after, "--layout", "390", "--cycles", "2000", "--memory", "8", "--", "x y"});
    EXPECT_EQ(r.status, 7) << r.err;
    EXPECT_EQ(r.out, "가한\n");
    EXPECT_EQ(r.err.substr(0, 7), "warned\n") << "the program's standard error first";

    /* C: is the program's folder, and the helper on D: starts it with the
     * layout and the program's own arguments. */
    ASSERT_TRUE(fake.started);
    EXPECT_EQ(fake.setup.c_dir, fs::canonical(d.dir).string());
    EXPECT_EQ(fake.setup.e_dir, "");
    EXPECT_EQ(fake.setup.command, DOS_HELPER_COMMAND);
    EXPECT_EQ(fake.setup.cycles, "fixed 2000");
    EXPECT_EQ(fake.setup.memory, 8);
    EXPECT_TRUE(fake.setup.screen);
    std::string helper, error;
    ASSERT_TRUE(dos_helper_image("C:\\PROG.EXE", " --layout 390 -- \"x y\"", &helper, &error)) << error;
    ASSERT_EQ(fake.setup.d_files.size(), 1u);
    EXPECT_EQ(fake.setup.d_files[0].name, DOS_HELPER_NAME);
    EXPECT_EQ(fake.setup.d_files[0].bytes, helper);

    /* Each key tapped on its own, Shift held around the one that says so. */
    ASSERT_EQ(fake.keys.size(), 6u);
    EXPECT_TRUE(same_key(fake.keys[0], 0x1E, 0, DosKeyMotion::TAP));
    EXPECT_TRUE(same_key(fake.keys[1], 0x2A, 0, DosKeyMotion::DOWN));
    EXPECT_TRUE(same_key(fake.keys[2], 0x43, 0, DosKeyMotion::TAP));
    EXPECT_TRUE(same_key(fake.keys[3], 0x2A, 0, DosKeyMotion::UP));
    EXPECT_TRUE(same_key(fake.keys[4], 0x4D, 1, DosKeyMotion::TAP));
    EXPECT_TRUE(same_key(fake.keys[5], 0x01, 0, DosKeyMotion::TAP));

    /* --png-at 2 is the screen before the second key, after the first; the
     * screen after the script is none, for the program ended on its last
     * key, and says so; the PC is stopped and the run's folder gone. */
    EXPECT_EQ(tool_read_file(shot), png_of(fake_screen_of(1)));
    EXPECT_FALSE(fs::exists(after));
    EXPECT_NE(r.err.find("PROG.EXE showed no 640x480 screen to write to " + after), std::string::npos) << r.err;
    EXPECT_TRUE(fake.stopped);
    EXPECT_FALSE(fake.setup.scratch.empty());
    EXPECT_FALSE(fs::exists(fake.setup.scratch));
}

/* The mouse's steps reach the PC in the script's order among the keys:
 * the pointer to the step's pixel first, then the left button as the step
 * says, a click down and up. */
TEST(DosRun, TheMousesStepsMoveThePointerAndPressItsButtonInTheScriptsOrder)
{
    ProgramDir d;
    const RunResult r = run_on_fake(FakePc{}, {d.program, "--keys",
                                               "a{Click:178,27}{Press:5,6}{Move:639,479}{Release:0,0}{Escape}"});
    EXPECT_EQ(r.status, 1) << "no status file: " << r.err;
    ASSERT_EQ(fake.keys.size(), 2u);
    EXPECT_TRUE(same_key(fake.keys[0], 0x1E, 0, DosKeyMotion::TAP));
    EXPECT_TRUE(same_key(fake.keys[1], 0x01, 0, DosKeyMotion::TAP));
    const std::vector<std::string> want = {
        "after 1: to 178,27", "after 1: down", "after 1: up", "after 1: to 5,6",
        "after 1: down",      "after 1: to 639,479",           "after 1: to 0,0", "after 1: up",
    };
    EXPECT_EQ(fake.mouse, want);
}

TEST(DosRun, TheHelpersStatusFileGivesTheCommandsStatus)
{
    ProgramDir d;
    struct Case {
        const char* what;
        bool written;
        std::string st;
        int status;
        const char* message; /* in the one line of standard error, or "" for none */
        bool png = false;    /* --png asked for */
    } cases[] = {
        {"ERRORLEVEL 0", true, std::string("\x00\x00", 2), 0, ""},
        {"ERRORLEVEL 255", true, std::string("\xFF\x00", 2), 255, ""},
        {"DOS did not start it", true, std::string("\x02\x01", 2), 1, "DOS could not start PROG.EXE (error 2)"},
        {"a status cut short", true, std::string("\x00", 1), 1, "FakePC ended before PROG.EXE did"},
        {"no status", false, "", 1, "FakePC ended before PROG.EXE did"},
        /* ERRORLEVEL 0, but the screen asked for never came: a failure. */
        {"no screen for --png", true, std::string("\x00\x00", 2), 1, "showed no 640x480 screen", true},
        {"ERRORLEVEL 4 and no screen", true, std::string("\x04\x00", 2), 4, "showed no 640x480 screen", true},
    };
    for (const Case& c : cases) {
        FakePc pc;
        pc.ends_at_start = true;
        if (c.written)
            pc.files["ST.TXT"] = c.st;
        const RunResult r = c.png ? run_on_fake(pc, {d.program, "--png", d.dir + "/x.png"}) : run_on_fake(pc, {d.program});
        EXPECT_EQ(r.status, c.status) << c.what;
        EXPECT_EQ(fake.setup.screen, c.png) << c.what << ": the PC's screen only for keys or screens";
        if (*c.message) {
            EXPECT_NE(r.err.find(c.message), std::string::npos) << c.what << ": " << r.err;
            EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.what << ": " << r.err;
        } else {
            EXPECT_EQ(r.err, "") << c.what;
        }
        EXPECT_TRUE(fake.stopped) << c.what;
    }
}

TEST(DosRun, ARunThatCannotGoOnEndsWithOneLineThePcStoppedAndItsFolderGone)
{
    ProgramDir d;
    const std::string other = d.dir + "/sub";
    fs::create_directories(other);
    std::FILE* f = std::fopen((other + "/long-name.exe").c_str(), "wb");
    std::fclose(f);
    struct Case {
        const char* what;
        FakePc pc;
        std::vector<std::string> args;
        int status;
        const char* message;
        bool starts;
    };
    FakePc lacking, refusing, dropping, pointless, plain;
    lacking.missing = "FakePC needs a thing (Debian package thing)";
    refusing.refuse_make = 0x43;
    dropping.drop_tap = 2;
    pointless.drop_point = true;
    const Case cases[] = {
        {"no program", plain, {d.dir + "/NONE.EXE"}, 1, "NONE.EXE: no such program", false},
        {"not 8.3", plain, {other + "/long-name.exe"}, 1, "not 8.3", false},
        {"no --dir", plain, {d.program, "--dir", d.dir + "/none"}, 1, "is not a folder", false},
        {"a tail DOS cannot carry", plain, {d.program, "--", std::string(130, 'a')}, 2, "", false},
        {"the PC lacks a tool", lacking, {d.program, "--keys", "a"}, 1, "FakePC needs a thing", false},
        {"a key the PC has none for", refusing, {d.program, "--keys", "ab{F9}"}, 2,
         "FakePC has no key for {F9}, the key 3 of the script", false},
        {"a key the PC did not take", dropping, {d.program, "--keys", "abc"}, 1,
         "FakePC's keyboard did not take b, the key 2 of the script", true},
        {"a step of the mouse the PC did not take", pointless, {d.program, "--keys", "a{Click:178,27}"}, 1,
         "FakePC's keyboard did not take {Click:178,27}, the key 2 of the script", true},
        {"no end in time", plain, {d.program, "--keys", "a", "--timeout", "1"}, 3,
         "PROG.EXE did not end within 1 s, after the key script (--timeout)", true},
    };
    for (const Case& c : cases) {
        const RunResult r = run_on_fake(c.pc, c.args);
        EXPECT_EQ(r.status, c.status) << c.what << ": " << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.what << ": " << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.what << ": " << r.err;
        EXPECT_EQ(r.out, "") << c.what;
        EXPECT_EQ(fake.started, c.starts) << c.what;
        if (c.starts) {
            EXPECT_TRUE(fake.stopped) << c.what;
            EXPECT_FALSE(fs::exists(fake.setup.scratch)) << c.what;
        }
    }
}

TEST(DosRun, TheProgramsFolderIsEWhenItRunsFromAnother)
{
    ProgramDir d;
    const std::string from = d.dir + "/from";
    fs::create_directories(from);
    FakePc pc;
    pc.ends_at_start = true;
    pc.files["ST.TXT"] = std::string("\x00\x00", 2);
    const RunResult r = run_on_fake(pc, {d.program, "--dir", from});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(fake.setup.c_dir, fs::canonical(from).string());
    EXPECT_EQ(fake.setup.e_dir, fs::canonical(d.dir).string());
    std::string helper, error;
    ASSERT_TRUE(dos_helper_image("E:\\PROG.EXE", "", &helper, &error)) << error;
    ASSERT_EQ(fake.setup.d_files.size(), 1u);
    EXPECT_EQ(fake.setup.d_files[0].bytes, helper);
}
