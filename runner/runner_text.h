// runner_text.h - a program's result as every runner that prints it as
// text prints it: the host's, on standard output, and the web page's, under
// its screen.
#pragma once

#include <cstdint>
#include <string>

/* runner_text_utf8:
 *  A mixed string as UTF-8 (a syllable with a fill part as its conjoining
 *  jamo); a code that no character stands for (all fill, say) becomes
 *  U+FFFD.
 */
std::string runner_text_utf8(const std::uint8_t* text);

/* runner_text_char_at:
 *  The character at byte offset of UTF-8 text, named for a message:
 *  "U+6F22 (漢)", or "byte 0xFF" where the bytes are not UTF-8.
 */
std::string runner_text_char_at(const char* utf8, std::size_t offset);

/* runner_text_hex:
 *  The bytes of a mixed string up to its terminating 0, as hex.
 */
std::string runner_text_hex(const std::uint8_t* text);
