// web_main.cpp - hf_main in a page: a program on the emulated PC, its
// display a canvas, its keys the page's.
//
// The runner takes one option here, the host's --layout (the page asks for
// it with ?layout=NAME in its address); the page gives the program its
// arguments (the reader's file), and every other one goes to the program.  The
// files the program reads are in the page's memory file system, fetched
// from beside the page before it starts.  The program runs through
// host_run on the stepped machine with the page's front end, host_web, on
// its hooks, as the host's runner runs it with the window or the headless
// front end.  Its messages go, under the program's name, to the page's
// message line; after a run that returned 0 the page shows the program's
// result, if it has one, in UTF-8 under the screen as the host's runner
// prints it, and in any case that the program ended and with what status.
// A program that leaves through pc_exit ends the page there (host_web's
// exit).
#include <cstdio>
#include <string>

#include "platform/program.h"
#include "platform/web/web.h"
#include "report/report.h"
#include "runner/runner_layout.h"
#include "runner/runner_text.h"

int hf_main(int argc, char** argv, const HfProgram& program)
{
    report_set_name(program.name);
    char* no_arguments[] = {const_cast<char*>(program.name), nullptr};
    if (argc < 1) {
        argc = 1;
        argv = no_arguments;
    }
    argv[0] = const_cast<char*>(program.name);
    argc = runner_layout_option(argc, argv);
    const int status = argc < 0 ? REPORT_USAGE_STATUS : host_run(host_web, PcEmuMode::STEPPED, program.run, argc, argv);
    const std::uint8_t* result = status == 0 && program.result ? program.result() : nullptr;
    const std::string text = result ? runner_text_utf8(result) : std::string();
    std::fflush(stdout);
    std::fflush(stderr);
    web_page_end(status, result ? text.c_str() : nullptr);
    return status;
}
