// runner_main.cpp - hf_main on the host: a program on the emulated PC.
//
// Without a headless option the program runs in the SDL2 window on the
// real-time emulated PC.  With --headless, or any of --keys, --hangul, --png
// and --png-at, it runs on the stepped emulated PC, typing the key script
// and writing the frames asked for.  --layout chooses the layout the line
// editor and the --hangul typing use, wherever it stands among the
// options.  The options are those of the table
// below; every other argument goes to the program, in order, after its
// name, and so does every argument after "--".  An argument that starts
// with "--" and is not an option here is refused, so a mistyped option
// never reaches the program.  After a run that returned 0 the program's
// result, if it has one, is printed in UTF-8 on one line.  A bad option is
// one line on standard error and exit status 2 (REPORT_USAGE_STATUS); a
// folder it cannot run from, 1.
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/program.h"
#include "report/report.h"
#include "runner/runner.h"

namespace {

/* What the command line asks of the runner. */
struct RunnerOptions {
    bool headless = false;  /* the stepped PC, no window */
    bool johab = false;     /* the result's bytes in hex too */
    bool help = false;      /* print the options and run nothing */
    bool no_mouse = false;  /* a PC without a mouse driver */
    std::string dir;        /* run from here */
    std::string fonts;      /* a face's font folder, or a folder */
    RunnerScript script;    /* the keys to type */
    HostHeadlessOptions typist;
    std::vector<char*> program_argv;
};

RunnerOptions* runner_options(void* o)
{
    return static_cast<RunnerOptions*>(o);
}

std::string runner_absolute(const std::string& path)
{
    if (path.empty() || path[0] == '/')
        return path;
    char cwd[PATH_MAX];
    if (!getcwd(cwd, sizeof cwd))
        return path;
    return std::string(cwd) + "/" + path;
}

/* The options that ask for the headless front end set headless. */
bool runner_option_headless(void* o, const char*)
{
    runner_options(o)->headless = true;
    return true;
}

bool runner_option_keys(void* o, const char* value)
{
    runner_options(o)->headless = true;
    return runner_script_add_keys(&runner_options(o)->script, value);
}

bool runner_option_hangul(void* o, const char* value)
{
    runner_options(o)->headless = true;
    return runner_script_add_hangul(&runner_options(o)->script, value);
}

bool runner_option_png(void* o, const char* value)
{
    runner_options(o)->headless = true;
    runner_options(o)->typist.pngs.emplace_back(0, runner_absolute(value));
    return true;
}

bool runner_option_png_at(void* o, const char* value)
{
    unsigned long long n;
    std::string file;
    if (!runner_png_at_parse(value, &n, &file)) {
        report_warn("--png-at wants N:FILE with N a frame number from 1, not '%s'", value);
        return false;
    }
    runner_options(o)->headless = true;
    runner_options(o)->typist.pngs.emplace_back(n, runner_absolute(file));
    return true;
}

bool runner_option_johab(void* o, const char*)
{
    runner_options(o)->johab = true;
    return true;
}

bool runner_option_dir(void* o, const char* value)
{
    runner_options(o)->dir = value;
    return true;
}

bool runner_option_no_mouse(void* o, const char*)
{
    runner_options(o)->no_mouse = true;
    return true;
}

bool runner_option_fonts(void* o, const char* value)
{
    runner_options(o)->fonts = value;
    return true;
}

/* runner_option_layout:
 *  --layout NAME: the current layout.  Taken before every other option, so
 *  that --hangul types in it wherever it stands.
 */
bool runner_option_layout(void*, const char* value)
{
    return runner_layout_choose(value);
}

bool runner_option_help(void* o, const char*)
{
    runner_options(o)->help = true;
    return true;
}

bool runner_argument(void* o, const char* arg, bool)
{
    runner_options(o)->program_argv.push_back(const_cast<char*>(arg));
    return true;
}

const RunnerOption runner_options_rows[] = {
    {"--headless", nullptr, runner_option_headless, "run without a window, on the stepped emulated PC", false},
    {"--keys", "SCRIPT", runner_option_keys,
     "type US-layout characters and keys in braces: {Enter} {Backspace} {Right} {Shift+Space} {Shift+t} {Ctrl+s} ...; "
     "{Wait} is a step without a key; {Move:X,Y} {Click:X,Y} {Press:X,Y} {Release:X,Y} are the mouse's, "
     "its left button at pixel (X, Y)",
     false},
    {"--hangul", "TEXT", runner_option_hangul,
     "type Korean text as its keys in the layout (the editor in Hangul mode stays in it)", false},
    {"--layout", "NAME", runner_option_layout,
     "the Hangul layout: 2 (two-set, the default); the three-set 390, 3final, 3noshift or 3on2; romaja; "
     "ahnmatae (chords); libhangul's ids (39, 3f, 3s, 32, ro, ahn) too", true},
    {"--png", "FILE", runner_option_png, "write the last frame as PNG", false},
    {"--png-at", "N:FILE", runner_option_png_at, "write frame N (from 1) as PNG", false},
    {"--johab", nullptr, runner_option_johab, "print the result's Johab bytes in hex on a second line", false},
    {"--no-mouse", nullptr, runner_option_no_mouse,
     "run on a PC without a mouse driver (the program is told \"no mouse\")", false},
    {"--dir", "DIR", runner_option_dir, "run from DIR, the folder with the fonts and pictures", false},
    {"--fonts", "FACE|DIR", runner_option_fonts,
     "run from a face's font folder (fonts/FACE of the folder it runs from) or from DIR", false},
    {"--help", nullptr, runner_option_help, "print these options and run nothing", false},
};

const RunnerOptionTable runner_options_table = {
    runner_options_rows, sizeof runner_options_rows / sizeof runner_options_rows[0], runner_argument};

/* runner_enter_folder:
 *  Moves to the folder the program runs from: --dir, then a face's font
 *  folder there (or the folder --fonts names).  False after the one line
 *  of an error.
 */
bool runner_enter_folder(const RunnerOptions& o)
{
    std::string folder = o.dir, error;
    if (!o.fonts.empty() && !runner_fonts_folder(o.dir.empty() ? "." : o.dir, o.fonts, &folder, &error)) {
        report_warn("%s", error.c_str());
        return false;
    }
    if (!folder.empty() && chdir(folder.c_str()) != 0) {
        report_warn("cannot enter %s: %s", folder.c_str(), std::strerror(errno));
        return false;
    }
    return true;
}

/* runner_print_help:
 *  What `NAME --help` prints.
 */
void runner_print_help(const char* name)
{
    std::printf("usage: %s [OPTIONS] [ARGS] [-- ARGS]\n\n"
                "Runs %s in a window on the emulated PC, or headless with a key script.\n"
                "Arguments that are not options, and all after --, go to the program.\n\noptions:\n",
                name, name);
    runner_print_options(stdout);
}

/* runner_program_name:
 *  The name of the running command: its argv[0] without its folder, or the
 *  program's own name.
 */
const char* runner_program_name(int argc, char** argv, const HfProgram& program)
{
    if (argc < 1 || !argv[0] || !argv[0][0])
        return program.name;
    const char* slash = std::strrchr(argv[0], '/');
    return slash ? slash + 1 : argv[0];
}

} // namespace

