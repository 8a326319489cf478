// host_sdl2.cpp - the emulated display in a window.
//
// The window opens when the program sets the graphics mode and closes when
// it returns to text mode.  It shows the 640x480 picture scaled, twice the
// size to begin with, resizable with its aspect kept.  Frames are paced to
// the display's 60 Hz, and a frame that shows nothing new is not drawn
// again, so a program that only waits costs little processor.  Host keys
// reach the emulated keyboard controller as scan code set 1 by position;
// the host's key repeat sends repeated make codes, and a key let go just
// after another went down under it stays down a few frames more
// (host_key_hold.cpp), so a Shift around a key counts.  The host's pointer
// reaches the emulated mouse driver at the place it points to in the
// 640x480 picture, whatever the window's size (the renderer's logical size
// maps window coordinates to the picture's, and the bars beside a picture
// kept to its aspect count as its nearest edge); over the picture the
// host's own cursor is hidden, as the program draws its own.  Closing the window, or
// Ctrl+C / SIGTERM in the terminal, ends the program through pc_exit.
#include <SDL2/SDL.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/host/host.h"
#include "report/report.h"

namespace {

using HostClock = std::chrono::steady_clock;
constexpr auto HOST_FRAME = std::chrono::nanoseconds(1000000000 / 60);

SDL_Window* host_window = nullptr;
SDL_Renderer* host_renderer = nullptr;
SDL_Texture* host_texture = nullptr;
std::vector<std::uint8_t> host_rgb(640 * 480 * 3);
std::vector<std::uint8_t> host_shown(640 * 480);
std::uint8_t host_shown_dac[256][3];
bool host_have_shown = false;
HostClock::time_point host_next_frame;
HostClock::time_point host_last_look; /* when host_sdl2_draw last looked at the display */
std::set<int> host_held; /* SDL scancodes held down, released on focus loss */
std::set<int> host_buttons_held; /* the emulated mouse's buttons held down, the same */
HostKeyHold host_key_hold; /* the window's key events on their way to the keyboard */
std::atomic<int> host_signal{0};

void host_sdl2_on_signal(int sig)
{
    host_signal.store(sig);
}

/* host_sdl2_refuse:
 *  the one line of a window that cannot be opened: why, and how to run the
 *  program without one.  Returns false, for `return host_sdl2_refuse(...)`.
 */
bool host_sdl2_refuse(const char* why)
{
    report_warn("cannot open a window: %s; run it headless instead: %s --headless --keys SCRIPT", why,
                report_name());
    return false;
}

void host_sdl2_destroy_window()
{
    if (host_texture)
        SDL_DestroyTexture(host_texture);
    if (host_renderer)
        SDL_DestroyRenderer(host_renderer);
    if (host_window)
        SDL_DestroyWindow(host_window);
    host_texture = nullptr;
    host_renderer = nullptr;
    host_window = nullptr;
    host_have_shown = false;
}

bool host_sdl2_create_window()
{
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    host_window = SDL_CreateWindow("hanframe", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 960,
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (host_window)
        host_renderer = SDL_CreateRenderer(host_window, -1, 0);
    if (host_renderer) {
        SDL_RenderSetLogicalSize(host_renderer, 640, 480);
        host_texture = SDL_CreateTexture(host_renderer, SDL_PIXELFORMAT_RGB24, SDL_TEXTUREACCESS_STREAMING, 640, 480);
    }
    if (!host_texture) {
        host_sdl2_refuse(SDL_GetError());
        host_sdl2_destroy_window();
        return false;
    }
    SDL_StopTextInput();
    SDL_ShowCursor(SDL_DISABLE);
    host_next_frame = HostClock::now();
    return true;
}

void host_sdl2_render()
{
    if (!host_renderer)
        return;
    SDL_SetRenderDrawColor(host_renderer, 0, 0, 0, 255);
    SDL_RenderClear(host_renderer);
    SDL_RenderCopy(host_renderer, host_texture, nullptr, nullptr);
    SDL_RenderPresent(host_renderer);
}

std::uint64_t host_sdl2_now_ns()
{
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(HostClock::now().time_since_epoch()).count());
}

/* host_sdl2_keys_go:
 *  sends the keyboard the key events that may go at now_ns; returns when
 *  the next held one may, or 0.
 */
std::uint64_t host_sdl2_keys_go(std::uint64_t now_ns)
{
    std::vector<HostKeyEvent> events;
    const std::uint64_t due = host_key_hold_take(&host_key_hold, now_ns, &events);
    std::vector<std::uint8_t> bytes;
    for (const HostKeyEvent& e : events)
        host_pc_key_bytes(e.key, e.down, &bytes);
    host_key_send(bytes);
    return due;
}

void host_sdl2_send_key(int scancode, bool down)
{
    host_key_hold_push(&host_key_hold, HostKeyEvent{host_pc_key_of_sdl(scancode), down});
    host_sdl2_keys_go(host_sdl2_now_ns());
}

/* host_sdl2_mouse_button:
 *  the emulated mouse's button for an SDL button: 0 left, 1 right, 2
 *  middle; -1 for the others.
 */
int host_sdl2_mouse_button(std::uint8_t sdl_button)
{
    switch (sdl_button) {
    case SDL_BUTTON_LEFT:
        return 0;
    case SDL_BUTTON_RIGHT:
        return 1;
    case SDL_BUTTON_MIDDLE:
        return 2;
    default:
        return -1;
    }
}

/* host_sdl2_mouse_press:
 *  a button going down or up at (x, y) of the picture.
 */
void host_sdl2_mouse_press(const SDL_MouseButtonEvent& b, bool down)
{
    const int button = host_sdl2_mouse_button(b.button);
    if (button < 0)
        return;
    pc_emu_mouse_move(b.x, b.y);
    pc_emu_mouse_button(button, down);
    if (down)
        host_buttons_held.insert(button);
    else
        host_buttons_held.erase(button);
}

/* host_sdl2_event:
 *  handles one event of the window system; ends the program when asked to.
 */
void host_sdl2_event(const SDL_Event& e)
{
    switch (e.type) {
    case SDL_QUIT:
        pc_exit(0);
    case SDL_KEYDOWN:
        host_held.insert(e.key.keysym.scancode);
        host_sdl2_send_key(e.key.keysym.scancode, true);
        break;
    case SDL_KEYUP:
        host_held.erase(e.key.keysym.scancode);
        host_sdl2_send_key(e.key.keysym.scancode, false);
        break;
    case SDL_MOUSEMOTION:
        pc_emu_mouse_move(e.motion.x, e.motion.y);
        break;
    case SDL_MOUSEBUTTONDOWN:
        host_sdl2_mouse_press(e.button, true);
        break;
    case SDL_MOUSEBUTTONUP:
        host_sdl2_mouse_press(e.button, false);
        break;
    case SDL_MOUSEWHEEL: {
        /* SDL counts a turn away from the user as positive, the driver one
         * towards the user; a flipped wheel says so of itself. */
        const int y = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
        pc_emu_mouse_wheel(-y);
        break;
    }
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            host_sdl2_keys_go(UINT64_MAX); /* what waits goes, then every key held is let go */
            for (int sc : host_held)
                host_sdl2_send_key(sc, false);
            host_held.clear();
            for (int button : host_buttons_held)
                pc_emu_mouse_button(button, false);
            host_buttons_held.clear();
        } else if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            host_sdl2_render();
        } else if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
            pc_exit(0);
        }
        break;
    default:
        break;
    }
}

