// hf_main on the host: which arguments the runner takes and which reach the
// program, what it prints after the program, and its one-line errors.
#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "hangul/utf8.h"
#include "platform/program.h"
#include "report/report.h"
#include "runner/runner.h"

namespace {

/* A program that keeps the arguments it was given and ends at once. */
std::vector<std::string> probe_args;
int probe_status = 0;
constexpr auto PROBE_RESULT = han_johab_text("한 글");

int probe_run(int argc, char** argv)
{
    probe_args.assign(argv, argv + argc);
    return probe_status;
}

const std::uint8_t* probe_result()
{
    return PROBE_RESULT;
}

const HfProgram probe = {"probe", probe_run, probe_result};
const HfProgram probe_without_result = {"probe", probe_run, nullptr};

struct Outcome {
    int status;
    std::string out, err;
};

Outcome run_main(std::vector<std::string> args, const HfProgram& program = probe)
{
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    probe_args.clear();
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int status = hf_main(static_cast<int>(args.size()), argv.data(), program);
    const std::string out = testing::internal::GetCapturedStdout();
    return Outcome{status, out, testing::internal::GetCapturedStderr()};
}

} // namespace

TEST(Runner, TakesItsOwnOptionsAndPassesTheRestToTheProgram)
{
    struct Case {
        std::vector<std::string> command;
        std::vector<std::string> program_gets;
        const char* prints;
    } cases[] = {
        {{"/bin/x", "--headless"}, {"probe"}, "한 글\n"},
        {{"x", "--headless", "a", "--keys", "ab{Enter}", "b"}, {"probe", "a", "b"}, "한 글\n"},
        {{"x", "--hangul", "가", "--johab", "-v"}, {"probe", "-v"}, "한 글\nD065208B69\n"},
        /* after "--", the runner's own option names are the program's */
        {{"x", "--headless", "--", "--keys", "k", "--"}, {"probe", "--keys", "k", "--"}, "한 글\n"},
    };
    probe_status = 0;
    for (const Case& c : cases) {
        const Outcome o = run_main(c.command);
        EXPECT_EQ(o.status, 0) << c.command[1] << ": " << o.err;
        EXPECT_EQ(probe_args, c.program_gets) << c.command[1];
        EXPECT_EQ(o.out, c.prints) << c.command[1];
    }
}

TEST(Runner, PrintsTheResultOnlyAfterStatusZeroAndOnlyWhenThereIsOne)
{
    probe_status = 5;
    Outcome o = run_main({"x", "--headless"});
    EXPECT_EQ(o.status, 5);
    EXPECT_EQ(o.out, "");
    probe_status = 0;
    o = run_main({"x", "--headless", "--johab"}, probe_without_result);
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.out, "");
}

TEST(Runner, BadOptionsAreOneLineUnderTheCommandsName)
{
    /* A wrong command line is status 2; a folder it cannot run from or a
     * frame it cannot write, 1. */
    struct Case {
        std::vector<std::string> command;
        const char* says;
        int status;
    } cases[] = {
        {{"/usr/bin/prog", "--keys"}, "prog: --keys wants a value", 2},
        {{"prog", "--keys", "{Nope}"}, "prog: unknown key {Nope}", 2},
        {{"prog", "--hangul", "漢"}, "prog: no key types U+6F22 (漢) at byte 0 of the --hangul text", 2},
        {{"prog", "--png-at", "0:x.png"}, "prog: --png-at wants N:FILE", 2},
        {{"prog", "--layout", "4"}, "prog: --layout wants 2, 390, 3final, 3noshift, 3on2, romaja or ahnmatae", 2},
        {{"prog", "--kyes", "x"}, "prog: unknown option '--kyes'", 2},
        {{"prog", "--headless", "--dir", "/nonexistent/dir"}, "prog: cannot enter /nonexistent/dir", 1},
        {{"prog", "--headless", "--fonts", "nosuchface"}, "prog: --fonts 'nosuchface' is neither", 1},
        {{"prog", "--png-at", "9:/dev/null"}, "prog: the program presented only 0 frames", 1},
    };
    for (const Case& c : cases) {
        const Outcome o = run_main(c.command);
        EXPECT_EQ(o.status, c.status) << c.says;
        EXPECT_EQ(o.err.rfind(c.says, 0), 0u) << o.err;
        EXPECT_EQ(o.err.find('\n'), o.err.size() - 1) << o.err;
        EXPECT_EQ(o.out, "") << c.says;
    }
}

