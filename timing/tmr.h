// tmr.h - ten software timers on channel 0 of the interval timer.
//
// Every slot counts ticks at a rate of its own.  The PIT is programmed for
// the fastest opened slot (never slower than 18.2 Hz); on each interrupt an
// opened, running slot adds its step to its phase and counts a tick when the
// phase has passed a whole unit (65536).  The handler found on vector 8 (the
// BIOS clock) is still called about 18.2 times a second through a second
// accumulator, whatever rate the PIT runs at.
//
// Callers measure time by resetting a slot's count and polling it:
//     tmr_install();
//     tmr_open(0); tmr_set_rate(0, 100); tmr_start(0);
//     tmr_reset_count(0); ... tmr_wait(0, 60);    about 1/60 s
//     tmr_close(0);
//     tmr_remove();
#pragma once

#include <cstdint>

#include "platform/pc.h"

/* The number of software timers. */
constexpr int TMR_SLOTS = 10;
/* The PIT input clock, in tenths of a hertz. */
constexpr std::int32_t TMR_PIT_CLOCK_TENTHS = static_cast<std::int32_t>(PC_PIT_CLOCK_HZ) * 10;
/* The slowest rate the PIT is programmed for: 18.2 Hz. */
constexpr std::int32_t TMR_MIN_TENTHS = 182;
/* The rate tmr_open gives a slot. */
constexpr int TMR_DEFAULT_HZ = 100;
/* The fastest rate a slot takes: rate_tenths x 65536 must fit in 31 bits. */
constexpr int TMR_MAX_HZ = 3276;
/* One tick of phase. */
constexpr std::uint32_t TMR_UNIT = 65536;
/* PIT control word: channel 0, low byte then high byte, mode 2, binary. */
constexpr std::uint8_t TMR_PIT_CONTROL = 0x34;
/* The count tmr_remove writes and the largest tmr_reprogram writes. */
constexpr std::uint32_t TMR_PIT_SLOW = 0xFFFF;

/* tmr.cpp (the slot table itself is in tmr_slots.h) */
/* Frees every slot and puts tmr_handler on vector 8, keeping the old handler
 * for chaining (about 18.2 times a second, whatever the PIT's rate).  The
 * PIT keeps its rate until a slot is opened.  Installing again while
 * installed does nothing. */
void tmr_install();
/* Puts the old handler back on vector 8 and the PIT back to its slow rate
 * (count 65535).  The slot table is left as it is.  Without a matching
 * tmr_install it does nothing. */
void tmr_remove();
/* Claims a free slot: opened, halted, count 0, at 100 Hz.  Returns 1, or 0
 * when the slot was already opened (or is no slot). */
int tmr_open(int slot);
/* Frees an opened slot and lets the PIT follow the slots left; a free slot
 * is left alone and the PIT is not written. */
void tmr_close(int slot);
/* Gives the slot a rate in hertz, kept to 0-3276, restarts its phase and
 * reprograms the PIT.  Free slots take the rate too but stay out of the
 * PIT's rate until opened (and tmr_open sets its own rate). */
void tmr_set_rate(int slot, int hertz);
/* Lets the slot count; the count keeps its value. */
void tmr_start(int slot);
/* Halts the slot; the count keeps its value. */
void tmr_stop(int slot);
/* Sets the slot's count back to 0, where the caller's interval starts. */
void tmr_reset_count(int slot);
/* The ticks counted since the last reset. */
std::uint32_t tmr_get_count(int slot);
/* Waits until the slot has counted 1/n second since its last reset: its rate
 * in whole hertz divided by n, in whole ticks, worked out again on every
 * pass from the rate in force.  Returns that target.  A slot at rate 0, and
 * n = 0 (no interval at all), return 0 at once.  A slot with a rate that
 * does not count waits for ever, as it must: nothing else ends the interval.
 * Each pass gives the processor away while the handler counts. */
std::uint32_t tmr_wait(int slot, std::uint32_t n);
/* Resets the slot's count and waits until it reaches n; returns the count
 * seen then. */
std::uint32_t tmr_wait_ticks(int slot, std::uint32_t n);
/* How many intervals of the counted length fit in one second: the whole
 * hertz rate divided by the count, rounded down.  Before any tick has been
 * counted there is no interval to measure, and the answer is 0. */
double tmr_frequency(int slot);