/* host_sdl2_events:
 *  handles what the window system sent; ends the program when asked to.
 */
void host_sdl2_events()
{
    host_key_flush();
    host_sdl2_keys_go(host_sdl2_now_ns());
    SDL_Event e;
    while (SDL_PollEvent(&e))
        host_sdl2_event(e);
    const int sig = host_signal.load();
    if (sig)
        pc_exit(128 + sig);
}

/* host_sdl2_no_display_driver:
 *  whether SDL's driver is one that shows nothing: SDL falls back on them
 *  when there is no display, and the program would then wait for keys
 *  that no one can type.
 */
bool host_sdl2_no_display_driver(const char* driver)
{
    return driver && (!std::strcmp(driver, "offscreen") || !std::strcmp(driver, "dummy") ||
                      !std::strcmp(driver, "evdev"));
}

bool host_sdl2_open()
{
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    /* A driver asked for by name is taken at its word; otherwise a window
     * needs a display to be on. */
    const char* wanted = std::getenv("SDL_VIDEODRIVER");
    const bool chosen = wanted && *wanted;
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if (!chosen && !(x11 && *x11) && !(wayland && *wayland))
        return host_sdl2_refuse("there is no display (neither DISPLAY nor WAYLAND_DISPLAY is set)");
    /* Only the window systems that name a display are tried, so one that
     * is not there says so in SDL's own words. */
    if (!chosen) {
        std::string drivers = wayland && *wayland ? "wayland" : "";
        if (x11 && *x11)
            drivers += drivers.empty() ? "x11" : ",x11";
        SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
        return host_sdl2_refuse(SDL_GetError());
    if (!chosen && host_sdl2_no_display_driver(SDL_GetCurrentVideoDriver())) {
        char why[160];
        std::snprintf(why, sizeof why, "the only video driver SDL found is '%s', which shows nothing",
                      SDL_GetCurrentVideoDriver());
        SDL_Quit();
        return host_sdl2_refuse(why);
    }
    std::signal(SIGINT, host_sdl2_on_signal);
    std::signal(SIGTERM, host_sdl2_on_signal);
    return true;
}

void host_sdl2_close()
{
    host_sdl2_destroy_window();
    SDL_Quit();
    host_key_hold = HostKeyHold{};
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
}

/* host_sdl2_draw:
 *  draws what the display shows if it differs from what the window shows:
 *  video memory or the DAC.
 */
void host_sdl2_draw()
{
    if (!host_window)
        return;
    host_last_look = HostClock::now();
    std::uint8_t dac[256][3];
    for (int i = 0; i < 256; i++)
        pc_emu_dac(i, dac[i]);
    const std::uint8_t* vram = pc_emu_vram();
    if (!host_have_shown || std::memcmp(host_shown.data(), vram, host_shown.size()) != 0 ||
        std::memcmp(host_shown_dac, dac, sizeof dac) != 0) {
        std::memcpy(host_shown.data(), vram, host_shown.size());
        std::memcpy(host_shown_dac, dac, sizeof dac);
        host_have_shown = true;
        pc_emu_scan_out(host_rgb.data());
        SDL_UpdateTexture(host_texture, nullptr, host_rgb.data(), 640 * 3);
        host_sdl2_render();
    }
}

/* host_sdl2_show_frame:
 *  draws the frame if it differs from the one on show, takes the window
 *  system's events, then waits for the next 60 Hz tick.  The keys go to the
 *  controller before the wait, so the interrupt thread delivers them while
 *  the program is still inside its present: they are in the key tables when
 *  it looks, not arriving in the moment after its look, where a line editor
 *  would take a Backspace for a pending key and drop its latch.
 */
void host_sdl2_show_frame()
{
    host_sdl2_draw();
    host_sdl2_events();
    const auto now = HostClock::now();
    if (now > host_next_frame + 3 * HOST_FRAME)
        host_next_frame = now; /* far behind (a stopped process): start afresh */
    host_next_frame += HOST_FRAME;
    std::this_thread::sleep_until(host_next_frame);
}

/* host_sdl2_pump_timeout_ms:
 *  how long a wait of the program may sleep: a fifth of the interval
 *  timer's period, rounded (2 ms at 100 Hz, as the pump always slept, and
 *  11 ms at the BIOS's 18.2 Hz), so that a loop waiting for the timer's
 *  ticks sees each within a fifth of a tick; at least 1 ms.
 */
int host_sdl2_pump_timeout_ms()
{
    const std::uint64_t fifth = 5 * std::uint64_t{PC_PIT_CLOCK_HZ};
    const std::uint64_t ms = (std::uint64_t{pc_emu_pit_count()} * 1000 + fifth / 2) / fifth;
    return ms < 1 ? 1 : static_cast<int>(ms);
}

/* host_sdl2_pump:
 *  the program waits for a key or a timer tick: sleep until the window
 *  system sends an event or the timeout passes.  An event ends the sleep
 *  at once and is handled with any that came with it, then the processor
 *  is given away for 2 ms, so that the interrupt thread delivers a key to
 *  the tables and the program looks at them before the next event (a key's
 *  release) is handled: a program that waits for a key sees it go down.  So
 *  a waiting program wakes for each event and otherwise only a few times a
 *  tick.
 */
void host_sdl2_pump()
{
    /* A program that waits between its frames may still change what shows:
     * a palette fade writes only the DAC.  At most once a display frame
     * the window looks again. */
    if (HostClock::now() - host_last_look >= HOST_FRAME)
        host_sdl2_draw();
    host_key_flush();
    /* A key release held back goes when its time comes, event or not. */
    const std::uint64_t now = host_sdl2_now_ns();
    const std::uint64_t due = host_sdl2_keys_go(now);
    int timeout = host_sdl2_pump_timeout_ms();
    if (due && (due - now) / 1000000 + 1 < static_cast<std::uint64_t>(timeout))
        timeout = static_cast<int>((due - now) / 1000000 + 1);
    SDL_Event e;
    if (SDL_WaitEventTimeout(&e, timeout)) {
        host_sdl2_event(e);
        host_sdl2_events();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    } else if (host_signal.load()) {
        pc_exit(128 + host_signal.load());
    }
}

void host_sdl2_mode(std::uint16_t mode)
{
    if (mode == 0x101 && !host_window) {
        if (!host_sdl2_create_window())
            pc_exit(1);
    } else if (mode != 0x101) {
        host_sdl2_destroy_window();
    }
}

} // namespace

const HostDriver host_sdl2 = {
    "sdl2", host_sdl2_open, host_sdl2_close, host_sdl2_pump, host_sdl2_show_frame, host_sdl2_mode,
    host_sdl2_draw,
};
