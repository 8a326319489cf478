// display.cpp - the subcommands that draw on the emulated PC run their
// drawing as a program, through the same runner as every program.
#include <string>
#include <vector>

#include "platform/program.h"
#include "tools/hanframe/commands.h"

int hf_run_on_pc(const char* command, int (*program)(int argc, char** argv), const char* png)
{
    std::string name = std::string("hanframe ") + command;
    std::string headless = "--headless", png_option = "--png", png_path = png ? png : "";
    std::vector<char*> args{name.data(), headless.data()};
    if (png) {
        args.push_back(png_option.data());
        args.push_back(png_path.data());
    }
    const int count = static_cast<int>(args.size());
    args.push_back(nullptr);
    const HfProgram run = {command, program, nullptr};
    return hf_main(count, args.data(), run);
}
