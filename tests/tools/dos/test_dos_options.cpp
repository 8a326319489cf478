// `hanframe dos`'s command line read through the runner's option table: the
// program, its arguments, and the same script --keys, --hangul and
// --layout make for `hanframe run`.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ime/ime.h"
#include "tools/hanframe/dos/dos_tool.h"

namespace {

struct Parsed {
    bool ok;
    DosOptions o;
    std::string err;
};

Parsed parse(std::vector<std::string> args)
{
    args.insert(args.begin(), "dos");
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    Parsed p;
    testing::internal::CaptureStderr();
    p.ok = dos_options_parse(static_cast<int>(argv.size()), argv.data(), &p.o);
    p.err = testing::internal::GetCapturedStderr();
    ime_set_layout(IME_LAYOUT_2SET);
    return p;
}

std::vector<HostScriptKey> script_of(const std::vector<std::string>& runner_args)
{
    RunnerScript script;
    for (std::size_t i = 0; i + 1 < runner_args.size(); i += 2) {
        if (runner_args[i] == "--keys")
            runner_script_add_keys(&script, runner_args[i + 1].c_str());
        else if (runner_args[i] == "--layout")
            runner_layout_choose(runner_args[i + 1].c_str());
        else
            runner_script_add_hangul(&script, runner_args[i + 1].c_str());
    }
    ime_set_layout(IME_LAYOUT_2SET);
    return script.keys;
}

bool same_keys(const std::vector<HostScriptKey>& a, const std::vector<HostScriptKey>& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); i++)
        if (a[i].make != b[i].make || a[i].extended != b[i].extended || a[i].shift != b[i].shift)
            return false;
    return true;
}

} // namespace

TEST(DosOptions, TheFirstArgumentThatIsNoOptionIsTheProgramAndTheRestItsOwn)
{
    struct Case {
        std::vector<std::string> args;
        const char* program;
        std::vector<std::string> program_args;
    } cases[] = {
        {{"A.EXE"}, "A.EXE", {}},
        {{"--keys", "ab", "A.EXE", "x", "-v", "y"}, "A.EXE", {"x", "-v", "y"}},
        /* after "--", even the command's own option names are the program's */
        {{"A.EXE", "--", "--keys", "k", "--"}, "A.EXE", {"--keys", "k", "--"}},
        {{"A.EXE", "b", "--", "c"}, "A.EXE", {"b", "c"}},
    };
    for (const Case& c : cases) {
        const Parsed p = parse(c.args);
        ASSERT_TRUE(p.ok) << p.err;
        EXPECT_EQ(p.o.program, c.program);
        EXPECT_EQ(p.o.args, c.program_args) << c.args[0];
    }
    /* A program named only after "--" is an argument, and none is given. */
    const Parsed p = parse({"--", "A.EXE"});
    EXPECT_FALSE(p.ok);
    EXPECT_EQ(p.err, "hanframe: no program to run (hanframe dos PROGRAM.EXE ...)\n");
}

TEST(DosOptions, KeysHangulAndLayoutMakeTheRunnersScript)
{
    struct Case {
        std::vector<std::string> args;   /* after the program */
        std::vector<std::string> runner; /* the same script made through the runner's calls */
        const char* layout;
    } cases[] = {
        {{"--keys", "gK{F9}{Shift+Space}"}, {"--keys", "gK{F9}{Shift+Space}"}, ""},
        /* --layout is taken first, wherever it stands: --hangul types in it */
        {{"--hangul", "한글", "--layout", "390"}, {"--layout", "390", "--hangul", "한글"}, "390"},
        /* the mode the keys leave is the one --hangul goes on from */
        {{"--keys", "{Shift+Space}", "--hangul", "가"}, {"--keys", "{Shift+Space}", "--hangul", "가"}, ""},
        /* a value is the next argument, whatever it looks like */
        {{"--keys", "--layout"}, {"--keys", "--layout"}, ""},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args{"A.EXE"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const Parsed p = parse(args);
        ASSERT_TRUE(p.ok) << p.err;
        EXPECT_TRUE(same_keys(p.o.script.keys, script_of(c.runner))) << c.args[1];
        EXPECT_EQ(p.o.layout, c.layout) << c.args[1];
    }
    /* and 390 types 한 with other keys than the two-set layout */
    EXPECT_FALSE(same_keys(script_of({"--hangul", "한"}), script_of({"--layout", "390", "--hangul", "한"})));
}

TEST(DosOptions, PicturesSpeedAndTimeLimit)
{
    const Parsed p = parse({"A.EXE", "--keys", "abc", "--png", "last.png", "--png-at", "4:after.png", "--png-at",
                            "1:first.png", "--cycles", "3000", "--memory", "32", "--timeout", "5"});
    ASSERT_TRUE(p.ok) << p.err;
    const std::vector<std::pair<std::size_t, std::string>> pngs = {
        {0, "last.png"}, {4, "after.png"}, {1, "first.png"}};
    EXPECT_EQ(p.o.pngs, pngs);
    EXPECT_EQ(p.o.cycles, "fixed 3000");
    EXPECT_EQ(p.o.timeout, 5);
    EXPECT_EQ(p.o.memory, 32);
    EXPECT_EQ(parse({"A.EXE"}).o.memory, 16);
    EXPECT_EQ(parse({"A.EXE"}).o.cycles, "max");
    EXPECT_EQ(parse({"A.EXE", "--cycles", "auto"}).o.cycles, "auto");
    EXPECT_EQ(parse({"A.EXE"}).o.timeout, 60);
}

TEST(DosOptions, BadValuesAreOneLine)
{
    struct Case {
        std::vector<std::string> args;
        const char* line;
    } cases[] = {
        {{"A.EXE", "--keys"}, "--keys wants a value (SCRIPT)"},
        {{"A.EXE", "--png-at", "100001:f.png"}, "--png-at wants N:FILE with N a key of the script from 1, not "
                                                 "'100001:f.png'"},
        {{"A.EXE", "--png-at", "1:"}, "--png-at wants N:FILE with N a key of the script from 1, not '1:'"},
        {{"A.EXE", "--cycles", "99"}, "--cycles wants max, auto or a number of cycles a millisecond from 100, not "
                                      "'99'"},
        {{"A.EXE", "--timeout", "3601"}, "--timeout wants seconds from 1 to 3600, not '3601'"},
        {{"A.EXE", "--memory", "64"}, "--memory wants megabytes from 1 to 63 (DOSBox's memsize), not '64'"},
        {{"A.EXE", "--png-at", "3:f.png", "--keys", "a"},
         "--png-at 3: the key script has 1 keys (N goes to 2, after the script)"},
        {{"A.EXE", "--keys", "ab\tc"}, "no key types U+0009 at byte 2 of the key script"},
        {{"A.EXE", "--hangul", "한漢"}, "no key types U+6F22 (漢) at byte 3 of the --hangul text"},
        {{"A.EXE", "-frob", "--frob"}, "unknown option '--frob' (see hanframe --help; put the program's own after --)"},
    };
    for (const Case& c : cases) {
        const Parsed p = parse(c.args);
        EXPECT_FALSE(p.ok) << c.line;
        EXPECT_EQ(p.err, std::string("hanframe: ") + c.line + "\n");
    }
    EXPECT_TRUE(parse({"A.EXE", "--png-at", "100000:f.png", "--keys", std::string(99999, 'a')}).ok);
}
