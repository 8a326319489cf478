// mouse.cpp - the mouse driver's calls (interrupt 33h).
//
// The toolkit only polls the driver: 03h for the position, 05h and 06h for
// the counts of presses and releases, 11h for a wheel (the wheel reporting
// some drivers add to 03h, in BH).  The driver's own cursor stays hidden
// (01h is never called); the toolkit draws its own (mouse_pointer.cpp).
#include "input/mouse.h"

#include "platform/pc.h"

namespace {

constexpr std::uint8_t MOUSE_INT = 0x33;
constexpr std::uint16_t MOUSE_INSTALLED = 0xFFFF; /* AX after a reset, with a driver */
constexpr std::uint16_t MOUSE_WHEEL_API = 0x574D; /* AX after 11h, with a wheel */

MouseStatus mouse_found = MOUSE_NOT_INSTALLED;
bool mouse_wheel_there = false;
/* Notches that 03h has reported (in BH) and no one has taken yet: every
 * 03h call clears the driver's count, the pointer's ones as well. */
int mouse_wheel_kept = 0;

/* mouse_clamp:
 *  a coordinate the driver gives, kept to the screen: the range is one
 *  pixel larger (mouse_install).
 */
std::int16_t mouse_clamp(std::uint16_t v, int size)
{
    const auto s = static_cast<std::int16_t>(v);
    return s < 0 ? 0 : s >= size ? static_cast<std::int16_t>(size - 1) : s;
}

PcRegs mouse_call(std::uint16_t ax, std::uint16_t bx = 0, std::uint16_t cx = 0, std::uint16_t dx = 0)
{
    PcRegs r{ax, bx, cx, dx, 0, 0};
    pc_int(MOUSE_INT, &r);
    return r;
}

/* mouse_count:
 *  05h or 06h for one button.
 */
std::uint16_t mouse_count(std::uint16_t ax, std::uint8_t button, std::int16_t* x, std::int16_t* y)
{
    if (mouse_found != MOUSE_READY || button > MOUSE_MIDDLE)
        return 0;
    const PcRegs r = mouse_call(ax, button);
    if (r.bx != 0) {
        *x = mouse_clamp(r.cx, GFX_WIDTH);
        *y = mouse_clamp(r.dx, GFX_HEIGHT);
    }
    return r.bx;
}

} // namespace

MouseStatus mouse_install()
{
    mouse_wheel_there = false;
    mouse_wheel_kept = 0;
    if (mouse_call(0x0000).ax != MOUSE_INSTALLED) {
        mouse_found = MOUSE_MISSING;
        return mouse_found;
    }
    mouse_found = MOUSE_READY;
    /* A driver sizes its range by the video mode it knows, and some know
     * no VESA mode (DOSBox's keeps a text screen's 640x200 after a reset
     * in mode 101h): the toolkit's screen is set here whatever the driver
     * thought.  The range reaches one pixel past the right and bottom
     * edges, which reads as the edge (mouse_clamp): a driver that puts the
     * host's pointer at its fraction of the window times the range, cut to
     * a whole pixel (DOSBox's, with its mouse not captured: x / 639 x 639
     * in single precision gives 6 for 7), then lands on every pixel itself
     * (x / 639 x 640 is x and a little more) rather than one short of
     * some. */
    mouse_call(0x0007, 0, 0, GFX_WIDTH);
    mouse_call(0x0008, 0, 0, GFX_HEIGHT);
    mouse_call(0x0004, 0, GFX_WIDTH / 2, GFX_HEIGHT / 2);
    mouse_wheel_there = mouse_call(0x0011).ax == MOUSE_WHEEL_API;
    return mouse_found;
}

void mouse_remove()
{
    mouse_hide();
    if (mouse_found == MOUSE_READY)
        mouse_call(0x0000);
    mouse_found = MOUSE_NOT_INSTALLED;
    mouse_wheel_there = false;
    mouse_wheel_kept = 0;
}

MouseStatus mouse_status()
{
    return mouse_found;
}

const char* mouse_status_text(MouseStatus status)
{
    switch (status) {
    case MOUSE_NOT_INSTALLED:
        return "mouse not installed";
    case MOUSE_READY:
        return "mouse ready";
    case MOUSE_MISSING:
        return "no mouse";
    }
    return "unknown";
}

bool mouse_has_wheel()
{
    return mouse_wheel_there;
}

void mouse_read(MouseState* state)
{
    *state = MouseState{0, 0, 0};
    if (mouse_found != MOUSE_READY)
        return;
    const PcRegs r = mouse_call(0x0003);
    state->x = mouse_clamp(r.cx, GFX_WIDTH);
    state->y = mouse_clamp(r.dx, GFX_HEIGHT);
    state->buttons = static_cast<std::uint8_t>(r.bx & (MOUSE_LEFT_HELD | MOUSE_RIGHT_HELD | MOUSE_MIDDLE_HELD));
    if (mouse_wheel_there)
        mouse_wheel_kept += static_cast<std::int8_t>(r.bx >> 8);
}

std::uint16_t mouse_presses(std::uint8_t button, std::int16_t* x, std::int16_t* y)
{
    return mouse_count(0x0005, button, x, y);
}

std::uint16_t mouse_releases(std::uint8_t button, std::int16_t* x, std::int16_t* y)
{
    return mouse_count(0x0006, button, x, y);
}

int mouse_wheel()
{
    if (!mouse_wheel_there)
        return 0;
    MouseState now;
    mouse_read(&now);
    const int notches = mouse_wheel_kept;
    mouse_wheel_kept = 0;
    return notches;
}
