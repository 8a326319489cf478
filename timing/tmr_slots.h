// tmr_slots.h - the software timers' slot table and chaining state, shared
// with the timer interrupt's handler.  A header of its own because its
// fields are atomics: a program that only calls the tmr_ functions
// includes tmr.h and not the atomics header.
#pragma once

#include <atomic>
#include <cstdint>

#include "timing/tmr.h"

/* One software timer.  Every field is shared with tmr_handler, which runs
 * on the timer interrupt: relaxed atomic loads and stores throughout. */
struct TimerSlot {
    std::atomic<std::int32_t> closed;      /* 1: free; 0: opened */
    std::atomic<std::int32_t> rate_tenths; /* rate in tenths of a hertz */
    std::atomic<std::int32_t> running;     /* nonzero: counts; 0: halted */
    std::atomic<std::uint32_t> count;      /* ticks since the last reset */
    std::atomic<std::uint32_t> step;       /* phase per interrupt; 65536 = a tick each */
    std::atomic<std::uint32_t> phase;      /* in units of 1/65536 tick */
};

/* tmr.cpp */
/* The slot table and the chaining state, one instance, all zero at program
 * start: before tmr_install every slot reads as opened, rate 0, halted. */
extern TimerSlot tmr_slots[TMR_SLOTS];
extern PcFarPtr tmr_old_handler;                /* vector 8 as tmr_install found it */
extern std::atomic<std::uint32_t> tmr_chain_step;  /* PIT count in force */
extern std::atomic<std::uint32_t> tmr_chain_phase; /* accumulator for the old handler */

/* Internal to the module; declared so that tests can name the handler on
 * vector 8 and redo the PIT arithmetic. */
void tmr_reprogram();
void tmr_handler();
