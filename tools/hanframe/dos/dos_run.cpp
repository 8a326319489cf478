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
// A PC cannot say when a program presents a frame, so the key script sets
// the pace instead: typing begins once the screen is in the 640x480 mode
// and has settled, each key is pressed on its own, and `--png-at N` is the
// screen as it is when the Nth key of the script comes (N one past the
// last: after the script), `--png` the screen when the last key comes
// (without keys, the last 640x480 screen the program showed).
#include <algorithm>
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

/* The typist's pace: time between two changes of the keys (an Enter,
 * which usually ends a stage of the program, gets twice as long), and a
 * {Wait}. */
constexpr int DOS_KEY_GAP_MS = 150;
constexpr int DOS_WAIT_MS = 300;
/* A screen that stays the same this long has settled; one that still
 * changes after the limit (a blinking cursor) is taken as it is then. */
constexpr int DOS_SETTLE_MS = 1000;
constexpr int DOS_SETTLE_LIMIT_MS = 3000;
/* How often the typist looks at the screen while it waits. */
constexpr int DOS_LOOK_MS = 150;
constexpr int DOS_SETTLE_LOOK_MS = 100;
/* The key held with a key of the script that says Shift. */
constexpr HostPcKey DOS_SHIFT = {0x2A, 0};
constexpr std::uint8_t DOS_ENTER = 0x1C;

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

/* dos_settled:
 *  A screen in the 640x480 mode that has stayed the same for
 *  DOS_SETTLE_MS (a program loading a picture behind a black screen, or
 *  fading one in, has not settled); the last one taken once
 *  DOS_SETTLE_LIMIT_MS have passed (a blinking cursor never settles).
 *  False when none came in the graphics mode.
 */
bool dos_settled(const DosPc& pc, DosScreen* screen)
{
    const auto start = DosClock::now();
    auto since = start;
    bool have = false;
    for (;;) {
        DosScreen now;
        if (!pc.shot(&now))
            break;
        const auto at = DosClock::now();
        if (dos_screen_is_mode(now)) {
            if (!have || now.rgb != screen->rgb) {
                *screen = now;
                since = at;
                have = true;
            } else if (at - since >= std::chrono::milliseconds(DOS_SETTLE_MS)) {
                return true;
            }
        }
        if (at - start >= std::chrono::milliseconds(DOS_SETTLE_LIMIT_MS))
            break;
        dos_sleep_ms(DOS_SETTLE_LOOK_MS);
    }
    return have;
}

/* dos_wait_graphics:
 *  Until the screen is in the 640x480 mode (false when the PC ended first
 *  or the deadline passed).
 */
bool dos_wait_graphics(const DosPc& pc, DosClock::time_point deadline)
{
    while (DosClock::now() < deadline) {
        DosScreen s;
        if (pc.shot(&s) && dos_screen_is_mode(s))
            return true;
        if (!pc.running())
            return false;
        dos_sleep_ms(DOS_LOOK_MS);
    }
    return false;
}

/* dos_press:
 *  One key of the script, as a person presses it: Shift held around it
 *  when the script says so; a {Wait} is a pause.  False when the PC did
 *  not take it.
 */
bool dos_press(const DosPc& pc, const HostScriptKey& key)
{
    if (key.make == 0) {
        dos_sleep_ms(DOS_WAIT_MS);
        return true;
    }
    /* Each change comes a pass of the program's loop after the one before:
     * an editor that presents a frame between keys sees Shift held when its
     * key comes, and the key before this one taken. */
    bool ok = true;
    if (key.shift) {
        ok = pc.key(DOS_SHIFT, DosKeyMotion::DOWN);
        dos_sleep_ms(DOS_KEY_GAP_MS);
    }
    ok = ok && pc.key(HostPcKey{key.make, key.extended}, DosKeyMotion::TAP);
    if (key.shift) {
        /* As the emulated PC's typist does, Shift stays down a while after
         * its key: a program busy when the key came still finds it held
         * when it gets to the key. */
        dos_sleep_ms(3 * DOS_KEY_GAP_MS);
        ok = pc.key(DOS_SHIFT, DosKeyMotion::UP) && ok;
    }
    dos_sleep_ms(key.make == DOS_ENTER ? 2 * DOS_KEY_GAP_MS : DOS_KEY_GAP_MS);
    return ok;
}

