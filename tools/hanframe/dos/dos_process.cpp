// dos_process.cpp - the processes `hanframe dos` runs: found on PATH,
// started with their output in a log, waited for with a limit, stopped.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "files/files.h"
#include "tools/hanframe/dos/dos_tool.h"

void dos_sleep_ms(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

std::string dos_find_tool(const char* name)
{
    const char* path = std::getenv("PATH");
    std::string all = path ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= all.size()) {
        std::size_t end = all.find(':', start);
        if (end == std::string::npos)
            end = all.size();
        const std::string dir = all.substr(start, end - start);
        const std::string candidate = (dir.empty() ? std::string(".") : dir) + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0)
            return candidate;
        start = end + 1;
    }
    return "";
}

pid_t dos_spawn(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env,
                const std::string& log, int extra_fd)
{
    const pid_t pid = fork();
    if (pid != 0)
        return pid;
    for (const auto& [name, value] : env) {
        if (value.empty())
            unsetenv(name.c_str());
        else
            setenv(name.c_str(), value.c_str(), 1);
    }
    const int in = open("/dev/null", O_RDONLY);
    const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (in >= 0)
        dup2(in, 0);
    if (out >= 0) {
        dup2(out, 1);
        dup2(out, 2);
    }
    for (int fd = 3; fd < 256; fd++)
        if (fd != extra_fd)
            close(fd);
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execv(args[0], args.data());
    _exit(127);
}

int dos_wait(pid_t pid, int ms)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        int status = 0;
        const pid_t got = waitpid(pid, &status, WNOHANG);
        if (got == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        if (got < 0)
            return 255;
        if (std::chrono::steady_clock::now() >= until)
            return -1;
        dos_sleep_ms(20);
    }
}

void dos_stop(pid_t pid)
{
    if (pid <= 0)
        return;
    kill(pid, SIGTERM);
    if (dos_wait(pid, 2000) < 0) {
        kill(pid, SIGKILL);
        dos_wait(pid, 2000);
    }
}

bool dos_run_tool(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env,
                  const std::string& log, int ms)
{
    const pid_t pid = dos_spawn(argv, env, log);
    if (pid <= 0)
        return false;
    const int status = dos_wait(pid, ms);
    if (status < 0)
        dos_stop(pid);
    return status == 0;
}

bool dos_read_file(const std::string& path, std::string* out)
{
    std::vector<std::uint8_t> bytes;
    const bool ok = files_read(path, &bytes);
    out->assign(bytes.begin(), bytes.end());
    return ok;
}
