// pc_mouse.cpp - the mouse driver (interrupt 33h) and the mouse behind it.
//
// Functions (AX in; what comes back):
//   0000h  reset and status: AX = FFFFh (a driver is there), BX = 3
//          buttons.  The cursor hidden (show count -1), the range the whole
//          640x480 screen, the position its centre (320, 240), the press
//          and release counts, the motion counters and the wheel cleared,
//          wheel reporting off.
//   0001h  show the cursor: the show count goes up, to at most 0.
//   0002h  hide the cursor: the show count goes down.
//          The driver draws no cursor of its own (the toolkit draws its
//          pointer into the frame it presents), so these two only count.
//   0003h  position and buttons: CX = x, DX = y, BL = the buttons held
//          (bit 0 left, bit 1 right, bit 2 middle), BH = the wheel's
//          movement since the last 0003h, signed, positive towards the
//          user (0 until 0011h has been called).
//   0004h  set the position to CX, DX, brought inside the range.
//   0005h  presses of button BX (0 left, 1 right, 2 middle) since the last
//          0005h for that button: AX = the buttons held, BX = the count
//          (which goes back to 0), CX, DX = where the last press happened.
//          A button past the three gives count 0 at (0, 0).
//   0006h  the same for releases.
//   0007h  horizontal range CX..DX (the two swapped when CX > DX); the
//          position is brought inside it.
//   0008h  vertical range, the same way.
//   000Bh  motion counters: CX, DX = mickeys moved since the last 000Bh,
//          signed 16-bit (they wrap, as a driver's do), then 0.  The ratio
//          is the drivers' default: 8 mickeys for 8 pixels across, 16 for
//          8 pixels down.
//   0011h  wheel support: AX = 574Dh, CX = 1 (a wheel is there); from
//          then on 0003h reports the wheel in BH.
// Any other function leaves the registers as they were.  Without a driver
// (PcEmuConfig::mouse_driver false) every function does, as interrupt 33h
// pointing at an IRET would: AX stays 0000h after a reset.
//
// The mouse is the host's pointer, an absolute device as a tablet is: a
// move puts the position at the host pointer's place, brought inside the
// range, and adds the distance moved to the motion counters.  A position
// set with 0004h holds until the host pointer next moves.  A real driver
// sizes its virtual screen by the video mode (640x200 in the text modes);
// this one has the emulated adapter's graphics mode in mind, whatever the
// mode, and a program sets its own range after the reset anyway.
#include <algorithm>

#include "platform/emu/pc_internal.h"

namespace {

constexpr int PC_MOUSE_BUTTONS = 3;
constexpr std::int16_t PC_MOUSE_WIDTH = 640;
constexpr std::int16_t PC_MOUSE_HEIGHT = 480;

/* What the driver counts for one button, presses or releases. */
struct PcMouseCount {
    std::uint16_t count;
    std::int16_t x, y; /* where the last one happened */
};

struct PcMouse {
    std::int16_t x, y;                 /* the position */
    std::int16_t min_x, max_x, min_y, max_y;
    std::int16_t show_count;           /* 0: the cursor would show */
    std::uint8_t buttons;              /* bit n: button n held */
    PcMouseCount presses[PC_MOUSE_BUTTONS];
    PcMouseCount releases[PC_MOUSE_BUTTONS];
    std::int32_t mickeys_x, mickeys_y; /* since the last 000Bh */
    std::int32_t wheel;                /* since the last 0003h */
    bool wheel_on;                     /* 0011h has been called */
    std::int16_t host_x, host_y;       /* the host pointer, where it last was */
};

PcMouse pc_mouse;

std::int16_t pc_mouse_clamp(int v, std::int16_t lo, std::int16_t hi)
{
    return static_cast<std::int16_t>(std::clamp(v, static_cast<int>(lo), static_cast<int>(hi)));
}

/* pc_mouse_confine:
 *  brings the position inside the range.
 */
void pc_mouse_confine()
{
    pc_mouse.x = pc_mouse_clamp(pc_mouse.x, pc_mouse.min_x, pc_mouse.max_x);
    pc_mouse.y = pc_mouse_clamp(pc_mouse.y, pc_mouse.min_y, pc_mouse.max_y);
}

void pc_mouse_reset()
{
    const std::int16_t host_x = pc_mouse.host_x, host_y = pc_mouse.host_y;
    const std::uint8_t buttons = pc_mouse.buttons;
    pc_mouse = PcMouse{};
    pc_mouse.max_x = PC_MOUSE_WIDTH - 1;
    pc_mouse.max_y = PC_MOUSE_HEIGHT - 1;
    pc_mouse.x = PC_MOUSE_WIDTH / 2;
    pc_mouse.y = PC_MOUSE_HEIGHT / 2;
    pc_mouse.show_count = -1;
    /* The host pointer stays where it is; the buttons held stay held. */
    pc_mouse.host_x = host_x;
    pc_mouse.host_y = host_y;
    pc_mouse.buttons = buttons;
}

/* pc_mouse_set_range:
 *  function 0007h or 0008h: CX..DX, swapped when the wrong way round.
 */
void pc_mouse_set_range(PcRegs* r, std::int16_t* lo, std::int16_t* hi)
{
    const auto a = static_cast<std::int16_t>(r->cx), b = static_cast<std::int16_t>(r->dx);
    *lo = std::min(a, b);
    *hi = std::max(a, b);
    pc_mouse_confine();
}

/* pc_mouse_take_count:
 *  function 0005h or 0006h for the button in BX.
 */
void pc_mouse_take_count(PcRegs* r, PcMouseCount* counts)
{
    const std::uint16_t button = r->bx;
    r->ax = pc_mouse.buttons;
    if (button >= PC_MOUSE_BUTTONS) {
        r->bx = r->cx = r->dx = 0;
        return;
    }
    PcMouseCount& c = counts[button];
    r->bx = c.count;
    r->cx = static_cast<std::uint16_t>(c.x);
    r->dx = static_cast<std::uint16_t>(c.y);
    c.count = 0;
}

/* pc_mouse_position:
 *  function 0003h.
 */
void pc_mouse_position(PcRegs* r)
{
    const int wheel = pc_mouse.wheel_on ? std::clamp(pc_mouse.wheel, -128, 127) : 0;
    pc_mouse.wheel = 0;
    r->bx = static_cast<std::uint16_t>((static_cast<std::uint8_t>(wheel) << 8) | pc_mouse.buttons);
    r->cx = static_cast<std::uint16_t>(pc_mouse.x);
    r->dx = static_cast<std::uint16_t>(pc_mouse.y);
}

/* pc_mouse_motion:
 *  function 000Bh.
 */
void pc_mouse_motion(PcRegs* r)
{
    r->cx = static_cast<std::uint16_t>(pc_mouse.mickeys_x);
    r->dx = static_cast<std::uint16_t>(pc_mouse.mickeys_y);
    pc_mouse.mickeys_x = pc_mouse.mickeys_y = 0;
}

} // namespace

