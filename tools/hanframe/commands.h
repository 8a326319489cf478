// commands.h - the subcommands of the hanframe tool.
//
// Each cmd_*.cpp registers one subcommand with a HfCommandRegistrar at
// static-initialisation time; main dispatches on the first argument.
#pragma once

#include <cstdio>
#include <string>

#include "hangul/cp949.h"

struct HfCommand {
    const char* name;    /* first argument that selects it */
    const char* usage;   /* arguments and options; a '\n' breaks the line */
    const char* summary; /* what it does, a sentence; a '\n' breaks the line */
    /* argv[0] is the subcommand's name; returns the exit status. */
    int (*run)(int argc, char** argv);
    /* The lines about its options that `hanframe NAME --help` prints after
     * the summary, or nullptr for none. */
    void (*options)(std::FILE* out) = nullptr;
};

struct HfCommandRegistrar {
    explicit HfCommandRegistrar(const HfCommand& command);
};

/* A subcommand's errors are report_fail lines (report/report.h): main names
 * them "hanframe NAME" before it runs the subcommand. */

/* hf_command_help:
 *  What `hanframe NAME --help` prints, on standard output: the usage, the
 *  summary and the options of the subcommand NAME.  Returns 0, for a
 *  subcommand that takes --help among its arguments too.
 */
int hf_command_help(const char* name);

/* hf_run_on_pc:
 *  runs program headless on the emulated PC through the runner, as
 *  "hanframe COMMAND"; with png, the last frame it presented is written
 *  there as PNG.  The program's status, or 1 after one error line.
 */
int hf_run_on_pc(const char* command, int (*program)(int argc, char** argv), const char* png);

/* hf_run_dir:
 *  the folder the programs run from by default: the installed data folder
 *  beside the tool when there is one, else the build's run folder.
 */
const char* hf_run_dir();

/* hf_font_folder:
 *  the folder `--fonts NAME` means for a subcommand, as for the runner
 *  (runner_fonts_folder), from the run folder; false after printing the
 *  one line of an error.
 */
bool hf_font_folder(const std::string& name, std::string* folder);

/* The pictures the subcommands write are scaled by whole numbers from 1
 * to HF_SCALE_MAX (--scale N), the same in each.  hf_scale_parse reads N:
 * false, having printed the one line, when it is not such a number. */
constexpr long HF_SCALE_MAX = 16;
bool hf_scale_parse(const char* text, long* scale);

