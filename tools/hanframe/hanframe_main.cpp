// hanframe_main.cpp - dispatch of the hanframe subcommands.
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "report/report.h"
#include "runner/runner.h"
#include "tools/hanframe/commands.h"

namespace {

std::vector<HfCommand>& hf_commands()
{
    // Built on the first call, so a registrar constructed during static initialisation, before
    // main, still finds a live list whatever order the source files initialise in.
    static std::vector<HfCommand> commands;
    return commands;
}

/* hf_print_lines:
 *  text, each line after the first indented by indent spaces (and the
 *  spaces it began with taken away), then a line end.
 */
void hf_print_lines(std::FILE* out, const char* text, int indent)
{
    for (const char* p = text; *p; p++) {
        std::fputc(*p, out);
        if (*p == '\n') {
            while (p[1] == ' ')
                p++;
            std::fprintf(out, "%*s", indent, "");
        }
    }
    std::fputc('\n', out);
}

void hf_print_help(std::FILE* out)
{
    std::vector<HfCommand> list = hf_commands();
    std::sort(list.begin(), list.end(),
              [](const HfCommand& a, const HfCommand& b) { return std::strcmp(a.name, b.name) < 0; });
    std::fprintf(out, "usage: hanframe COMMAND [ARGS]\n\nKorean text and input on a 640x480x256 frame buffer.\n\ncommands:\n");
    for (const HfCommand& c : list) {
        std::fprintf(out, "  %-10s ", c.name);
        hf_print_lines(out, c.summary, 13);
        std::fprintf(out, "%13shanframe %s ", "", c.name);
        hf_print_lines(out, c.usage, 13);
    }
    std::fprintf(out, "\n`hanframe COMMAND --help` tells more about one command; `hanframe --version` its version.\n");
}

} // namespace

HfCommandRegistrar::HfCommandRegistrar(const HfCommand& command)
{
    hf_commands().push_back(command);
}

int hf_command_help(const char* name)
{
    for (const HfCommand& c : hf_commands()) {
        if (std::strcmp(c.name, name) != 0)
            continue;
        const std::string head = std::string("usage: hanframe ") + c.name + " ";
        std::fputs(head.c_str(), stdout);
        hf_print_lines(stdout, c.usage, static_cast<int>(head.size()));
        hf_print_lines(stdout, c.summary, 0);
        if (c.options) {
            std::fputs("\noptions:\n", stdout);
            c.options(stdout);
        }
    }
    return 0;
}

bool hf_scale_parse(const char* text, long* scale)
{
    char* end = nullptr;
    errno = 0;
    const long n = std::strtol(text, &end, 10);
    if (!*text || *end || errno || n < 1 || n > HF_SCALE_MAX) {
        report_warn("--scale wants a whole number from 1 to %ld, not '%s'", HF_SCALE_MAX, text);
        return false;
    }
    *scale = n;
    return true;
}

const char* hf_run_dir()
{
    // Kept between calls: once set, the path is neither looked up again nor changed, so the
    // returned pointer stays valid.
    static std::string dir;
    if (!dir.empty())
        return dir.c_str();
    dir = HF_RUN_DIR;
    char exe[4096];
    // readlink adds no terminating zero, so the string below is built from the length n; on
    // failure n is -1 and HF_RUN_DIR stands.
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n > 0) {
        std::string installed(exe, static_cast<std::size_t>(n));
        // For /usr/bin/hanframe this gives /usr/bin/../ followed by HF_DATA_SUBDIR.
        installed = installed.substr(0, installed.rfind('/')) + "/../" HF_DATA_SUBDIR;
        // The path beside the executable wins only if its font is readable.
        if (access((installed + "/HFONT.FNT").c_str(), R_OK) == 0)
            dir = installed;
    }
    return dir.c_str();
}

bool hf_font_folder(const std::string& name, std::string* folder)
{
    std::string error;
    if (runner_fonts_folder(hf_run_dir(), name, folder, &error))
        return true;
    report_warn("%s", error.c_str());
    return false;
}

int main(int argc, char** argv)
{
    if (argc < 2) {
        hf_print_help(stderr);
        return REPORT_USAGE_STATUS;
    }
    if (!std::strcmp(argv[1], "--version")) {
        std::printf("hanframe %s\n", HF_VERSION);
        return 0;
    }
    if (!std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h") || !std::strcmp(argv[1], "help")) {
        hf_print_help(stdout);
        return 0;
    }
    for (const HfCommand& c : hf_commands()) {
        if (!std::strcmp(c.name, argv[1])) {
            if (argc >= 3 && (!std::strcmp(argv[2], "--help") || !std::strcmp(argv[2], "-h")))
                return hf_command_help(c.name);
            report_set_name((std::string("hanframe ") + c.name).c_str());
            return c.run(argc - 1, argv + 1);
        }
    }
    return report_usage("unknown command '%s' (try hanframe --help)", argv[1]);
}
