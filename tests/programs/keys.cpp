// keys.cpp - KEYS: a program for the tests of key scripts on every PC.
// Every byte the keyboard controller hands its IRQ 1 handler, until Escape
// has gone up N times (N its argument; 1 without one, or for one below 1),
// in hex as its result ("2A 39 B9 AA ...").  It shows a black screen in the 640x480 mode
// meanwhile, so a typist that waits for the program's graphics screen
// (DOSBox's) knows when to begin.
#include <atomic>
#include <cstddef>
#include <cstdio>
#include <cstdlib>

#include "gfx/gfx.h"
#include "platform/pc.h"
#include "platform/program.h"

namespace {

constexpr std::uint8_t KEYS_ESCAPE_UP = 0x81;

constexpr std::size_t KEYS_MAX = 512;

/* Shared with the handler: the bytes it stored, their number, and the
 * Escape releases among them. */
std::atomic<std::uint8_t> keys_seen[KEYS_MAX];
std::atomic<std::size_t> keys_count{0};
std::atomic<unsigned> keys_escapes{0};
char keys_text[3 * KEYS_MAX + 1];

void keys_handler()
{
    pc_disable_interrupts();
    const std::uint8_t b = pc_inp(0x60);
    const std::size_t n = keys_count.load(std::memory_order_relaxed);
    if (n < KEYS_MAX) {
        keys_seen[n].store(b, std::memory_order_relaxed);
        keys_count.store(n + 1, std::memory_order_relaxed);
    }
    if (b == KEYS_ESCAPE_UP)
        keys_escapes.store(keys_escapes.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
    pc_outp(0x20, 0x20);
    pc_enable_interrupts();
}

int keys_run(int argc, char** argv)
{
    const long given = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 1;
    const unsigned escapes = given > 1 ? static_cast<unsigned>(given) : 1;
    gfx_init();
    gfx_clear_screen(0);
    const PcFarPtr old = pc_get_vector(9);
    pc_set_vector(9, pc_handler_ptr(keys_handler));
    while (keys_escapes.load(std::memory_order_relaxed) < escapes)
        pc_release_time_slice();
    pc_set_vector(9, old);
    gfx_text_mode();
    std::size_t at = 0;
    const std::size_t count = keys_count.load(std::memory_order_relaxed);
    for (std::size_t k = 0; k < count; k++)
        at += static_cast<std::size_t>(
            std::snprintf(keys_text + at, sizeof keys_text - at, k ? " %02X" : "%02X",
                          keys_seen[k].load(std::memory_order_relaxed)));
    return 0;
}

const std::uint8_t* keys_result()
{
    return reinterpret_cast<const std::uint8_t*>(keys_text);
}

const HfProgram keys_program = {"keys", keys_run, keys_result};

} // namespace

int main(int argc, char** argv) { return hf_main(argc, argv, keys_program); }
