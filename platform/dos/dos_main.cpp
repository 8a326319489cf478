// dos_main.cpp - hf_main on a real PC under DOS.
//
// The program runs on the machine as it is; the runner takes no options, so
// every argument goes to the program.  After a run that returned 0 the
// program's result, a mixed string, goes to standard output as its Johab
// bytes, unchanged, and a line end: a Korean DOS shows them as text, and
// `PROG > FILE` keeps them.
#include <cstdio>
#include <cstring>

#include "platform/program.h"

int hf_main(int argc, char** argv, const HfProgram& program)
{
    argv[0] = const_cast<char*>(program.name);
    const int status = program.run(argc, argv);
    if (status != 0 || !program.result)
        return status;
    if (const std::uint8_t* text = program.result()) {
        std::fwrite(text, 1, std::strlen(reinterpret_cast<const char*>(text)), stdout);
        std::fputc('\n', stdout);
    }
    return status;
}
