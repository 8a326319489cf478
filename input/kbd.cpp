// kbd.cpp - the keyboard interrupt handler, the polling operations and the
// type-ahead queue.
//
// The handler is the only code that sets table entries to 1 and the only
// code that clears down[] on a break; polling code reads entries and clears
// them.  Each entry is one byte, read and written whole (relaxed atomics),
// so neither side takes a lock.  The queue is a ring with one writer on
// each side: the handler puts a key in and then moves `tail`, the reader
// takes it and then moves `head`.  Those two stores are releases, and
// their loads on the other side acquires, so that on the emulated PC,
// whose handler runs on a thread of its own, a reader that sees `tail`
// moved also sees the key it stands for (and the handler never refills a
// slot before it has been read).
#include "input/kbd_table.h"

KeyTable kbd_table{};
KbdQueue kbd_queue{};
PcFarPtr kbd_old_handler{};

namespace {

/* kbd_queue_skips:
 *  Whether make code k stays out of the queue: the modifiers (Shift, Ctrl,
 *  Alt, which the keys they change carry instead), the lock keys, and code
 *  0, which keyboards send for an overrun.
 */
constexpr bool kbd_queue_skips(std::uint8_t k)
{
    return k == 0x00 || k == KBD_LEFT_SHIFT || k == KBD_RIGHT_SHIFT || k == KBD_CTRL || k == KBD_ALT ||
           k == 0x3A /* Caps Lock */ || k == 0x45 /* Num Lock */ || k == 0x46 /* Scroll Lock */;
}

/* kbd_held:
 *  Whether key k is down.
 */
inline bool kbd_held(std::uint8_t k)
{
    return kbd_table.down[k].load(std::memory_order_relaxed) == 1;
}

/* kbd_queue_put:
 *  The handler's half of the queue: make code k joins it with the
 *  modifiers held now, or is counted as dropped when the queue is full.
 */
void kbd_queue_put(std::uint8_t k, bool extended)
{
    const std::uint32_t tail = kbd_queue.tail.load(std::memory_order_relaxed);
    if (tail - kbd_queue.head.load(std::memory_order_acquire) >= KBD_QUEUE_KEYS) {
        kbd_queue.dropped.store(kbd_queue.dropped.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
        return;
    }
    std::uint8_t mods = 0;
    if (kbd_held(KBD_LEFT_SHIFT) || kbd_held(KBD_RIGHT_SHIFT))
        mods |= KBD_MOD_SHIFT;
    if (kbd_held(KBD_CTRL))
        mods |= KBD_MOD_CTRL;
    if (kbd_held(KBD_ALT))
        mods |= KBD_MOD_ALT;
    if (extended)
        mods |= KBD_MOD_EXTENDED;
    kbd_queue.keys[tail % KBD_QUEUE_KEYS].store(static_cast<std::uint16_t>(mods << 8 | k), std::memory_order_relaxed);
    kbd_queue.tail.store(tail + 1, std::memory_order_release);
}

/* kbd_select:
 *  The table `which` names, or nullptr for a selector that is neither
 *  KBD_DOWN nor KBD_PRESSED.
 */
std::atomic<std::uint8_t>* kbd_select(std::uint8_t which)
{
    if (which == KBD_DOWN)
        return kbd_table.down;
    if (which == KBD_PRESSED)
        return kbd_table.pressed;
    return nullptr;
}

} // namespace

/* kbd_handler:
 *  IRQ 1: takes one scan-code byte from the keyboard controller.  A make
 *  code sets down[] and, on the up-to-down edge only, pressed[]; a break
 *  code clears down[].  Ends with a non-specific EOI to the PIC.  The
 *  previous handler is never called.
 */
void kbd_handler()
{
    pc_disable_interrupts();
    const std::uint8_t b = pc_inp(0x60);
    const std::uint8_t k = b & 0x7F;
    const bool extended = kbd_queue.prefix.load(std::memory_order_relaxed) == 1;
    kbd_queue.prefix.store(b == 0xE0 ? 1 : 0, std::memory_order_relaxed);
    if (b > 0x7F) {
        kbd_table.down[k].store(0, std::memory_order_relaxed);
        kbd_table.last_event.store(0, std::memory_order_relaxed);
    } else {
        if (kbd_table.down[k].load(std::memory_order_relaxed) == 0)
            kbd_table.pressed[k].store(1, std::memory_order_relaxed);
        kbd_table.down[k].store(1, std::memory_order_relaxed);
        kbd_table.last_event.store(1, std::memory_order_relaxed);
        if (!kbd_queue_skips(k))
            kbd_queue_put(k, extended);
    }
    pc_outp(0x20, 0x20);
    pc_enable_interrupts();
}

/* kbd_install:
 *  Saves the current vector 9 handler in kbd_old_handler and puts
 *  kbd_handler in its place.  Call once; kbd_remove undoes it.
 */
void kbd_install()
{
    kbd_old_handler = pc_get_vector(9);
    pc_set_vector(9, pc_handler_ptr(kbd_handler));
}

/* kbd_remove:
 *  Puts the handler saved by kbd_install back on vector 9.  The tables
 *  keep their contents.
 */
void kbd_remove()
{
    pc_set_vector(9, kbd_old_handler);
}

/* kbd_clear:
 *  Sets every entry of down[] and pressed[] to 0 and empties the
 *  type-ahead queue.
 */
void kbd_clear()
{
    for (int k = 0; k < 128; k++) {
        kbd_table.down[k].store(0, std::memory_order_relaxed);
        kbd_table.pressed[k].store(0, std::memory_order_relaxed);
    }
    kbd_queue_clear();
}

/* kbd_wait_key:
 *  Clears both tables, then scans down[] until a key goes down; clears that
 *  entry and returns its make code (the lowest, if several are down).  A key
 *  held through the clear is seen when the keyboard repeats it.  Each scan
 *  gives the time slice away, so the wait does not burn the processor.
 */
std::uint8_t kbd_wait_key()
{
    kbd_clear();
    for (;;) {
        for (std::uint8_t code = 0; code < 128; code++)
            if (kbd_take_key(code, KBD_DOWN) == 0)
                return code;
        pc_release_time_slice();
    }
}

/* kbd_first_key:
 *  The lowest make code whose entry in table `which` is 1; 0 if none is, or
 *  if `which` selects no table.  Clears nothing.
 */
std::uint8_t kbd_first_key(std::uint8_t which)
{
    const std::atomic<std::uint8_t>* table = kbd_select(which);
    if (table == nullptr)
        return 0;
    for (std::uint8_t code = 0; code < 128; code++)
        if (table[code].load(std::memory_order_relaxed) == 1)
            return code;
    return 0;
}

/* kbd_take_key:
 *  If the entry of `code` in table `which` is 1, clears it and returns 0
 *  (taken); otherwise returns 1 and changes nothing, also for a code above
 *  127 or a selector that names no table.
 */
std::uint8_t kbd_take_key(std::uint8_t code, std::uint8_t which)
{
    std::atomic<std::uint8_t>* table = kbd_select(which);
    if (table == nullptr || code >= 128)
        return 1;
    if (table[code].load(std::memory_order_relaxed) != 1)
        return 1;
    table[code].store(0, std::memory_order_relaxed);
    return 0;
}

/* kbd_copy_table:
 *  Copies the 128 entries of down[] (which = KBD_DOWN) or of pressed[] (any
 *  other selector) into the caller's buffer.
 */
void kbd_copy_table(std::uint8_t* buffer, std::uint8_t which)
{
    const std::atomic<std::uint8_t>* table = which == KBD_DOWN ? kbd_table.down : kbd_table.pressed;
    for (int k = 0; k < 128; k++)
        buffer[k] = table[k].load(std::memory_order_relaxed);
}

/* kbd_zero_table:
 *  Sets the caller's 128-byte buffer to 0.
 */
void kbd_zero_table(std::uint8_t* buffer)
{
    for (int k = 0; k < 128; k++)
        buffer[k] = 0;
}

/* kbd_read_key:
 *  Takes the oldest key of the type-ahead queue and clears its pressed[]
 *  entry; false, with a key of code 0, when the queue is empty.
 */
bool kbd_read_key(KbdKey* key)
{
    const std::uint32_t head = kbd_queue.head.load(std::memory_order_relaxed);
    if (kbd_queue.tail.load(std::memory_order_acquire) == head) {
        *key = KbdKey{0, 0, 0};
        return false;
    }
    const std::uint16_t entry = kbd_queue.keys[head % KBD_QUEUE_KEYS].load(std::memory_order_relaxed);
    kbd_queue.head.store(head + 1, std::memory_order_release);
    const auto code = static_cast<std::uint8_t>(entry & 0x7F);
    const auto mods = static_cast<std::uint8_t>(entry >> 8);
    kbd_table.pressed[code].store(0, std::memory_order_relaxed);
    *key = KbdKey{code, mods, kbd_key_char(code, mods & KBD_MOD_SHIFT)};
    return true;
}

/* kbd_queue_count:
 *  The number of keys waiting in the type-ahead queue.
 */
int kbd_queue_count()
{
    const std::uint32_t head = kbd_queue.head.load(std::memory_order_relaxed);
    return static_cast<int>(kbd_queue.tail.load(std::memory_order_acquire) - head);
}

/* kbd_queue_clear:
 *  Empties the type-ahead queue: the reader's side moves up to the
 *  handler's.
 */
void kbd_queue_clear()
{
    kbd_queue.head.store(kbd_queue.tail.load(std::memory_order_acquire), std::memory_order_release);
}

/* kbd_queue_dropped:
 *  The keys dropped because the queue was full.
 */
std::uint32_t kbd_queue_dropped()
{
    return kbd_queue.dropped.load(std::memory_order_relaxed);
}