void pc_mouse_init()
{
    pc_mouse.host_x = PC_MOUSE_WIDTH / 2;
    pc_mouse.host_y = PC_MOUSE_HEIGHT / 2;
    pc_mouse_reset();
    pc_mouse.buttons = 0;
}

void pc_mouse_int33_locked(PcRegs* r)
{
    if (!pc_config.mouse_driver)
        return;
    switch (r->ax) {
    case 0x0000:
        pc_mouse_reset();
        r->ax = 0xFFFF;
        r->bx = PC_MOUSE_BUTTONS;
        break;
    case 0x0001:
        if (pc_mouse.show_count < 0)
            pc_mouse.show_count++;
        break;
    case 0x0002:
        if (pc_mouse.show_count > INT16_MIN)
            pc_mouse.show_count--;
        break;
    case 0x0003:
        pc_mouse_position(r);
        break;
    case 0x0004:
        pc_mouse.x = static_cast<std::int16_t>(r->cx);
        pc_mouse.y = static_cast<std::int16_t>(r->dx);
        pc_mouse_confine();
        break;
    case 0x0005:
        pc_mouse_take_count(r, pc_mouse.presses);
        break;
    case 0x0006:
        pc_mouse_take_count(r, pc_mouse.releases);
        break;
    case 0x0007:
        pc_mouse_set_range(r, &pc_mouse.min_x, &pc_mouse.max_x);
        break;
    case 0x0008:
        pc_mouse_set_range(r, &pc_mouse.min_y, &pc_mouse.max_y);
        break;
    case 0x000B:
        pc_mouse_motion(r);
        break;
    case 0x0011:
        pc_mouse.wheel_on = true;
        pc_mouse.wheel = 0;
        r->ax = 0x574D;
        r->cx = 0x0001;
        break;
    default:
        break;
    }
}

void pc_emu_mouse_move(int x, int y)
{
    std::lock_guard<std::mutex> lock(pc_bus_mutex);
    const std::int16_t hx = pc_mouse_clamp(x, 0, PC_MOUSE_WIDTH - 1);
    const std::int16_t hy = pc_mouse_clamp(y, 0, PC_MOUSE_HEIGHT - 1);
    /* 8 mickeys per 8 pixels across, 16 per 8 pixels down. */
    pc_mouse.mickeys_x += hx - pc_mouse.host_x;
    pc_mouse.mickeys_y += 2 * (hy - pc_mouse.host_y);
    pc_mouse.host_x = hx;
    pc_mouse.host_y = hy;
    pc_mouse.x = hx;
    pc_mouse.y = hy;
    pc_mouse_confine();
}

void pc_emu_mouse_button(int button, bool down)
{
    if (button < 0 || button >= PC_MOUSE_BUTTONS)
        return;
    std::lock_guard<std::mutex> lock(pc_bus_mutex);
    const auto bit = static_cast<std::uint8_t>(1 << button);
    if (((pc_mouse.buttons & bit) != 0) == down)
        return; /* no change: a press is counted once */
    pc_mouse.buttons = static_cast<std::uint8_t>(down ? pc_mouse.buttons | bit : pc_mouse.buttons & ~bit);
    PcMouseCount& c = down ? pc_mouse.presses[button] : pc_mouse.releases[button];
    if (c.count < 0xFFFF)
        c.count++;
    c.x = pc_mouse.x;
    c.y = pc_mouse.y;
}

void pc_emu_mouse_wheel(int steps)
{
    std::lock_guard<std::mutex> lock(pc_bus_mutex);
    pc_mouse.wheel = std::clamp(pc_mouse.wheel + steps, -32768, 32767);
}

int pc_emu_mouse_show_count()
{
    std::lock_guard<std::mutex> lock(pc_bus_mutex);
    return pc_mouse.show_count;
}
