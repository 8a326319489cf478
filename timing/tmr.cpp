// tmr.cpp - the software timer slots and the vector-8 handler that drives
// them.
//
// The handler does a fixed scan of the ten slots with additions and
// comparisons only; every division is done in the foreground, in
// tmr_reprogram.  Slot numbers outside 0-9 are ignored by every operation
// (tmr_open answers 0, the reads answer 0), and rates are kept to
// 0-3276 Hz so that rate_tenths x 65536 fits in a signed 32-bit value.
#include "timing/tmr_slots.h"

TimerSlot tmr_slots[TMR_SLOTS];
PcFarPtr tmr_old_handler;
std::atomic<std::uint32_t> tmr_chain_step{0};
std::atomic<std::uint32_t> tmr_chain_phase{0};

namespace {

constexpr std::uint8_t TMR_VECTOR = 8;
constexpr std::uint16_t TMR_PORT_PIT_CONTROL = 0x43;
constexpr std::uint16_t TMR_PORT_PIT_COUNT0 = 0x40;
constexpr std::uint16_t TMR_PORT_PIC = 0x20;
constexpr std::uint8_t TMR_PIC_EOI = 0x20;

constexpr auto TMR_RELAXED = std::memory_order_relaxed;

/* Set by tmr_install, cleared by tmr_remove: a remove without an install
 * must not put a null vector on the clock interrupt. */
bool tmr_installed = false;

/* tmr_slot_ptr:
 *  the slot with this number, or nullptr outside 0-9.
 */
TimerSlot* tmr_slot_ptr(int slot)
{
    return slot >= 0 && slot < TMR_SLOTS ? &tmr_slots[slot] : nullptr;
}

/* tmr_whole_hertz:
 *  the slot's rate in whole hertz, rounded down, as the waits use it.
 */
std::uint32_t tmr_whole_hertz(const TimerSlot& s)
{
    return static_cast<std::uint32_t>(s.rate_tenths.load(TMR_RELAXED) / 10);
}

/* tmr_pit_write:
 *  programs channel 0 for a count, in mode 2, low byte first.
 */
void tmr_pit_write(std::uint32_t count)
{
    pc_outp(TMR_PORT_PIT_CONTROL, TMR_PIT_CONTROL);
    pc_outp(TMR_PORT_PIT_COUNT0, static_cast<std::uint8_t>(count & 0xFF));
    pc_outp(TMR_PORT_PIT_COUNT0, static_cast<std::uint8_t>(count >> 8));
}

} // namespace

/* tmr_reprogram:
 *  sets the PIT for the fastest opened slot (at least 18.2 Hz) and gives
 *  every opened slot its step against that rate.  The steps are stored one
 *  by one and the PIT written last, so an interrupt in between still sees a
 *  consistent older rate for the slots it has not reached.
 */
void tmr_reprogram()
{
    std::int32_t max = TMR_MIN_TENTHS;
    for (const TimerSlot& s : tmr_slots) {
        const std::int32_t rate = s.rate_tenths.load(TMR_RELAXED);
        if (s.closed.load(TMR_RELAXED) == 0 && rate > max)
            max = rate;
    }
    for (TimerSlot& s : tmr_slots) {
        if (s.closed.load(TMR_RELAXED) != 0)
            continue; /* a free slot keeps its old step */
        const std::int64_t rate = s.rate_tenths.load(TMR_RELAXED);
        s.step.store(static_cast<std::uint32_t>(rate * TMR_UNIT / max), TMR_RELAXED);
    }
    std::uint32_t pit = static_cast<std::uint32_t>(TMR_PIT_CLOCK_TENTHS / max);
    if (pit > TMR_PIT_SLOW)
        pit = TMR_PIT_SLOW;
    tmr_chain_step.store(pit, TMR_RELAXED);
    tmr_pit_write(pit);
}

/* tmr_handler:
 *  the vector-8 handler.  A slot's phase is tested before its step is
 *  added, so the tick falls on the interrupt after the one on which the
 *  phase reached a unit, and a slot counts at most one tick per interrupt.
 *  The old handler runs once for every 65536 PIT input cycles, which keeps
 *  the BIOS clock at its own 18.2 Hz whatever count the PIT runs with.
 */
void tmr_handler()
{
    pc_disable_interrupts();
    for (TimerSlot& s : tmr_slots) {
        if (s.running.load(TMR_RELAXED) == 0 || s.closed.load(TMR_RELAXED) != 0)
            continue;
        std::uint32_t phase = s.phase.load(TMR_RELAXED);
        if (phase >= TMR_UNIT) {
            s.count.store(s.count.load(TMR_RELAXED) + 1, TMR_RELAXED);
            phase -= TMR_UNIT;
        }
        s.phase.store(phase + s.step.load(TMR_RELAXED), TMR_RELAXED);
    }
    std::uint32_t chain = tmr_chain_phase.load(TMR_RELAXED);
    if (chain >= TMR_UNIT) {
        pc_chain(tmr_old_handler);
        chain -= TMR_UNIT;
    }
    tmr_chain_phase.store(chain + tmr_chain_step.load(TMR_RELAXED), TMR_RELAXED);
    /* The old handler has acknowledged its own interrupt; a second
     * non-specific EOI finds nothing in service and is ignored. */
    pc_outp(TMR_PORT_PIC, TMR_PIC_EOI);
    pc_enable_interrupts();
}

/* tmr_install:
 *  frees every slot and puts tmr_handler on vector 8, keeping the old
 *  handler for chaining.  The PIT keeps its rate until the first
 *  tmr_reprogram; at the BIOS rate the old handler is skipped on the first
 *  interrupt and called on every later one.  Installing again while
 *  installed does nothing: saving our own handler as the old one would make
 *  it chain to itself for ever.
 */
