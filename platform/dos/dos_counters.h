// dos_counters.h - what the DOS runtime counts while a program runs.
//
// Plain counters the runtime keeps up to date, for measurements on DOS
// (bench/dos/probe.cpp reads them); nothing in the runtime depends on them.
#pragma once

#include <cstdint>

/* The most bytes the heap has had below its break so far (dos_heap.cpp). */
extern std::uint32_t dos_heap_bytes;
/* BIOS calls made through pc_int so far (dos_pc.cpp): a bench counts the
 * display window's moves with it. */
extern std::uint32_t dos_pc_int_count;
