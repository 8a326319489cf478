// dos_run.cpp - one run of `hanframe dos`, the same on every DOS PC.
//
// DIR (by default the program's folder) is C: and the current folder; the
// program's own folder, when it is another, is E:; D: is a scratch folder
// of the run's, where the helper (dos_helper.cpp) starts the program with
// its standard output and standard error in files and writes down its exit
// status.  The program's standard output is printed as `hanframe run`
// prints a result, its Johab text as UTF-8 and DOS's line ends as "\n";
// its standard error goes to standard error the same way; the command's
// status is the program's ERRORLEVEL.
//
// The key script is typed at the typist's pace (dos_typist.cpp): `--png-at
// N` is the screen as it is when the Nth key of the script comes (N one
// past the last: after the script), `--png` the screen when the last key
// comes (without keys, the last 640x480 screen the program showed).
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "report/report.h"
#include "tools/hanframe/dos/dos_dosbox.h"
#include "tools/hanframe/dos/dos_tool.h"

namespace {

namespace fs = std::filesystem;
using DosClock = std::chrono::steady_clock;

/* The run's folder and its PC, let go of however the run ends: the PC
 * stopped, the folder removed (or kept, and named, with
 * HANFRAME_DOS_KEEP set). */
struct DosRunScope {
    const DosPc* pc = nullptr;
    std::string scratch;

    ~DosRunScope()
    {
        if (pc)
            pc->stop();
        if (!scratch.empty() && pc && std::getenv("HANFRAME_DOS_KEEP")) {
            std::fprintf(stderr, "%s: %s's folder is %s\n", report_name(), pc->name, scratch.c_str());
        } else if (!scratch.empty()) {
            std::error_code ec;
            fs::remove_all(scratch, ec);
        }
    }
};

/* dos_write_screens:
 *  The pictures asked for; false when one could not be written or the
 *  program showed no screen for it (each with its line).
 */
bool dos_write_screens(const DosOptions& o, const std::string& exe, DosScreens& screens)
{
    bool ok = true;
    for (const auto& [n, path] : o.pngs) {
        const DosScreen* screen = nullptr;
        if (n == 0 && screens.have_last)
            screen = &screens.last;
        else if (n != 0 && screens.at_key.count(n))
            screen = &screens.at_key[n];
        if (!screen) {
            report_warn("%s showed no 640x480 screen to write to %s", exe.c_str(), path.c_str());
            ok = false;
        } else if (!dos_screen_write(path, *screen)) {
            ok = false;
        }
    }
    return ok;
}

} // namespace

std::size_t dos_untypable(const std::vector<HostScriptKey>& keys, bool (*can_type)(HostPcKey key))
{
    for (std::size_t k = 0; k < keys.size(); k++) {
        const HostScriptKey& key = keys[k];
        if (key.make == 0)
            continue;
        if (!can_type(HostPcKey{key.make, key.extended}) || (key.shift && !can_type(DOS_SHIFT)) ||
            (key.ctrl && !can_type(DOS_CTRL)))
            return k + 1;
    }
    return 0;
}

