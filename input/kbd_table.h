// kbd_table.h - the key tables the keyboard handler keeps, for code that
// polls them directly (the line editor reads and clears entries between
// its steps).  A header of its own because its fields are atomics: a
// program that only calls the kbd_ functions includes kbd.h and not
// the atomics header.
#pragma once

#include <atomic>
#include <cstdint>

#include "input/kbd.h"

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
