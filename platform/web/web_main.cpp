// web_main.cpp - hf_main in a page: a program on the emulated PC, its
// display a canvas, its keys the page's.
//
// The runner takes no options here: the page gives the program its
// arguments (the reader's file), and every one goes to the program.  The
// files the program reads are in the page's memory file system, fetched
// from beside the page before it starts.  Its messages go, under the
// program's name, to the page's message line; after a run that returned 0
// the page shows the program's result, if it has one, in UTF-8 under the
// screen, and in any case that the program ended and with what status.
#include <cstdio>
#include <string>

#include "hangul/utf8.h"
#include "platform/host/host.h"
#include "platform/program.h"
#include "platform/web/web.h"
#include "report/report.h"

namespace {

/* web_text_utf8:
 *  a mixed string as UTF-8; a code that no character stands for becomes
 *  U+FFFD, as the host's runner prints it.
 */
std::string web_text_utf8(const std::uint8_t* text)
{
    std::string out;
    for (std::size_t i = 0; text[i];) {
        if (text[i] < 0x80) {
            out += static_cast<char>(text[i++]);
            continue;
        }
        const std::uint8_t pair[3] = {text[i], text[i + 1], 0};
        char utf8[HAN_UTF8_PER_CODE + 1];
        const HanConvResult r = han_johab_to_utf8(pair, utf8, sizeof utf8);
        out += r.status == HAN_CONV_OK ? std::string(utf8, r.length) : std::string("\xEF\xBF\xBD");
        if (!text[i + 1])
            break;
        i += 2;
    }
    return out;
}

/* web_run:
 *  starts the stepped machine with the web front end on its hooks, runs
 *  the program and puts the machine away; returns the program's status.
 *  A program that leaves through pc_exit ends the page there, with its
 *  status.
 */
int web_run(int (*program)(int argc, char** argv), int argc, char** argv)
{
    PcEmuConfig config;
    config.mode = PcEmuMode::STEPPED;
    pc_emu_start(config);
    host_key_reset();
    web_front_open();
    PcEmuHooks hooks;
    hooks.on_frame = web_front_show_frame;
    hooks.on_idle = web_front_pump;
    hooks.on_mode = web_front_mode;
    hooks.on_clock = web_front_clock;
    hooks.on_exit = [](int status) {
        web_front_close();
        std::fflush(stdout);
        std::fflush(stderr);
        web_page_end(status, nullptr);
    };
    pc_emu_set_hooks(hooks);
    const int status = program(argc, argv);
    pc_emu_set_hooks(PcEmuHooks{});
    web_front_close();
    pc_emu_stop();
    return status;
}

} // namespace

int hf_main(int argc, char** argv, const HfProgram& program)
{
    report_set_name(program.name);
    char* no_arguments[] = {const_cast<char*>(program.name), nullptr};
    if (argc < 1) {
        argc = 1;
        argv = no_arguments;
    }
    argv[0] = const_cast<char*>(program.name);
    const int status = web_run(program.run, argc, argv);
    const std::uint8_t* result = status == 0 && program.result ? program.result() : nullptr;
    const std::string text = result ? web_text_utf8(result) : std::string();
    std::fflush(stdout);
    std::fflush(stderr);
    web_page_end(status, result ? text.c_str() : nullptr);
    return status;
}
