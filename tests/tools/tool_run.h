// tool_run.h - the hanframe tool run as a process, the way a person runs it.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

struct ToolRun {
    int status; /* exit status, -1 when it did not exit */
    std::string out, err;
};

/* tool_stem:
 *  a path for scratch files of this process's own (ctest runs tests side by
 *  side, each in a process of its own); every call gives a new one.
 */
inline std::string tool_stem()
{
    static int calls = 0;
    return testing::TempDir() + "hanframe-test-" + std::to_string(getpid()) + "-" + std::to_string(++calls);
}

inline std::string tool_read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

/* tool_run_command:
 *  runs a shell command line and collects its exit status, standard output
 *  and standard error.
 */
inline ToolRun tool_run_command(const std::string& line)
{
    const std::string stem = tool_stem();
    const std::string out = stem + ".out", err = stem + ".err";
    const std::string command = "(" + line + ") > " + out + " 2> " + err;
    const int raw = std::system(command.c_str());
    ToolRun run{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, tool_read_file(out), tool_read_file(err)};
    std::remove(out.c_str());
    std::remove(err.c_str());
    return run;
}

/* tool_run:
 *  runs `hanframe ARGS` (ARGS already shell-quoted).
 */
inline ToolRun tool_run(const std::string& args)
{
    return tool_run_command(std::string(HF_BINARY_DIR "/tools/hanframe ") + args);
}
