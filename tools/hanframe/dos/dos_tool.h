// dos_tool.h - the parts of `hanframe dos`: its options, the helper program
// that starts the DOS program, the processes it runs, the screens it takes,
// the DOS PCs it can run a program on, and the run itself.
//
// The run (dos_run.cpp) is the same on every DOS PC: it checks the
// program and its arguments, makes drive D: with the helper on it, starts
// the PC, types the key script at its own pace, takes the screens asked
// for and prints what the helper wrote down.  A PC (DosPc) starts a DOS
// machine on the folders it is given and types, shows and reads for the
// run; DOSBox on an X server of the command's own is one (dos_dosbox.h).
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/host/host.h"
#include "runner/runner.h"

/* dos_options.cpp */
/* What the command line asks of `hanframe dos`. */
struct DosOptions {
    std::string program; /* the DOS program's file */
    RunnerScript script; /* the keys to type */
    /* Screens to write: the key of the script they are taken at (one past
     * the last: after the script), 0 for the last screen. */
    std::vector<std::pair<std::size_t, std::string>> pngs;
    std::string dir;            /* C:, when not the program's folder */
    std::string cycles = "max"; /* the PC's speed, as DOSBox's cycles setting has it */
    int memory = 16;            /* the PC's memory, MB */
    int timeout = 60;           /* seconds the whole run may take */
    std::vector<std::string> args; /* the program's own */
    std::string layout; /* --layout: given to the program, and --hangul types in it */
};

/* dos_options_parse:
 *  The command line into *o, through the runner's option table; false
 *  after the one line of an error (a usage error: status 2).
 */
bool dos_options_parse(int argc, char** argv, DosOptions* o);

/* dos_options_print:
 *  The options' lines of help, as `hanframe dos --help` prints them.
 */
void dos_options_print(std::FILE* out);

/* dos_helper.cpp */
/* The helper's path and command-tail fields, and what DOS's command tail
 * holds. */
constexpr std::size_t DOS_HELPER_FIELD = 128;
constexpr std::size_t DOS_TAIL_MAX = 126;

/* The helper on drive D: (the command that starts it), and the files it
 * writes there: the program's standard output and error, and its status.
 * hfrun.asm names the same files. */
constexpr const char* DOS_HELPER_NAME = "HFRUN.COM";
constexpr const char* DOS_HELPER_COMMAND = "D:\\HFRUN.COM";
constexpr const char* DOS_HELPER_OUT = "OUT.TXT";
constexpr const char* DOS_HELPER_ERR = "ERR.TXT";
constexpr const char* DOS_HELPER_STATUS = "ST.TXT";

/* dos_helper_code:
 *  The code of the helper, the bytes NASM makes of dos/hfrun.asm (a test
 *  holds them to it); *size is their number.
 */
const std::uint8_t* dos_helper_code(std::size_t* size);

/* dos_helper_image:
 *  HFRUN.COM for a program: the code, then the program's DOS path (ASCIIZ,
 *  DOS_HELPER_FIELD bytes) and its command tail (a length, the text and a
 *  carriage return, DOS_HELPER_FIELD bytes).  False, with the one line of
 *  the reason, when the path or the tail does not fit.
 */
bool dos_helper_image(const std::string& path, const std::string& tail, std::string* image, std::string* error);

/* What ST.TXT says. */
struct DosHelperStatus {
    bool written;    /* the helper got to write it (DOS did not end before) */
    bool started;    /* DOS started the program */
    unsigned status; /* the program's exit status, or DOS's error when it did not start */
};

/* dos_helper_status:
 *  ST.TXT's bytes read: the exit status, then 0 (or DOS's error, then 1).
 *  Not written when they are fewer than two.
 */
DosHelperStatus dos_helper_status(const std::string& bytes);

/* dos_is_83:
 *  Whether a file name is one DOS can open as it stands: up to 8
 *  characters, a dot and up to 3, none a blank or one DOS keeps for itself.
 */
bool dos_is_83(const std::string& name);

/* dos_upper:
 *  The name with its ASCII letters in upper case, as DOS shows it.
 */
std::string dos_upper(std::string s);

/* dos_tail:
 *  The program's arguments as DOS's command tail: a blank before each, and
 *  one that is empty or holds a blank in quotes.  False, with the one line
 *  of the reason, for a character a DOS command line cannot carry or more
 *  than DOS_TAIL_MAX characters.
 */
bool dos_tail(const std::vector<std::string>& args, std::string* tail, std::string* error);

/* dos_text_utf8:
 *  What a DOS program wrote, as `hanframe run` prints a result: each line
 *  a mixed string (ASCII, and Johab codes of two bytes) in UTF-8, DOS's
 *  "\r\n" as "\n".
 */
std::string dos_text_utf8(const std::string& bytes);

/* dos_process.cpp */
/* dos_find_tool:
 *  The program NAME on PATH, or "".
 */
std::string dos_find_tool(const char* name);

/* dos_spawn:
 *  Starts argv with the environment's variables changed as env says (an
 *  empty value removes one), standard input from /dev/null and standard
 *  output and error appended to log; its pid, or -1.  extra_fd, when not
 *  -1, stays open in the child.
 */
pid_t dos_spawn(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env,
                const std::string& log, int extra_fd = -1);

/* dos_wait:
 *  Waits for a child at most ms milliseconds: its exit status (128 and the
 *  signal for one a signal ended), or -1 while it runs.
 */
int dos_wait(pid_t pid, int ms);

/* dos_stop:
 *  Ends a child: SIGTERM, then SIGKILL when it has not gone in 2 s.
 */
void dos_stop(pid_t pid);

/* dos_run_tool:
 *  Runs argv to its end (at most ms milliseconds, then stops it), its
 *  output appended to log; whether it exited 0.
 */
