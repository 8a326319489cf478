// mouse.h - the mouse: the driver on interrupt 33h, and a pointer the
// toolkit draws.
//
// mouse_install asks for the driver; on a PC without one, mouse_status
// gives MOUSE_MISSING ("no mouse") and every other call is harmless (no
// presses, the position (0, 0), no pointer), so a program goes on with the
// keyboard.  Positions are pixels of the 640x480 screen.  The driver counts
// a button's presses between two looks, so a loop that looks once a pass
// loses no click however long its pass takes.  The pointer is an arrow
// that gfx_present lays over each frame it shows (gfx.h, GfxOverlay): the
// program's frame buffer is never written, so its drawing is never
// disturbed.
#pragma once

#include <cstdint>

#include "gfx/frame.h"

/* Buttons, as the driver numbers them. */
constexpr std::uint8_t MOUSE_LEFT = 0;
constexpr std::uint8_t MOUSE_RIGHT = 1;
constexpr std::uint8_t MOUSE_MIDDLE = 2;

/* Bits of MouseState::buttons: the buttons held. */
constexpr std::uint8_t MOUSE_LEFT_HELD = 1;
constexpr std::uint8_t MOUSE_RIGHT_HELD = 2;
constexpr std::uint8_t MOUSE_MIDDLE_HELD = 4;

/* What mouse_install found. */
enum MouseStatus : std::uint8_t {
    MOUSE_NOT_INSTALLED = 0, /* mouse_install has not run, or mouse_remove has */
    MOUSE_READY = 1,         /* a driver answered */
    MOUSE_MISSING = 2,       /* no driver answered */
};

/* The mouse now. */
struct MouseState {
    std::int16_t x, y;     /* the position, in pixels */
    std::uint8_t buttons;  /* MOUSE_*_HELD bits */
};

/* mouse.cpp */
/* Asks for the driver (its reset, function 00h) and, when one answers,
 * gives it the whole screen as its range with the position at the centre
 * (320, 240), and turns on its wheel where it has one.  Returns what it
 * found, as mouse_status does from then on.  Call once; mouse_remove
 * undoes it. */
MouseStatus mouse_install();
/* Hides the pointer and resets the driver, so that the next program finds
 * it as it would after a boot; the status goes back to
 * MOUSE_NOT_INSTALLED. */
void mouse_remove();
/* What mouse_install found. */
MouseStatus mouse_status();
/* The status in words: "no mouse", "mouse ready", "mouse not installed";
 * "unknown" for a value that is no status. */
const char* mouse_status_text(MouseStatus status);
/* Whether the driver reports a wheel. */
bool mouse_has_wheel();
/* The position and the buttons held now; (0, 0) and none without a mouse. */
void mouse_read(MouseState* state);
/* How many times `button` went down since the last look at it, and (in
 * *x, *y, when the count is not 0) where the last of those presses
 * happened; 0 without a mouse or for a button the driver does not have. */
std::uint16_t mouse_presses(std::uint8_t button, std::int16_t* x, std::int16_t* y);
/* The same for the button's releases. */
std::uint16_t mouse_releases(std::uint8_t button, std::int16_t* x, std::int16_t* y);
/* The wheel's notches since the last look, positive towards the user; 0
 * without a wheel. */
int mouse_wheel();

/* mouse_pointer.cpp */
/* The arrow's size in pixels; its tip, the pixel it points at, is its top
 * left corner. */
constexpr int MOUSE_POINTER_WIDTH = 12;
constexpr int MOUSE_POINTER_HEIGHT = 19;
/* The arrow, a row a string: '#' the edge, '.' the fill, ' ' not drawn. */
extern const char mouse_pointer_shape[MOUSE_POINTER_HEIGHT][MOUSE_POINTER_WIDTH + 1];
/* Shows the pointer from the next present on, in the colours of the
 * display's palette nearest white (the fill) and black (the edge), chosen
 * now; a program that changes its palette shows it again to choose anew.
 * Nothing without a mouse. */
void mouse_show();
/* Hides it from the next present on: frames are the program's own
 * again. */
void mouse_hide();
/* Whether the pointer is shown. */
bool mouse_shown();
/* A program that only waits calls this in its loop: when the pointer is
 * shown and the mouse has moved since the last present, presents fb again
 * so that the pointer follows, and returns true. */
bool mouse_refresh(const FrameBuffer fb);
