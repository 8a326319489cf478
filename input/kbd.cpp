// kbd.cpp - the keyboard interrupt handler and the polling operations.
//
// The handler is the only code that sets table entries to 1 and the only
// code that clears down[] on a break; polling code reads entries and clears
// them.  Each entry is one byte, read and written whole (relaxed atomics),
// so neither side takes a lock.
#include "input/kbd_table.h"

KeyTable kbd_table{};
PcFarPtr kbd_old_handler{};

namespace {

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
    if (b > 0x7F) {
        kbd_table.down[k].store(0, std::memory_order_relaxed);
        kbd_table.last_event.store(0, std::memory_order_relaxed);
    } else {
        if (kbd_table.down[k].load(std::memory_order_relaxed) == 0)
            kbd_table.pressed[k].store(1, std::memory_order_relaxed);
        kbd_table.down[k].store(1, std::memory_order_relaxed);
        kbd_table.last_event.store(1, std::memory_order_relaxed);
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
 *  Sets every entry of down[] and pressed[] to 0.
 */
void kbd_clear()
{
    for (int k = 0; k < 128; k++) {
        kbd_table.down[k].store(0, std::memory_order_relaxed);
        kbd_table.pressed[k].store(0, std::memory_order_relaxed);
    }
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
