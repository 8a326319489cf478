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

/* kbd.cpp (the key tables themselves are in kbd_table.h, for code that
 * polls them directly, as the line editor does) */
/* The vector 9 handler in place when kbd_install ran. */
extern PcFarPtr kbd_old_handler;

void kbd_handler();
void kbd_install();
void kbd_remove();
void kbd_clear();
std::uint8_t kbd_wait_key();
std::uint8_t kbd_first_key(std::uint8_t which);
std::uint8_t kbd_take_key(std::uint8_t code, std::uint8_t which);
void kbd_copy_table(std::uint8_t* buffer, std::uint8_t which);
void kbd_zero_table(std::uint8_t* buffer);
