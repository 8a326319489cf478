// kbd.h - the keyboard state driver.
//
// kbd_handler serves IRQ 1 (vector 9): every scan code the keyboard
// controller delivers updates the key tables, indexed by make code (scan
// code set 1 with bit 7 cleared), which code reads by polling them.  In the
// tables, prefix bytes (E0h, E1h) are taken as the break codes of keys 60h
// and 61h, so a cursor-pad key shares its entry with its keypad twin.
//
// Beside the tables the handler keeps a type-ahead queue, as a PC's
// keyboard buffer does: each make code of a key that is not a Shift, Ctrl,
// Alt or lock key (each repeat of a held key too) joins it in the order
// typed, with the modifiers held at that moment, so keys typed while the
// program is busy (a fade, a long redraw) wait there in order, none lost
// and none merged, until it reads them with kbd_read_key.  kbd_key_char
// gives the character a key's cap shows on the US keyboard.
#pragma once

#include <cstdint>

#include "input/kbd_chars.h"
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
constexpr std::uint8_t KBD_TAB = 0x0F;
constexpr std::uint8_t KBD_CTRL = 0x1D;
constexpr std::uint8_t KBD_ALT = 0x38;
constexpr std::uint8_t KBD_HOME = 0x47;
constexpr std::uint8_t KBD_END = 0x4F;
constexpr std::uint8_t KBD_DELETE = 0x53;

/* The modifiers of a queued key (KbdKey::mods): held when it went down. */
constexpr std::uint8_t KBD_MOD_SHIFT = 1;    /* either Shift key */
constexpr std::uint8_t KBD_MOD_CTRL = 2;     /* either Ctrl key */
constexpr std::uint8_t KBD_MOD_ALT = 4;      /* either Alt key */
constexpr std::uint8_t KBD_MOD_EXTENDED = 8; /* came after an E0h prefix: the cursor pad's, not the keypad's */

/* The keys the type-ahead queue holds; a key typed while it is full is
 * dropped and counted (kbd_queue_dropped). */
constexpr int KBD_QUEUE_KEYS = 32;

/* One key read from the type-ahead queue. */
struct KbdKey {
    std::uint8_t code; /* its make code; 0 for no key */
    std::uint8_t mods; /* KBD_MOD_* */
    /* What its cap types on the US keyboard with the Shift state it was
     * typed in (kbd_key_char); 0 for a key that types no character. */
    std::uint8_t ch;
};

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
/* Sets every entry of down[] and pressed[] to 0 and empties the type-ahead
 * queue: every key typed so far is forgotten. */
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
/* Takes the oldest key of the type-ahead queue into *key and clears its
 * pressed[] entry, so that code polling the tables afterwards does not see
 * it a second time; true.  With the queue empty, false, and *key is a key
 * with code 0.  Never waits. */
bool kbd_read_key(KbdKey* key);
/* The number of keys in the type-ahead queue. */
int kbd_queue_count();
/* Empties the type-ahead queue; the tables stay as they are. */
void kbd_queue_clear();
/* How many keys were dropped because the queue was full, since the program
 * started. */
std::uint32_t kbd_queue_dropped();

