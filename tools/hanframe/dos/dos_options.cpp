// dos_options.cpp - `hanframe dos`'s command line, read through the
// runner's option table.
//
// --keys, --hangul and --layout are the runner's own: the same script, the
// same layout, the same errors as `hanframe run`.  The first argument that
// is no option is the program; the others, and all after "--", are its
// arguments.
#include <cstdlib>
#include <cstring>

#include "report/report.h"
#include "tools/hanframe/dos/dos_tool.h"

namespace {

/* The highest N of --png-at: far past any script a person types. */
constexpr unsigned long long DOS_PNG_AT_MAX = 100000;

DosOptions* dos_options(void* o)
{
    return static_cast<DosOptions*>(o);
}

bool dos_option_keys(void* o, const char* value)
{
    return runner_script_add_keys(&dos_options(o)->script, value);
}

bool dos_option_hangul(void* o, const char* value)
{
    return runner_script_add_hangul(&dos_options(o)->script, value);
}

/* dos_option_layout:
 *  --layout NAME: the layout --hangul types in, taken before the other
 *  options; the program is given it too.
 */
bool dos_option_layout(void* o, const char* value)
{
    if (!runner_layout_choose(value))
        return false;
    dos_options(o)->layout = value;
    return true;
}

bool dos_option_png(void* o, const char* value)
{
    dos_options(o)->pngs.emplace_back(0, value);
    return true;
}

bool dos_option_png_at(void* o, const char* value)
{
    unsigned long long n;
    std::string file;
    if (!runner_png_at_parse(value, &n, &file) || n > DOS_PNG_AT_MAX) {
        report_warn("--png-at wants N:FILE with N a key of the script from 1, not '%s'", value);
        return false;
    }
    dos_options(o)->pngs.emplace_back(static_cast<std::size_t>(n), file);
    return true;
}

bool dos_option_dir(void* o, const char* value)
{
    dos_options(o)->dir = value;
    return true;
}

/* dos_option_cycles:
 *  --cycles max|auto|N: the PC's speed, N instructions a millisecond.
 */
bool dos_option_cycles(void* o, const char* value)
{
    if (!std::strcmp(value, "max") || !std::strcmp(value, "auto")) {
        dos_options(o)->cycles = value;
        return true;
    }
    char* end = nullptr;
    const long n = std::strtol(value, &end, 10);
    if (*end != 0 || n < 100 || n > 2000000) {
        report_warn("--cycles wants max, auto or a number of cycles a millisecond from 100, not '%s'", value);
        return false;
    }
    dos_options(o)->cycles = "fixed " + std::to_string(n);
    return true;
}

/* dos_option_memory:
 *  --memory MB: DOSBox 0.74 takes 1 to 63 MB; the heap is all of it but
 *  the program's image (under a MB of it).
 */
bool dos_option_memory(void* o, const char* value)
{
    char* end = nullptr;
    const long n = std::strtol(value, &end, 10);
    if (*end != 0 || n < 1 || n > 63) {
        report_warn("--memory wants megabytes from 1 to 63 (DOSBox's memsize), not '%s'", value);
        return false;
    }
    dos_options(o)->memory = static_cast<int>(n);
    return true;
}

bool dos_option_timeout(void* o, const char* value)
{
    char* end = nullptr;
    const long n = std::strtol(value, &end, 10);
    if (*end != 0 || n < 1 || n > 3600) {
        report_warn("--timeout wants seconds from 1 to 3600, not '%s'", value);
        return false;
    }
    dos_options(o)->timeout = static_cast<int>(n);
    return true;
}

bool dos_argument(void* o, const char* arg, bool after_dashes)
{
    if (!after_dashes && dos_options(o)->program.empty())
        dos_options(o)->program = arg;
    else
        dos_options(o)->args.push_back(arg);
    return true;
}

const RunnerOption dos_options_rows[] = {
    {"--keys", "SCRIPT", dos_option_keys, "type a key script, as hanframe run types it", false},
    {"--hangul", "TEXT", dos_option_hangul, "type Korean text as its keys in the layout", false},
    {"--layout", "NAME", dos_option_layout, "the Hangul layout, 2, 390 or 3final, for --hangul and the program",
     true},
    {"--png", "FILE", dos_option_png, "write the screen when the last key comes (without keys, the last) as PNG",
     false},
    {"--png-at", "N:FILE", dos_option_png_at, "write the screen when key N comes as PNG (N one past the last: after)",
     false},
    {"--dir", "DIR", dos_option_dir, "run from DIR, DOS's C: (by default the program's folder)", false},
    {"--cycles", "N", dos_option_cycles, "the PC's speed: max (the default), auto, or N a millisecond from 100",
     false},
    {"--memory", "MB", dos_option_memory, "the PC's memory, 1 to 63 MB (16 by default): the heap is nearly all of it",
     false},
    {"--timeout", "S", dos_option_timeout, "end the run after S seconds (60 by default), with status 3", false},
};

const RunnerOptionTable dos_options_table = {
    dos_options_rows, sizeof dos_options_rows / sizeof dos_options_rows[0], dos_argument};

} // namespace

void dos_options_print(std::FILE* out)
{
    runner_options_print(dos_options_table, out);
}

bool dos_options_parse(int argc, char** argv, DosOptions* o)
{
    if (!runner_options_parse(dos_options_table, argc, argv, o))
        return false;
    if (o->program.empty()) {
        report_warn("no program to run (hanframe dos PROGRAM.EXE ...)");
        return false;
    }
    for (const auto& [n, path] : o->pngs)
        if (n > o->script.keys.size() + 1) {
            report_warn("--png-at %zu: the key script has %zu keys (N goes to %zu, after the script)", n,
                        o->script.keys.size(), o->script.keys.size() + 1);
            return false;
        }
    return true;
}
