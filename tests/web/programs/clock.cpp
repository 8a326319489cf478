// clock.cpp - a program for the pages' tests: the interval timer at
// 1000 Hz, counted by an IRQ 0 handler across 60 vertical retraces, that is
// one second of the 60 Hz display, each found by polling the status
// register without a pause, as a fade waits for one; then 100 ticks more,
// waited for as tmr_wait waits, giving the time slice away.  Its result is
// the ticks counted across the retraces ("1000").
#include <cstdio>

#include "platform/pc.h"
#include "platform/program.h"

namespace {

std::uint32_t clock_ticks = 0;
char clock_text[16];

void clock_handler()
{
    pc_disable_interrupts();
    clock_ticks++;
    pc_outp(0x20, 0x20);
    pc_enable_interrupts();
}

void clock_pit(std::uint16_t count)
{
    pc_outp(0x43, 0x34);
    pc_outp(0x40, static_cast<std::uint8_t>(count & 0xFF));
    pc_outp(0x40, static_cast<std::uint8_t>(count >> 8));
}

void clock_wait_retrace()
{
    while (pc_inp(0x3DA) & 0x08) {
    }
    while (!(pc_inp(0x3DA) & 0x08)) {
    }
}

int clock_run(int, char**)
{
    const PcFarPtr old = pc_get_vector(8);
    pc_set_vector(8, pc_handler_ptr(clock_handler));
    clock_pit(1193);
    clock_wait_retrace();
    clock_ticks = 0;
    for (int frame = 0; frame < 60; frame++)
        clock_wait_retrace();
    const std::uint32_t ticks = clock_ticks;
    while (clock_ticks < ticks + 100)
        pc_release_time_slice();
    clock_pit(0);
    pc_set_vector(8, old);
    std::snprintf(clock_text, sizeof clock_text, "%u", static_cast<unsigned>(ticks));
    return 0;
}

const std::uint8_t* clock_result()
{
    return reinterpret_cast<const std::uint8_t*>(clock_text);
}

const HfProgram clock_program = {"clock", clock_run, clock_result};

} // namespace

int main(int argc, char** argv) { return hf_main(argc, argv, clock_program); }