/* The screens a run took: by key of the script, and the last. */
struct DosScreens {
    std::map<std::size_t, DosScreen> at_key;
    bool have_last = false;
    DosScreen last;
};

/* dos_type:
 *  The key script typed once the program is in the graphics mode and its
 *  screen has settled (a key typed before it waits would be lost), with
 *  the screens --png and --png-at ask for taken before their keys, and
 *  after the script.  False after the one line of an error.
 */
bool dos_type(const DosPc& pc, const DosOptions& o, DosClock::time_point deadline, DosScreens* screens)
{
    if (dos_wait_graphics(pc, deadline)) {
        DosScreen first;
        dos_settled(pc, &first);
    }
    const std::size_t count = o.script.keys.size();
    for (std::size_t k = 0; k < count && pc.running(); k++) {
        const std::size_t number = k + 1;
        bool wanted = number == count &&
                      std::any_of(o.pngs.begin(), o.pngs.end(), [](const auto& p) { return p.first == 0; });
        for (const auto& p : o.pngs)
            wanted = wanted || p.first == number;
        if (wanted) {
            DosScreen screen;
            if (dos_settled(pc, &screen)) {
                screens->at_key[number] = screen;
                if (number == count) {
                    screens->last = screen;
                    screens->have_last = true;
                }
            }
        }
        /* A key that ended the program ends the PC with it, and the PC then
         * fails the key's release: only a PC that still runs did not take
         * it. */
        if (!dos_press(pc, o.script.keys[k]) && pc.running()) {
            report_warn("%s did not take the key %zu of the script", pc.keyboard, number);
            return false;
        }
        if (DosClock::now() > deadline)
            break;
    }
    for (const auto& p : o.pngs)
        if (p.first == count + 1) {
            DosScreen screen;
            if (dos_settled(pc, &screen))
                screens->at_key[count + 1] = screen;
        }
    return true;
}

/* dos_watch:
 *  Without keys: the last screen in the graphics mode while the program
 *  runs.
 */
void dos_watch(const DosPc& pc, DosClock::time_point deadline, DosScreens* screens)
{
    while (pc.running() && DosClock::now() < deadline) {
        DosScreen screen;
        if (pc.shot(&screen) && dos_screen_is_mode(screen)) {
            screens->last = screen;
            screens->have_last = true;
        }
        dos_sleep_ms(DOS_LOOK_MS);
    }
}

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
        if (!can_type(HostPcKey{key.make, key.extended}) || (key.shift && !can_type(DOS_SHIFT)))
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
    if (!dos_tail(args, &tail, &error)) {
        report_warn("%s", error.c_str());
        return 2;
    }
    const std::string dos_path = std::string(same_dir ? "C:\\" : "E:\\") + dos_upper(*exe);
    setup->d_files.push_back(DosFile{DOS_HELPER_NAME, ""});
    if (!dos_helper_image(dos_path, tail, &setup->d_files.back().bytes, &error))
        return report_fail("%s: %s", exe->c_str(), error.c_str());
    setup->command = DOS_HELPER_COMMAND;
    setup->cycles = o.cycles;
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
    const DosPc& pc = dos_pc_dosbox;
    DosOptions o;
    if (!dos_options_parse(argc, argv, &o))
        return 2;
    DosPcSetup setup;
    std::string exe;
    if (const int status = dos_prepare(o, pc, &setup, &exe))
        return status;

    /* What the PC needs: a way to type each key; with keys to type or
     * pictures to take, its screen and keyboard. */
    if (const std::size_t k = dos_untypable(o.script.keys, pc.can_type)) {
        report_warn("%s has no key for %s, the key %zu of the script", pc.name,
                    runner_key_describe(o.script.keys[k - 1]).c_str(), k);
        return 2;
    }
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
