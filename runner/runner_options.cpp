// runner_options.cpp - a command line read through a table of options.
//
// The runner's own options (runner_main.cpp) and those of `hanframe dos`
// are each one table of this kind: one row an option, with its handler
// and its line of help, so both take their arguments the same way.  An
// option's value is the next argument, whatever it looks like; "--" ends
// the options; an argument that starts with "--" and is no option of the
// table is refused, so a mistyped option never reaches the program.
#include <cstdlib>
#include <cstring>
#include <string>

#include "ime/ime.h"
#include "report/report.h"
#include "runner/runner.h"

namespace {

/* runner_options_value:
 *  The value of the option at argv[*i] (nullptr for an option without
 *  one), *i moved past it; false after the one line of an error when the
 *  command line ends first.
 */
bool runner_options_value(const RunnerOption& option, int argc, char** argv, int* i, const char** value)
{
    *value = nullptr;
    if (!option.value_name)
        return true;
    if (*i + 1 >= argc) {
        report_warn("%s wants a value (%s)", option.name, option.value_name);
        return false;
    }
    *value = argv[++*i];
    return true;
}

} // namespace

const RunnerOption* runner_options_find(const RunnerOptionTable& table, const char* arg)
{
    for (std::size_t i = 0; i < table.count; i++)
        if (!std::strcmp(table.options[i].name, arg))
            return &table.options[i];
    return nullptr;
}

bool runner_options_parse(const RunnerOptionTable& table, int argc, char** argv, void* options)
{
    /* The options taken first, wherever they stand before "--"; a value
     * missing at the end is left to the pass below, which reports the
     * errors in the order they stand. */
    for (int i = 1; i < argc && std::strcmp(argv[i], "--") != 0; i++) {
        const RunnerOption* option = runner_options_find(table, argv[i]);
        if (!option)
            continue;
        const char* value = nullptr;
        if (option->value_name) {
            if (i + 1 >= argc)
                break;
            value = argv[++i];
        }
        if (option->first && !option->handle(options, value))
            return false;
    }
    for (int i = 1; i < argc; i++) {
        if (!std::strcmp(argv[i], "--")) {
            for (i++; i < argc; i++)
                if (!table.argument(options, argv[i], true))
                    return false;
            break;
        }
        const RunnerOption* option = runner_options_find(table, argv[i]);
        if (!option) {
            if (!std::strncmp(argv[i], "--", 2)) {
                report_warn("unknown option '%s' (see %s --help; put the program's own after --)", argv[i],
                            report_name());
                return false;
            }
            if (!table.argument(options, argv[i], false))
                return false;
            continue;
        }
        const char* value;
        if (!runner_options_value(*option, argc, argv, &i, &value))
            return false;
        if (!option->first && !option->handle(options, value))
            return false;
    }
    return true;
}

void runner_options_print(const RunnerOptionTable& table, std::FILE* out)
{
    for (std::size_t i = 0; i < table.count; i++) {
        const RunnerOption& o = table.options[i];
        const std::string left = std::string(o.name) + (o.value_name ? std::string(" ") + o.value_name : "");
        std::fprintf(out, "  %-18s %s\n", left.c_str(), o.help);
    }
}

bool runner_layout_choose(const char* name)
{
    ImeLayoutId layout;
    if (!ime_layout_from_name(name, &layout)) {
        report_warn("--layout wants 2, 390 or 3final, not '%s'", name);
        return false;
    }
    ime_set_layout(layout);
    return true;
}

bool runner_png_at_parse(const char* value, unsigned long long* n, std::string* file)
{
    const char* colon = std::strchr(value, ':');
    char* end = nullptr;
    *n = colon && colon != value ? std::strtoull(value, &end, 10) : 0;
    if (!colon || end != colon || *n == 0 || !colon[1])
        return false;
    *file = colon + 1;
    return true;
}
