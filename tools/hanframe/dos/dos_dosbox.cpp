// dos_dosbox.cpp - DOSBox as a DOS PC of `hanframe dos`.
//
// DOSBox runs from the run's folder: its home, its configuration and key
// bindings, and D: (the folder d) are there.  With a screen it runs on an
// X server of its own, and its keys and screenshots go through its window
// there; without one it runs on SDL's dummy video driver, with nothing to
// show and no one to type.
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "files/files.h"
#include "tools/hanframe/dos/dos_dosbox.h"

namespace {

/* The one DOSBox of a run. */
struct DosDosbox {
    std::string dosbox;  /* its path */
    std::string scratch; /* the run's folder */
    DosX x;
    bool screen = false;
    pid_t pid = -1;
};
DosDosbox dos_dosbox;

std::string dos_dosbox_missing(bool screen)
{
    dos_dosbox.dosbox = dos_find_tool("dosbox");
    if (dos_dosbox.dosbox.empty())
        return "DOSBox is missing: install Debian's dosbox";
    return screen ? dos_x_find_tools(&dos_dosbox.x) : "";
}

bool dos_dosbox_can_type(HostPcKey key)
{
    return dos_dosbox_keysym(key) != nullptr;
}

bool dos_dosbox_start(const DosPcSetup& setup, std::string* error)
{
    DosDosbox& d = dos_dosbox;
    d.scratch = setup.scratch;
    d.screen = setup.screen;
    std::error_code ec;
    std::filesystem::create_directories(d.scratch + "/d", ec);
    std::filesystem::create_directories(d.scratch + "/home", ec);
    for (const DosFile& f : setup.d_files)
        if (!files_write(d.scratch + "/d/" + f.name, f.bytes.data(), f.bytes.size(), error))
            return false;
    const std::string mapper = d.scratch + "/dosbox.map";
    const char* bindings = dos_dosbox_mapper();
    if (!files_write(mapper, bindings, std::strlen(bindings), error))
        return false;
    const std::string conf = dos_dosbox_conf(setup, mapper);
    if (!files_write(d.scratch + "/dosbox.conf", conf.data(), conf.size(), error))
        return false;

    std::map<std::string, std::string> env{{"HOME", d.scratch + "/home"}, {"SDL_AUDIODRIVER", "dummy"}};
    if (d.screen) {
        if (!dos_x_start(&d.x, d.scratch, error))
            return false;
        env["DISPLAY"] = d.x.display;
    } else {
        env["SDL_VIDEODRIVER"] = "dummy";
    }
    d.pid = dos_spawn({d.dosbox, "-conf", d.scratch + "/dosbox.conf"}, env, d.scratch + "/dosbox.log");
    if (d.pid < 0) {
        *error = std::string("cannot start DOSBox: ") + std::strerror(errno);
        return false;
    }
    if (d.screen && !dos_x_find_window(&d.x, d.pid, "DOSBox")) {
        *error = "DOSBox opened no window";
        return false;
    }
    return true;
}

int dos_dosbox_wait(int ms)
{
    if (dos_dosbox.pid <= 0)
        return 0;
    const int status = dos_wait(dos_dosbox.pid, ms);
    if (status >= 0)
        dos_dosbox.pid = -1;
    return status;
}

bool dos_dosbox_running()
{
    return dos_dosbox.pid > 0 && dos_dosbox_wait(0) < 0;
}

bool dos_dosbox_key(HostPcKey key, DosKeyMotion motion)
{
    const char* keysym = dos_dosbox_keysym(key);
    return keysym && dos_x_key(&dos_dosbox.x, keysym, motion);
}

/* dos_dosbox_point:
 *  The X pointer to the pixel in DOSBox's window, which shows the screen
 *  unscaled.  With its mouse not captured (autolock off) DOSBox puts its
 *  driver's position at the pointer's fraction of the window times the
 *  driver's range, so the toolkit's range, a pixel past the screen, makes
 *  it the pixel itself: no relative steps from a corner are needed.
 */
bool dos_dosbox_point(int x, int y)
{
    return dos_x_point(&dos_dosbox.x, x, y);
}

bool dos_dosbox_button(DosKeyMotion motion)
{
    return dos_x_button(&dos_dosbox.x, motion);
}

bool dos_dosbox_shot(DosScreen* screen)
{
    return dos_dosbox_running() && dos_x_shot(&dos_dosbox.x, screen);
}

bool dos_dosbox_read_file(const std::string& name, std::string* bytes)
{
    return dos_read_file(dos_dosbox.scratch + "/d/" + name, bytes);
}

void dos_dosbox_stop()
{
    dos_stop(dos_dosbox.pid);
    dos_dosbox.pid = -1;
    dos_x_stop(&dos_dosbox.x);
}

} // namespace

const DosPc dos_pc_dosbox = {
    "DOSBox",
    "DOSBox's window",
    dos_dosbox_missing,
    dos_dosbox_can_type,
    dos_dosbox_start,
    dos_dosbox_running,
    dos_dosbox_key,
    dos_dosbox_shot,
    dos_dosbox_wait,
    dos_dosbox_read_file,
    dos_dosbox_stop,
    dos_dosbox_point,
    dos_dosbox_button,
};
