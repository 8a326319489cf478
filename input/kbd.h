// kbd.h - the keyboard state driver.
//
// kbd_handler serves IRQ 1 (vector 9): every scan code the keyboard
// controller delivers updates the key tables, indexed by make code (scan
// code set 1 with bit 7 cleared).  Everything else reads the keyboard by
// polling them.  There is no queue and no translation; prefix bytes (E0h,
// E1h) are taken as the break codes of keys 60h and 61h, so a cursor-pad
// key shares its entry with its keypad twin.
#pragma once

#include <cstdint>

#include "platform/pc.h"

/* Table selectors. */
constexpr std::uint8_t KBD_DOWN = 0;
constexpr std::uint8_t KBD_PRESSED = 1;

/* Make codes that the toolkit names. */
constexpr std::uint8_t KBD_BACKSPACE = 0x0E;
constexpr std::uint8_t KBD_ENTER = 0x1C;
constexpr std::uint8_t KBD_LEFT_SHIFT = 0x2A;
constexpr std::uint8_t KBD_RIGHT_SHIFT = 0x36;
constexpr std::uint8_t KBD_SPACE = 0x39;
constexpr std::uint8_t KBD_RIGHT = 0x4D;
constexpr std::uint8_t KBD_ESCAPE = 0x01;
constexpr std::uint8_t KBD_F9 = 0x43;
constexpr std::uint8_t KBD_UP = 0x48;
constexpr std::uint8_t KBD_PAGE_UP = 0x49;
constexpr std::uint8_t KBD_LEFT = 0x4B;
constexpr std::uint8_t KBD_DOWN_ARROW = 0x50;
constexpr std::uint8_t KBD_PAGE_DOWN = 0x51;

/* kbd.cpp (the key tables themselves are in kbd_table.h, for code that
 * polls them directly, as the line editor does) */
/* The vector 9 handler in place when kbd_install ran. */
extern PcFarPtr kbd_old_handler;

/* IRQ 1: takes one scan-code byte from the keyboard controller.  A make code
 * sets down[] and, on the up-to-down edge only, pressed[]; a break code
 * clears down[].  Ends with a non-specific EOI to the PIC.  The previous
 * handler is never called. */
void kbd_handler();
/* Saves the current vector 9 handler in kbd_old_handler and puts kbd_handler
 * in its place.  Call once; kbd_remove undoes it. */
void kbd_install();
/* Puts the handler saved by kbd_install back on vector 9.  The tables keep
 * their contents. */
void kbd_remove();
/* Sets every entry of down[] and pressed[] to 0. */
void kbd_clear();
/* Clears both tables, then scans down[] until a key goes down; clears that
 * entry and returns its make code (the lowest, if several are down).  A key
 * held through the clear is seen when the keyboard repeats it.  Each scan
 * gives the time slice away, so the wait does not burn the processor. */
std::uint8_t kbd_wait_key();
/* The lowest make code whose entry in table `which` is 1; 0 if none is, or
 * if `which` selects no table.  Clears nothing. */
std::uint8_t kbd_first_key(std::uint8_t which);
/* If the entry of `code` in table `which` is 1, clears it and returns 0
 * (taken); otherwise returns 1 and changes nothing, also for a code above
 * 127 or a selector that names no table. */
std::uint8_t kbd_take_key(std::uint8_t code, std::uint8_t which);
/* Copies the 128 entries of down[] (which = KBD_DOWN) or of pressed[] (any
 * other selector) into the caller's buffer. */
void kbd_copy_table(std::uint8_t* buffer, std::uint8_t which);
/* Sets the caller's 128-byte buffer to 0. */
void kbd_zero_table(std::uint8_t* buffer);
