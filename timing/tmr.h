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
void tmr_install();
void tmr_remove();
int tmr_open(int slot);
void tmr_close(int slot);
void tmr_set_rate(int slot, int hertz);
void tmr_start(int slot);
void tmr_stop(int slot);
void tmr_reset_count(int slot);
std::uint32_t tmr_get_count(int slot);
std::uint32_t tmr_wait(int slot, std::uint32_t n);
std::uint32_t tmr_wait_ticks(int slot, std::uint32_t n);
double tmr_frequency(int slot);
