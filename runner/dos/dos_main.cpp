// dos_main.cpp - hf_main on a real PC under DOS.
//
// The program runs on the machine as it is.  The runner takes one option of
// the host's, --layout 2|390|3final, the layout of the line editor
// (runner_layout.h); every other argument goes to the program, in order,
// and so does every argument after "--".  A bad layout is one line and exit
// status 2, as a bad option is everywhere (REPORT_USAGE_STATUS).  After a
// run that returned 0 the program's result, a mixed string, goes to
// standard output as its Johab bytes, unchanged, and a line end: a Korean
// DOS shows them as text, and `PROG > FILE` keeps them.
#include <cstddef>
#include <cstdio>
#include <cstring>

#include "platform/program.h"
#include "report/report.h"
#include "runner/runner_layout.h"

int hf_main(int argc, char** argv, const HfProgram& program)
{
    if (argc < 1)
        return program.run(argc, argv);
    argv[0] = const_cast<char*>(program.name);
    argc = runner_layout_option(argc, argv);
    if (argc < 0)
        return REPORT_USAGE_STATUS;
    const int status = program.run(argc, argv);
    if (status != 0 || !program.result)
        return status;
    if (const std::uint8_t* text = program.result()) {
        std::fwrite(text, 1, std::strlen(reinterpret_cast<const char*>(text)), stdout);
        std::fputc('\n', stdout);
    }
    return status;
}
