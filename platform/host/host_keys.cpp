// host_keys.cpp - the keyboard's own buffer, in front of the emulated
// keyboard controller.
//
// A front end hands every scan-code byte to host_key_send.  The controller
// holds 64 bytes; while the program cannot read them (interrupts off, or
// the interrupt thread behind a burst of key repeats) the rest wait here,
// in order, and go in as host_key_flush finds room, so that no break code
// is lost and no key stays down in the driver's tables.  The buffer is
// touched only by the thread that runs the front end.
#include <deque>

#include "platform/host/host.h"

namespace {

std::deque<std::uint8_t> host_key_waiting;

} // namespace

void host_key_send(const std::vector<std::uint8_t>& bytes)
{
    for (std::uint8_t b : bytes) {
        if (host_key_waiting.size() >= HOST_KEY_BUFFER_MAX) {
            host_key_waiting.pop_front(); /* the oldest byte goes, as on an overrun */
            host_key_overruns_count++;
        }
        host_key_waiting.push_back(b);
    }
    host_key_flush();
}

std::size_t host_key_flush()
{
    while (!host_key_waiting.empty() && pc_emu_key_byte(host_key_waiting.front()))
        host_key_waiting.pop_front();
    return host_key_waiting.size();
}

void host_key_reset()
{
    host_key_waiting.clear();
    host_key_waiting.shrink_to_fit();
}

std::uint64_t host_key_overruns_count = 0;
