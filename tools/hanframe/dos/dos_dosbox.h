// dos_dosbox.h - DOSBox as a PC of `hanframe dos`, and what it stands on:
// an X server of the command's own, DOSBox's configuration and its keys.
//
// DOSBox (Debian dosbox) runs on an Xvfb (Debian xvfb) of the run's own,
// so its window is never on the user's screen and the keys typed into it
// (with xdotool, Debian xdotool) never reach another one; its window is
// read as a picture from the X server (ImageMagick's import, Debian
// imagemagick).  Without keys or pictures to take it needs no X server.
#pragma once

#include <sys/types.h>

#include <string>

#include "tools/hanframe/dos/dos_tool.h"

/* dos_dosbox.cpp */
/* The PC: DOSBox, on an X server of its own when it needs a screen. */
extern const DosPc dos_pc_dosbox;

/* dos_dosbox_conf.cpp */
/* dos_dosbox_conf:
 *  DOSBox's configuration for a run: its key bindings from mapper, no
 *  sound, an S3 card, the setup's memory, the drives of the setup mounted,
 *  and the setup's command run from C:, after which DOSBox ends.
 */
std::string dos_dosbox_conf(const DosPcSetup& setup, const std::string& mapper);

/* dos_dosbox_keys.cpp */
/* dos_dosbox_mapper:
 *  DOSBox's key bindings (its mapper file): every key to the PC key of the
 *  same name, and none to anything of DOSBox's own.
 */
const char* dos_dosbox_mapper();

/* dos_dosbox_keysym:
 *  The X key that reaches DOSBox as the PC key, as xdotool takes it (a
 *  keysym's name, or a key code of the X server's keyboard); nullptr for a
 *  PC key no X key gives.
 */
const char* dos_dosbox_keysym(HostPcKey key);

/* dos_x.cpp */
/* An X server of the command's own, its tools, and the one window on it
 * the run watches. */
struct DosX {
    std::string folder; /* where the tools' messages go */
    std::string xvfb, xdotool, import;
    std::string display; /* ":N" */
    pid_t server = -1;
    std::string window; /* the window's id */
    std::size_t shots = 0;
};

/* dos_x_find_tools:
 *  Finds Xvfb, xdotool and import on PATH; "" when all are there, else the
 *  one line that names the first missing and its Debian package.
 */
std::string dos_x_find_tools(DosX* x);

/* dos_x_start:
 *  Starts the X server (at most 10 s); false with the one line of the
 *  reason.
 */
bool dos_x_start(DosX* x, const std::string& folder, std::string* error);

/* dos_x_find_window:
 *  Waits (at most 20 s) for a window of the process named as name says,
 *  and gives it the keyboard; false when none came.
 */
bool dos_x_find_window(DosX* x, pid_t pid, const char* name);

/* dos_x_key:
 *  A key to the window, by its keysym's name; false when the X server did
 *  not take it.
 */
bool dos_x_key(DosX* x, const char* keysym, DosKeyMotion motion);

/* dos_x_point:
 *  The X pointer to (x, y) of the window; false when the X server did not
 *  take it.
 */
bool dos_x_point(DosX* x, int px, int py);

/* dos_x_button:
 *  The pointer's left button down or up (or both); false when the X server
 *  did not take it.
 */
bool dos_x_button(DosX* x, DosKeyMotion motion);

/* dos_x_shot:
 *  The window as it is now, read from the X server (no key is pressed for
 *  it, so none can reach the program); false when no picture came.
 */
bool dos_x_shot(DosX* x, DosScreen* screen);

/* dos_x_stop:
 *  Ends the X server, if it runs.
 */
void dos_x_stop(DosX* x);
