// `hanframe dos` refusing what it cannot run, as a person meets it: the
// built tool run as a process.  Each case is one line on standard error
// and a non-zero status, before DOSBox is started or as soon as it is
// found wanting.  The runs in DOSBox themselves are tests of the DOS build
// (tests/dos/hanframe_dos_test.sh), which has the executables.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "tests/tools/tool_run.h"

namespace {

/* A folder with a file named like a DOS program, and folders to put on
 * PATH instead of the system's: one with nothing, one with a DOSBox that
 * ends at once, one with that and an Xvfb, one with those and xdotool. */
class DosTool : public testing::Test {
protected:
    void SetUp() override
    {
        dir_ = tool_stem() + "-dos";
        for (const char* sub : {"", "/empty", "/dosbox", "/dosbox-xvfb", "/no-import"})
            mkdir((dir_ + sub).c_str(), 0755);
        std::ofstream(dir_ + "/HELLO.EXE") << "MZ";
        std::ofstream(dir_ + "/longprogram.exe") << "MZ";
        symlink("/bin/true", (dir_ + "/dosbox/dosbox").c_str());
        symlink("/bin/true", (dir_ + "/dosbox-xvfb/dosbox").c_str());
        symlink("/bin/true", (dir_ + "/dosbox-xvfb/Xvfb").c_str());
        for (const char* tool : {"dosbox", "Xvfb", "xdotool"})
            symlink("/bin/true", (dir_ + "/no-import/" + tool).c_str());
    }
    void TearDown() override { tool_run_command("rm -rf " + dir_); }

    /* hanframe dos ARGS with PATH set to the folder named (empty: as it is). */
    ToolRun dos(const std::string& args, const std::string& path = "")
    {
        const std::string env = path.empty() ? "" : "PATH=" + dir_ + "/" + path + " ";
        return tool_run_command("cd " + dir_ + " && " + env + HF_BINARY_DIR "/tools/hanframe dos " + args);
    }

    std::string dir_;
};

struct DosRefusal {
    const char* args;
    const char* path; /* the folder of dir_ on PATH, or "" */
    int status;
    const char* line; /* the one line on standard error, without its name */
};

const DosRefusal dos_refusals[] = {
    {"", "", 2, "no program to run (hanframe dos PROGRAM.EXE ...)"},
    {"NOWHERE.EXE", "", 1, "NOWHERE.EXE: no such program"},
    {"longprogram.exe", "", 1, "longprogram.exe: DOS cannot start a program whose name is not 8.3 (NAME.EXE)"},
    {"HELLO.EXE --frobnicate", "", 2,
     "unknown option '--frobnicate' (see hanframe dos --help; put the program's own after --)"},
    {"HELLO.EXE --keys '{Nope}'", "", 2, nullptr},
    {"HELLO.EXE --png-at x:f.png", "", 2, "--png-at wants N:FILE with N a key of the script from 1, not 'x:f.png'"},
    {"HELLO.EXE --keys ab --png-at 4:f.png", "", 2,
     "--png-at 4: the key script has 2 keys (N goes to 3, after the script)"},
    {"HELLO.EXE --layout 4set", "", 2, "--layout wants 2, 390 or 3final, not '4set'"},
    {"HELLO.EXE --cycles lots", "", 2,
     "--cycles wants max, auto or a number of cycles a millisecond from 100, not 'lots'"},
    {"HELLO.EXE --memory 64", "", 2, "--memory wants megabytes from 1 to 63 (DOSBox's memsize), not '64'"},
    {"HELLO.EXE --memory 0", "", 2, "--memory wants megabytes from 1 to 63 (DOSBox's memsize), not '0'"},
    {"HELLO.EXE --dir HELLO.EXE", "", 1, "--dir HELLO.EXE is not a folder"},
    {"HELLO.EXE -- "
     "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"
     "aaaaaaaaaaaaaaaaaaaaaaaa",
     "", 2, "the arguments take 133 characters, and a DOS command line holds 126"},
    {"HELLO.EXE", "empty", 1, "DOSBox is missing: install Debian's dosbox"},
    {"HELLO.EXE --keys '{Enter}'", "dosbox", 1, "Xvfb is missing: install Debian's xvfb"},
    {"HELLO.EXE --png f.png", "dosbox-xvfb", 1, "xdotool is missing: install Debian's xdotool"},
    {"HELLO.EXE --png f.png", "no-import", 1, "ImageMagick's import is missing: install Debian's imagemagick"},
    {"HELLO.EXE", "dosbox", 1,
     "DOSBox ended before HELLO.EXE did (see DOSBox's messages with HANFRAME_DOS_KEEP=1)"},
};

} // namespace

TEST_F(DosTool, RefusesWhatItCannotRunWithOneLine)
{
    for (const DosRefusal& c : dos_refusals) {
        SCOPED_TRACE(c.args);
        const ToolRun r = dos(c.args, c.path);
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_EQ(r.out, "");
        if (c.line)
            EXPECT_EQ(r.err, std::string("hanframe dos: ") + c.line + "\n");
        else
            EXPECT_NE(r.err.find("unknown key {Nope}"), std::string::npos) << r.err;
    }
}

TEST_F(DosTool, HelpNamesItsOptions)
{
    const ToolRun r = dos("--help");
    EXPECT_EQ(r.status, 0);
    for (const char* option : {"--keys", "--hangul", "--png", "--png-at", "--dir", "--layout", "--cycles", "--memory",
                               "--timeout"})
        EXPECT_NE(r.out.find(option), std::string::npos) << option;
}
