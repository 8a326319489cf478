// host_keys.cpp - what every front end hands the emulated keyboard
// controller: a key's set-1 bytes, and the keyboard's own buffer in front
// of the controller.
//
// A key going down sends its make code, going up the same with bit 7 set
// (its break code); an extended key sends E0h before either.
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

void host_pc_key_bytes(HostPcKey key, bool down, std::vector<std::uint8_t>* bytes)
{
    if (key.make == 0 || key.make > 0x7F)
        return;
    if (key.extended)
        bytes->push_back(0xE0);
    bytes->push_back(static_cast<std::uint8_t>(down ? key.make : key.make | 0x80));
}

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
