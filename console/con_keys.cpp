// con_keys.cpp - keys for the console: the next key of the type-ahead
// queue, or a click of the mouse, the frame shown while the console waits
// for it and the mouse's pointer following it meanwhile.
#include "console/con_internal.h"
#include "gfx/gfx.h"
#include "input/mouse.h"
#include "platform/pc.h"

namespace {

/* The cursor's blink period in passes, shown for the first half: the line
 * editor's, so the two cursors blink alike. */
constexpr int CON_BLINK_PASSES = 40;

/* con_take_click:
 *  A click of the left button since the last look, into *in; false for
 *  none.
 */
bool con_take_click(ConInput* in)
{
    std::int16_t x = 0, y = 0;
    if (mouse_presses(MOUSE_LEFT, &x, &y) == 0)
        return false;
    *in = ConInput{KbdKey{}, true, x, y};
    return true;
}

/* con_wait_input:
 *  The next key of the queue (or, with clicks, a click), the time slice
 *  given away while none is there and the pointer following the mouse
 *  over fb (when there is one).
 */
ConInput con_wait_input(bool clicks, const std::uint8_t* fb)
{
    ConInput in{};
    for (;;) {
        if (kbd_read_key(&in.key))
            return in;
        if (clicks && con_take_click(&in))
            return in;
        if (fb == nullptr || !mouse_refresh(fb))
            pc_release_time_slice();
    }
}

/* con_wait:
 *  con_read_key and con_read_input: with the cursor hidden the frame is
 *  shown once and the wait gives the time slice away; with it shown, each
 *  pass of the wait draws the cursor in its blink phase and shows the
 *  frame, as the line editor's passes do.
 */
ConInput con_wait(bool clicks)
{
    if (!con_begin())
        return con_wait_input(clicks, nullptr);
    con_flush();
    ConInput in{};
    if (!con_top().cursor_shown) {
        gfx_present(con_state.fb);
        con_note_shown();
        in = con_wait_input(clicks, con_state.fb);
    } else {
        for (int pass = 0;; pass = (pass + 1) % CON_BLINK_PASSES) {
            con_cursor_draw(pass < CON_BLINK_PASSES / 2);
            gfx_present(con_state.fb);
            con_note_shown();
            if (kbd_read_key(&in.key) || (clicks && con_take_click(&in)))
                break;
        }
    }
    con_end();
    return in;
}

} // namespace

/* con_read_key:
 *  The next key of the queue, the frame shown meanwhile.  A click waits in
 *  the mouse driver for whoever looks for it.
 */
KbdKey con_read_key()
{
    return con_wait(false).key;
}

/* con_read_input:
 *  The next key of the queue or click of the mouse, the frame shown
 *  meanwhile.
 */
ConInput con_read_input()
{
    return con_wait(true);
}
