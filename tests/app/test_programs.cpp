// The programs as a person starts them, as processes: what they do without
// a display, with --help and with a mistyped option.
#include <gtest/gtest.h>

#include <string>

#include "tests/tools/tool_run.h"

namespace {

/* The lines of a program's standard error. */
int line_count(const std::string& text)
{
    int n = 0;
    for (const char c : text)
        n += c == '\n';
    return n;
}

const std::string DEMO = HF_RUN_DIR "/hanframe-demo";

} // namespace

/* Where no window can be opened the window front end says so at once, in
 * one line with the way to run headless, and the status is not 0: it never
 * waits for keys that no one can type.  timeout(1) turns a hang into 124. */
TEST(ProgramWithoutAWindow, FailsAtOnceInOneLineWithAHint)
{
    const struct {
        const char* name;
        const char* env;
        const char* cause;
    } cases[] = {
        {"no display", "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER", "there is no display"},
        {"a driver that is not there", "env SDL_VIDEODRIVER=nosuch", "nosuch not available"},
        /* SDL's X11 probe leaves a block of libdbus's behind, which the
         * sanitizer build would count against the program. */
        {"a display with no server", "env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=:7391 ASAN_OPTIONS=detect_leaks=0",
         "x11 not available"},
    };
    for (const auto& c : cases) {
        for (const char* args : {"", " --dir " HF_RUN_DIR}) {
            const ToolRun r = tool_run_command(std::string(c.env) + " timeout 30 " + DEMO + args);
            EXPECT_EQ(r.status, 1) << c.name << args;
            EXPECT_EQ(line_count(r.err), 1) << c.name << ": " << r.err;
            EXPECT_NE(r.err.find("hanframe-demo: cannot open a window: "), std::string::npos) << r.err;
            EXPECT_NE(r.err.find(c.cause), std::string::npos) << c.name << ": " << r.err;
            EXPECT_NE(r.err.find("--headless --keys"), std::string::npos) << r.err;
            EXPECT_EQ(r.out, "") << c.name;
        }
    }
}

/* --help prints the runner's options and runs nothing, with or without a
 * display; an option the runner does not know is refused before the
 * program runs, unless it comes after --. */
TEST(ProgramOptions, HelpAndMistypedOptions)
{
    const ToolRun help = tool_run_command("env -u DISPLAY -u WAYLAND_DISPLAY timeout 30 " + DEMO + " --help");
    EXPECT_EQ(help.status, 0) << help.err;
    EXPECT_EQ(help.out.rfind("usage: hanframe-demo ", 0), 0u) << help.out;
    for (const char* option : {"--headless", "--keys SCRIPT", "--hangul TEXT", "--png FILE", "--png-at N:FILE",
                               "--johab", "--dir DIR", "--fonts FACE|DIR", "--layout NAME", "--help"})
        EXPECT_NE(help.out.find(std::string("  ") + option + " "), std::string::npos) << option;

    const ToolRun typo = tool_run_command("timeout 30 " + DEMO + " --kyes '{Enter}{Enter}'");
    EXPECT_EQ(typo.status, 2);
    EXPECT_EQ(typo.err, "hanframe-demo: unknown option '--kyes' (see hanframe-demo --help; put the program's own "
                        "after --)\n");
    EXPECT_EQ(typo.out, "");

    /* After --, the program gets it (the demo ignores its arguments). */
    const ToolRun after = tool_run_command("cd " HF_RUN_DIR " && timeout 30 " + DEMO +
                                           " --keys '{Enter}{Enter}' -- --kyes");
    EXPECT_EQ(after.status, 0) << after.err;
    EXPECT_EQ(after.out, "문자없음\n");
}

/* Run from a folder without its fonts (or with a font cut short), each
 * program stops with one line naming the files and status 1, instead of
 * drawing a black screen and reporting success. */
TEST(ProgramWithoutItsFonts, StopsWithOneLineAndStatus1)
{
    const std::string dir = tool_stem() + "-nofonts";
    const std::string short_dir = tool_stem() + "-shortfont";
    ASSERT_EQ(tool_run_command("mkdir -p '" + dir + "' '" + short_dir + "' && cp " HF_RUN_DIR "/EFONT.FNT " HF_RUN_DIR
                               "/1.PCX '" + short_dir + "' && head -c 5000 " HF_RUN_DIR "/HFONT.FNT > '" +
                               short_dir + "/HFONT.FNT' && echo 가 > '" + dir + "/text.txt'")
                  .status,
              0);
    const struct {
        const char* folder_case;
        std::string folder;
        const char* says;
    } folders[] = {
        {"no fonts", dir, "font file HFONT.FNT cannot be opened; font file EFONT.FNT cannot be opened"},
        {"a short font", short_dir, "font file HFONT.FNT is short (5000 of 11520 bytes)"},
    };
    for (const auto& f : folders) {
        for (const char* program : {"demo", "showcase", "reader"}) {
            const ToolRun r = tool_run_command("cd '" + f.folder + "' && timeout 30 " HF_RUN_DIR "/hanframe-" +
                                               program + " --keys '{Enter}{Enter}' -- '" + dir + "/text.txt'");
            EXPECT_EQ(r.status, 1) << program << ", " << f.folder_case << ": " << r.err;
            EXPECT_EQ(r.out, "") << program;
            EXPECT_EQ(line_count(r.err), 1) << program << ", " << f.folder_case << ": " << r.err;
            EXPECT_EQ(r.err.rfind(std::string("hanframe-") + program + ": " + f.says, 0), 0u)
                << program << ", " << f.folder_case << ": " << r.err;
        }
    }
}
