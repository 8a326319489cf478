// The processes `hanframe dos` runs (its X server, xdotool, DOSBox): found
// on PATH, started with the environment changed, standard input empty and
// their output appended to a log, waited for with a limit, and stopped.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <string>

#include "tests/tools/tool_run.h"
#include "tools/hanframe/dos/dos_tool.h"

TEST(DosProcess, ToolsAreFoundOnPathOrNotAtAll)
{
    const std::string sh = dos_find_tool("sh");
    ASSERT_FALSE(sh.empty());
    EXPECT_EQ(access(sh.c_str(), X_OK), 0) << sh;
    EXPECT_EQ(dos_find_tool("hanframe-no-such-tool"), "");
}

TEST(DosProcess, AChildGetsItsEnvironmentAnEmptyInputAndALogItAppendsTo)
{
    const std::string log = tool_stem() + ".log";
    setenv("HF_DOS_TEST_GONE", "still here", 1);
    const std::vector<std::string> argv = {"/bin/sh", "-c",
                                           "echo \"$HF_DOS_TEST_SET-${HF_DOS_TEST_GONE-unset}\"; cat; echo err >&2; exit 5"};
    const std::map<std::string, std::string> env = {{"HF_DOS_TEST_SET", "set"}, {"HF_DOS_TEST_GONE", ""}};
    for (int k = 0; k < 2; k++) {
        const pid_t pid = dos_spawn(argv, env, log);
        ASSERT_GT(pid, 0);
        EXPECT_EQ(dos_wait(pid, 10000), 5) << "cat reads /dev/null and ends";
    }
    EXPECT_EQ(tool_read_file(log), "set-unset\nerr\nset-unset\nerr\n");
    EXPECT_STREQ(std::getenv("HF_DOS_TEST_GONE"), "still here") << "the command's own environment is as it was";
    unsetenv("HF_DOS_TEST_GONE");
    std::remove(log.c_str());
}

TEST(DosProcess, TheFileGivenStaysOpenInTheChildAndNoOther)
{
    int kept[2], other[2];
    ASSERT_EQ(pipe(kept), 0);
    ASSERT_EQ(pipe(other), 0);
    const std::string script = "echo kept >&" + std::to_string(kept[1]) + " && echo other >&" + std::to_string(other[1]);
    const pid_t pid = dos_spawn({"/bin/sh", "-c", script}, {}, "/dev/null", kept[1]);
    ASSERT_GT(pid, 0);
    EXPECT_NE(dos_wait(pid, 10000), 0) << "the other pipe is closed in the child";
    close(kept[1]);
    close(other[1]);
    char buf[16] = {};
    EXPECT_EQ(read(kept[0], buf, sizeof buf - 1), 5);
    EXPECT_STREQ(buf, "kept\n");
    EXPECT_EQ(read(other[0], buf, sizeof buf), 0);
    close(kept[0]);
    close(other[0]);
}

TEST(DosProcess, WaitsEndAtTheLimitAndAStoppedChildIsGone)
{
    struct Case {
        std::vector<std::string> argv;
        int status;
    } cases[] = {
        {{"/bin/true"}, 0},
        {{"/bin/sh", "-c", "exit 3"}, 3},
        {{"/bin/sh", "-c", "kill -9 $$"}, 128 + 9},          /* a signal: 128 and its number */
        {{"/hanframe/no/such/program"}, 127},                 /* not started */
    };
    for (const Case& c : cases) {
        const pid_t pid = dos_spawn(c.argv, {}, "/dev/null");
        ASSERT_GT(pid, 0);
        EXPECT_EQ(dos_wait(pid, 10000), c.status) << c.argv.back();
    }

    const pid_t pid = dos_spawn({"/bin/sleep", "30"}, {}, "/dev/null");
    ASSERT_GT(pid, 0);
    EXPECT_EQ(dos_wait(pid, 50), -1) << "still running at the limit";
    const auto start = std::chrono::steady_clock::now();
    dos_stop(pid);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
    EXPECT_EQ(waitpid(pid, nullptr, WNOHANG), -1) << "stopped and reaped";
    EXPECT_EQ(errno, ECHILD);

    EXPECT_TRUE(dos_run_tool({"/bin/true"}, {}, "/dev/null", 10000));
    EXPECT_FALSE(dos_run_tool({"/bin/false"}, {}, "/dev/null", 10000));
    /* A tool that does not end in time is stopped, and fails. */
    EXPECT_FALSE(dos_run_tool({"/bin/sleep", "30"}, {}, "/dev/null", 100));
}