bool dos_run_tool(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env,
                  const std::string& log, int ms);

/* dos_read_file:
 *  A whole file's bytes; false when it cannot be opened.
 */
bool dos_read_file(const std::string& path, std::string* out);

void dos_sleep_ms(int ms);

/* dos_screen.cpp */
/* A screen of the PC, as --png of `hanframe run` writes its frames: rows
 * of 8-bit red, green and blue. */
struct DosScreen {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgb;
};

/* dos_screen_from_indexed:
 *  A screen from a picture of palette indices, each 8-bit component of the
 *  palette cut to the DAC's 6 bits and widened again as the emulated PC's
 *  PNG widens it ((v << 2) | (v >> 4)).
 */
void dos_screen_from_indexed(const std::uint8_t* pixels, int width, int height, const std::uint8_t* palette,
                             DosScreen* screen);

/* dos_screen_is_mode:
 *  Whether the screen is the 640x480 graphics mode's.
 */
bool dos_screen_is_mode(const DosScreen& screen);

/* dos_screen_write:
 *  The screen as a PNG file; false after the one line of an error.
 */
bool dos_screen_write(const std::string& path, const DosScreen& screen);

/* The DOS PCs (dos_dosbox.h has one) */
/* How a key goes to the PC: pressed, let go, or both, one after the
 * other. */
enum class DosKeyMotion { DOWN, UP, TAP };

/* A file the run puts on drive D: before the PC starts. */
struct DosFile {
    std::string name; /* "HFRUN.COM" */
    std::string bytes;
};

/* What a DOS PC is given to run. */
struct DosPcSetup {
    std::string scratch; /* the run's own folder, for the PC's files too; removed after the run */
    std::string c_dir;   /* C:, the current drive and folder */
    std::string e_dir;   /* E:, the program's folder, when it is not C:'s ("" otherwise) */
    std::vector<DosFile> d_files; /* D:, a scratch drive: the files on it */
    std::string command; /* what DOS runs after the drives are mounted (then the PC ends) */
    std::string cycles;  /* its speed, as DOSBox's cycles setting has it: "max", "auto", "fixed N" */
    int memory = 16;     /* its memory, MB */
    bool screen = false; /* keys are typed or screens taken: the PC needs its keyboard and screen */
};

/* A DOS PC the run can run a program on, as a table of calls.  Only one
 * runs at a time; it keeps its state to itself. */
struct DosPc {
    const char* name;     /* its name in messages: "DOSBox" */
    const char* keyboard; /* what takes its keys, in messages: "DOSBox's window" */
    /* What this machine lacks to run the PC (with its keyboard and screen
     * when screen is set), as the one line of an error; "" for nothing. */
    std::string (*missing)(bool screen);
    /* Whether the PC has a way to type the key. */
    bool (*can_type)(HostPcKey key);
    /* Starts the PC; false with the one line of the reason. */
    bool (*start)(const DosPcSetup& setup, std::string* error);
    /* Whether it still runs. */
    bool (*running)();
    /* A key to the program; false when the PC did not take it. */
    bool (*key)(HostPcKey key, DosKeyMotion motion);
    /* The screen as it is now; false when it ended or none came. */
    bool (*shot)(DosScreen* screen);
    /* Waits at most ms milliseconds for it to end: its exit status, or -1
     * while it runs. */
    int (*wait)(int ms);
    /* A file of drive D: as the program left it; false when there is none. */
    bool (*read_file)(const std::string& name, std::string* bytes);
    /* Ends it, if it still runs, and all it started. */
    void (*stop)();
    /* The mouse to pixel (x, y) of the 640x480 screen; false when the PC
     * did not take it. */
    bool (*point)(int x, int y);
    /* The mouse's left button down or up where it is; false when the PC
     * did not take it. */
    bool (*button)(DosKeyMotion motion);
};

/* dos_typist.cpp */
/* The screens a run took: by key of the script, and the last. */
struct DosScreens {
    std::map<std::size_t, DosScreen> at_key;
    bool have_last = false;
    DosScreen last;
};

/* The keys held with a key of the script that says Shift, and Ctrl. */
constexpr HostPcKey DOS_SHIFT = {0x2A, 0};
constexpr HostPcKey DOS_CTRL = {0x1D, 0};

/* dos_type:
 *  The key script typed once the program is in the graphics mode and its
 *  screen has settled (a key typed before it waits would be lost), with
 *  the screens --png and --png-at ask for taken before their keys, and
 *  after the script, until the deadline.  False after the one line of an
 *  error.
 */
bool dos_type(const DosPc& pc, const DosOptions& o, std::chrono::steady_clock::time_point deadline,
              DosScreens* screens);

/* dos_watch:
 *  Without keys: the last screen in the graphics mode while the program
 *  runs, until the deadline.
 */
void dos_watch(const DosPc& pc, std::chrono::steady_clock::time_point deadline, DosScreens* screens);

/* dos_run.cpp */
/* dos_untypable:
 *  The first key of a script the PC cannot type (Shift included, for a
 *  key held with it), as its number from 1; 0 when it can type them all.
 */
std::size_t dos_untypable(const std::vector<HostScriptKey>& keys, bool (*can_type)(HostPcKey key));

/* dos_run:
 *  `hanframe dos ARGS`: the command's status (2 for a usage error, 3 when
 *  the program did not end in time, else the program's ERRORLEVEL, or 1
 *  after the one line of an error).
 */
int dos_run(int argc, char** argv);

/* dos_run_on:
 *  dos_run on the PC given (dos_run's is DOSBox), with the command line
 *  as dos_run has it.
 */
int dos_run_on(const DosPc& pc, int argc, char** argv);
