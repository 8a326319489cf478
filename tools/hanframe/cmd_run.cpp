// cmd_run.cpp - `hanframe run`: a program on the headless emulated PC.
//
// Runs the demo (or another program of the table) through the runner,
// headless, from the folder with the fonts and pictures: it types a key
// script into it and writes frames as PNG.  Standard output holds the
// program's result in UTF-8 on one line (and its Johab bytes in hex on a
// second with --johab), nothing else.  Arguments after "--" go to the
// program; one that names a file from here (the reader's file, the
// editor's new one) is made a full path first, since the program runs from
// another folder.  --fonts
// FACE runs it from that face's font folder in the folder it runs from,
// which holds the face's fonts and links to the rest (the runner's
// --fonts, as every program's).
#include <unistd.h>

#include <climits>
#include <cstring>
#include <list>
#include <string>
#include <vector>

#include "app/demo.h"
#include "app/edit.h"
#include "app/reader.h"
#include "app/showcase.h"
#include "runner/runner.h"
#include "platform/program.h"
#include "report/report.h"
#include "tools/hanframe/commands.h"

namespace {

/* The programs `hanframe run` knows; the first is the default. */
const HfProgram* const run_programs[] = {
    &app_demo_program,
    &app_showcase_program,
    &app_reader_program,
    &app_editor_program,
};

/* run_program_argument:
 *  a program argument as the program should see it from its own folder
 *  (dir): a relative path to a file that exists here made full.  A name
 *  found neither here nor in dir is kept as typed (the reader's line names
 *  it so), unless the program writes a new file under it (the editor): then
 *  it is made full too when its folder exists here and it looks like a
 *  file's name (a '.' or a '/', and no option).
 */
std::string run_program_argument(const char* arg, const std::string& dir, bool writes_new_files)
{
    char cwd[PATH_MAX];
    if (arg[0] == '/' || arg[0] == '-' || !getcwd(cwd, sizeof cwd))
        return arg;
    if (access(arg, F_OK) != 0) {
        if (!writes_new_files || access((dir + "/" + arg).c_str(), F_OK) == 0)
            return arg;
        const char* slash = std::strrchr(arg, '/');
        const std::string folder = slash ? std::string(arg, slash) : ".";
        if ((!slash && !std::strchr(arg, '.')) || access(folder.c_str(), F_OK) != 0)
            return arg;
    }
    return std::string(cwd) + "/" + arg;
}

int run_run(int argc, char** argv)
{
    const HfProgram* program = run_programs[0];
    std::string dir_option = "--dir", dir = hf_run_dir();
    std::string headless = "--headless", name = "hanframe run";
    std::vector<char*> args{name.data(), headless.data(), dir_option.data(), dir.data()};
    std::list<std::string> program_args; /* the program's arguments, paths made full */
    std::string run_from = dir;          /* the folder the program runs from, for them */
    for (int i = 1; i < argc; i++) {
        bool takes_value = false;
        if (!std::strcmp(argv[i], "--program") && i + 1 < argc) {
            program = nullptr;
            for (const HfProgram* p : run_programs)
                if (!std::strcmp(p->name, argv[i + 1]))
                    program = p;
            if (!program)
                return report_usage("unknown program '%s' (demo, showcase, reader or edit)", argv[i + 1]);
            i++;
        } else if (!std::strcmp(argv[i], "--dir") && i + 1 < argc) {
            run_from = argv[i + 1];
            args.push_back(argv[i]);
            args.push_back(argv[++i]);
        } else if (!std::strcmp(argv[i], "--help") || !std::strcmp(argv[i], "-h")) {
            return hf_command_help("run");
        } else if (!std::strcmp(argv[i], "--")) {
            args.push_back(argv[i]);
            for (i++; i < argc; i++) {
                program_args.push_back(run_program_argument(argv[i], run_from, program == &app_editor_program));
                args.push_back(program_args.back().data());
            }
        } else if (runner_is_option(argv[i], &takes_value)) {
            args.push_back(argv[i]);
            if (takes_value && i + 1 < argc)
                args.push_back(argv[++i]);
        } else {
            return report_usage("unexpected argument '%s' (see hanframe run --help)", argv[i]);
        }
    }
    const int count = static_cast<int>(args.size());
    args.push_back(nullptr);
    return hf_main(count, args.data(), *program);
}

/* run_options:
 *  --program, then the runner's options, which hanframe run passes on.
 */
void run_options(std::FILE* out)
{
    std::fprintf(out, "  %-18s %s\n", "--program NAME", "the program: demo (the default), showcase, reader or edit");
    runner_print_options(out);
}

const HfCommandRegistrar run_command(
    {"run",
     "[--program demo|showcase|reader|edit] [--keys SCRIPT] [--hangul TEXT] [--png FILE] [--png-at N:FILE]\n"
     "[--layout NAME] [--johab] [--no-mouse] [--dir DIR | --fonts FACE|DIR] [-- ARGS]",
     "run the demo (or the showcase, or the reader or the editor on the file after --) headless,\n"
     "typing a key script: US-layout characters and {Enter} {Backspace} {Right} {PageDown}\n"
     "{Shift+Space} {Shift+t} {Ctrl+s} {Wait} ... and the mouse's {Click:X,Y} {Move:X,Y}\n"
     "{Press:X,Y} {Release:X,Y}; --hangul types a text in the --layout\n"
     "(two-set, the three-set ones, romaja or Ahnmatae); prints the sentence; it runs from DIR\n"
     "(default the run folder), or from a face's font folder",
     run_run, run_options});

} // namespace
