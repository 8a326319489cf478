// kbd.h - the keyboard state driver.
//
// kbd_handler serves IRQ 1 (vector 9): every scan code the keyboard
// controller delivers updates the key tables, indexed by make code (scan
// code set 1 with bit 7 cleared).  Everything else reads the keyboard by
// polling them.  There is no queue and no translation; prefix bytes (E0h,
// E1h) are taken as the break codes of keys 60h and 61h, so a cursor-pad
// key shares its entry with its keypad twin.
#pragma once

#include <atomic>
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

/* Shared with the interrupt handler: every entry is 0 or 1, set to 1 only
 * by the handler.  down[k]: the key is held.  pressed[k]: it went from up
 * to down since polling code last cleared the entry.  last_event: 1 if the
 * last scan code was a make code, 0 if a break code. */
struct KeyTable {
    std::atomic<std::uint8_t> down[128];    /* held, by make code */
    std::atomic<std::uint8_t> pressed[128]; /* went down since last cleared */
    std::atomic<std::uint8_t> last_event;   /* 1: the last code was a make code */
};

/* kbd.cpp */
/* The key tables kbd_handler keeps. */
extern KeyTable kbd_table;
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
