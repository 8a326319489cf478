// cmd_dos.cpp - `hanframe dos`: a DOS program run in DOSBox, with no window
// on the screen, typed into with the key scripts of `hanframe run`.
//
// The command's parts are in tools/hanframe/dos/: its options
// (dos_options.cpp, through the runner's option table), the helper that
// starts the program on DOS (hfrun.asm, dos_helper.cpp), the processes it
// runs (dos_process.cpp), DOSBox as its PC (dos_dosbox.cpp) with its
// configuration and keys (dos_dosbox_conf.cpp, dos_dosbox_keys.cpp) on an
// X server of its own (dos_x.cpp), the typist that types the script and
// takes the screens (dos_typist.cpp, dos_screen.cpp) and the run
// (dos_run.cpp).  A picture is DOSBox's window, shown unscaled, with its
// colours put as --png of `hanframe run` puts them, so a program that
// shows a frame and waits for a key shows the same sentence and the same
// frame on both PCs for the same script, apart from the editor's blinking
// cursor.
#include "tools/hanframe/commands.h"
#include "tools/hanframe/dos/dos_tool.h"

namespace {

const HfCommandRegistrar dos_command(
    {"dos",
     "PROGRAM.EXE [--keys SCRIPT] [--hangul TEXT] [--png FILE] [--png-at N:FILE] [--dir DIR]\n"
     "             [--layout 2|390|3final] [--cycles N] [--memory MB] [--timeout S] [-- ARGS]",
     "run a DOS program in DOSBox with no window on the screen (on an Xvfb of its own), typing the\n"
     "             key scripts of hanframe run; prints what the program wrote (Johab as UTF-8) and\n"
     "             exits with its ERRORLEVEL; --png is the screen when the last key comes, --png-at N\n"
     "             when the Nth does; DIR (default the program's folder) is C:",
     dos_run, dos_options_print});

} // namespace