void tmr_install()
{
    const PcFarPtr ours = pc_handler_ptr(tmr_handler);
    if (pc_get_vector(TMR_VECTOR) == ours)
        return;
    tmr_chain_step.store(TMR_UNIT, TMR_RELAXED);
    tmr_chain_phase.store(0, TMR_RELAXED);
    for (TimerSlot& s : tmr_slots)
        s.closed.store(1, TMR_RELAXED);
    tmr_old_handler = pc_get_vector(TMR_VECTOR);
    pc_set_vector(TMR_VECTOR, ours);
    tmr_installed = true;
}

/* tmr_remove:
 *  puts the old handler back on vector 8 and the PIT back to its slow rate
 *  (count 65535).  The slot table is left as it is.  Without a matching
 *  tmr_install it does nothing.
 */
void tmr_remove()
{
    if (!tmr_installed)
        return;
    pc_set_vector(TMR_VECTOR, tmr_old_handler);
    tmr_pit_write(TMR_PIT_SLOW);
    tmr_installed = false;
}

/* tmr_open:
 *  claims a free slot: opened, halted, count 0, at 100 Hz.  Returns 1, or
 *  0 when the slot was already opened (or is no slot).
 */
int tmr_open(int slot)
{
    TimerSlot* s = tmr_slot_ptr(slot);
    if (!s || s->closed.load(TMR_RELAXED) == 0)
        return 0;
    s->closed.store(0, TMR_RELAXED);
    s->count.store(0, TMR_RELAXED);
    s->running.store(0, TMR_RELAXED);
    tmr_set_rate(slot, TMR_DEFAULT_HZ);
    return 1;
}

/* tmr_close:
 *  frees an opened slot and lets the PIT follow the slots left; a free
 *  slot is left alone and the PIT is not written.
 */
void tmr_close(int slot)
{
    TimerSlot* s = tmr_slot_ptr(slot);
    if (!s || s->closed.load(TMR_RELAXED) != 0)
        return;
    s->closed.store(1, TMR_RELAXED);
    tmr_reprogram();
}

/* tmr_set_rate:
 *  gives the slot a rate in hertz, kept to 0-3276, restarts its phase and
 *  reprograms the PIT.  Free slots take the rate too but stay out of the
 *  PIT's rate until opened (and tmr_open sets its own rate).
 */
void tmr_set_rate(int slot, int hertz)
{
    TimerSlot* s = tmr_slot_ptr(slot);
    if (!s)
        return;
    if (hertz < 0)
        hertz = 0;
    if (hertz > TMR_MAX_HZ)
        hertz = TMR_MAX_HZ;
    s->rate_tenths.store(hertz * 10, TMR_RELAXED);
    s->phase.store(0, TMR_RELAXED);
    tmr_reprogram();
}

/* tmr_start:
 *  lets the slot count; the count keeps its value.
 */
void tmr_start(int slot)
{
    if (TimerSlot* s = tmr_slot_ptr(slot))
        s->running.store(1, TMR_RELAXED);
}

/* tmr_stop:
 *  halts the slot; the count keeps its value.
 */
void tmr_stop(int slot)
{
    if (TimerSlot* s = tmr_slot_ptr(slot))
        s->running.store(0, TMR_RELAXED);
}

/* tmr_reset_count:
 *  sets the slot's count back to 0, where the caller's interval starts.
 */
void tmr_reset_count(int slot)
{
    if (TimerSlot* s = tmr_slot_ptr(slot))
        s->count.store(0, TMR_RELAXED);
}

/* tmr_get_count:
 *  the ticks counted since the last reset.
 */
std::uint32_t tmr_get_count(int slot)
{
    const TimerSlot* s = tmr_slot_ptr(slot);
    return s ? s->count.load(TMR_RELAXED) : 0;
}

/* tmr_wait:
 *  waits until the slot has counted 1/n second since its last reset: its
 *  rate in whole hertz divided by n, in whole ticks, worked out again on
 *  every pass from the rate in force.  Returns that target.  A slot at rate
 *  0, and n = 0 (no interval at all), return 0 at once.  A slot with a rate
 *  that does not count waits for ever, as it must: nothing else ends the
 *  interval.  Each pass gives the processor away while the handler counts.
 */
std::uint32_t tmr_wait(int slot, std::uint32_t n)
{
    const TimerSlot* s = tmr_slot_ptr(slot);
    if (!s || n == 0)
        return 0;
    for (;;) {
        const std::uint32_t count = s->count.load(TMR_RELAXED);
        const std::uint32_t target = tmr_whole_hertz(*s) / n;
        if (count >= target)
            return target;
        pc_release_time_slice();
    }
}

/* tmr_wait_ticks:
 *  resets the slot's count and waits until it reaches n; returns the count
 *  seen then.
 */
std::uint32_t tmr_wait_ticks(int slot, std::uint32_t n)
{
    TimerSlot* s = tmr_slot_ptr(slot);
    if (!s)
        return 0;
    s->count.store(0, TMR_RELAXED);
    for (;;) {
        const std::uint32_t count = s->count.load(TMR_RELAXED);
        if (count >= n)
            return count;
        pc_release_time_slice();
    }
}

/* tmr_frequency:
 *  how many intervals of the counted length fit in one second: the whole
 *  hertz rate divided by the count, rounded down.  Before any tick has been
 *  counted there is no interval to measure, and the answer is 0.
 */
double tmr_frequency(int slot)
{
    const TimerSlot* s = tmr_slot_ptr(slot);
    if (!s)
        return 0.0;
    const std::uint32_t count = s->count.load(TMR_RELAXED);
    if (count == 0)
        return 0.0;
    return static_cast<double>(tmr_whole_hertz(*s) / count);
}