TEST(RunnerScripts, NameKeysByWhatTheyType)
{
    std::vector<HostScriptKey> keys;
    std::string error;
    ASSERT_TRUE(runner_script_parse("gK !{Enter}{Shift+Space}{Shift+t}{Right}{Backspace}{a}{Wait}"
                                    "{Ctrl+s}{Ctrl+Shift+End}{Shift+Ctrl+Z}{F12}",
                                    &keys, &error))
        << error;
    const std::vector<std::array<int, 4>> expected = {
        {0x22, 0, 0, 0}, /* g */
        {0x25, 0, 1, 0}, /* K: Shift with k */
        {0x39, 0, 0, 0}, /* space */
        {0x02, 0, 1, 0}, /* !: Shift with 1 */
        {0x1C, 0, 0, 0}, {0x39, 0, 1, 0}, {0x14, 0, 1, 0}, {0x4D, 1, 0, 0}, {0x0E, 0, 0, 0}, {0x1E, 0, 0, 0},
        {0x00, 0, 0, 0}, /* {Wait}: no key */
        {0x1F, 0, 0, 1}, /* Ctrl with s */
        {0x4F, 1, 1, 1}, /* Ctrl and Shift with End, in either order */
        {0x2C, 0, 1, 1}, {0x58, 0, 0, 0},
    };
    ASSERT_EQ(keys.size(), expected.size());
    for (std::size_t i = 0; i < keys.size(); i++) {
        EXPECT_EQ(keys[i].make, expected[i][0]) << i;
        EXPECT_EQ(keys[i].extended, expected[i][1]) << i;
        EXPECT_EQ(keys[i].shift, expected[i][2]) << i;
        EXPECT_EQ(keys[i].ctrl, expected[i][3]) << i;
    }
}

/* Keys joined by + are a chord: each but the last held down with the one
 * after it, Shift+ before them holding Shift for all. */
TEST(RunnerScripts, KeysJoinedByPlusAreAChord)
{
    std::vector<HostScriptKey> keys;
    std::string error;
    ASSERT_TRUE(runner_script_parse("{f+j+m}a{Shift+a+b}{+}", &keys, &error)) << error;
    const std::vector<std::array<int, 3>> expected = {
        {0x21, 0, 1}, {0x24, 0, 1}, {0x32, 0, 0}, /* f j m, held together */
        {0x1E, 0, 0},                             /* a, alone */
        {0x1E, 1, 1}, {0x30, 1, 0},               /* Shift with a and b */
        {0x0D, 1, 0},                             /* + alone: Shift with = */
    };
    ASSERT_EQ(keys.size(), expected.size());
    for (std::size_t i = 0; i < keys.size(); i++) {
        EXPECT_EQ(keys[i].make, expected[i][0]) << i;
        EXPECT_EQ(keys[i].shift, expected[i][1]) << i;
        EXPECT_EQ(keys[i].with_next, expected[i][2]) << i;
    }
    for (const char* bad : {"{f+}", "{+f}", "{f++j}", "{f+Bogus}"}) {
        keys.clear();
        EXPECT_FALSE(runner_script_parse(bad, &keys, &error)) << bad;
        EXPECT_TRUE(keys.empty()) << bad;
    }
}

