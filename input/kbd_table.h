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

/* The type-ahead queue: a ring of KBD_QUEUE_KEYS entries, each a make code
 * with its KBD_MOD_* bits in the high byte.  The handler alone writes
 * entries, `tail` and `dropped`; polling code alone writes `head`.  The
 * counters run on and wrap; tail - head is the number of keys waiting.
 * `prefix` is the handler's own: 1 after an E0h prefix byte. */
struct KbdQueue {
    std::atomic<std::uint16_t> keys[KBD_QUEUE_KEYS]; /* the ring */
    std::atomic<std::uint32_t> head;    /* the next key to read */
    std::atomic<std::uint32_t> tail;    /* where the next key goes */
    std::atomic<std::uint32_t> dropped; /* keys typed while it was full */
    std::atomic<std::uint8_t> prefix;   /* the last byte was E0h */
};

/* kbd.cpp */
/* The key tables kbd_handler keeps. */
extern KeyTable kbd_table;
/* The type-ahead queue kbd_handler fills. */
extern KbdQueue kbd_queue;
