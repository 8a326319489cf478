// web_front.cpp - the emulated display on a page's canvas, the page's keys
// into the emulated keyboard controller and its pointer into the mouse
// driver, and the machine's time kept to the page's clock.
//
// The machine is the stepped one: it has no thread, and its clock moves
// only when told.  The front end tells it at every wait of the program: it
// sleeps (web_wait) and then moves the virtual clock on to the page's
// clock, which raises IRQ 0 for every period of the interval timer that
// passed, and the retrace bit follows the same clock.  A program that polls
// a port runs its virtual clock ahead of the page's (each access takes a
// microsecond of it); the machine calls on_clock when such a program has
// run a frame's time without a wait, and the front end sleeps there until
// the page has caught up (without moving the machine's clock, which the
// polling moves), so polling for the retrace takes the retrace's real time
// and the page's events go on meanwhile.  When the page falls far behind
// (a hidden tab, a stopped debugger) the ticks more than 50 ms old are
// dropped, as the window's interrupt thread drops them.
//
// Frames: each one the program completes is drawn if it differs from the
// one on show, then the program sleeps until the next 60 Hz tick.  While
// the program waits instead (a key, a timer), the colours are looked at
// when it wakes after a tick all the same, so a palette fade shows as the
// program makes it.
//
// Keys: the page's key events wait in order and are handed to the machine
// at the end of a sleep: the breaks as they come, a make only two sleeps
// after the one before and nothing after it in the same sleep.  So each
// key the program sees went down in a pass of its own, in the order typed,
// and a Shift is down before the key it shifts, however fast the events
// come (a browser can send a key's down and up in one frame, where a line
// editor that acts on one key a pass would take two keys out of order or
// Shift+Space as a plain space).
//
// The pointer: its events go to the mouse driver all at once at the end of
// each sleep, in order.  The driver counts each press where it happened,
// so a click whose press and release come in one sleep is seen all the
// same.
#include <emscripten.h>

#include <cstring>
#include <deque>
#include <vector>

#include "platform/host/host.h"
#include "platform/web/web.h"
#include "platform/web/web_keys.h"

