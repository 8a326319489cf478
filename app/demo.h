// demo.h - the demonstration program.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/program.h"

/* The edit buffer: what the user typed, a mixed string, when the program
 * has ended. */
constexpr std::size_t APP_EDIT_BUFFER_SIZE = 120;
extern std::uint8_t app_edit_buffer[APP_EDIT_BUFFER_SIZE];

/* app_demo_run:
 *  the whole demonstration, start to text screen; 0 when it ran through,
 *  1 when no frame buffer could be had.  Does not return when the graphics
 *  mode cannot be set (the process ends with status -1).
 */
int app_demo_run();

/* The demo as a program: it ignores its arguments, and its result is the
 * sentence in the edit buffer. */
extern const HfProgram app_demo_program;
