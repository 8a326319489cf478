// runner_text.h - a program's result as every runner that prints it as
// text prints it: the host's, on standard output, and the web page's, under
// its screen.
#pragma once

#include <cstdint>
#include <string>

/* runner_text_utf8:
 *  A mixed string as UTF-8; a code that no character stands for (a
 *  syllable begun with a vowel that took a final) becomes U+FFFD.
 */
std::string runner_text_utf8(const std::uint8_t* text);

/* runner_text_hex:
 *  The bytes of a mixed string up to its terminating 0, as hex.
 */
std::string runner_text_hex(const std::uint8_t* text);