namespace {

/* dos_prepare:
 *  The program, its folder and the folder it runs from checked and put in
 *  the setup as its drives, and the helper that starts the program with its
 *  arguments put on D:; *exe is the program's file name.  0, or the
 *  command's status after the one line of an error.
 */
int dos_prepare(const DosOptions& o, const DosPc& pc, DosPcSetup* setup, std::string* exe)
{
    std::error_code ec;
    const fs::path program = fs::absolute(o.program, ec);
    if (ec || !fs::is_regular_file(program, ec))
        return report_fail("%s: no such program", o.program.c_str());
    *exe = program.filename().string();
    if (!dos_is_83(*exe))
        return report_fail("%s: DOS cannot start a program whose name is not 8.3 (NAME.EXE)", exe->c_str());
    const fs::path program_dir = fs::canonical(program.parent_path(), ec);
    const fs::path run_dir = o.dir.empty() ? program_dir : fs::canonical(o.dir, ec);
    if (ec || !fs::is_directory(run_dir))
        return report_fail("--dir %s is not a folder", o.dir.c_str());
    for (const fs::path& p : {run_dir, program_dir})
        if (p.string().find('"') != std::string::npos)
            return report_fail("%s: %s cannot mount a folder whose path has a '\"'", p.string().c_str(), pc.name);
    const bool same_dir = program_dir == run_dir;
    setup->c_dir = run_dir.string();
    setup->e_dir = same_dir ? "" : program_dir.string();

    /* The layout goes to the program's runner, which takes it as the host's
     * does; the program's own arguments follow a "--". */
    std::vector<std::string> args;
    if (!o.layout.empty()) {
        args = {"--layout", o.layout};
        if (!o.args.empty())
            args.push_back("--");
    }
    args.insert(args.end(), o.args.begin(), o.args.end());
    std::string tail, error;
    if (!dos_tail(args, &tail, &error))
        return report_usage("%s", error.c_str());
    const std::string dos_path = std::string(same_dir ? "C:\\" : "E:\\") + dos_upper(*exe);
    setup->d_files.push_back(DosFile{DOS_HELPER_NAME, ""});
    if (!dos_helper_image(dos_path, tail, &setup->d_files.back().bytes, &error))
        return report_fail("%s: %s", exe->c_str(), error.c_str());
    setup->command = DOS_HELPER_COMMAND;
    setup->cycles = o.cycles;
    setup->memory = o.memory;
    return 0;
}

/* dos_finish:
 *  What the helper wrote down, once the PC ended: the program's output and
 *  errors printed, the pictures written; the command's status.
 */
int dos_finish(const DosOptions& o, const DosPc& pc, const std::string& exe, DosScreens& screens)
{
    std::string out, err, st;
    pc.read_file(DOS_HELPER_OUT, &out);
    pc.read_file(DOS_HELPER_ERR, &err);
    std::fputs(dos_text_utf8(out).c_str(), stdout);
    std::fflush(stdout);
    std::fputs(dos_text_utf8(err).c_str(), stderr);
    const bool read = pc.read_file(DOS_HELPER_STATUS, &st);
    const DosHelperStatus status = dos_helper_status(read ? st : "");
    if (!status.written)
        return report_fail("%s ended before %s did (see %s's messages with HANFRAME_DOS_KEEP=1)", pc.name, exe.c_str(),
                           pc.name);
    if (!status.started)
        return report_fail("DOS could not start %s (error %u)", exe.c_str(), status.status);
    const bool pictures = dos_write_screens(o, exe, screens);
    return status.status != 0 || pictures ? static_cast<int>(status.status) : 1;
}

} // namespace

int dos_run(int argc, char** argv)
{
    return dos_run_on(dos_pc_dosbox, argc, argv);
}

int dos_run_on(const DosPc& pc, int argc, char** argv)
{
    DosOptions o;
    if (!dos_options_parse(argc, argv, &o))
        return REPORT_USAGE_STATUS;
    DosPcSetup setup;
    std::string exe;
    if (const int status = dos_prepare(o, pc, &setup, &exe))
        return status;

    /* What the PC needs: a way to type each key; with keys to type or
     * pictures to take, its screen and keyboard. */
    if (const std::size_t k = dos_untypable(o.script.keys, pc.can_type))
        return report_usage("%s has no key for %s, the key %zu of the script", pc.name,
                            runner_key_describe(o.script.keys[k - 1]).c_str(), k);
    setup.screen = !o.script.keys.empty() || !o.pngs.empty();
    const std::string missing = pc.missing(setup.screen);
    if (!missing.empty())
        return report_fail("%s", missing.c_str());

    /* The run's folder: D: and what the PC keeps there. */
    DosRunScope scope;
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/hanframe-dos-XXXXXX";
    if (!mkdtemp(pattern.data()))
        return report_fail("cannot make a scratch folder: %s", std::strerror(errno));
    scope.scratch = pattern;
    scope.pc = &pc;
    setup.scratch = pattern;

    const auto deadline = DosClock::now() + std::chrono::seconds(o.timeout);
    std::string error;
    if (!pc.start(setup, &error))
        return report_fail("%s", error.c_str());
    DosScreens screens;
    if (!o.script.keys.empty()) {
        if (!dos_type(pc, o, deadline, &screens))
            return 1;
    } else if (setup.screen) {
        dos_watch(pc, deadline, &screens);
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - DosClock::now()).count();
    if (pc.wait(left > 0 ? static_cast<int>(left) : 0) < 0) {
        report_warn("%s did not end within %d s%s (--timeout)", exe.c_str(), o.timeout,
                    o.script.keys.empty() ? "" : ", after the key script");
        return 3;
    }
    return dos_finish(o, pc, exe, screens);
}