namespace {

constexpr int WEB_WIDTH = 640, WEB_HEIGHT = 480;
constexpr double WEB_FRAME_MS = 1000.0 / 60;
constexpr std::uint64_t WEB_LATE_NS = 50000000;
/* Sleeps between two makes: the pass that sees a key and the one that
 * acts on it. */
constexpr int WEB_MAKE_GAP = 2;

bool web_graphics = false;
std::vector<std::uint8_t> web_rgb(WEB_WIDTH * WEB_HEIGHT * 3);
std::vector<std::uint8_t> web_rgba(WEB_WIDTH * WEB_HEIGHT * 4);
std::vector<std::uint8_t> web_shown(WEB_WIDTH * WEB_HEIGHT);
std::uint8_t web_shown_dac[256][3];
bool web_have_shown = false;

double web_start_ms = 0;      /* the page's clock when the machine started */
std::uint64_t web_lost_ns = 0; /* page time dropped while far behind */
double web_next_frame_ms = 0;  /* the next 60 Hz tick on the page's clock */

/* A key event of the page, as the PC key it is. */
struct WebKeyEvent {
    HostPcKey key;
    bool down;
};
std::deque<WebKeyEvent> web_keys;
int web_sleeps_since_make = WEB_MAKE_GAP;

/* web_page_ns:
 *  the page's clock in machine time: nanoseconds since the machine
 *  started, less what was dropped.
 */
std::uint64_t web_page_ns()
{
    const double elapsed = emscripten_get_now() - web_start_ms;
    const auto ns = static_cast<std::uint64_t>(elapsed > 0 ? elapsed * 1e6 : 0);
    return ns > web_lost_ns ? ns - web_lost_ns : 0;
}

/* web_machine_ms:
 *  the page's clock when the machine's virtual clock reads ns.
 */
double web_machine_ms(std::uint64_t ns)
{
    return web_start_ms + static_cast<double>(ns + web_lost_ns) / 1e6;
}

/* web_same:
 *  whether two buffers of n bytes (n a multiple of 8) hold the same
 *  bytes, compared eight at a time: WebAssembly's C library compares
 *  memory a byte at a time, which for a whole screen 60 times a second
 *  costs more than the rest of a waiting page together.
 */
bool web_same(const std::uint8_t* a, const std::uint8_t* b, std::size_t n)
{
    for (std::size_t i = 0; i < n; i += 8) {
        std::uint64_t x, y;
        std::memcpy(&x, a + i, 8);
        std::memcpy(&y, b + i, 8);
        if (x != y)
            return false;
    }
    return true;
}

/* web_refresh:
 *  draws the display on the canvas if it differs from the picture on
 *  show: the rows that changed, or all of them when the colours did.
 *  With colours_only, only a change of the colours is looked for (the
 *  program waits: it presents no frame, but a fade changes the colours).
 */
void web_refresh(bool colours_only)
{
    if (!web_graphics)
        return;
    std::uint8_t dac[256][3];
    for (int i = 0; i < 256; i++)
        pc_emu_dac(i, dac[i]);
    const std::uint8_t* vram = pc_emu_vram();
    int first = 0, last = WEB_HEIGHT - 1;
    const bool same_colours = web_have_shown && std::memcmp(web_shown_dac, dac, sizeof dac) == 0;
    if (same_colours && colours_only)
        return;
    if (same_colours) {
        const auto row_same = [vram](int y) {
            return web_same(web_shown.data() + y * WEB_WIDTH, vram + y * WEB_WIDTH, WEB_WIDTH);
        };
        while (first < WEB_HEIGHT && row_same(first))
            first++;
        if (first == WEB_HEIGHT)
            return;
        while (row_same(last))
            last--;
    }
    std::memcpy(web_shown.data(), vram, web_shown.size());
    std::memcpy(web_shown_dac, dac, sizeof dac);
    web_have_shown = true;
    pc_emu_scan_out(web_rgb.data());
    for (int p = first * WEB_WIDTH; p < (last + 1) * WEB_WIDTH; p++) {
        web_rgba[p * 4 + 0] = web_rgb[p * 3 + 0];
        web_rgba[p * 4 + 1] = web_rgb[p * 3 + 1];
        web_rgba[p * 4 + 2] = web_rgb[p * 3 + 2];
        web_rgba[p * 4 + 3] = 255;
    }
    web_screen_show(web_rgba.data(), first, last - first + 1);
}

/* web_take_keys:
 *  moves the page's key events into the queue, as PC keys; events of keys
 *  the PC keyboard does not have are dropped.
 */
void web_take_keys()
{
    char code[64];
    for (int kind; (kind = web_key_next(code, sizeof code)) != 0;) {
        const HostPcKey key = web_pc_key_of_code(code);
        if (key.make)
            web_keys.push_back(WebKeyEvent{key, kind == 1});
    }
}

/* web_deliver_keys:
 *  hands the machine the breaks at the head of the queue and at most one
 *  make, if two sleeps have passed since the last.
 */
void web_deliver_keys()
{
    web_take_keys();
    while (!web_keys.empty()) {
        const WebKeyEvent e = web_keys.front();
        if (e.down && web_sleeps_since_make < WEB_MAKE_GAP)
            break;
        std::vector<std::uint8_t> bytes;
        host_pc_key_bytes(e.key, e.down, &bytes);
        host_key_send(bytes);
        web_keys.pop_front();
        if (e.down) {
            web_sleeps_since_make = 0;
            break;
        }
    }
    host_key_flush();
    if (web_sleeps_since_make < WEB_MAKE_GAP)
        web_sleeps_since_make++;
}

/* web_deliver_pointer:
 *  hands the mouse driver the page's pointer events, in order.
 */
void web_deliver_pointer()
{
    int e[3];
    for (int kind; (kind = web_pointer_next(e)) != 0;) {
        if (kind == 4) {
            pc_emu_mouse_wheel(e[2]);
            continue;
        }
        pc_emu_mouse_move(e[0], e[1]);
        if (kind == 2 || kind == 3)
            pc_emu_mouse_button(e[2], kind == 2);
    }
}

/* web_catch_up:
 *  the keys and the pointer, then the machine's clock moved on to the
 *  page's.
 */
void web_catch_up()
{
    web_deliver_keys();
    web_deliver_pointer();
    const std::uint64_t machine = pc_emu_now_ns();
    std::uint64_t page = web_page_ns();
    if (page <= machine)
        return;
    if (page - machine > WEB_LATE_NS) {
        web_lost_ns += page - machine - WEB_LATE_NS;
        page = machine + WEB_LATE_NS;
    }
    pc_emu_advance_ns(page - machine);
}

/* web_sleep:
 *  sleeps until the page's clock reads deadline_ms, and at least until it
 *  has caught up with the machine's.
 */
void web_sleep(double deadline_ms, bool wake_on_key)
{
    const double machine_ms = web_machine_ms(pc_emu_now_ns());
    if (deadline_ms < machine_ms)
        deadline_ms = machine_ms;
    const double wait = deadline_ms - emscripten_get_now();
    web_wait(wait > 0 ? wait : 0, wake_on_key ? 1 : 0);
}

/* web_sleep_until:
 *  web_sleep, then the machine caught up with the page.
 */
void web_sleep_until(double deadline_ms, bool wake_on_key)
{
    web_sleep(deadline_ms, wake_on_key);
    web_catch_up();
}

/* web_next_tick:
 *  moves the 60 Hz tick on by a frame, from now when it is far behind.
 */
void web_next_tick(double now)
{
    if (now > web_next_frame_ms + 3 * WEB_FRAME_MS)
        web_next_frame_ms = now;
    web_next_frame_ms += WEB_FRAME_MS;
}

/* web_pump_ms:
 *  how long a wait of the program sleeps at most: one period of the
 *  interval timer.  The machine's timer interrupts are delivered when the
 *  page wakes and moves the machine's clock on, so waking once a period
 *  delivers each tick in turn, at the timer's rate; waking more often
 *  would only deliver them sooner after they fall due.  (The window wakes
 *  five times a period: its interrupt thread delivers the ticks on time,
 *  and the waits only have to notice them.)
 */
double web_pump_ms()
{
    return static_cast<double>(pc_emu_pit_count()) * 1000.0 / PC_PIT_CLOCK_HZ;
}

/* web_front_open:
 *  a new machine: the page's clock from now, no keys waiting, the page
 *  taking the keys the PC keyboard has.
 */
bool web_front_open()
{
    web_start_ms = emscripten_get_now();
    web_lost_ns = 0;
    web_next_frame_ms = web_start_ms;
    web_keys.clear();
    web_sleeps_since_make = WEB_MAKE_GAP;
    web_graphics = false;
    web_have_shown = false;
    web_keys_take(web_key_codes().c_str());
    return true;
}

/* web_front_close:
 *  the program ended, or left through pc_exit: the keys still waiting go.
 */
void web_front_close()
{
    web_keys.clear();
}

/* web_front_show_frame:
 *  a whole frame is in video memory: shown, then a wait for the next 60 Hz
 *  tick.
 */
void web_front_show_frame()
{
    web_refresh(false);
    web_next_tick(emscripten_get_now());
    web_sleep_until(web_next_frame_ms, false);
}

/* web_front_pump:
 *  the program waits: the page runs until a key or the next timer tick.
 */
void web_front_pump()
{
    double now = emscripten_get_now();
    if (now >= web_next_frame_ms) {
        web_refresh(true);
        web_next_tick(now);
    }
    double deadline = now + web_pump_ms();
    if (!web_keys.empty() && deadline > now + 1)
        deadline = now + 1; /* a make held back: hand it over soon */
    web_sleep_until(deadline, true);
}

/* web_front_clock:
 *  the program has spun a frame's time on a port without waiting: the page
 *  runs until it has caught up with the machine.
 */
void web_front_clock()
{
    const double now = emscripten_get_now();
    if (now >= web_next_frame_ms) {
        web_refresh(true);
        web_next_tick(now);
    }
    /* The machine's clock is left to the program, which moves it itself as
     * it polls: a jump here could carry it past the retrace it polls for. */
    web_sleep(now, false);
    web_deliver_keys();
    web_deliver_pointer();
}

/* web_front_mode:
 *  the video mode changed (0x101 graphics, 0x03 text): the page shows the
 *  screen or the text in its place.
 */
void web_front_mode(std::uint16_t mode)
{
    web_graphics = mode == 0x101;
    web_have_shown = false;
    web_screen_mode(web_graphics ? 1 : 0);
}

/* web_front_exit:
 *  the program left through pc_exit: the page ends there, with its status.
 */
void web_front_exit(int status)
{
    web_page_end(status, nullptr);
}

} // namespace

const HostDriver host_web = {
    "web", web_front_open, web_front_close, web_front_pump, web_front_show_frame, web_front_mode, web_front_clock,
    web_front_exit,
};
