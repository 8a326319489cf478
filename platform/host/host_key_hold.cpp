// host_key_hold.cpp - key events held until the program can see them.
//
// A window system hands a front end what the keyboard did since it last
// looked, all at once: a Shift pressed and let go around a key may come as
// four events in one moment.  A program on the PC sees a key go down at
// once (its handler latches it), but reads a Shift only when it comes to
// type the key, a frame or two later; by then the Shift is up, and
// Shift+Space becomes a plain space.  So a key let go shortly after another
// key went down under it stays down until HOST_KEY_HOLD_NS after that
// press, and every event behind it waits with it, in order.  Keys typed one
// after the other, each let go before the next goes down, go at once.
#include "platform/host/host.h"

namespace {

/* host_key_hold_index:
 *  a key's place in down_at: its make code, bit 7 for an extended key.
 */
std::size_t host_key_hold_index(HostPcKey key)
{
    return (key.make & 0x7Fu) | (key.extended ? 0x80u : 0u);
}

} // namespace

void host_key_hold_push(HostKeyHold* h, HostKeyEvent e)
{
    if (e.key.make != 0)
        h->waiting.push_back(e);
}

std::uint64_t host_key_hold_take(HostKeyHold* h, std::uint64_t now_ns, std::vector<HostKeyEvent>* out)
{
    std::size_t gone = 0;
    std::uint64_t due = 0;
    for (; gone < h->waiting.size(); gone++) {
        const HostKeyEvent& e = h->waiting[gone];
        const std::size_t k = host_key_hold_index(e.key);
        if (e.down) {
            h->presses++;
            h->down_at[k] = h->presses;
            h->press_ns = now_ns;
        } else if (h->presses > h->down_at[k] && now_ns - h->press_ns < HOST_KEY_HOLD_NS) {
            due = h->press_ns + HOST_KEY_HOLD_NS; /* another key went down under this one just now */
            break;
        }
        out->push_back(e);
    }
    h->waiting.erase(h->waiting.begin(), h->waiting.begin() + static_cast<std::ptrdiff_t>(gone));
    return due;
}
