// keys.cpp - a program for the pages' tests: every byte the keyboard
// controller hands its IRQ 1 handler, until Escape goes up, in hex as its
// result ("2A 39 B9 AA ...").
#include <cstddef>
#include <cstdio>

#include "platform/pc.h"
#include "platform/program.h"

namespace {

std::uint8_t keys_seen[256];
std::size_t keys_count = 0;
char keys_text[3 * sizeof keys_seen + 1];

void keys_handler()
{
    pc_disable_interrupts();
    const std::uint8_t b = pc_inp(0x60);
    if (keys_count < sizeof keys_seen)
        keys_seen[keys_count++] = b;
    pc_outp(0x20, 0x20);
    pc_enable_interrupts();
}

int keys_run(int, char**)
{
    const PcFarPtr old = pc_get_vector(9);
    pc_set_vector(9, pc_handler_ptr(keys_handler));
    while (keys_count == 0 || keys_seen[keys_count - 1] != 0x81)
        pc_release_time_slice();
    pc_set_vector(9, old);
    std::size_t at = 0;
    for (std::size_t k = 0; k < keys_count; k++)
        at += static_cast<std::size_t>(
            std::snprintf(keys_text + at, sizeof keys_text - at, k ? " %02X" : "%02X", keys_seen[k]));
    return 0;
}

const std::uint8_t* keys_result()
{
    return reinterpret_cast<const std::uint8_t*>(keys_text);
}

const HfProgram keys_program = {"keys", keys_run, keys_result};

} // namespace

int main(int argc, char** argv) { return hf_main(argc, argv, keys_program); }
