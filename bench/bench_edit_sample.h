// bench_edit_sample.h - the 1 MB CP949 text the editor's speed is measured
// on, the same bytes on every PC: lines of 30 characters (syllables of KS
// X 1001 mostly, hanja, ASCII letters and spaces) ended by CR LF, from a
// fixed sequence of numbers.
#pragma once

#include <cstdint>
#include <vector>

/* bench_edit_sample:
 *  the bytes, at least 1 MB of whole lines.
 */
inline std::vector<std::uint8_t> bench_edit_sample()
{
    std::vector<std::uint8_t> bytes;
    bytes.reserve((1u << 20) + 128);
    std::uint32_t seed = 1;
    const auto next = [&seed]() {
        seed = seed * 1103515245u + 12345u;
        return seed >> 16;
    };
    while (bytes.size() < (1u << 20)) {
        for (int k = 0; k < 30; k++) {
            const std::uint32_t pick = next() % 10;
            if (pick < 7) { /* a syllable of KS X 1001: rows B0-C8 */
                bytes.push_back(static_cast<std::uint8_t>(0xB0 + next() % 25));
                bytes.push_back(static_cast<std::uint8_t>(0xA1 + next() % 94));
            } else if (pick < 8) { /* a hanja: rows CA-FD */
                bytes.push_back(static_cast<std::uint8_t>(0xCA + next() % 52));
                bytes.push_back(static_cast<std::uint8_t>(0xA1 + next() % 94));
            } else {
                bytes.push_back(static_cast<std::uint8_t>(pick == 8 ? ' ' : 'a' + next() % 26));
            }
        }
        bytes.push_back('\r');
        bytes.push_back('\n');
    }
    return bytes;
}
