// web.h - the web front end of the emulated PC and the page it runs in.
//
// A program runs on the stepped emulated PC inside the page's one thread.
// Its blocking loops are kept through ASYNCIFY: where the program waits
// (a finished frame, pc_release_time_slice) the front end sleeps through
// web_wait, which hands the browser its event loop and resumes the program
// when the time is up.  After each sleep the front end gives the machine
// the page's keys and moves its virtual clock on to the page's clock, so
// the timer interrupts arrive at their programmed rate and the retrace at
// 60 Hz, as in the window.
#pragma once

#include <cstdint>

#include "platform/host/host.h"

/* ---- the front end (web_front.cpp) ---- */
/* The page's front end of the stepped emulated PC, for host_run: open (a
 * new machine: the page's clock from now, no keys waiting), close, pump (the
 * program waits: the page runs until a key or the next timer tick),
 * show_frame (a whole frame: shown, then a wait for the next 60 Hz tick),
 * mode, clock (the program has spun a frame's time on a port without
 * waiting: the page runs until it has caught up with the machine) and exit
 * (the page ends with the status of pc_exit). */
extern const HostDriver host_web;

/* ---- the page (web_library.js) ---- */
extern "C" {
/* Sleeps for ms milliseconds (ASYNCIFY: the program's stack is put away
 * and the browser runs meanwhile); with wake_on_key a key or a pointer
 * event of the page ends the sleep early. */
void web_wait(double ms, int wake_on_key);
/* The next key event of the page: its KeyboardEvent.code into code (at
 * most size bytes, with the 0), and 1 for down, 2 for up; 0 when none
 * waits. */
int web_key_next(char* code, int size);
/* The next pointer event of the page over the screen: 1 a move, 2 a
 * button down, 3 a button up, 4 the wheel; 0 when none waits.  event[0],
 * event[1] get the pixel of the 640x480 picture it happened at, event[2]
 * the button (0 left, 1 right, 2 middle) or the wheel's notches (positive
 * towards the user). */
int web_pointer_next(int event[3]);
/* The KeyboardEvent.code names the page takes from the browser, separated
 * by spaces; others keep their browser meaning. */
void web_keys_take(const char* codes);
/* Shows rows first .. first + rows - 1 of a 640x480 picture of 8-bit red,
 * green, blue, alpha (the others are as shown before). */
void web_screen_show(const std::uint8_t* rgba, int first, int rows);
/* The display left (0) or entered (1) the graphics mode. */
void web_screen_mode(int graphics);
/* The Hangul layouts the page may offer, their names separated by spaces,
 * and the one the program types in. */
void web_page_layouts(const char* names, const char* current);
/* The program ended with status; text is its result in UTF-8, or null. */
void web_page_end(int status, const char* text);
/* Fetches the file `path` from beside the page into the program's file
 * system (ASYNCIFY: the program waits, the browser runs); 1 when it is
 * there now, 0 when the page could not get it. */
int web_fetch_file(const char* path);
/* The file at path (in the page's memory file system) was saved: the page
 * keeps its bytes in its storage, and gives them to the program in place
 * of the file it fetches the next time it is opened. */
void web_file_keep(const char* path);
}