TEST(RunnerScripts, MalformedScriptsAreRefusedWithAReason)
{
    /* The last: a key name with a line break in it, found by fuzzing; the
     * reason still takes one line. */
    for (const char* script :
         {"{Enter", "{Bogus}", "a\tb", "\xED\x95\x9C", "{Shift+}", "{Shift+Wait}", "{Ctrl+}", "{Ctrl+Wait}",
          "*{zmmDD\nDDDD}\n0."}) {
        std::vector<HostScriptKey> keys;
        std::string error;
        EXPECT_FALSE(runner_script_parse(script, &keys, &error)) << script;
        EXPECT_FALSE(error.empty()) << script;
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
}

/* Steps of the mouse: the pixel each names, and the places that are no
 * pixel of the screen refused with the reason. */
TEST(RunnerScripts, MouseStepsNameAPixelOfTheScreen)
{
    std::vector<HostScriptKey> keys;
    std::string error;
    ASSERT_TRUE(runner_script_parse("{Move:0,0}a{Click:639,479}{Press:161,19}{Release:7,08}", &keys, &error))
        << error;
    const std::vector<std::array<int, 4>> expected = {
        {HOST_POINTER_MOVE, 0, 0, 0},
        {HOST_POINTER_NONE, 0, 0, 0x1E},
        {HOST_POINTER_CLICK, 639, 479, 0},
        {HOST_POINTER_PRESS, 161, 19, 0},
        {HOST_POINTER_RELEASE, 7, 8, 0},
    };
    ASSERT_EQ(keys.size(), expected.size());
    for (std::size_t i = 0; i < keys.size(); i++) {
        EXPECT_EQ(keys[i].pointer, expected[i][0]) << i;
        EXPECT_EQ(keys[i].x, expected[i][1]) << i;
        EXPECT_EQ(keys[i].y, expected[i][2]) << i;
        EXPECT_EQ(keys[i].make, expected[i][3]) << i;
    }
    for (const char* bad : {"{Click:640,0}", "{Click:0,480}", "{Click:-1,5}", "{Click:5}", "{Click:5,}",
                            "{Click:,5}", "{Click:1,2,3}", "{Click:1 ,2}", "{Move:99999,1}", "{Press:}"}) {
        keys.clear();
        error.clear();
        EXPECT_FALSE(runner_script_parse(bad, &keys, &error)) << bad;
        EXPECT_NE(error.find("wants a pixel of the 640x480 screen"), std::string::npos) << bad << ": " << error;
        EXPECT_TRUE(keys.empty()) << bad;
    }
    for (const char* unknown : {"{Shift+Click:1,2}", "{Drag:1,2}", "{click:1,2}"}) {
        error.clear();
        EXPECT_FALSE(runner_script_parse(unknown, &keys, &error)) << unknown;
        EXPECT_NE(error.find("Click:X,Y"), std::string::npos) << unknown << ": " << error;
    }
}

/* A place in the script is its byte from 0; the character no key types is
 * named by its code point. */
TEST(RunnerScripts, TheFaultsPlaceIsItsByteFromZero)
{
    const std::pair<const char*, const char*> cases[] = {
        {"ab\xED\x95\x9C", "no key types U+D55C (한) at byte 2 of the key script"},
        {"a\tb", "no key types U+0009 at byte 1 of the key script"},
        {"ab\xFF", "no key types byte 0xFF at byte 2 of the key script"},
        {"x{Enter", "the key script has '{' without '}' at byte 1"},
    };
    for (const auto& [script, says] : cases) {
        std::vector<HostScriptKey> keys;
        std::string error;
        EXPECT_FALSE(runner_script_parse(script, &keys, &error));
        EXPECT_EQ(error, says);
    }
}

/* A key name in the wrong case is refused with the names there are, so
 * the person who typed {enter} sees {Enter} among them. */
TEST(RunnerScripts, AnUnknownKeyNameListsTheNames)
{
    std::vector<HostScriptKey> keys;
    std::string error;
    EXPECT_FALSE(runner_script_parse("ab{enter}", &keys, &error));
    EXPECT_EQ(error.rfind("unknown key {enter} in the key script (the names, which are case-sensitive: Wait ", 0), 0u)
        << error;
    for (const char* name : {" Enter", " Backspace", " Right", " PageDown", " Escape"})
        EXPECT_NE(error.find(name), std::string::npos) << name << " in " << error;
}

/* --fonts NAME, for the runner and the tool alike: a path or a folder is
 * taken as it is, a name is a face built into the run folder's fonts/, and
 * anything else is one line that names the faces there. */
TEST(RunnerFonts, APathAFolderOrAFaceOfTheRunFolder)
{
    const std::string base = testing::TempDir() + "runner-fonts-" + std::to_string(getpid());
    ASSERT_EQ(std::system(("mkdir -p " + base + "/fonts/dotum " + base + "/fonts/batang " + base +
                           "/fonts/.hidden && touch " + base + "/fonts/file")
                              .c_str()),
              0);
    const struct {
        const char* name;
        const char* folder; /* BASE for base; nullptr: refused */
    } cases[] = {
        {"dotum", "BASE/fonts/dotum"},
        {"batang", "BASE/fonts/batang"},
        {"/no/such/folder", "/no/such/folder"}, /* a path: its fonts say the rest */
        {"some/path", "some/path"},
        {".", "."}, /* a folder here */
        {"nosuch", nullptr},
        {".hidden", nullptr},
        {"file", nullptr},
        {"", nullptr},
    };
    for (const auto& c : cases) {
        std::string folder = "unchanged", error;
        const bool ok = runner_fonts_folder(base, c.name, &folder, &error);
        if (!c.folder) {
            EXPECT_FALSE(ok) << c.name;
            EXPECT_EQ(folder, "unchanged") << c.name;
            EXPECT_EQ(error, std::string("--fonts '") + c.name + "' is neither a folder nor a face built into " +
                                 base + "/fonts (batang, dotum)");
            continue;
        }
        std::string want = c.folder;
        if (want.rfind("BASE", 0) == 0)
            want.replace(0, 4, base);
        EXPECT_TRUE(ok) << c.name << ": " << error;
        EXPECT_EQ(folder, want) << c.name;
    }
    std::string folder, error;
    EXPECT_FALSE(runner_fonts_folder(base + "/none", "dotum", &folder, &error));
    EXPECT_NE(error.find("(none built)"), std::string::npos) << error;
    std::system(("rm -rf " + base).c_str());
}

namespace {

/* A command's options, as the table's handlers see them: what each got,
 * in the order they got it. */
struct ProbeOptions {
    std::vector<std::string> calls;
};

bool probe_option(void* o, const char* value)
{
    static_cast<ProbeOptions*>(o)->calls.push_back(value ? value : "(none)");
    return true;
}

bool probe_option_refused(void*, const char*)
{
    return false;
}

bool probe_argument(void* o, const char* arg, bool after_dashes)
{
    static_cast<ProbeOptions*>(o)->calls.push_back(std::string(after_dashes ? "after -- " : "argument ") + arg);
    return true;
}

const RunnerOption probe_rows[] = {
    {"--value", "V", probe_option, "an option with a value", false},
    {"--flag", nullptr, probe_option, "an option without one", false},
    {"--early", "E", probe_option, "an option taken first", true},
    {"--refused", nullptr, probe_option_refused, "an option whose handler fails", false},
};
const RunnerOptionTable probe_table = {probe_rows, 4, probe_argument};

struct ProbeParse {
    bool ok;
    std::vector<std::string> calls;
    std::string err;
};

ProbeParse probe_parse(std::vector<std::string> args)
{
    args.insert(args.begin(), "cmd");
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    ProbeOptions o;
    report_set_name("cmd");
    testing::internal::CaptureStderr();
    const bool ok = runner_options_parse(probe_table, static_cast<int>(argv.size()), argv.data(), &o);
    return ProbeParse{ok, o.calls, testing::internal::GetCapturedStderr()};
}

} // namespace

TEST(RunnerOptions, ATableTakesItsOptionsInOrderAndTheFirstOnesBeforeThem)
{
    const ProbeParse p = probe_parse({"a", "--value", "--flag", "--flag", "b", "--early", "e", "--", "--value", "c"});
    ASSERT_TRUE(p.ok) << p.err;
    /* --early is taken first; a value is the next argument whatever it
     * looks like; after "--" everything is an argument */
    const std::vector<std::string> calls = {"e", "argument a", "--flag", "(none)", "argument b", "after -- --value",
                                            "after -- c"};
    EXPECT_EQ(p.calls, calls);
}

TEST(RunnerOptions, ATablesErrorsAreOneLineAndStopTheParse)
{
    struct Case {
        std::vector<std::string> args;
        const char* line; /* nullptr: the handler's own (here none) */
    } cases[] = {
        {{"a", "--value"}, "--value wants a value (V)"},
        {{"--early"}, "--early wants a value (E)"},
        {{"--nope", "--value"}, "unknown option '--nope' (see cmd --help; put the program's own after --)"},
        {{"--refused", "--value"}, nullptr},
    };
    for (const Case& c : cases) {
        const ProbeParse p = probe_parse(c.args);
        EXPECT_FALSE(p.ok) << c.args[0];
        EXPECT_EQ(p.err, c.line ? std::string("cmd: ") + c.line + "\n" : "") << c.args[0];
    }
}

/* Each key of the table, named or typed, is described as a script writes
 * it, and the description types the same key again. */
TEST(RunnerKeys, EveryNameAndCharacterIsDescribedAsAScriptWritesIt)
{
    std::vector<std::string> scripts;
    std::size_t count;
    const RunnerKeyName* names = runner_key_names(&count);
    for (std::size_t i = 0; i < count; i++) {
        scripts.push_back(std::string("{") + names[i].name + "}");
        scripts.push_back(std::string("{Shift+") + names[i].name + "}");
        scripts.push_back(std::string("{Ctrl+Shift+") + names[i].name + "}");
    }
    for (char c = 0x21; c < 0x7F; c++) {
        scripts.push_back(c == '{' ? "{{}" : std::string(1, c));
        if (c != '}') /* a '}' ends the braces it would stand in */
            scripts.push_back(std::string("{Ctrl+") + c + "}");
    }
    for (const std::string& script : scripts) {
        std::vector<HostScriptKey> keys, again;
        std::string error;
        ASSERT_TRUE(runner_script_parse(script, &keys, &error)) << script << ": " << error;
        ASSERT_EQ(keys.size(), 1u) << script;
        const std::string described = runner_key_describe(keys[0]);
        ASSERT_TRUE(runner_script_parse(described == "{" ? "{{}" : described, &again, &error))
            << script << " described as " << described;
        ASSERT_EQ(again.size(), 1u);
        EXPECT_EQ(again[0].make, keys[0].make) << script << " described as " << described;
        EXPECT_EQ(again[0].extended, keys[0].extended) << script;
        EXPECT_EQ(again[0].shift, keys[0].shift) << script;
        EXPECT_EQ(again[0].ctrl, keys[0].ctrl) << script;
    }
    EXPECT_EQ(runner_key_describe(HostScriptKey{0x43, 0, 0, 0}), "{F9}");
    EXPECT_EQ(runner_key_describe(HostScriptKey{0x1C, 0, 0, 0}), "{Enter}");
    EXPECT_EQ(runner_key_describe(HostScriptKey{0x25, 0, 1, 0}), "K");
    EXPECT_EQ(runner_key_describe(HostScriptKey{0x1F, 0, 0, 1}), "{Ctrl+s}");
    EXPECT_EQ(runner_key_describe(HostScriptKey{0x4F, 1, 1, 1}), "{Ctrl+Shift+End}");
    EXPECT_EQ(runner_key_describe(HostScriptKey{0, 0, 0, 0}), "{Wait}");
    EXPECT_EQ(runner_key_describe(HostScriptKey{0x45, 0, 0, 0}), "the scan code 45");
}
