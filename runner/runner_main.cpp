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

#include "ime/ime.h"
#include "ime/ime_keys.h"
#include "platform/program.h"
#include "report/report.h"
#include "runner/runner.h"

namespace {

/* What the command line asks of the runner. */
struct RunnerOptions {
    bool headless = false;  /* the stepped PC, no window */
    bool johab = false;     /* the result's bytes in hex too */
    bool help = false;      /* print the options and run nothing */
    std::string dir;        /* run from here */
    std::string fonts;      /* a face's font folder, or a folder */
    HostHeadlessOptions typist;
    std::uint8_t mode = 0;  /* the editor's mode, followed through the script */
    std::vector<char*> program_argv;
};

/* An option's handler: takes its value (nullptr for an option without
 * one); false after printing the one line of an error. */
typedef bool (*RunnerOptionHandler)(RunnerOptions* o, const char* value);

struct RunnerOption {
    const char* name;
    const char* value_name; /* nullptr: the option takes no value */
    bool headless;          /* the option asks for the headless front end */
    RunnerOptionHandler handle;
    const char* help;
};

std::string runner_absolute(const std::string& path)
{
    if (path.empty() || path[0] == '/')
        return path;
    char cwd[PATH_MAX];
    if (!getcwd(cwd, sizeof cwd))
        return path;
    return std::string(cwd) + "/" + path;
}

bool runner_option_keys(RunnerOptions* o, const char* value)
{
    std::string error;
    const std::size_t before = o->typist.keys.size();
    if (!runner_script_parse(value, &o->typist.keys, &error)) {
        report_warn("%s", error.c_str());
        return false;
    }
    for (std::size_t k = before; k < o->typist.keys.size(); k++)
        if (o->typist.keys[k].make == IME_KEY_SPACE && o->typist.keys[k].shift)
            o->mode ^= 1;
    return true;
}

bool runner_option_hangul(RunnerOptions* o, const char* value)
{
    std::vector<ImeKey> keys;
    const ImeKeysResult r = ime_utf8_to_keys(value, o->mode, &keys);
    if (!r.ok) {
        report_warn("no key types %s at byte %zu of the --hangul text", runner_text_char_at(value, r.offset).c_str(),
                    r.offset);
        return false;
    }
    for (const ImeKey& k : keys)
        o->typist.keys.push_back(HostScriptKey{k.code, 0, k.shift, 0});
    o->mode = r.mode;
    return true;
}

bool runner_option_png(RunnerOptions* o, const char* value)
{
    o->typist.pngs.emplace_back(0, runner_absolute(value));
    return true;
}

bool runner_option_png_at(RunnerOptions* o, const char* value)
{
    const char* colon = std::strchr(value, ':');
    char* end = nullptr;
    const unsigned long long n = colon && colon != value ? std::strtoull(value, &end, 10) : 0;
    if (!colon || end != colon || n == 0 || !colon[1]) {
        report_warn("--png-at wants N:FILE with N a frame number from 1, not '%s'", value);
        return false;
    }
    o->typist.pngs.emplace_back(n, runner_absolute(colon + 1));
    return true;
}

bool runner_option_flag(RunnerOptions*, const char*)
{
    return true;
}

bool runner_option_johab(RunnerOptions* o, const char*)
{
    o->johab = true;
    return true;
}

bool runner_option_dir(RunnerOptions* o, const char* value)
{
    o->dir = value;
    return true;
}

bool runner_option_fonts(RunnerOptions* o, const char* value)
{
    o->fonts = value;
    return true;
}

/* runner_option_layout:
 *  --layout NAME: the current layout.  Taken before every other option
 *  (runner_parse), so that --hangul types in it wherever it stands.
 */
bool runner_option_layout(RunnerOptions*, const char* value)
{
    ImeLayoutId layout;
    if (!ime_layout_from_name(value, &layout)) {
        report_warn("--layout wants 2, 390 or 3final, not '%s'", value);
        return false;
    }
    ime_set_layout(layout);
    return true;
}

bool runner_option_help(RunnerOptions* o, const char*)
{
    o->help = true;
    return true;
}

const RunnerOption runner_options_table[] = {
    {"--headless", nullptr, true, runner_option_flag, "run without a window, on the stepped emulated PC"},
    {"--keys", "SCRIPT", true, runner_option_keys,
     "type US-layout characters and keys in braces: {Enter} {Backspace} {Right} {Shift+Space} {Shift+t} {Ctrl+s} ...; "
     "{Wait} is a step without a key"},
    {"--hangul", "TEXT", true, runner_option_hangul,
     "type Korean text as its keys in the layout (the editor in Hangul mode stays in it)"},
    {"--layout", "NAME", false, runner_option_layout,
     "the Hangul layout: 2 (two-set, the default), 390 or 3final (three-set)"},
    {"--png", "FILE", true, runner_option_png, "write the last frame as PNG"},
    {"--png-at", "N:FILE", true, runner_option_png_at, "write frame N (from 1) as PNG"},
    {"--johab", nullptr, false, runner_option_johab, "print the result's Johab bytes in hex on a second line"},
    {"--dir", "DIR", false, runner_option_dir, "run from DIR, the folder with the fonts and pictures"},
    {"--fonts", "FACE|DIR", false, runner_option_fonts,
     "run from a face's font folder (fonts/FACE of the folder it runs from) or from DIR"},
    {"--help", nullptr, false, runner_option_help, "print these options and run nothing"},
};

const RunnerOption* runner_find(const char* arg)
{
    for (const RunnerOption& o : runner_options_table)
        if (!std::strcmp(o.name, arg))
            return &o;
    return nullptr;
}

/* runner_parse_layout:
 *  The --layout options before "--", taken first; false after printing
 *  the one line of an error.  Every other option is left to runner_parse,
 *  which skips these.
 */
bool runner_parse_layout(int argc, char** argv, RunnerOptions* o)
{
    for (int i = 1; i < argc; i++) {
        if (!std::strcmp(argv[i], "--"))
            break;
        const RunnerOption* option = runner_find(argv[i]);
        if (!option || !option->value_name || i + 1 >= argc)
            continue;
        if (option->handle == runner_option_layout && !runner_option_layout(o, argv[i + 1]))
            return false;
        i++;
    }
    return true;
}

/* runner_parse:
 *  The command line into *o; false after printing the one line of an
 *  error.
 */
bool runner_parse(int argc, char** argv, RunnerOptions* o)
{
    if (!runner_parse_layout(argc, argv, o))
        return false;
    for (int i = 1; i < argc; i++) {
        if (!std::strcmp(argv[i], "--")) {
            for (i++; i < argc; i++)
                o->program_argv.push_back(argv[i]);
            break;
        }
        const RunnerOption* option = runner_find(argv[i]);
        if (!option) {
            if (!std::strncmp(argv[i], "--", 2)) {
                report_warn("unknown option '%s' (see %s --help; put the program's own after --)", argv[i],
                            report_name());
                return false;
            }
            o->program_argv.push_back(argv[i]);
            continue;
        }
        const char* value = nullptr;
        if (option->value_name) {
            if (i + 1 >= argc) {
                report_warn("%s wants a value (%s)", option->name, option->value_name);
                return false;
            }
            value = argv[++i];
        }
        o->headless = o->headless || option->headless;
        if (option->handle != runner_option_layout && !option->handle(o, value))
            return false;
    }
    return true;
}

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
    const RunnerOption* o = runner_find(arg);
    if (o && takes_value)
        *takes_value = o->value_name != nullptr;
    return o != nullptr;
}

void runner_print_options(std::FILE* out)
{
    for (const RunnerOption& o : runner_options_table) {
        const std::string left = std::string(o.name) + (o.value_name ? std::string(" ") + o.value_name : "");
        std::fprintf(out, "  %-18s %s\n", left.c_str(), o.help);
    }
}

int hf_main(int argc, char** argv, const HfProgram& program)
{
    report_set_name(runner_program_name(argc, argv, program));
    RunnerOptions o;
    o.program_argv.push_back(const_cast<char*>(program.name));
    if (!runner_parse(argc, argv, &o))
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
    if (o.headless) {
        host_headless_configure(o.typist);
        status = host_run(host_headless, PcEmuMode::STEPPED, program.run, program_argc, o.program_argv.data());
        /* A program that failed has said why; it leaves no picture. */
        std::string error;
        if (status == 0 && !host_headless_finish(&error))
            return report_fail("%s", error.c_str());
    } else {
        status = host_run(host_sdl2, PcEmuMode::REAL_TIME, program.run, program_argc, o.program_argv.data());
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