bool runner_is_option(const char* arg, bool* takes_value)
{
    const RunnerOption* o = runner_options_find(runner_options_table, arg);
    if (o && takes_value)
        *takes_value = o->value_name != nullptr;
    return o != nullptr;
}

void runner_print_options(std::FILE* out)
{
    runner_options_print(runner_options_table, out);
}

int hf_main(int argc, char** argv, const HfProgram& program)
{
    report_set_name(runner_program_name(argc, argv, program));
    RunnerOptions o;
    o.program_argv.push_back(const_cast<char*>(program.name));
    if (!runner_options_parse(runner_options_table, argc, argv, &o))
        return REPORT_USAGE_STATUS;
    if (o.help) {
        runner_print_help(report_name());
        return 0;
    }
    if (!runner_enter_folder(o))
        return 1;
    const int program_argc = static_cast<int>(o.program_argv.size());
    o.program_argv.push_back(nullptr);

    int status;
    PcEmuConfig config;
    config.mouse_driver = !o.no_mouse;
    if (o.headless) {
        o.typist.keys = o.script.keys;
        host_headless_configure(o.typist);
        config.mode = PcEmuMode::STEPPED;
        status = host_run(host_headless, config, program.run, program_argc, o.program_argv.data());
        /* A program that failed has said why; it leaves no picture. */
        std::string error;
        if (status == 0 && !host_headless_finish(&error))
            return report_fail("%s", error.c_str());
    } else {
        config.mode = PcEmuMode::REAL_TIME;
        status = host_run(host_sdl2, config, program.run, program_argc, o.program_argv.data());
    }
    if (status != 0)
        return status;
    const std::uint8_t* result = program.result ? program.result() : nullptr;
    if (result) {
        std::printf("%s\n", runner_text_utf8(result).c_str());
        if (o.johab)
            std::printf("%s\n", runner_text_hex(result).c_str());
    }
    return 0;
}
