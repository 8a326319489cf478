// demo.h - the demonstration program, for its front ends.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

/* The edit buffer: what the user typed, a mixed string, when the program
 * has ended. */
constexpr std::size_t APP_EDIT_BUFFER_SIZE = 120;
extern std::uint8_t app_edit_buffer[APP_EDIT_BUFFER_SIZE];

/* Where the program takes its frame buffer from; tests put in an allocator
 * that fails. */
extern void* (*app_demo_alloc)(std::size_t size);

/* app_demo_run:
 *  the whole demonstration, start to text screen; 0 when it ran through,
 *  1 when no frame buffer could be had.  Does not return when the graphics
 *  mode cannot be set (the process ends with status -1).
 */
int app_demo_run();

/* app_text_utf8:
 *  a mixed string as UTF-8; a code that no character stands for (a
 *  syllable begun with a vowel that took a final) becomes U+FFFD.
 */
std::string app_text_utf8(const std::uint8_t* text);
/* app_text_hex:
 *  the bytes of a mixed string up to its terminating 0, as hex.
 */
std::string app_text_hex(const std::uint8_t* text);
