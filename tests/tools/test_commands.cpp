// What every subcommand of the hanframe tool shares: `hanframe NAME --help`.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/tools/tool_run.h"

namespace {

/* The subcommands `hanframe --help` lists, each with its summary's first
 * line. */
struct Listed {
    std::string name, summary;
};

std::vector<Listed> listed_commands()
{
    const ToolRun help = tool_run("--help");
    std::vector<Listed> commands;
    std::istringstream lines(help.out);
    bool in_list = false;
    for (std::string line; std::getline(lines, line);) {
        if (line == "commands:") {
            in_list = true;
        } else if (in_list && line.rfind("  ", 0) == 0 && line[2] != ' ') {
            const std::size_t end = line.find(' ', 2);
            commands.push_back({line.substr(2, end - 2), line.substr(line.find_first_not_of(' ', end))});
        }
    }
    return commands;
}

std::size_t count_of(const std::string& text, const std::string& part)
{
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        n++;
    return n;
}

} // namespace

/* `hanframe NAME --help` prints the usage, then the summary once, its
 * lines flush left (the list's indentation is the list's), and status 0;
 * a subcommand that reads --help among its arguments prints the same. */
TEST(CommandHelp, PrintsTheUsageAndTheSummaryOnceFlushLeft)
{
    const std::vector<Listed> commands = listed_commands();
    ASSERT_GE(commands.size(), 9u);
    for (const Listed& c : commands) {
        const ToolRun r = tool_run(c.name + " --help");
        EXPECT_EQ(r.status, 0) << c.name;
        EXPECT_EQ(r.err, "") << c.name;
        EXPECT_EQ(r.out.rfind("usage: hanframe " + c.name + " ", 0), 0u) << r.out;
        EXPECT_EQ(count_of(r.out, c.summary), 1u) << c.name << ":\n" << r.out;
        const std::size_t summary = r.out.find("\n" + c.summary + "\n");
        ASSERT_NE(summary, std::string::npos) << c.name << ": the summary is not a line of its own:\n" << r.out;
        const std::size_t blank = r.out.find("\n\n", summary);
        const std::string summary_lines = r.out.substr(summary, blank - summary);
        EXPECT_EQ(summary_lines.find("\n "), std::string::npos) << c.name << ": an indented line:\n" << r.out;
    }
    for (const char* again : {"view picture.pcx --help", "run --keys '{Enter}' --help"}) {
        const std::string name = std::string(again).substr(0, std::string(again).find(' '));
        EXPECT_EQ(tool_run(again).out, tool_run(name + " --help").out) << again;
    }
}

/* --scale takes the same range, 1 to 16, in every subcommand that has it
 * (those whose usage names it), and refuses what is outside it in the
 * same words. */
TEST(CommandScale, TakesTheSameRangeInEverySubcommand)
{
    const struct {
        const char* name;
        const char* args; /* the rest of a run that writes OUT */
    } cases[] = {
        {"keyboard", "-o OUT"},
        {"render", "'가 A' -o OUT"},
    };
    std::vector<std::string> with_scale, tested;
    for (const Listed& c : listed_commands())
        if (tool_run(c.name + " --help").out.find("--scale N") != std::string::npos)
            with_scale.push_back(c.name);
    for (const auto& c : cases) /* in the list's order, by name */
        tested.push_back(c.name);
    EXPECT_EQ(with_scale, tested) << "a subcommand with --scale that this test does not hold to the range";

    for (const auto& c : cases) {
        const std::string out = tool_stem() + ".png";
        std::string args = c.args;
        args.replace(args.find("OUT"), 3, out);
        for (const char* good : {"1", "16"}) {
            const ToolRun r = tool_run(std::string(c.name) + " " + args + " --scale " + good);
            EXPECT_EQ(r.status, 0) << c.name << " --scale " << good << ": " << r.err;
        }
        for (const char* bad : {"0", "17", "2x", "-3", ""}) {
            const ToolRun r = tool_run(std::string(c.name) + " " + args + " --scale '" + bad + "'");
            EXPECT_NE(r.status, 0) << c.name << " --scale " << bad;
            EXPECT_EQ(r.err, "hanframe " + std::string(c.name) + ": --scale wants a whole number from 1 to 16, not '" +
                                 bad + "'\n");
        }
        std::remove(out.c_str());
    }
}

/* One status for a wrong command line, 2, in every subcommand (and in
 * hanframe itself), and 1 for what it could not do: a command line of each
 * kind, for each subcommand `hanframe --help` lists.  (The programs' own
 * runners are held to it in tests/runner and tests/app, hanframe dos in
 * test_dos_tool.cpp.) */
TEST(CommandStatus, AWrongCommandLineIs2AndAFailureIs1Everywhere)
{
    const struct {
        const char* name;
        std::vector<const char*> usage; /* wrong command lines: 2 */
        const char* failure;           /* one that cannot be done: 1 */
    } cases[] = {
        {"convert", {"", "in.bmp", "a b c", "/dev/null out.xyz"}, "/no/such.bmp out.pcx"},
        {"dos", {"", "HELLO.EXE --frobnicate"}, "NOWHERE.EXE"},
        {"iconv", {"", "-f utf-8", "-f latin-9 -t utf-8", "-f utf-8 -t cp949 --fast"}, "-f utf-8 -t cp949 /no/such"},
        {"johab", {"", "encode", "encode a b", "decode zz", "decode 8", "decode 0000", "frobnicate"},
         "decode 8441"},
        {"keyboard", {"", "--bogus", "--layout 4 -o OUT", "--scale 0 -o OUT"}, "-o /no/such/dir/k.png"},
        {"render", {"", "x", "x -o OUT --bold", "x y -o OUT", "x -o OUT --colour 256", "--file f --from ebcdic -o OUT"},
         "'' -o OUT"},
        {"run", {"--kyes", "--program nosuch", "--keys '{Nope}'", "--layout 4", "--png-at x", "stray"},
         "--fonts nosuchface --keys '{Enter}{Enter}'"},
        {"smoke", {"stray", "--bogus"}, "-o /no/such/dir/s.png"},
        {"view", {"", "p.pcx", "p.pcx -o OUT --at x", "p.pcx q.pcx -o OUT", "p.pcx -o OUT --bogus"},
         "/no/such.pcx -o OUT"},
    };
    std::vector<std::string> listed, tested;
    for (const Listed& c : listed_commands())
        listed.push_back(c.name);
    for (const auto& c : cases)
        tested.push_back(c.name);
    EXPECT_EQ(listed, tested) << "a subcommand this test does not hold to the statuses";

    const std::string out = tool_stem() + ".png";
    const auto line = [&](const char* name, const char* args) {
        std::string a = args;
        for (std::size_t at; (at = a.find("OUT")) != std::string::npos;)
            a.replace(at, 3, out);
        return std::string(name) + " " + a;
    };
    for (const auto& c : cases) {
        for (const char* args : c.usage) {
            const ToolRun r = tool_run(line(c.name, args) + " < /dev/null");
            EXPECT_EQ(r.status, 2) << "hanframe " << line(c.name, args) << ": " << r.err;
            EXPECT_EQ(count_of(r.err, "\n"), 1u) << "hanframe " << line(c.name, args) << ": " << r.err;
        }
        const ToolRun r = tool_run(line(c.name, c.failure) + " < /dev/null");
        EXPECT_EQ(r.status, 1) << "hanframe " << line(c.name, c.failure) << ": " << r.err;
    }
    EXPECT_EQ(tool_run("").status, 2);
    EXPECT_EQ(tool_run("frobnicate").status, 2);
    std::remove(out.c_str());
}
