// host.h - front ends of the emulated PC.
//
// A front end shows what the emulated display shows and feeds the emulated
// keyboard controller.  Each is a small table of functions; host_run puts one
// in charge of the machine's hooks and runs a program on it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/pc_emu.h"

/* A front end: what host_run calls as the program runs. */
struct HostDriver {
    const char* name; /* "sdl2", "headless", ... */
    /* Prepares the front end before the program starts; false if it cannot. */
    bool (*open)();
    /* Puts the front end away (the program ended, or pc_exit). */
    void (*close)();
    /* The program waits: handle input, let time pass. */
    void (*pump)();
    /* A whole frame is in video memory. */
    void (*show_frame)();
    /* The video mode changed (0x101 graphics, 0x03 text). */
    void (*mode)(std::uint16_t mode);
    /* A display frame's time passed while the program ran without a frame
     * or a wait (PC_EMU_CLOCK_HOOK_NS); nullptr for none. */
    void (*clock)();
    /* The program leaves through pc_exit with status: the front end's last
     * word, after close and before the process ends; nullptr for none. */
    void (*exit)(int status) = nullptr;
};

/* host_sdl2.cpp: a window, host keys as scan codes, real-time interrupts. */
extern const HostDriver host_sdl2;

/* host_headless.cpp: scripted keys in, frames out, stepped interrupts. */
extern const HostDriver host_headless;

/* (The web build's front end, a page's canvas and keys, is host_web of
 * platform/web/web.h.) */

/* host_run.cpp */
/* Starts the machine as configured, runs program(argc, argv) with the
 * driver on the hooks, stops the machine; returns program's result, or 1
 * when the driver cannot open.  The one wiring of a front end to the
 * machine, for every front end. */
int host_run(const HostDriver& driver, const PcEmuConfig& config, int (*program)(int argc, char** argv),
             int argc, char** argv);
/* The same on a machine of the default configuration in `mode`. */
int host_run(const HostDriver& driver, PcEmuMode mode, int (*program)(int argc, char** argv), int argc,
             char** argv);

/* ---- scan codes ---- */
/* A key of the PC keyboard in scan code set 1: its make code and whether it
 * is one of the extended keys sent after an E0h prefix. */
struct HostPcKey {
    std::uint8_t make;     /* the make code; 0 for no key */
    std::uint8_t extended; /* 1: sent after an E0h prefix */
};
/* host_scancode.cpp: the PC key at a physical key position given as an SDL
 * scancode (a USB HID usage); make 0 for keys the PC keyboard does not
 * have. */
HostPcKey host_pc_key_of_sdl(int sdl_scancode);
/* host_keys.cpp: appends the set-1 bytes of a key going down (make) or up
 * (break), the one encoding of every front end. */
void host_pc_key_bytes(HostPcKey key, bool down, std::vector<std::uint8_t>* bytes);

/* ---- key events held for the program to see (host_key_hold.cpp) ---- */
/* A key event of a window system, as the PC key it is. */
struct HostKeyEvent {
    HostPcKey key; /* the key */
    bool down;     /* true: it went down; false: it came up */
};
/* A key let go less than this long after another key went down under it
 * (a Shift pressed and released around a key in one moment, as `xdotool
 * key shift+space` or a quick hand does it) stays down until then: three
 * display frames, the time a line editor takes to see a key and type it
 * with the Shift state it reads meanwhile. */
constexpr std::uint64_t HOST_KEY_HOLD_NS = 3 * (1000000000ull / 60);
/* A front end's key events on their way to the keyboard, in order. */
struct HostKeyHold {
    std::vector<HostKeyEvent> waiting; /* not gone yet; the first is a held release */
    std::uint64_t press_ns = 0;        /* when the last press went */
    std::uint32_t presses = 0;         /* presses gone so far */
    std::uint32_t down_at[256] = {};   /* by make | 0x80 when extended: presses when it went down */
};
/* Appends a key event behind those that wait. */
void host_key_hold_push(HostKeyHold* h, HostKeyEvent e);
/* Moves into *out, in order, the events that may go at now_ns (a steady
 * clock): all up to the release of a key that another went down under
 * less than HOST_KEY_HOLD_NS ago.  Returns the time that release may go,
 * or 0 when nothing waits. */
std::uint64_t host_key_hold_take(HostKeyHold* h, std::uint64_t now_ns, std::vector<HostKeyEvent>* out);

/* ---- the keyboard's own buffer (host_keys.cpp) ---- */
/* Bytes for the keyboard controller: what its 64-byte queue cannot take now
 * waits here, in order, and goes in as room appears. */
void host_key_send(const std::vector<std::uint8_t>& bytes);
/* Moves waiting bytes into the controller while it takes them; returns how
 * many still wait.  Front ends call it whenever they handle input. */
std::size_t host_key_flush();
/* Forgets the waiting bytes (a new machine). */
void host_key_reset();
/* At most this many bytes wait; beyond it the oldest are dropped and
 * counted, which only a program that never reads its keyboard reaches. */
constexpr std::size_t HOST_KEY_BUFFER_MAX = 65536;
extern std::uint64_t host_key_overruns_count;

/* ---- the headless front end's script (host_headless.cpp) ---- */
/* What a step of a key script does with the mouse instead of a key
 * (HostScriptKey::pointer), at its pixel (x, y). */
enum HostPointerStep : std::uint8_t {
    HOST_POINTER_NONE = 0,    /* a key, or a step without one */
    HOST_POINTER_MOVE = 1,    /* the pointer goes there */
    HOST_POINTER_PRESS = 2,   /* there, the left button goes down */
    HOST_POINTER_RELEASE = 3, /* there, the left button goes up */
    HOST_POINTER_CLICK = 4,   /* there, down, and up in the next step */
};
/* One key of a key script, as the typist sends it, or a step of the
 * mouse. */
struct HostScriptKey {
    std::uint8_t make;     /* the make code; 0 for a step without a key */
    std::uint8_t extended; /* 1: sent after an E0h prefix */
    std::uint8_t shift; /* held around the key */
    std::uint8_t ctrl = 0; /* the left Ctrl held around the key */
    std::uint8_t pointer = HOST_POINTER_NONE; /* a step of the mouse (make 0) */
    std::int16_t x = 0, y = 0;                /* its pixel of the 640x480 screen */
    /* 1: held down with the key after it, as the keys of a chord are: they
     * go down one after another and up together after the chord's last. */
    std::uint8_t with_next = 0;
};
/* What the headless front end does in the next run. */
struct HostHeadlessOptions {
    /* The keys to type, in order. */
    std::vector<HostScriptKey> keys;
    /* Frames to write: 0 stands for the last frame. */
    std::vector<std::pair<std::uint64_t, std::string>> pngs;
    /* Frames the program may go on waiting after the script ran out. */
    std::uint64_t patience_frames = 600;
};
/* Sets the keys and captures of the next run on host_headless. */
void host_headless_configure(const HostHeadlessOptions& options);
/* True when every frame asked for was written; the reason otherwise. */
bool host_headless_finish(std::string* error);
