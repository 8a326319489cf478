// program.h - a program on the toolkit, and the one way to run it.
//
// A program is a function that calls the toolkit, as the demo is.  Its main
// is one line, the same source for every platform:
//     int main(int argc, char** argv) { return hf_main(argc, argv, app_demo_program); }
// The platform's hf_main sets the machine up, runs the program and reports
// its result.  On the host it takes the runner options first (a window on
// the real-time emulated PC, or headless with a key script and PNG captures)
// and hands the rest of the arguments to the program.
#pragma once

#include <cstddef>
#include <cstdint>

/* What a platform needs to run a program. */
struct HfProgram {
    /* Its name ("demo", "showcase", ...). */
    const char* name;
    /* The program: argv[0] is its name, then the arguments the runner did
     * not take; returns the exit status. */
    int (*run)(int argc, char** argv);
    /* The mixed (Johab) string the program leaves as its result, or nullptr
     * (or a null function) for none; reported after a run that returned 0. */
    const std::uint8_t* (*result)();
};

/* hf_main:
 *  runs program on this platform with the command line of the process and
 *  returns the exit status for main to return.
 */
int hf_main(int argc, char** argv, const HfProgram& program);

/* hf_file_replace:
 *  makes the file at path hold exactly the size bytes at data, and never
 *  half of them: they go to a new file beside it first, which then takes
 *  its place, so that the file is at every moment either what it was or
 *  all of the new bytes.  False, with one line in why (why_size bytes),
 *  when it cannot be written; the file is then as it was.  Each target's
 *  runner provides it, as it provides hf_main: on the host an existing
 *  file keeps its permissions and a link keeps pointing where it did; on
 *  DOS it is plain files and renames; a page keeps the file in its
 *  storage too, where the page finds it again when it is opened anew.
 */
bool hf_file_replace(const char* path, const void* data, std::size_t size, char* why, std::size_t why_size);
