// pc_emu.h - control of the emulated PC, for front ends and tests.
//
// The toolkit itself never includes this header: it sees only pc.h.  A front
// end (window or headless) or a test starts the machine, describes the video
// adapter, feeds the keyboard controller, moves the clock and looks at the
// display through these calls.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/pc.h"

/* How interrupts reach the program. */
enum class PcEmuMode {
    /* No thread: interrupts are delivered on the caller's thread, inside
     * pc_emu_* calls and inside pc_ calls that move the virtual clock. */
    STEPPED,
    /* An interrupt thread raises IRQ 0 at the PIT's rate and IRQ 1 for queued
     * scan codes against the host's clock. */
    REAL_TIME,
};

/* What the emulated video adapter reports and does. */
struct PcVideoConfig {
    bool vbe_present = true;          /* 4F00h writes "VESA" and answers AX=004Fh */
    std::uint8_t win_a_attributes = 0x07; /* supported, readable, writable */
    std::uint8_t win_b_attributes = 0x00; /* none: no window B */
    std::uint16_t granularity_kb = 64;    /* WinGranularity */
    std::uint16_t window_size_kb = 64;    /* WinSize */
    std::uint16_t win_a_segment = 0xA000; /* WinASegment */
    std::uint16_t win_b_segment = 0x0000; /* WinBSegment */
    std::uint8_t set_mode_ah = 0x00;  /* AH that 4F02h answers */
    std::uint32_t memory_kb = 1024;   /* video memory */
};

/* The machine pc_emu_start builds. */
struct PcEmuConfig {
    PcEmuMode mode = PcEmuMode::STEPPED; /* how interrupts reach the program */
    PcVideoConfig video;                 /* the video adapter */
    /* Paragraphs of conventional memory that pc_dos_alloc can hand out. */
    std::uint32_t dos_paragraphs = 0x8000;
    /* Virtual nanoseconds that one port access takes in stepped mode, so that
     * a program polling a port (the retrace bit) sees time pass. */
    std::uint32_t io_cost_ns = 1000;
    /* Virtual nanoseconds that pc_release_time_slice lets pass in stepped mode. */
    std::uint32_t time_slice_ns = 1000000;
    /* A mouse driver answers interrupt 33h; without one every call leaves
     * the registers as they were. */
    bool mouse_driver = true;
};

/* One video BIOS call, as the BIOS saw it. */
struct PcBiosCall {
    std::uint16_t ax, bx, cx, dx; /* the registers it was called with */
};

/* Hooks a front end gives the machine.  Each runs on the program's own
 * thread, inside the platform call that triggered it. */
struct PcEmuHooks {
    /* A whole picture has been written to the display: the window reached the
     * last bank of the mode and the program moved on. */
    std::function<void()> on_frame;
    /* The program waits (pc_release_time_slice). */
    std::function<void()> on_idle;
    /* The video mode changed: 0x101 for the graphics mode, 0x03 for text. */
    std::function<void(std::uint16_t mode)> on_mode;
    /* pc_exit was called: tear down before the process ends. */
    std::function<void(int status)> on_exit;
    /* The program has run PC_EMU_CLOCK_HOOK_NS since a hook last returned
     * without calling one: it spins on a port, as a wait for the retrace
     * does (virtual time in stepped mode, where each access moves the
     * clock; the host's time in real-time mode).  A front end that keeps
     * the virtual clock to a real one lets the real one catch up here; a
     * window looks again at what the display shows (a fade writes only
     * the DAC between its frames). */
    std::function<void()> on_clock;
};

/* The virtual time after which on_clock is called: a 60th of a second,
 * a frame of the display. */
constexpr std::uint64_t PC_EMU_CLOCK_HOOK_NS = 1000000000ull / 60;

/* Starts the machine afresh: memory cleared, BIOS vectors, devices reset.
 * Stops a running interrupt thread first. */
void pc_emu_start(const PcEmuConfig& config);
/* Stops the interrupt thread (if any); the machine state stays readable. */
void pc_emu_stop();
/* Puts a front end's hooks in place of the ones before (none at start). */
void pc_emu_set_hooks(const PcEmuHooks& hooks);
/* The configuration the machine was started with. */
const PcEmuConfig& pc_emu_config();

/* Conventional-memory blocks handed out by pc_dos_alloc and not yet freed. */
std::size_t pc_emu_dos_blocks_held();

/* ---- keyboard controller ---- */
/* Queues one scan-code byte; the controller raises IRQ 1 for it when its
 * output buffer is free.  Returns false when the queue is full. */
bool pc_emu_key_byte(std::uint8_t byte);
/* Scan-code bytes queued and not yet taken by the controller. */
std::size_t pc_emu_key_queue_size();

/* ---- mouse (the driver on interrupt 33h) ---- */
/* The host's pointer is at pixel (x, y) of the 640x480 screen (kept to
 * it): the driver's position goes there, inside the driver's range, and
 * the distance moved goes to its motion counters. */
void pc_emu_mouse_move(int x, int y);
/* Button 0 (left), 1 (right) or 2 (middle) went down or up where the
 * driver's position is; a press of a button already down, or a release of
 * one already up, counts nothing. */
void pc_emu_mouse_button(int button, bool down);
/* The wheel turned by `steps` notches, positive towards the user. */
void pc_emu_mouse_wheel(int steps);
/* The driver's cursor show count: 0 shown, below 0 hidden (functions 01h,
 * 02h; the driver draws nothing). */
int pc_emu_mouse_show_count();

/* ---- interrupts and time ---- */
/* Raises IRQ line 0-7 at the interrupt controller. */
void pc_emu_raise_irq(int irq);
/* Stepped mode: moves the virtual clock, delivering every interrupt that
 * falls due on the way.  Real-time mode: sleeps. */
void pc_emu_advance_ns(std::uint64_t ns);
/* Stepped mode: delivers what is pending now. */
void pc_emu_deliver();
/* Virtual (stepped) or elapsed (real-time) nanoseconds since start. */
std::uint64_t pc_emu_now_ns();
/* Number of times each IRQ line has been delivered to its vector. */
std::uint64_t pc_emu_irq_count(int irq);
/* The PIT channel-0 count in force (65536 for a written 0). */
std::uint32_t pc_emu_pit_count();

/* ---- video ---- */
/* Video BIOS calls made since start, in order. */
const std::vector<PcBiosCall>& pc_emu_bios_calls();
/* Forgets the video BIOS calls made so far. */
void pc_emu_clear_bios_calls();
/* Counts of the BIOS calls with this AX (function) since start. */
std::size_t pc_emu_bios_count(std::uint16_t ax);
/* The video mode set last: 0x101 for the graphics mode, 0x03 for text. */
std::uint16_t pc_emu_video_mode();
/* The video memory, whole. */
std::uint8_t* pc_emu_vram();
/* Its size in bytes. */
std::uint32_t pc_emu_vram_size();
/* Current window position (in granularity units) of window 0 (A) or 1 (B). */
std::uint16_t pc_emu_window_pos(int window);
/* The DAC entry as 6-bit red, green, blue. */
void pc_emu_dac(int index, std::uint8_t rgb[3]);
/* The visible 640x480 picture as 8-bit RGB (921600 bytes), each 6-bit DAC
 * value widened to 8 bits. */
void pc_emu_scan_out(std::uint8_t* rgb);
/* Ports read or written that no device claims. */
std::uint64_t pc_emu_unclaimed_port_count();
/* Frames completed so far (see PcEmuHooks::on_frame). */
std::uint64_t pc_emu_frame_count();
