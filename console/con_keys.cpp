// con_keys.cpp - keys for the console: the next key of the type-ahead
// queue, the frame shown while the console waits for it.
#include "console/con_internal.h"
#include "gfx/gfx.h"
#include "platform/pc.h"

namespace {

/* The cursor's blink period in passes, shown for the first half: the line
 * editor's, so the two cursors blink alike. */
constexpr int CON_BLINK_PASSES = 40;

/* con_wait_key:
 *  The next key of the queue, the time slice given away while none is
 *  there.
 */
KbdKey con_wait_key()
{
    KbdKey k{};
    while (!kbd_read_key(&k))
        pc_release_time_slice();
    return k;
}

} // namespace

/* con_read_key:
 *  The next key of the queue.  With the cursor hidden the frame is shown
 *  once and the wait gives the time slice away; with it shown, each pass
 *  of the wait draws the cursor in its blink phase and shows the frame, as
 *  the line editor's passes do.
 */
KbdKey con_read_key()
{
    if (!con_begin())
        return con_wait_key();
    con_flush();
    KbdKey k{};
    if (!con_top().cursor_shown) {
        gfx_present(con_state.fb);
        con_note_shown();
        k = con_wait_key();
    } else {
        for (int pass = 0;; pass = (pass + 1) % CON_BLINK_PASSES) {
            con_cursor_draw(pass < CON_BLINK_PASSES / 2);
            gfx_present(con_state.fb);
            con_note_shown();
            if (kbd_read_key(&k))
                break;
        }
    }
    con_end();
    return k;
}
