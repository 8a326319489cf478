// pc_internal.h - what the files of the emulated PC share.
//
// Locking: pc_bus_mutex guards every device and the BIOS state; port
// handlers, BIOS functions and pc_pic_* run with it held.  Interrupt handlers
// of the program run one at a time under pc_cpu_mutex in real-time mode (the
// program's pc_disable_interrupts takes it too) and never with pc_bus_mutex
// held, so the two locks are never taken in the other order.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "platform/pc_emu.h"

/* ---- pc_machine.cpp ---- */
extern std::mutex pc_bus_mutex;
extern std::condition_variable pc_irq_cv; /* wakes the interrupt thread */
extern PcEmuConfig pc_config;
extern PcEmuHooks pc_hooks;
/* Run by every pc_ call of the program (not by pointer look-ups and not from
 * handlers): reports a finished frame to the front end. */
void pc_machine_poll();

/* ---- pc_bus.cpp: the port table ---- */
using PcPortRead = std::uint8_t (*)(std::uint16_t port);
using PcPortWrite = void (*)(std::uint16_t port, std::uint8_t value);
void pc_bus_reset();
void pc_bus_claim(std::uint16_t port, PcPortRead read, PcPortWrite write);
/* A port write from inside the machine (the BIOS programming its own
 * adapter), bus lock held: the same handler as the program's pc_outp. */
void pc_bus_out_locked(std::uint16_t port, std::uint8_t value);

/* ---- pc_mem.cpp ---- */
void pc_mem_reset();
std::uint8_t* pc_mem_base();

/* ---- pc_clock.cpp ---- */
void pc_clock_reset();
std::uint64_t pc_clock_now_locked();
/* Stepped mode: moves virtual time on, raising the PIT's IRQ 0 on the way;
 * delivers what falls due unless called from a handler. */
void pc_clock_advance(std::uint64_t ns);
/* Real-time mode: raises IRQ 0 for every PIT period that has passed; returns
 * the host time (ns since start) of the next one.  Bus lock held. */
std::uint64_t pc_clock_poll_real_time_locked();

/* ---- pc_pic.cpp: 8259A at 20h/21h ---- */
void pc_pic_init();
void pc_pic_raise(int irq);
void pc_pic_lower(int irq);
/* Whether pc_pic_acknowledge would grant an IRQ now (and change nothing). */
bool pc_pic_deliverable();
/* The IRQ to deliver now, moved from request to in-service; -1 if none. */
int pc_pic_acknowledge();

/* ---- pc_pit.cpp: 8254 channel 0 at 40h-43h ---- */
void pc_pit_init();
std::uint32_t pc_pit_count_locked();
/* Input-clock cycle (PC_PIT_CLOCK_HZ) at which channel 0 next raises IRQ 0. */
std::uint64_t pc_pit_next_cycle_locked();
/* Channel 0's output went high at that cycle: the next period starts. */
void pc_pit_fire_locked();

/* ---- pc_kbc.cpp: keyboard controller at 60h/64h ---- */
void pc_kbc_init();
bool pc_kbc_queue_locked(std::uint8_t byte);
std::size_t pc_kbc_queue_size_locked();

/* ---- pc_vga.cpp: DAC at 3C6h-3C9h, input status 1 at 3DAh ---- */
void pc_vga_init();
void pc_vga_dac_locked(int index, std::uint8_t rgb[3]);

/* ---- pc_vbe.cpp: video BIOS, interrupt 10h ---- */
void pc_vbe_init();
/* One interrupt 10h call with ES as given; bus lock held.  A mode set
 * leaves the new mode in *mode_changed (which stays as it was otherwise). */
void pc_vbe_int10_locked(PcRegs* r, std::uint16_t es, std::uint16_t* mode_changed);
/* Address the display window at A0000h reaches, or nullptr. */
std::uint8_t* pc_vbe_window_ptr(std::uint32_t offset_in_window);
/* True once when a whole frame has been written since the last call. */
bool pc_vbe_take_frame();

/* ---- pc_mouse.cpp: mouse driver, interrupt 33h ---- */
void pc_mouse_init();
void pc_mouse_int33_locked(PcRegs* r);

/* ---- pc_irq.cpp: vectors and interrupt delivery ---- */
void pc_irq_reset();
/* Delivers pending interrupts on this thread until none is left. */
void pc_irq_service();
/* True on a thread that is running an interrupt handler now. */
bool pc_irq_in_handler();
void pc_irq_thread_start();
void pc_irq_thread_stop();
