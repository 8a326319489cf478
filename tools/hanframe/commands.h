// commands.h - the subcommands of the hanframe tool.
//
// Each cmd_*.cpp registers one subcommand with a HfCommandRegistrar at
// static-initialisation time; main dispatches on the first argument.
#pragma once

#include <string>

#include "hangul/cp949.h"

struct HfCommand {
    const char* name;     /* first argument that selects it */
    const char* usage;    /* one line: arguments and options */
    const char* summary;  /* one line: what it does */
    /* argv[0] is the subcommand's name; returns the exit status. */
    int (*run)(int argc, char** argv);
};

struct HfCommandRegistrar {
    explicit HfCommandRegistrar(const HfCommand& command);
};

/* A subcommand's errors are report_fail lines (report/report.h): main names
 * them "hanframe NAME" before it runs the subcommand. */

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
 *  the folder `--fonts NAME` means: NAME itself when it is a path or a
 *  folder, else the face NAME's folder in the run folder's fonts/; false
 *  when there is no such face.  hf_font_faces lists the faces built there,
 *  for error lines.
 */
bool hf_font_folder(const std::string& name, std::string* folder);
std::string hf_font_faces();

